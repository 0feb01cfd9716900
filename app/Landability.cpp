#include "app/Landability.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/Headless.h"
#include "autoplay/LandabilitySweep.h"
#include "game/GameState.h"
#include "game/MainScene.h"

int RunLandability(const RunOptions& opt) {
  // A sweep plays hundreds of plays that settle nothing: it runs on a store in memory, so no
  // profile on disk is touched.
  MainSceneOptions so;
  so.assetsDir = opt.assetsDir;
  so.seed = opt.seed;
  so.nullAudio = true;
  so.drawn = false;
  MainScene game(so);
  if (game.gameState->userConsent == -1) game.gameState->userConsent = 0;
  LandabilitySweep sweep(game);
  std::string why;
  if (!sweep.CanSweep(opt.landability, &why)) {
    std::fprintf(stderr, "zandrift: --landability: %s\n", why.c_str());
    return 2;
  }
  const LandabilityMap map = sweep.Sweep(opt.landability, sweep.GridFor(opt.landability));
  game.Quit();
  if (opt.json) std::printf("%s\n", ToJson(map).dump().c_str());
  else std::printf("%s", ToText(map).c_str());
  return 0;
}
