// The world map's buttons: play and level choice, multiplayer, pirate world, star road, daily
// gift, starter pack, shop and no-ads, and the gift of an opened gate.
#include <algorithm>
#include <cmath>

#include "content/Data.h"
#include "content/BalanceLedger.h"
#include "content/DataRecords.h"
#include "content/Economy.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClone.h"
#include "engine/ui/UITweens.h"
#include "content/PlayerProfile.h"
#include "gameplay/PlayContext.h"
#include "screens/ScreenHost.h"
#include "screens/GameUI.h"
#include "screens/UIGateGiftDisplay.h"
#include "screens/UILevel.h"
#include "screens/UIMainMenu.h"
#include "screens/UIMainMenuRules.h"
#include "screens/UIScroll.h"

namespace {

namespace tw = engine::tween;

// Does nothing when the layout lacks the object or it carries no Button, since the map's fields
// are optional. Each call adds one more listener and replaces none, so binding the same button
// twice would run its handler twice per press.
void OnClick(const engine::Ref<engine::GameObject>& _o, std::function<void()> _f) {
  if (auto* o = _o.get())
    if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(_f));
}

void Show(const engine::Ref<engine::GameObject>& _o, bool _on) {
  if (auto* o = _o.get()) o->SetActive(_on);
}

// Positive while _when still lies ahead and zero or negative once it has passed. The time now
// comes from the profile's own clock, so the gift and the starter pack count against the same
// source.
double SecondsUntil(const DateTime& _when, const PlayerProfile& _profile) {
  return _when.SecondsSince(DateTime::UtcNow(_profile.profileServices().clock));
}

PlayerProfile& Profile() { return GameUI::Current().profile(); }

// A missing root gives nullptr just like a missing child, so callers need only one test.
engine::GameObject* Below(const engine::Ref<engine::GameObject>& _root, const char* _name) {
  return _root ? _root->FindInDescendants(_name) : nullptr;
}

}  // namespace

// Meant to run once per map object, because OnClick adds listeners without removing earlier ones.
// Both pirate buttons share one handler, which decides from the bones count what the dialog
// offers.
void UIMainMenu::BindButtons() {
  OnClick(pirateWorldButton, [this] { PirateWorldButton(); });
  OnClick(pirateWorldButtonReady, [this] { PirateWorldButton(); });
  OnClick(starRoadButton, [this] { StarRoadButton(); });
  OnClick(starRoadClaimButton, [this] { StarRoadClaimButton(); });
  OnClick(freeGift, [this] { FreeGiftButton(); });
  OnClick(starterPackButton, [this] { StarterPackButton(); });
  OnClick(noAdsButton, [this] { ButtonNoAds(); });
  OnClick(multiplayerButton, [this] { ButtonMultiplayer(); });
  OnClick(shopButton, [] {
    GameUI::Current().ChangeState(gameState::Shop);
  });
}

// ---- Play and level choice

void UIMainMenu::ButtonPlay() {
  Data& data = GameUI::Current().content();
  // The chosen location goes into Data before GetCurrentLevel is asked, so the answer belongs to
  // the map's selection and not to an earlier run.
  data.selectedLocationId = selectedLocationId;
  data.selectedSublocationId = selectedSublocationId;
  data.selectedJumpIndex = 0;
  Data::Level* level = data.GetCurrentLevel();
  GameUI& ui = GameUI::Current();
  // A level that cannot be found is treated like a locked one: the player gets the dialog and no
  // location is loaded.
  if (!level || !level->unlocked) {
    ui.ShowLevelLockedDialogue();
    return;
  }
  ui.LoadLocation(selectedLocationId, selectedSublocationId, level->uid);
}

// Only remembers the choice; loading starts in ButtonPlay.
void UIMainMenu::ButtonLevel(int _index) { selectedLevelIndex = _index; }

