/*
 * Runs rewarded videos and end-of-play interstitials from request to outcome, and draws the
 * overlay around them. Network callbacks are posted to the main thread, where they change the
 * panel, the game's time scale, the music and the profile. A rewarded video goes from ShowAd
 * through a polling wait to its shown, rewarded and dismissed callbacks, with the grant made at
 * the dismissal. An ad break goes from ShowAdBreak through a one-second wait to HideInterstitial,
 * which leads back to the settlement's game-over screen. The current panel is shared by both paths
 * and also guards the end of an ad break.
 */
#include "game/GameAdverts.h"

#include <algorithm>
#include <cmath>
#include <cassert>

#include "content/BalanceLedger.h"
#include "content/Data.h"
#include "content/Economy.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameState.h"
#include "game/PlaySettlement.h"
#include "gameplay/GamePlayer.h"
#include "screens/GameUI.h"
#include "screens/UIGame.h"
#include "screens/UIPrizeMachine.h"
#include "sdk/MainThreadDispatcher.h"
#include "services/AdsEventReport.h"

namespace {

// Music stays faded out in a running play, on the game-over state and before a state is set; other
// states let it return.
bool MusicStateAllowsFadeIn() {
  const gameState s = GameState::currentGameState;
  return s != gameState::None && s != gameState::Game && s != gameState::GameOver;
}

}  // namespace

// Work handed over from the network's thread runs on the main thread (at once when already there).
template <typename F>
void GameAdverts::Post(F&& _work) {
  // The listeners are members of this object and their work captures `this`, so the weak pointer
  // is tested when the work runs, not when it is posted. Work still queued after destruction then
  // does nothing.
  std::weak_ptr<int> alive = alive_;
  sdk::MainThreadDispatcher::Invoke(
      [alive, work = std::forward<F>(_work)]() mutable {
        if (alive.lock()) work();
      },
      true);
}

GameAdverts::GameAdverts(GameState& _gameState, PlaySettlement& _settlement) : gs_(_gameState), settlement_(_settlement) {}

// The listener slots hold addresses of members, so they are cleared before those members go. The
// placements are null if CreatePlacements did not run, hence the checks.
GameAdverts::~GameAdverts() {
  ku::ads::Configurator::SetListener(nullptr);
  ku::ads::Interstitials::SetListener(nullptr);
  ku::ads::RewardedVideos::SetListener(nullptr);
  if (rewardedPlacement) rewardedPlacement->Dispose();
  if (interstitialsPlacement) interstitialsPlacement->Dispose();
}

void GameAdverts::SetupAdService() {
  ku::ads::Configurator::SetLoggingEnabled(GameState::isDebugBuild);
  ku::ads::Configurator::SetUserId(gs_.userId);
  ku::ads::Configurator::SetEventReportingEnabled(true);
}

// Chooses the privacy policy from the country and returns the wrapper's own result. CCPA is tested
// first, so a country matching both tests would get that policy. An empty application key is
// logged and set-up is still attempted.
bool GameAdverts::SetupMediation() {
  const std::string& c = gs_.userCountry;
  // Consent counts as given for the value 1 alone; an unanswered or refused state goes out as
  // false.
  const bool consent = gs_.userConsent == 1;
  const std::string appKey = engine::Config::Global().GetString("ads.appKey", "");
  if (appKey.empty()) engine::log::Error("ads: no mediation application key in the settings (ads.appKey)");
  if (GameState::IsCCPACountry(c)) {
    ku::ads::CCPADataProtection policy(consent);
    return ku::ads::Configurator::SetupPadrix(ku::ads::PadrixMediation::IronSource, appKey, &policy, nullptr, nullptr);
  }
  if (GameState::IsGDPRCountry(c) || GameState::IsOptInKelvaroCountry(c)) {
    ku::ads::GDPRDataProtection policy(consent);
    return ku::ads::Configurator::SetupPadrix(ku::ads::PadrixMediation::IronSource, appKey, &policy, nullptr, nullptr);
  }
  ku::ads::NoDataProtection policy;
  return ku::ads::Configurator::SetupPadrix(ku::ads::PadrixMediation::IronSource, appKey, &policy, nullptr, nullptr);
}

