#include "app/Headless.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <nlohmann/json.hpp>
#include <thread>

#include "content/Data.h"
#include "desktop/DesktopConsentService.h"
#include "desktop/DesktopStore.h"
#include "engine/core/Config.h"
#include "desktop/SimulatedAdNetwork.h"
#include "content/Enums.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/QuitSignals.h"
#include "engine/time/Time.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/input/Input.h"
#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayPlan.h"
#include "autoplay/AutoplayPurchases.h"
#include "game/ContentCheck.h"
#include "game/GameState.h"
#include "game/MainScene.h"

namespace {

// A run whose progress did not reach the store says so last and fails, whatever it played.
int ExitWithSaves(const MainScene& game, int code) {
  const SaveTrouble trouble = game.gameState->saveTrouble();
  if (trouble == SaveTrouble::None) return code;
  std::fprintf(stderr, "zandrift: %s\n", SaveTroubleText(trouble));
  return code == 0 ? kExitNotSaved : code;
}

void PrintRecord(const AutoplayRecord& r, bool json) {
  std::printf("%s\n", json ? ToJson(r).dump().c_str() : ToText(r).c_str());
  std::fflush(stdout);
}

// The map locations the bot can play, by id; empty when `opt.location` is one of them (or 0).
std::string UnknownLocationMessage(const Data& data, int location) {
  if (location == 0) return "";
  std::set<int> known;
  for (const AutoplayTarget& target : BuildAutoplayPlan(data, 0, 0)) known.insert(target.location);
  if (known.count(location)) return "";
  std::string ids;
  for (int id : known) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  return "--location " + std::to_string(location) + " names no location on the map (the map has " + ids + ")";
}

// The ad network's clock follows the game's unscaled time, and its callbacks due by then have
// been delivered before the frame runs: adverts take the same frames on any machine.
void PaceAdNetwork(SimulatedAdNetwork& network, MainScene& game) { network.AdvanceTo(game.scene().time().unscaledTime); }

// After the plays, with --purchases: the bot's purchases through the shop, each frame waiting
// for the store's answers so the run is the same on any machine.
void RunPurchases(MainScene& game, DesktopStore& store, SimulatedAdNetwork& network, AutoplayPurchases& purchases,
                  long& frames) {
  while (!purchases.Done() && !engine::QuitSignals::Requested()) {
    store.AwaitIdle();
    PaceAdNetwork(network, game);
    engine::Input::Global().BeginFrame();
    purchases.BeforeFrame();
    game.Frame(engine::Time::kFixedStep);
    ++frames;
  }
}

int RunAutoplay(MainScene& game, DesktopStore& store, SimulatedAdNetwork& network, const RunOptions& opt) {
  if (std::string why = UnknownLocationMessage(*game.data, opt.location); !why.empty()) {
    std::fprintf(stderr, "zandrift: %s\n", why.c_str());
    return 2;
  }
  AutoplayBot::Options bo;
  bo.location = opt.location;
  bo.levels = opt.levels;
  bo.retries = opt.retries;
  bo.seed = game.seed();  // the seed the game drew from, given or drawn
  [[maybe_unused]] const bool known = ParseAutoplayPlayer(opt.player, &bo.player);
  assert(known && "the command line lets only known players through");
  AutoplayBot bot(game, bo);
  bot.onRecord = [&](const AutoplayRecord& r) { PrintRecord(r, opt.json); };
  const auto began = std::chrono::steady_clock::now();
  long frames = 0;
  const long limit = 60L * 60 * 60;  // an hour of game time at most
  // The bot answers the start-up's consent question itself, through the dialog's button.
  while (!bot.Done() && frames < limit && !engine::QuitSignals::Requested()) {
    // The clock is fake, the services' threads are not: a frame waits for an awaited answer.
    game.gameState->AwaitServiceAnswer();
    store.AwaitIdle();
    PaceAdNetwork(network, game);
    PlayAutoplayFrame(game, bot);
    ++frames;
  }
  AutoplayPurchases purchases(game, engine::Input::Global(), AutoplayPurchases::Way::Shop);
  if (opt.purchases && bot.Done()) RunPurchases(game, store, network, purchases, frames);
  game.Quit();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const AutoplaySummary summary = bot.Summary(frames, wall);
  if (opt.json) {
    nlohmann::json j = ToJson(summary);
    if (opt.purchases) j["purchases"] = purchases.Report();
    std::printf("%s\n", j.dump().c_str());
  } else {
    std::printf("%s\n", ToText(summary).c_str());
    if (opt.purchases) std::printf("purchases: %s\n", purchases.Report().dump().c_str());
  }
  if (const int signal = engine::QuitSignals::Requested()) {
    std::fprintf(stderr, "zandrift: stopped by signal %d after %ld frames, through the quit (which saves)\n", signal, frames);
    return 128 + signal;
  }
  if (!bot.Problem().empty()) {
    std::fprintf(stderr, "zandrift: autoplay stopped early: %s\n", bot.Problem().c_str());
    return ExitWithSaves(game, 1);
  }
  if (!bot.Done()) std::fprintf(stderr, "zandrift: autoplay ran out of time (an hour of game time)\n");
  return ExitWithSaves(game, summary.plays > 0 && bot.Done() ? 0 : 1);
}

}  // namespace

