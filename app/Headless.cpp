#include "app/Headless.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "content/Data.h"
#include "desktop/DesktopConsentService.h"
#include "content/Enums.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "game/GameState.h"
#include "game/MainScene.h"

int RunHeadless(const RunOptions& opt) {
  MainSceneOptions so;
  so.dataDir = opt.dataDir;
  so.assetsDir = opt.assetsDir;
  so.seed = opt.seed;
  so.nullAudio = true;
  DesktopConsentService consent;
  so.consentService = &consent;
  MainScene game(so);
  for (int i = 0; i < opt.frames; ++i) {
    game.Frame(engine::Time::kFixedStep);
    // The clock is fake, the services' threads are not: give them real time while awaited.
    if (game.gameState->WaitingForService()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  game.Quit();

  GameState* gs = game.gameState;
  std::printf("frames: %d\n", opt.frames);
  std::printf("state: %s\n", std::string(ToString(GameState::currentGameState)).c_str());
  std::printf("start routine: %s\n", gs->startGameFinished ? "finished" : "running");
  std::printf("steps:");
  for (const auto& s : gs->startSteps) std::printf(" [%s]", s.c_str());
  std::printf("\n");
  std::printf("profile: userId=%s country=%s consent=%d coins=%d energy=%d bones=%d firstRun=%s\n", gs->userId.c_str(),
              gs->userCountry.c_str(), gs->userConsent, gs->coinsCount, gs->energyCount, gs->bonesCount,
              gs->firstRun ? "true" : "false");
  if (Data* d = game.data)
    std::printf("selection: location=%d sublocation=%d level=%d jump=%d\n", d->selectedLocationId,
                d->selectedSublocationId, d->selectedLevelIndex, d->selectedJumpIndex);
  return gs->startGameFinished ? 0 : 1;
}

int RunContentCheck(const RunOptions& opt) {
  std::fprintf(stderr, "content check: not built yet\n");
  return 1;
}