// Builds both placements from the debug or release identifiers, then registers the listeners, so a
// callback arriving here finds the placements already set. A missing identifier is logged without
// stopping the set-up.
void GameAdverts::CreatePlacements() {
  const engine::Config& config = engine::Config::Global();
  const bool debug = GameState::isDebugBuild;
  const std::string interstitialId = config.GetString(debug ? "ads.interstitialDebug" : "ads.interstitialRelease", "");
  const std::string rewardedId = config.GetString(debug ? "ads.rewardedDebug" : "ads.rewardedRelease", "");
  if (interstitialId.empty() || rewardedId.empty())
    engine::log::Error("ads: a placement identifier is missing from the settings (ads.interstitial*, ads.rewarded*)");
  interstitialsPlacement = ku::ads::Interstitials::CreatePadrixPlacement(interstitialId);
  rewardedPlacement = ku::ads::RewardedVideos::CreatePadrixPlacement(rewardedId);
  interstitialsPlacement->SetEventReportingName("interstitial");
  rewardedPlacement->SetEventReportingName(rewardedEntryPointName);
  ku::ads::Configurator::SetListener(&customListener_);
  ku::ads::Interstitials::SetListener(&interstitialsListener);
  ku::ads::RewardedVideos::SetListener(&rewardedVideosListener);
}

void GameAdverts::ShowAd(adType _type) {
  engine::log::Debug("ShowAd");
  // Other types report under the name given earlier through SetRewardedEntryPoint. This name also
  // stays in place until another one is set.
  if (_type == adType::SaveLife) rewardedEntryPointName = "rewarded-save-life";
  // A video still loading is accepted too, because WaitForAd polls until it becomes ready or the
  // wait runs out.
  if (rewardedPlacement && (rewardedPlacement->IsReady() || rewardedPlacement->IsLoading())) {
    engine::log::Debug("ShowAd rewarded ready or loading");
    gs_.FadeOutMusic(0);
    rewardedPlacement->SetEventReportingName(rewardedEntryPointName);
    ku::ads::EventReport::RewardedVideosButtonPress(rewardedPlacement.get());
    // Decides the reward in Grant and is cleared at the dismissal. overlayAdType_ keeps the same
    // type beyond that, so WatchAnother can ask for it again.
    currentAdType = _type;
    ShowVideoAd(_type);
    return;
  }
  // With nothing ready or on its way the player gets the no-adverts panel at once, and a load is
  // started so that a later request may succeed. The music has not been touched on this path.
  engine::log::Debug("ShowAd rewarded not ready and not loading");
  currentAdType = _type;
  overlayAdType_ = _type;
  ShowPostAd(Panel::NoAds);
  PreloadAds(0.1f);
}

void GameAdverts::ShowVideoAd(adType _type) {
  engine::log::Debug("ShowVideoAd _type:{}", ToString(_type));
  overlayAdType_ = _type;
  SetPanel(Panel::Connecting);
  connectingFill_ = 1;
  // A wait left from an earlier request is stopped first; two of them polling together could both
  // show the video.
  gs_.StopRoutine(waitForAd_);
  waitForAd_ = gs_.StartRoutine(WaitForAd());
}

// Polls about every 0.1 s for a ready video and shows it. Unscaled time keeps the wait running
// even when the game's time scale is 0.
engine::Routine GameAdverts::WaitForAd() {
  engine::log::Debug("WaitForAd");
  const double start = gs_.time().unscaledTime;
  SetPanel(Panel::Connecting);
  connectingFill_ = 1;
  for (;;) {
    const double elapsed = gs_.time().unscaledTime - start;
    if (elapsed >= kConnectWait) break;
    // The fill runs down from full to empty: after 3 s of the 12 s wait it is 1 - 3/12 = 0.75.
    connectingFill_ = 1.0f - std::min(1.0f, static_cast<float>(elapsed / kConnectWait));
    UpdateView();
    if (rewardedPlacement && rewardedPlacement->IsReady()) {
      engine::log::Debug("WaitForAd IsReady true");
      // Numbered before Show, so that callbacks of this video are compared with its own number
      // even if they arrive at once. The first show is number 1, which differs from the -1 that
      // the reward fields start with.
      ++showNumber_;
      ++counts_.rewardedShown;
      rewardedPlacement->Show({});
      engine::log::Debug("analytics: video ad {} step show", ToString(overlayAdType_));
      co_return;
    }
    co_await engine::WaitForSecondsRealtime(0.1f);
  }
  // The connecting panel stays until the player closes the overlay.
}