// Selects the first level of the fixed multiplayer location without an unlock test. If that level
// is missing, the location is still loaded, with an empty uid.
void UIMainMenu::ButtonMultiplayer() {
  engine::log::Debug("multiplayer");
  Data& data = GameUI::Current().content();
  data.selectedLocationId = kMultiplayerLocationId;
  data.selectedSublocationId = 0;
  data.selectedLevelIndex = 0;
  data.selectedJumpIndex = 0;
  const Data::Level* level = data.GetCurrentLevel();
  GameUI::Current().LoadLocation(kMultiplayerLocationId, 0, level ? level->uid : std::string());
}

// ---- Pirate world

void UIMainMenu::UpdatePirateWorldButtons() {
  const PlayerProfile& profile = Profile();
  const bool tutorialDone = profile.tutorialSpinFinished;
  const int bones = profile.bonesCount;
  // The two buttons exclude each other: 999 bones show the plain one, 1000 the ready one. Until
  // the tutorial spin is finished both stay hidden.
  Show(pirateWorldButton, tutorialDone && bones < pirateWorldBonesPrice);
  Show(pirateWorldButtonReady, tutorialDone && bones >= pirateWorldBonesPrice);
  if (auto* t = pirateWorldBonesCount.get())
    t->SetText(std::to_string(bones) + "/" + std::to_string(pirateWorldBonesPrice));
}

void UIMainMenu::PirateWorldButton() {
  GameUI& ui = GameUI::Current();
  const int bones = Profile().bonesCount;
  const bool enough = bones >= pirateWorldBonesPrice;
  // The dialog caps the count at the price, so 1250 bones read "1000/1000" here, while the label
  // on the map shows the raw "1250/1000".
  if (auto* o = Below(ui.UINotEnoughBones, "BonesCount"))
    if (auto* t = o->GetComponent<engine::Text>())
      t->SetText(std::to_string(std::clamp(bones, 0, pirateWorldBonesPrice)) + "/" + std::to_string(pirateWorldBonesPrice));
  if (auto* o = Below(ui.UINotEnoughBones, "InfoText")) o->SetActive(!enough);
  if (auto* o = Below(ui.UINotEnoughBones, "PlayButton")) {
    o->SetActive(enough);
    // The play listener is added on the first opening that finds the button, and the flag keeps
    // later openings from adding another. Without it, one press after three openings would start
    // three runs.
    if (auto* b = o->GetComponent<engine::Button>(); b && !pirateDialogBound_) {
      b->onClick.AddListener([this] { PirateWorldButtonPlay(); });
      pirateDialogBound_ = true;
    }
  }
  ui.ShowPirateWorldDialogue();
}

void UIMainMenu::PirateWorldButtonPlay() {
  Data& data = GameUI::Current().content();
  // Must come before the bones are taken, so that a press costs nothing when there are no stories;
  // it also keeps the modulo below from dividing by zero.
  if (data.pirateLevelIds.empty()) return;
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  // Takes the whole balance and not just the price: 1250 bones become 0. The profile is saved
  // before the location loads, and the map's buttons are refreshed at once to match.
  SetBalance(profile, currency::Bones, balanceReason::PirateWorld, 0);
  ui.RefreshCurrency();
  profile.SaveBase();
  UpdatePirateWorldButtons();
  const int stories = static_cast<int>(data.pirateLevelIds.size());
  // Stories repeat in order. With 3 stories, 7 completed worlds give 7 % 3 = 1, the second story.
  // Adding the count before the second modulo keeps the index in range even for a negative number:
  // -1 gives 2.
  const int s = ((profile.completedPirateWorlds % stories) + stories) % stories;
  engine::log::Debug("pirate story index: {}", s);
  const auto& story = data.pirateLevelIds[static_cast<size_t>(s)];
  std::vector<int> run;
  for (const auto& uid : story) run.push_back(data.GetLevelIndex(uid));
  ui.play().StartPirateRun(run);
  ++pirateRunSerial;
  const int first = ui.play().currentPirateLevelIndexes[0];
  // The selection is stored both in Data, which GetCurrentLevel uses, and in this screen's own
  // fields, so the two agree on the run's first level.
  data.selectedLocationId = kPirateLocationId;
  data.selectedSublocationId = 0;
  data.selectedLevelIndex = first;
  data.selectedJumpIndex = 0;
  selectedLevelIndex = first;
  selectedLocationId = kPirateLocationId;
  selectedSublocationId = 0;
  const Data::Level* level = data.GetCurrentLevel();
  ui.LoadLocation(kPirateLocationId, 0, level ? level->uid : std::string());
}