// Nobody sits at a headless run: while the start-up asks for consent, the run accepts it as a
// tester would, so the start routine goes on.
void AnswerConsentDialog(MainScene& game) {
  // Once the start routine has finished nothing is clicked, so the callers can call this on every
  // frame.
  if (game.gameState->startGameFinished) return;
  for (const char* name : {"UIGDPR", "UINonGDPR", "UICCPA"}) {
    engine::GameObject* dialog = game.scene().Find(name);
    if (!dialog) continue;
    if (engine::GameObject* b = dialog->FindInDescendants("ButtonAccept"))
      if (auto* button = b->GetComponent<engine::Button>()) button->Click();
  }
}

int RunHeadless(const RunOptions& opt) {
  MainSceneOptions so;
  so.dataDir = opt.dataDir;
  so.assetsDir = opt.assetsDir;
  so.seed = MainScene::RunSeed(opt.seed);  // drawn once: the game and the ad network share it
  so.clockOffset = std::chrono::seconds(opt.clockOffset);
  so.nullAudio = true;
  so.drawn = false;
  DesktopConsentService consent;
  so.consentService = &consent;
  DesktopStore store(DesktopStore::FromConfig(engine::Config::Global(), opt.dataDir));
  so.store = &store;
  SimulatedAdNetwork::Options ao;
  ao.driven = true;
  ao.seed = *so.seed;
  SimulatedAdNetwork network(ao);
  so.adPlugin = &network;
  MainScene game(so);
  if (opt.autoplay) return RunAutoplay(game, store, network, opt);
  // With --purchases the run buys once the start-up is done, through the purchase flow (the run
  // is in the first level's tutorial, where no shop is reached).
  AutoplayPurchases purchases(game, engine::Input::Global(), AutoplayPurchases::Way::PurchaseFlow);
  int frames = 0;
  for (; frames < opt.frames && !engine::QuitSignals::Requested(); ++frames) {
    AnswerConsentDialog(game);
    // The clock is fake, the services' threads are not: a frame waits for an awaited answer.
    game.gameState->AwaitServiceAnswer();
    store.AwaitIdle();
    if (opt.purchases && game.gameState->startGameFinished) purchases.BeforeFrame();
    PaceAdNetwork(network, game);
    game.Frame(engine::Time::kFixedStep);
  }
  game.Quit();

  GameState* gs = game.gameState;
  std::printf("frames: %d\n", frames);
  std::printf("state: %s\n", std::string(ToString(GameState::currentGameState)).c_str());
  std::printf("start routine: %s\n", gs->startGameFinished ? "finished" : "running");
  std::printf("loading screen: %s\n", game.scene().Find("UILoadingScreen") ? "shown" : "hidden");
  std::printf("steps:");
  for (const auto& s : gs->startSteps) std::printf(" [%s]", s.c_str());
  std::printf("\n");
  std::printf("profile: userId=%s country=%s consent=%d coins=%d energy=%d bones=%d firstRun=%s\n", gs->userId.c_str(),
              gs->userCountry.c_str(), gs->userConsent, gs->coinsCount, gs->energyCount, gs->bonesCount,
              gs->firstRun ? "true" : "false");
  if (opt.purchases) std::printf("purchases: %s\n", purchases.Report().dump().c_str());
  if (Data* d = game.data)
    std::printf("selection: location=%d sublocation=%d level=%d jump=%d\n", d->selectedLocationId,
                d->selectedSublocationId, d->selectedLevelIndex, d->selectedJumpIndex);
  if (const int signal = engine::QuitSignals::Requested()) return 128 + signal;
  return ExitWithSaves(game, gs->startGameFinished ? 0 : 1);
}

bool AssetsReadable(const std::string& assetsDir, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(assetsDir, ec)) {
    *why = "is not a folder";
    return false;
  }
  fs::directory_iterator list(assetsDir, ec);
  if (ec) {
    *why = "cannot be read (" + ec.message() + ")";
    return false;
  }
  if (!fs::is_directory(fs::path(assetsDir) / "templates", ec)) {
    *why = "holds no templates/ folder";
    return false;
  }
  return true;
}

int RunContentCheck(const RunOptions& opt) { return CheckContent(opt.assetsDir, std::cout); }