// The network's answer to Show. Either way the connecting panel goes; on failure the next video is
// loaded and the music returns here, since no advert is on screen to be dismissed later.
void GameAdverts::RewardedShown(bool _success) {
  HideAd();
  advertPlaying_ = _success;
  if (_success) {
    StartAdvertScreen();
    return;
  }
  PreloadAds(0.1f);
  FadeMusicBackIn();
}

void GameAdverts::RewardedRewarded(const std::string& _currency, int _amount) {
  engine::log::Debug("Rewarded video rewarded: {} {} for {}", _amount, _currency, ToString(currentAdType));
  ku::ads::EventReport::RewardedVideosRewardAttribution(rewardedPlacement.get(), _currency, _amount);
  // Only marks this show as rewarded; the player receives it at the dismissal. The network's
  // currency and amount go to the log and the event report, while Grant works from the game's own
  // values.
  rewardedShow_ = showNumber_;
}

void GameAdverts::RewardedDismissed() {
  advertPlaying_ = false;
  // For example, show 3 with rewardedShow_ 3 and grantedShow_ 2 is earned. A second dismissal
  // finds grantedShow_ at 3 and grants nothing; show 4 closed early finds rewardedShow_ still at
  // 3.
  const bool earned = rewardedShow_ == showNumber_ && grantedShow_ != showNumber_;
  // A saved life is left out because it leads back into the play, a state in which the music is
  // not faded in.
  if (currentAdType == adType::Energy || currentAdType == adType::DoubleUp || currentAdType == adType::FreeSpin)
    FadeMusicBackIn();
  if (earned) {
    grantedShow_ = showNumber_;
    Grant();
  } else {
    engine::log::Debug("Rewarded video closed before its reward: nothing granted");
  }
  // Cleared after Grant, which still reads it to choose the reward.
  currentAdType = adType::None;
  PreloadAds(0.1f);
}

// Gives the reward for currentAdType. Energy, coins and the free spin are changed before SaveBase,
// so the stored profile includes them; a saved life affects the current play and is not saved
// here.
void GameAdverts::Grant() {
  ++counts_.rewardsGranted;
  switch (currentAdType) {
    case adType::Energy:
      ChangeBalance(gs_, currency::Energy, balanceReason::AdvertReward, kEnergyReward);
      ShowEnergyPostAd(kEnergyReward);
      gs_.SaveBase();
      break;
    case adType::DoubleUp:
      // Adds the gift's value once more, while the panel shows twice that value: a gift of 50 adds
      // 50 coins here and reads 100.
      ChangeBalance(gs_, currency::Coins, balanceReason::AdvertReward, gs_.freeGiftValue);
      ShowDoubleUpPostAd();
      gs_.SaveBase();
      break;
    case adType::FreeSpin:
      ShowFreeSpinPostAd();
      gs_.SaveBase();
      break;
    case adType::SaveLife: ShowSaveLifePostAd(); break;
    // The count was raised before the switch, so a type without a reward takes it back.
    default: --counts_.rewardsGranted; break;
  }
}

void GameAdverts::FadeMusicBackIn() {
  if (gs_.musicOn && MusicStateAllowsFadeIn()) gs_.FadeInMusic(1);
}

void GameAdverts::ShowPostAd(Panel _panel) { SetPanel(_panel); }

void GameAdverts::ShowEnergyPostAd(int _energyAdValue) {
  engine::log::Debug("ShowEnergyPostAd {}", _energyAdValue);
  // Set before the panel, because ShowPostAd draws the text immediately.
  rewardText_ = "+" + std::to_string(_energyAdValue) + " energy";
  if (GameUI* ui = GameUI::Instance()) ui->RefreshCurrency();
  ShowPostAd(Panel::EnergyPostAd);
}

void GameAdverts::ShowDoubleUpPostAd() {
  rewardText_ = "Your gift doubled: " + std::to_string(gs_.freeGiftValue * 2);
  if (GameUI* ui = GameUI::Instance()) ui->RefreshCurrency();
  ShowPostAd(Panel::DoubleUpPostAd);
}

