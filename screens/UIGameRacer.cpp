/*
 * Carries racer events to the HUD and the tutorial overlay, and HUD requests back to the local
 * racer. Each listener method wraps one UI call in a lambda that a helper runs at once, or drops
 * when its target is null. The control methods go through the play context instead, and do nothing
 * to the play when it holds no local racer.
 */
#include "screens/UIGameRacer.h"

#include "gameplay/CameraAbove.h"
#include "gameplay/CameraRacer.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/PlayContext.h"
#include "screens/GameUI.h"
#include "screens/UIGame.h"
#include "screens/UITutorial.h"

namespace {

// Calls `f` on the HUD when it is awake.
template <typename F>
void OnHud(F f) {
  if (UIGame* hud = UIGame::Instance()) f(*hud);
}

// Calls `f` on the tutorial overlay when the screens hold one.
template <typename F>
void OnTutorial(F f) {
  // Both pointers are checked, since the screens can exist without a tutorial overlay; a step sent
  // then is dropped, not queued for later.
  if (GameUI* ui = GameUI::Instance())
    if (UITutorial* t = ui->tutorial()) f(*t);
}

}  // namespace

void HudRacerListener::OnScoreChanged() { OnHud([](UIGame& h) { h.UpdateScore(); }); }
void HudRacerListener::OnFlipBonus(int _value) { OnHud([=](UIGame& h) { h.BonusScore(_value); }); }
void HudRacerListener::OnLandingMultiplier(int _zone) { OnHud([=](UIGame& h) { h.MultiplierScore(_zone); }); }
void HudRacerListener::OnLandingMessage(const std::string& _text) {
  // Capturing the text by reference works because OnHud runs the lambda before it returns and does
  // not keep it.
  OnHud([&](UIGame& h) { h.LandingMessage(_text); });
}
void HudRacerListener::OnLivesChanged() { OnHud([](UIGame& h) { h.UpdateLives(); }); }
void HudRacerListener::OnLifeLost() { OnHud([](UIGame& h) { h.AnimateLostLife(); }); }
void HudRacerListener::OnBoneBroken(bool _isLocal) { OnHud([=](UIGame& h) { h.BoneBroken(_isLocal); }); }
void HudRacerListener::OnBonesHidden() { OnHud([](UIGame& h) { h.BoneBrokenHide(); }); }
void HudRacerListener::ShowPauseButton(bool _shown) { OnHud([=](UIGame& h) { h.ShowPauseButton(_shown); }); }
void HudRacerListener::ShowTrickButton(bool _shown) { OnHud([=](UIGame& h) { h.ShowTrickButton(_shown); }); }
void HudRacerListener::HideMultiplierAndLanding() { OnHud([](UIGame& h) { h.HideMultiplierAndLanding(); }); }
void HudRacerListener::HidePirateWorldInfo() { OnHud([](UIGame& h) { h.HidePirateWorldInfo(); }); }
void HudRacerListener::ShowLevelInfo() { OnHud([](UIGame& h) { h.ShowLevelInfo(); }); }
void HudRacerListener::SetTutorialJumpStep(int _step) { OnTutorial([=](UITutorial& t) { t.SetJumpStep(_step); }); }
void HudRacerListener::SetTutorialStep(int _step) { OnTutorial([=](UITutorial& t) { t.SetStep(_step); }); }

// Holds a reference, so the context must outlive this object; localRacer is read afresh on each
// call, so a replaced racer is picked up.
PlayRacerControl::PlayRacerControl(PlayContext& _play) : play_(_play) {}

HudRacer PlayRacerControl::State() const {
  HudRacer r;
  if (const GamePlayer* p = play_.localRacer) {
    r.present = true;
    r.jumped = p->jumped();
    // A racer that has jumped and then collided reports jumped as true but flying as false.
    r.flying = p->jumped() && !p->collided();
    r.aiming = p->aiming();
    r.crashed = p->crashed();
    r.jumpsCount = p->jumpsCount;
  }
  return r;
}

void PlayRacerControl::ChangeTrick() {
  if (GamePlayer* p = play_.localRacer) {
    p->ChangePlayerTrick();
    p->ReadyPlayerToJump(true);
  }
}

void PlayRacerControl::IgnoreNextRelease() {
  if (GamePlayer* p = play_.localRacer) p->ignoreNextMouseButtonUp = true;
}

void PlayRacerControl::DebugJump(bool _spin) {
  if (GamePlayer* p = play_.localRacer) p->AutoJump(_spin);
}
