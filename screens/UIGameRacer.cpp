/*
 * Fills the callback slots that join the racers, the HUD and the screens, so that none of them has
 * to call another directly. The lambdas hold no racer, HUD or screen pointer: each looks up the
 * current instance when it runs, and a missing one turns the call into a no-op or a default
 * result. InstallHudLinks first fills the racers' slots, then those of the HUD it is given, and
 * last one slot on GameUI. It can be run again for another HUD, because a filled slot is skipped.
 */
#include "screens/UIGameRacer.h"

#include "game/GameState.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/CameraRacer.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "screens/UIGame.h"
#include "screens/UITutorial.h"

namespace {

// Null both without a GameState and while the state has no player, so one test at the caller
// covers both.
GamePlayer* LocalRacer() {
  GameState* gs = GameState::Instance();
  return gs ? gs->player : nullptr;
}

// Calls `f` on the HUD when there is one.
template <typename F>
auto OnHud(F f) {
  // The wrapper copies `f` and drops its result, which lets one template serve slots of different
  // signatures. The arguments reach `f` as lvalues, so a handler can take them by value or const
  // reference, but not as rvalue references.
  return [f](auto&&... args) {
    if (UIGame* hud = UIGame::Instance()) f(*hud, args...);
  };
}

void InstallRacerToHud(GamePlayerLinks& l) {
  if (!l.updateScore) l.updateScore = OnHud([](UIGame& h) { h.UpdateScore(); });
  if (!l.bonusScore) l.bonusScore = OnHud([](UIGame& h, int v) { h.BonusScore(v); });
  if (!l.multiplierScore) l.multiplierScore = OnHud([](UIGame& h, int zone) { h.MultiplierScore(zone); });
  if (!l.landingMessage) l.landingMessage = OnHud([](UIGame& h, const std::string& t) { h.LandingMessage(t); });
  if (!l.updateLives) l.updateLives = OnHud([](UIGame& h) { h.UpdateLives(); });
  if (!l.animateLostLife) l.animateLostLife = OnHud([](UIGame& h) { h.AnimateLostLife(); });
  if (!l.boneBroken) l.boneBroken = OnHud([](UIGame& h, bool local) { h.BoneBroken(local); });
  if (!l.boneBrokenHide) l.boneBrokenHide = OnHud([](UIGame& h) { h.BoneBrokenHide(); });
  if (!l.showPauseButton) l.showPauseButton = OnHud([](UIGame& h, bool shown) { h.ShowPauseButton(shown); });
  if (!l.showTrickButton) l.showTrickButton = OnHud([](UIGame& h, bool shown) { h.ShowTrickButton(shown); });
  if (!l.hideMultiplierAndLanding) l.hideMultiplierAndLanding = OnHud([](UIGame& h) { h.HideMultiplierAndLanding(); });
  if (!l.hidePirateWorldInfo) l.hidePirateWorldInfo = OnHud([](UIGame& h) { h.HidePirateWorldInfo(); });
  if (!l.showLevelInfo) l.showLevelInfo = OnHud([](UIGame& h) { h.ShowLevelInfo(); });
}

}  // namespace

// Call this once GameUI exists, or call it again later: its level-info slot at the end is passed
// over while there is no instance.
void InstallHudLinks(UIGame& _hud) {
  InstallRacerToHud(GamePlayer::links);
  UIGameLinks& l = _hud.links;
  if (!l.racer)
    l.racer = [] {
      // The HUD gets a snapshot by value and keeps no pointer to the racer. Without a racer it
      // receives a default HudRacer, so `present` has to be checked before the other fields are
      // trusted.
      HudRacer r;
      if (const GamePlayer* p = LocalRacer()) {
        r.present = true;
        r.jumped = p->jumped;
        r.aiming = p->aiming;
        r.crashed = p->crashed;
        r.jumpsCount = p->jumpsCount;
      }
      return r;
    };
  if (!l.changeTrick)
    l.changeTrick = [] {
      if (GamePlayer* p = LocalRacer()) {
        p->ChangePlayerTrick();
        p->ReadyPlayerToJump(true);
      }
    };
  if (!l.ignoreNextRelease)
    l.ignoreNextRelease = [] {
      if (GamePlayer* p = LocalRacer()) p->ignoreNextMouseButtonUp = true;
    };
  if (!l.debugJump)
    l.debugJump = [](bool spin) {
      if (GamePlayer* p = LocalRacer()) p->AutoJump(spin);
    };
  if (!l.showDialogue) l.showDialogue = [](engine::GameObject& d) { GameUI::ShowDialog(&d); };
  if (!l.closeDialogue) l.closeDialogue = [](engine::GameObject& d) { GameUI::CloseDialog(&d); };
  if (!l.showTutorial)
    l.showTutorial = [](int step) {
      GameUI* ui = GameUI::Instance();
      if (!ui || !ui->UITutorial) return;
      ui->UITutorial->SetActive(true);
      // A negative step opens the overlay and leaves its step alone; 0 and above also select that
      // step.
      if (UITutorial* t = ui->tutorial(); t && step >= 0) t->SetStep(step);
    };
  if (!l.hideTutorial)
    l.hideTutorial = [] {
      if (GameUI* ui = GameUI::Instance(); ui && ui->UITutorial) ui->UITutorial->SetActive(false);
    };
  if (!l.startRecording)
    l.startRecording = [] {
      // The racer's slot is read at call time, so a recorder attached after this wiring is still
      // reached, and without one nothing happens.
      if (GamePlayer::links.startRecording) GamePlayer::links.startRecording();
    };
  if (!l.stopRecording)
    l.stopRecording = [] {
      if (GamePlayer::links.stopRecording) GamePlayer::links.stopRecording();
    };
  if (!l.goHome)
    l.goHome = [] {
      if (GameUI* ui = GameUI::Instance()) ui->ChangeState(gameState::MainMenu);
    };
  if (!l.gameplayCamera)
    l.gameplayCamera = []() -> engine::Camera* {
      const GamePlayer* p = LocalRacer();
      // Any missing link in the chain from racer to CameraAbove to camera gives null, which the
      // caller must handle.
      CameraAbove* cam = p ? GameplayCameraOf(*p) : nullptr;
      return cam ? cam->camera() : nullptr;
    };
  if (GameUI* ui = GameUI::Instance(); ui && !ui->links.showHudLevelInfo)
    ui->links.showHudLevelInfo = [] {
      if (UIGame* hud = UIGame::Instance()) hud->ShowLevelInfo();
    };
}