// ---- Prize machine

void UIMainMenu::UpdatePrizeMachineButton() {
  // Open to a player past the first tutorial (its level landed).
  Data& data = GameUI::Current().content();
  // Either sign is enough. The id is tested for being empty first, so without a configured
  // tutorial level only the profile's flag counts.
  const bool past = Profile().tutorialFinished || (!data.tutorialLevelId1.empty() && data.IsLevelCompleted(data.tutorialLevelId1));
  Show(prizeMachineButton, past);
}

// ---- Star road

void UIMainMenu::SetImageSr(starRoadReward _reward) {
  // Array positions equal the enum's values, so one pass shows the matching icon and hides the
  // others. A value outside the array would hide them all.
  for (size_t i = 0; i < srImages.size(); ++i) Show(srImages[i], static_cast<int>(i) == static_cast<int>(_reward));
}

void UIMainMenu::SetImageSrc(starRoadReward _reward) {
  for (size_t i = 0; i < srcImages.size(); ++i) Show(srcImages[i], static_cast<int>(i) == static_cast<int>(_reward));
}

void UIMainMenu::UpdateStarRoadButtons() {
  Data& data = GameUI::Current().content();
  const int stars = data.GetUnlockedStarsCount();
  if (auto* t = starRoadCountText.get())
    t->SetText(std::to_string(stars) + "/" + std::to_string(data.GetNextStarRoadStarCount()));
  // Null rewards are skipped and the order is kept, because the rule stops at the first station
  // not both reached and collected. With stations at 10 (collected), 20 and 50, 25 stars offer the
  // claim for 20, while 15 stars show 20 as the next goal.
  std::vector<maprules::Station> stations;
  for (const auto& r : data.starRoadRewards)
    if (r) stations.push_back({r->starCount, r->collected, r->rewardB});
  const maprules::StarRoadButton b = maprules::StarRoadButtonFor(stars, stations);
  // Only the variant about to be shown gets a new icon; the other is hidden below.
  if (b.claim) SetImageSrc(b.icon);
  else SetImageSr(b.icon);
  const bool shown = Profile().tutorialSpinFinished;
  Show(starRoadButton, shown && !b.claim);
  Show(starRoadClaimButton, shown && b.claim);
}

void UIMainMenu::StarRoadButton() {
  GameUI::Current().ShowStarRoadDialogue();
}

// Claims nothing by itself: it opens the same dialog as the plain button.
void UIMainMenu::StarRoadClaimButton() { StarRoadButton(); }

