#include "screens/UIGameRacer.h"

#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "screens/ScreenHost.h"
#include "screens/UIGame.h"

namespace {

GamePlayer* LocalRacer() { return GameUI::Current().host().LocalRacer(); }

// Calls `f` on the HUD when there is one.
template <typename F>
auto OnHud(F f) {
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

void InstallHudLinks(UIGame& _hud) {
  InstallRacerToHud(GamePlayer::links);
  UIGameLinks& l = _hud.links;
  if (!l.racer)
    l.racer = [] {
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
}