// Changes the profile as well as the panel, so Grant must call it before saving. The day passed on
// is the UTC day of the month from the profile's clock.
void GameAdverts::ShowFreeSpinPostAd() {
  rewardText_ = "A free spin of the prize machine";
  // The spin waits in the profile (saved with the grant) until the machine's next spin takes it.
  economy::TakeFreeSpin(gs_.freeSpinCount, gs_.lastFreeSpinDay, gs_.freeSpinsWaiting,
                        DateTime::UtcNow(gs_.profileServices().clock).UtcDayOfMonth());
  ShowPostAd(Panel::FreeSpinPostAd);
}

void GameAdverts::SpinNow() {
  HideAd();
  GameUI* ui = GameUI::Instance();
  assert(ui && "the interface is built before an advert can be watched");
  GameUI::CloseDialog(ui->UINotEnoughCoins.get());
  // Skipped when the machine is already the current state, as when the advert was started from
  // there.
  if (GameState::currentGameState != gameState::PrizeMachine) ui->ChangeState(gameState::PrizeMachine);
  UIPrizeMachine* machine = ui->UIPrizeMachine ? ui->UIPrizeMachine->GetComponent<UIPrizeMachine>() : nullptr;
  assert(machine && "the interface has its prize machine");
  // The machine's own spin button takes the waiting free spin.
  machine->ButtonSpin();
}

// Puts the player back into the play with one life and no reward panel. The jump's score returns
// to its value before the lost jump, and the HUD is refreshed after that so it shows the restored
// figure.
void GameAdverts::ShowSaveLifePostAd() {
  HideAd();
  PlayContext& play = gs_.play;
  play.results.lives = 1;
  GameUI* ui = GameUI::Instance();
  assert(ui && "the interface is built before an advert can be watched");
  ui->ChangeState(gameState::Game);
  play.results.jumpScore = play.results.previousJumpScore;
  if (UIGame* hud = UIGame::Instance()) hud->UpdateScore();
  // The play goes on from the jump that was lost.
  if (GamePlayer* p = play.localRacer) p->ResetPlayer(false, true, true);
}

void GameAdverts::HideAd() {
  engine::log::Debug("HideAd");
  // Without this stop, a video that became ready after the overlay was closed would still be
  // shown.
  gs_.StopRoutine(waitForAd_);
  SetPanel(Panel::None);
}

void GameAdverts::Close() {
  // A connect that never showed an advert faded the music out: it comes back.
  const bool connecting = panel_ == Panel::Connecting;
  HideAd();
  if (connecting) {
    currentAdType = adType::None;
    FadeMusicBackIn();
  }
}

void GameAdverts::DoubleUpClose() {
  HideAd();
  if (GameUI* ui = GameUI::Instance()) ui->ChangeState(gameState::GameOver);
}

// A new call replaces a pending one instead of adding to it: a 2 s preload followed a second later
// by a 0.1 s one loads shortly after the second call.
void GameAdverts::PreloadAds(float _waitDuration) {
  gs_.StopRoutine(preloadAds);
  preloadAds = gs_.StartRoutine(PreloadRoutine(_waitDuration));
}

// Waits in unscaled time, then starts whatever loads are needed. The comparison includes equality,
// so even a duration of 0 lets one frame pass.
engine::Routine GameAdverts::PreloadRoutine(float _waitDuration) {
  const double start = gs_.time().unscaledTime;
  while (gs_.time().unscaledTime - start <= _waitDuration) co_await engine::WaitForFrame();
  // Interstitials are loaded for players without purchases, or for everyone in a debug build.
  // Rewarded videos below have no such condition, as the player asks for them.
  if (interstitialsPlacement && (GameState::isDebugBuild || gs_.iapsCount <= 0) && !interstitialsPlacement->IsReady() &&
      !interstitialsPlacement->IsLoading())
    interstitialsPlacement->Preload();
  if (rewardedPlacement && !rewardedPlacement->IsReady() && !rewardedPlacement->IsLoading() &&
      !rewardedPlacement->IsShowing())
    rewardedPlacement->Preload();
}