// The selected button's star flies to the star-road button, which then shows the new count.
void UIMainMenu::FlyStarToStarRoad() {
  UILevel* b = Button(selectedLevelIndex);
  // Aims at whichever star-road button is visible now. Without a star or a target there is no
  // flight, and the buttons are refreshed immediately.
  engine::GameObject* target = starRoadClaimButton && starRoadClaimButton->activeSelf() ? starRoadClaimButton.get()
                                                                                        : starRoadButton.get();
  engine::GameObject* star = b && !b->stars().empty() ? b->stars().front().get() : nullptr;
  if (!star || !target) {
    UpdateStarRoadButtons();
    return;
  }
  // starIcon_ tracks a single flying star, so an unfinished one is destroyed before its reference
  // is overwritten.
  if (auto* old = starIcon_.get()) scene().Destroy(old);
  engine::GameObject* icon = engine::UIClone(star, gameObject(), true);
  icon->SetActive(true);
  icon->SetSiblingIndex(1 << 30);
  starIcon_.Reset(icon);
  // The star travels and doubles in size for 0.5 s, then swells to 5 and fades during the next 0.2
  // s. The buttons are refreshed only at the end, after 0.7 s, so the count changes when the star
  // has arrived.
  tw::Move(icon, target->position(), 0.5f).SetEase(engine::Ease::OutCubic);
  tw::Scale(icon, 2.0f, 0.5f);
  if (auto* img = icon->GetComponent<engine::Image>()) tw::Fade(img, 0.0f, 0.2f).SetDelay(0.5f);
  tw::Scale(icon, 5.0f, 0.2f).SetDelay(0.5f).OnComplete([this] {
    if (auto* o = starIcon_.get()) scene().Destroy(o);
    starIcon_.Reset();
    UpdateStarRoadButtons();
  });
}

// ---- Daily gift

void UIMainMenu::FindGiftDialogParts() {
  GameUI& ui = GameUI::Current();
  if (!ui.UIDailyFreeGift) return;
  // Each part is searched for only while its reference is empty, so repeated openings reuse what
  // was found.
  if (!giftValueText)
    if (auto* o = Below(ui.UIDailyFreeGift, "GiftValue")) giftValueText.Reset(o->GetComponent<engine::Text>());
  if (!coinImage) coinImage.Reset(Below(ui.UIDailyFreeGift, "CoinImage"));
  if (!energyImage) energyImage.Reset(Below(ui.UIDailyFreeGift, "EnergyImage"));
  if (!giftParticleSystem)
    if (auto* o = Below(ui.UIDailyFreeGift, "Particles")) giftParticleSystem.Reset(o->GetComponent<engine::ParticleEmitter>());
  if (!gateGiftParticleSystem)
    if (auto* o = Below(ui.UIGateGift, "Particles")) gateGiftParticleSystem.Reset(o->GetComponent<engine::ParticleEmitter>());
}

void UIMainMenu::UpdateFreeGiftButton() {
  // A hidden gift button is left alone; this method never shows it.
  if (!freeGift || !freeGift->activeSelf()) return;
  const PlayerProfile& profile = Profile();
  const double left = SecondsUntil(profile.dailyGiftTime, profile);
  const bool waiting = left > 0;
  if (auto* t = freeGiftText.get()) t->gameObject()->SetActive(!waiting);
  Show(freeGiftReadyImage, !waiting);
  Show(freeGiftGlowImage, !waiting);
  Show(freeGiftPulse, !waiting);
  if (auto* p = freeGiftPulse.get(); p && !waiting) {  // a ready gift throbs gently
    // The scale swings between 0.93 and 1.07 about every 0.84 s. It advances only when this method
    // is called, so the throb needs a call per frame.
    const float k = 1.0f + 0.07f * static_cast<float>(std::sin(time().unscaledTime * 7.5));
    p->SetLocalScale(engine::Vec3(k, k, 1.0f));
  }
  if (auto* t = freeGiftTimerText.get()) {
    t->gameObject()->SetActive(waiting);
    // Rounded down, so 59.9 s left reads "00:00:59", and the last fraction of a second reads
    // "00:00:00" while the gift still waits.
    if (waiting) t->SetText(maprules::CountdownText(static_cast<long long>(std::floor(left))));
  }
}