// Ends a play with an interstitial or, on a pirate level, goes straight to the game-over screen.
// With no content or current level the break goes ahead as usual.
void GameAdverts::ShowAdBreak() {
  const Data::Level* level = gs_.seams().content ? gs_.seams().content->GetCurrentLevel() : nullptr;
  if (level && level->isPirateLevel) {
    engine::log::Debug("AdsTest: not showing ads on pirate levels");
    settlement_.ShowGameOverScreen();
    return;
  }
  // Must be set before the routine starts: HideInterstitial acts only while this panel is up, and
  // it is what moves the game on.
  SetPanel(Panel::AdBreak);
  ku::ads::EventReport::AdOpportunity(interstitialsPlacement.get());
  gs_.StopRoutine(showInterstitial_);
  showInterstitial_ = gs_.StartRoutine(ShowInterstitital());
}

// Holds the break panel for just over a second, then shows the interstitial if it is ready by
// then. There is no further waiting; otherwise the break ends at once.
engine::Routine GameAdverts::ShowInterstitital() {
  engine::log::Debug("AdsTest: ShowInterstitital() called");
  const double start = gs_.time().unscaledTime;
  while (gs_.time().unscaledTime - start <= 1.0) co_await engine::WaitForFrame();
  if (interstitialsPlacement && interstitialsPlacement->IsReady()) {
    engine::log::Debug("AdsTest: ShowInterstitital() interstitial ready");
    gs_.lastInterstitialTime = gs_.profileServices().clock();
    gs_.gamesSinceLastInterstitital = 0;
    // The game stands still behind the advert: set before the show, so a show that fails at
    // once (its listener restores the time) does not leave the game frozen.
    gs_.FadeOutMusic(0);
    gs_.scene().time().timeScale = 0;
    interstitialUp_ = true;
    // A refused show is undone here without relying on a callback. If the listener reports the
    // failure as well, the panel check in HideInterstitial makes the second call harmless.
    if (!interstitialsPlacement->Show({})) {
      gs_.scene().time().timeScale = 1;
      HideInterstitial();
    }
    co_return;
  }
  engine::log::Debug("AdsTest: ShowInterstitital() interstitial NOT ready");
  HideInterstitial();
}

void GameAdverts::InterstitialShown(bool _success) {
  advertPlaying_ = _success;
  if (_success) {
    StartAdvertScreen();
    ++counts_.interstitialsShown;
    // The time and the counter are set again here and at the dismissal, so the interval ends up
    // measured from the advert's close rather than from the request.
    gs_.lastInterstitialTime = gs_.profileServices().clock();
    gs_.gamesSinceLastInterstitital = 0;
    gs_.interstitialShown = true;
    return;
  }
  gs_.scene().time().timeScale = 1;
  HideInterstitial();
}

void GameAdverts::InterstitialDismissed() {
  advertPlaying_ = false;
  // Time runs again before the break ends, so the screens that follow do not start in a frozen
  // game.
  gs_.scene().time().timeScale = 1;
  gs_.lastInterstitialTime = gs_.profileServices().clock();
  gs_.gamesSinceLastInterstitital = 0;
  gs_.interstitialShown = true;
  HideInterstitial();
}

// A click ends the break without waiting for the dismissal. advertPlaying_ stays set until that
// dismissal arrives, as the advert may still cover the game.
void GameAdverts::InterstitialClicked() {
  gs_.scene().time().timeScale = 1;
  HideInterstitial();
}

void GameAdverts::HideInterstitial() {
  // Once per ad break: a click and then the dismissal, or a failure told twice, end it once.
  if (panel_ != Panel::AdBreak) return;
  engine::log::Debug("HideInterstitial");
  interstitialUp_ = false;
  SetPanel(Panel::None);
  // If the player is at the main menu by now, there is no play to settle: the next adverts are
  // loaded and the game-over screen is skipped.
  if (GameState::currentGameState == gameState::MainMenu) {
    PreloadAds(2);
    return;
  }
  // The starter pack is offered when it is neither bought nor enabled, and packShown keeps later
  // breaks from repeating it. The game-over screen is requested whether or not the offer appears.
  if (!gs_.packPurchased && !gs_.packEnabled && !gs_.packShown) {
    gs_.packShown = true;
    if (GameUI* ui = GameUI::Instance()) ui->ShowStarterPackDialogue();
  }
  settlement_.ShowGameOverScreen();
}

void GameAdverts::CustomListener::OnPadrixInitialized() {
  engine::log::Debug("OnPadrixInitialized");
  ads_.Post([this] { ads_.PreloadAds(2); });
}

// A failed load is just logged; the next PreloadAds call finds the placement neither ready nor
// loading and tries again.
void GameAdverts::MyInterstitialsListener::OnInterstitialLoaded(ku::ads::Placement&, const std::string&, bool _success) {
  engine::log::Debug(_success ? "Interstitial loaded." : "Interstitial failed to load.");
}
void GameAdverts::MyInterstitialsListener::OnInterstitialShown(ku::ads::Placement&, const std::string&, bool _success) {
  engine::log::Debug(_success ? "Interstitial shown." : "Interstitial failed to show.");
  ads_.Post([this, _success] { ads_.InterstitialShown(_success); });
}
void GameAdverts::MyInterstitialsListener::OnInterstitialDismissed(ku::ads::Placement&, const std::string&) {
  engine::log::Debug("Interstitial dismissed.");
  ads_.Post([this] { ads_.InterstitialDismissed(); });
}
void GameAdverts::MyInterstitialsListener::OnInterstitialClicked(ku::ads::Placement&, const std::string&) {
  engine::log::Debug("Interstitial clicked.");
  ads_.Post([this] { ads_.InterstitialClicked(); });
}

void GameAdverts::MyRewardedVideosListener::OnRewardedVideoLoaded(ku::ads::Placement&, const std::string&, bool _success) {
  engine::log::Debug(_success ? "Rewarded video loaded." : "Rewarded video failed to load.");
}
void GameAdverts::MyRewardedVideosListener::OnRewardedVideoShown(ku::ads::Placement&, const std::string&, bool _success) {
  engine::log::Debug(_success ? "Rewarded video shown." : "Rewarded video failed to show.");
  ads_.Post([this, _success] { ads_.RewardedShown(_success); });
}
void GameAdverts::MyRewardedVideosListener::OnRewardedVideoDismissed(ku::ads::Placement&, const std::string&) {
  engine::log::Debug("Rewarded video dismissed.");
  ads_.Post([this] { ads_.RewardedDismissed(); });
}
void GameAdverts::MyRewardedVideosListener::OnRewardedVideoRewarded(ku::ads::Placement&, const std::string&,
                                                                    const std::string& _currency, int _amount) {
  engine::log::Debug("Rewarded video rewarded: {} {}", _amount, _currency);
  // The currency is captured by value because the callback's reference may be gone when the main
  // thread runs this work.
  ads_.Post([this, _currency, _amount] { ads_.RewardedRewarded(_currency, _amount); });
}

// Draws at once, so anything the new panel displays, such as rewardText_, has to be set first.
void GameAdverts::SetPanel(Panel _panel) {
  panel_ = _panel;
  UpdateView();
}

// Finds the overlay and connects its buttons on first use; returns null while the interface or its
// overlay does not exist, and a later call tries again.
engine::GameObject* GameAdverts::View() {
  GameUI* ui = GameUI::Instance();
  engine::GameObject* view = ui ? ui->UIVideoAd.get() : nullptr;
  if (!view || viewWired_) return view;
  // Without this flag every redraw would add the listeners again and one press would run its
  // action several times. A missing button is therefore also reported once.
  viewWired_ = true;
  auto wire = [view](const char* _panel, const char* _button, auto _onClick) {
    // Searched within its own panel, because names such as ButtonClose and ButtonOK occur in more
    // than one.
    engine::GameObject* panel = view->FindInDescendants(_panel);
    engine::GameObject* b = panel ? panel->FindInDescendants(_button) : nullptr;
    auto* button = b ? b->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      engine::log::Error("UIVideoAd: no button {} in {}", _button, _panel);
      return;
    }
    button->onClick.AddListener(_onClick);
  };
  wire("AdConnecting", "ButtonClose", [this] { Close(); });
  wire("AdNoVideo", "ButtonOK", [this] { ButtonNoAdsOk(); });
  wire("AdReward", "ButtonOK", [this] { Close(); });
  wire("AdReward", "ButtonSpin", [this] { SpinNow(); });
  wire("AdScreen", "ButtonClose", [this] {
    if (screen_) screen_->CloseShownAd();
  });
  return view;
}