void UIMainMenu::FreeGiftButton() {
  GameUI& ui = GameUI::Current();
  bool coins = true;
  int value = 0;
  // The economy decides whether the gift is due and fills in its kind and amount. On a refusal
  // nothing changes and no dialog opens.
  if (!ui.economy().ClaimDailyGift(coins, value)) return;
  FindGiftDialogParts();
  if (auto* p = giftParticleSystem.get()) p->Stop(true);
  ui.RefreshCurrency();
  const PlayerProfile& profile = ui.profile();
  // The gift changes the balances, so the spin marker is worked out again from the profile after
  // the claim.
  if (auto* marker = ui.spinReadyImage.get()) marker->SetEnabled(economy::SpinReady(profile.coinsCount, profile.spinCount, profile.freeSpinsWaiting));
  Show(coinImage, coins);
  Show(energyImage, !coins);
  if (auto* t = giftValueText.get()) t->SetText(std::to_string(value));
  ui.ShowDailyFreeGiftDialogue();
  if (auto* p = giftParticleSystem.get()) p->Play();
}

// ---- Starter pack, shop, no-ads

void UIMainMenu::UpdateStarterPackButton() {
  if (!starterPackButton) return;
  const PlayerProfile& profile = Profile();
  const maprules::PackTimer t =
      maprules::StarterPackTimer(profile.packEnabled, profile.packPurchased, SecondsUntil(profile.packTime, profile));
  // The countdown text is touched only while the button shows. With 90061 s left it gets 25 hours,
  // 01 minutes and 01 seconds.
  starterPackButton->SetActive(t.shown);
  if (auto* text = packTimerText.get(); text && t.shown) {
    text->SetParameter("HOURS", t.hours);
    text->SetParameter("MINUTES", t.minutes);
    text->SetParameter("SECONDS", t.seconds);
  }
}

void UIMainMenu::StarterPackButton() {
  GameUI::Current().ShowStarterPackDialogue();
}

void UIMainMenu::ButtonNoAds() {
  GameUI::Current().ShowNoAdsDialogue();
}

void UIMainMenu::ShowShopButtons() {
  const PlayerProfile& profile = Profile();
  // The shop's button shows only where there is a shop to open.
  Show(shopButton, profile.interstitialShown && GameUI::Current().UIShop);
  Show(shopNewTag, !profile.shopShown);
}

// ---- Gate gift

void UIMainMenu::GiveGatePrize(int _characterId, int _side, bool& _coins) {
  Data& data = GameUI::Current().content();
  GameUI& ui = GameUI::Current();
  Data::Character* c = data.GetCharacter(_characterId);
  // Coins replace the character when its id is unknown or its head, body and legs are all
  // unlocked; one locked part is enough to give the character. The result goes back to the caller,
  // which uses it to decide on models.
  _coins = !c || (c->headUnlocked && c->bodyUnlocked && c->legsUnlocked);
  if (_coins) {
    ChangeBalance(Profile(), currency::Coins, balanceReason::GateGift, maprules::kGateGiftCoins);
    ui.RefreshCurrency();
    Profile().SaveBase();
  } else {
    data.UnlockCharacter(_characterId);
  }
  if (auto* display = UIGateGiftDisplay::Of(ui.UIGateGift.get()))
    display->ShowSide(_side, _characterId, _coins);
}

void UIMainMenu::ShowGateGiftDialogue() {
  Data& data = GameUI::Current().content();
  // A location that does not exist counts as closed.
  auto open = [&data](int id) {
    const Data::Location* l = data.GetLocation(id);
    return l && l->unlocked;
  };
  const maprules::GatePrize prize = maprules::GateGiftCharacters(open(3), open(4), open(5), open(6));
  bool coins1 = false, coins2 = false;
  GiveGatePrize(prize.character1, 1, coins1);
  GiveGatePrize(prize.character2, 2, coins2);
  GameUI& ui = GameUI::Current();
  // Models are requested if at least one side gives a character; with coins on both sides there is
  // nothing to load.
  if (!(coins1 && coins2))
    if (auto* display = UIGateGiftDisplay::Of(ui.UIGateGift.get()))
      display->RequestModels(data, prize.character1, prize.character2);
  ui.ShowGateGiftDialogue();
  FindGiftDialogParts();
  if (auto* p = gateGiftParticleSystem.get()) p->Play();
}