// Brings the overlay's objects in line with the stored state and can be called at any time. The
// three reward panels share AdReward, while AdScreen follows advertUp_ and can show when no panel
// is set.
void GameAdverts::UpdateView() {
  engine::GameObject* view = View();
  if (!view) return;
  const bool rewardPanel =
      panel_ == Panel::EnergyPostAd || panel_ == Panel::DoubleUpPostAd || panel_ == Panel::FreeSpinPostAd;
  const std::pair<const char*, bool> panels[] = {{"AdConnecting", panel_ == Panel::Connecting},
                                                 {"AdNoVideo", panel_ == Panel::NoAds},
                                                 {"AdReward", rewardPanel},
                                                 {"AdBreak", panel_ == Panel::AdBreak},
                                                 {"AdScreen", advertUp_}};
  for (const auto& [name, shown] : panels) {
    engine::GameObject* o = view->FindInDescendants(name);
    if (!o) {
      engine::log::Error("UIVideoAd: no panel {}", name);
      continue;
    }
    if (o->activeSelf() != shown) o->SetActive(shown);
  }
  if (engine::GameObject* fill = view->FindInDescendants("ConnectingFill"))
    if (auto* image = fill->GetComponent<engine::Image>()) image->SetFillAmount(connectingFill_);
  if (rewardPanel)
    if (engine::GameObject* panel = view->FindInDescendants("AdReward"))
      if (engine::GameObject* info = panel->FindInDescendants("InfoText"))
        if (auto* t = info->GetComponent<engine::Text>()) t->SetText(rewardText_);
  if (engine::GameObject* panel = view->FindInDescendants("AdReward"))
    if (engine::GameObject* spin = panel->FindInDescendants("ButtonSpin"))
      if (spin->activeSelf() != (panel_ == Panel::FreeSpinPostAd)) spin->SetActive(panel_ == Panel::FreeSpinPostAd);
  const bool up = panel_ != Panel::None || advertUp_;
  // Moved to the front just when it is about to appear: under a parent with 4 children it takes
  // index 3.
  if (up && !view->activeSelf())
    if (engine::GameObject* parent = view->parent())
      view->SetSiblingIndex(static_cast<int>(parent->childCount()) - 1);  // over every screen and the HUD
  if (view->activeSelf() != up) view->SetActive(up);
}

void GameAdverts::StartAdvertScreen() {
  // With no screen set the game does not draw the advert; advertPlaying_ still tells that one is
  // up.
  if (!screen_) return;
  gs_.StopRoutine(advertScreen_);
  advertScreen_ = gs_.StartRoutine(AdvertScreen());
}

// The advert's frame while the network shows it: a test card moving, the seconds left, and the
// close once the network offers it.
engine::Routine GameAdverts::AdvertScreen() {
  advertUp_ = true;
  UpdateView();
  engine::GameObject* view = View();
  engine::GameObject* card = view ? view->FindInDescendants("TestCard") : nullptr;
  engine::GameObject* countdown = view ? view->FindInDescendants("CountdownText") : nullptr;
  engine::GameObject* close = nullptr;
  // Looked up inside AdScreen, since the connecting panel has a ButtonClose of its own.
  if (engine::GameObject* screen = view ? view->FindInDescendants("AdScreen") : nullptr)
    close = screen->FindInDescendants("ButtonClose");
  for (;;) {
    const engine::AdScreen::Shown shown = screen_->OnScreen();
    // The frame follows the screen's own report, so it goes when the advert leaves the screen,
    // whether or not the dismissal has been handled yet.
    if (!shown.showing) break;
    const double t = gs_.time().unscaledTime;
    // The card swings up to 180 units sideways and 260 up or down, at different rates; at t = 0 it
    // sits at (0, 260).
    if (card)
      if (auto* r = card->GetComponent<engine::RectTransform>())
        r->SetAnchoredPosition(engine::Vec2(static_cast<float>(std::sin(t * 1.7) * 180.0), static_cast<float>(std::cos(t * 1.1) * 260.0)));
    // Rounded up, so 4.2 s left reads 5 and the text turns blank once no time is left.
    if (countdown)
      if (auto* text = countdown->GetComponent<engine::Text>())
        text->SetText(shown.secondsLeft > 0 ? std::to_string(static_cast<int>(std::ceil(shown.secondsLeft))) : "");
    if (close && close->activeSelf() != shown.closable) close->SetActive(shown.closable);
    co_await engine::WaitForFrame();
  }
  advertUp_ = false;
  UpdateView();
}
