/*
 * Draws the reward track and carries out the claim of a station. The first enable sets up the
 * scroller and clones the stations from a template; each enable then shows the progress from Data.
 * The starroad rules decide which station is claimable, focused or in view, fed by the star total
 * and Stations(). Claim grants the reward, marks the station, saves, refreshes the road and opens
 * the dialog, with scrolling locked until ClaimDialogueClosed. Character models can finish loading
 * later, and UpdateCharacter then dresses the display again.
 */
#include "screens/UIStarRoad.h"

#include <cassert>
#include <string>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "content/PlayerProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClone.h"
#include "gameplay/CharacterDresser.h"
#include "screens/CharacterModels.h"
#include "screens/GameUI.h"
#include "screens/ScreenHost.h"
#include "screens/UIDialogue.h"
#include "screens/UIMainMenu.h"
#include "screens/UIReward.h"
#include "screens/UIScroll.h"
#include "services/SoundManager.h"

namespace {

// An interface element is placed by its anchored position; an object without a RectTransform gets
// a local position with z 0.
void PlaceStation(engine::GameObject* _o, const engine::Vec2& _p) {
  if (!_o) return;
  if (auto* r = _o->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(_p);
  else _o->SetLocalPosition(engine::Vec3(_p, 0.0f));
}

// Changes the height only; the other coordinates are read back and written unchanged.
void SetRoadY(engine::GameObject* _o, float _y) {
  if (!_o) return;
  if (auto* r = _o->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition({r->anchoredPosition().x, _y});
  else _o->SetLocalPosition({_o->localPosition().x, _y, _o->localPosition().z});
}

void OnRoadClick(engine::GameObject* _o, std::function<void()> _f) {
  if (_o)
    if (auto* b = _o->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(_f));
}

std::string TermText(const std::string& _term) { return engine::Localization::Global().Translate(_term); }

// Where the character display's shown part sits in front of its camera, by part: the middle
// height of the head, body and legs of a menu model at scale 1, metres.
constexpr float kHeadMiddle = 0.95f, kBodyMiddle = 0.62f, kLegsMiddle = 0.25f, kWholeMiddle = 0.54f;
constexpr float kViewMiddle = 0.54f;  ///< height the display's camera looks at

}  // namespace

void UIStarRoad::Show(const engine::Ref<engine::GameObject>& _o, bool _on) {
  if (auto* o = _o.get()) o->SetActive(_on);
}

// giftParticleSystem, prizeOffset and buttonDebug are not in the required table, so a layout may
// omit them. Code that uses an optional ref must test it, as Claim does before stopping or playing
// the particles.
void UIStarRoad::ReadFields(const engine::FieldReader& f) {
  roadHolder.Reset(f.Object("roadHolder"));
  reward.Reset(f.Object("reward"));
  roadFillTopImage.Reset(f.Object("roadFillTopImage"));
  progressMarker.Reset(f.Object("progressMarker"));
  unlockedStarsText.Reset(f.ComponentRef<engine::Text>("unlockedStarsText"));
  roadFillImage.Reset(f.ComponentRef<engine::Image>("roadFillImage"));
  UIClaimDialogue.Reset(f.Object("claimDialogue"));
  claimPanel.Reset(f.Object("claimPanel"));
  collectButton.Reset(f.Object("collectButton"));
  giftParticleSystem.Reset(f.ComponentRef<engine::ParticleEmitter>("giftParticleSystem"));
  giftValueText.Reset(f.ComponentRef<engine::Text>("giftValueText"));
  coinImage.Reset(f.Object("coinImage"));
  energyImage.Reset(f.Object("energyImage"));
  bonesImage.Reset(f.Object("bonesImage"));
  prizeBodyPartCharacter.Reset(f.Object("prizeBodyPartCharacter"));
  prizeOffset.Reset(f.Object("prizeOffset"));
  characterText.Reset(f.ComponentRef<engine::Text>("characterText"));
  buttonDebug.Reset(f.Object("buttonDebug"));
  // A missing node is named at load, never skipped.
  const std::pair<const char*, bool> required[] = {
      {"roadHolder", !!roadHolder},       {"reward", !!reward},
      {"roadFillTopImage", !!roadFillTopImage}, {"progressMarker", !!progressMarker},
      {"unlockedStarsText", !!unlockedStarsText}, {"roadFillImage", !!roadFillImage},
      {"claimDialogue", !!UIClaimDialogue}, {"claimPanel", !!claimPanel},
      {"collectButton", !!collectButton}, {"giftValueText", !!giftValueText},
      {"coinImage", !!coinImage},         {"energyImage", !!energyImage},
      {"bonesImage", !!bonesImage},       {"prizeBodyPartCharacter", !!prizeBodyPartCharacter},
      {"characterText", !!characterText}};
  for (const auto& [name, present] : required)
    if (!present) f.Fail(name, "the star road needs it");
  // Every station is a clone of this template, and BuildRoad uses the clone's UIReward without a
  // null test.
  if (!reward->GetComponent<UIReward>()) f.Fail("reward", "the station template has no UIReward");
}

void UIStarRoad::Awake() {
  // The reward was already granted and saved in Claim; this button only closes the dialog and then
  // clears the display.
  OnRoadClick(collectButton.get(), [this] {
    GameUI::CloseDialog(UIClaimDialogue.get());
    ClaimDialogueClosed();
  });
  // Found by node name, not by a layout field, so renaming the node leaves it without this
  // handler.
  OnRoadClick(gameObject()->FindInDescendants("ButtonClose"), [this] { ButtonClose(); });
  OnRoadClick(buttonDebug.get(), [this] { UnclaimAll(); });
}

// Runs once per component, on the first enable. The scroller is set up before BuildRoad, because
// that ends by giving it a target and reading its offset.
void UIStarRoad::Build() {
  if (built_) return;
  built_ = true;
  uiScroll = gameObject()->GetComponent<UIScroll>();
  if (!uiScroll) uiScroll = gameObject()->AddComponent<UIScroll>();
  const int n = static_cast<int>(GameUI::Current().content().starRoadRewards.size());
  uiScroll->Init(false, false, n - 2, {0.0f, ySpacing_}, [this] { UpdateItems(); }, {0.0f, 0.0f});
  uiScroll->selectedItemIndex = 0;
  // The template stays hidden and only serves as the source of the clones.
  Show(reward, false);
  Show(UIClaimDialogue, false);
  Show(prizeBodyPartCharacter, false);
  BuildRoad();
}

// Can be called again: the old stations are destroyed before new ones are cloned. A station's
// index in roadRewards_, its UIReward id and its index in starRoadRewards are the same number, and
// the other methods rely on that.
void UIStarRoad::BuildRoad() {
  Data& data = GameUI::Current().content();
  for (auto& r : roadRewards_)
    if (auto* o = r.get()) scene().Destroy(o);
  roadRewards_.clear();
  for (size_t i = 0; i < data.starRoadRewards.size(); ++i) {
    const Data::StarRoadReward& s = *data.starRoadRewards[i];
    engine::GameObject* o = engine::UIClone(reward.get(), roadHolder.get());
    o->SetName("Reward" + std::to_string(i));
    // Station 0 stands at -150 and station 2 at two spacings less 150. UpdateItems repeats this
    // formula for its visibility test, so the two must change together.
    PlaceStation(o, {0.0f, ySpacing_ * static_cast<float>(i) - 150.0f});
    auto* r = o->GetComponent<UIReward>();
    r->id = static_cast<int>(i);
    for (auto* t : {r->starCountText.get(), r->starCountUnlockedText.get()})
      if (t) t->SetText(std::to_string(s.starCount));
    if (auto* t = r->rewardNameText.get()) t->SetTerm(starroad::RewardTerm(s.rewardB));
    if (auto* t = r->rewardValueText.get()) t->SetText(starroad::RewardValueText(s.rewardB));
    r->SetImage(s.rewardB);
    // The template is hidden, so each clone is switched on explicitly; UpdateItems below then
    // switches off those out of view.
    o->SetActive(true);
    roadRewards_.emplace_back(o);
  }
  UpdateRoad();
  UpdateItems();
}

// A fresh copy in content order on each call. A list taken before a claim does not see the changed
// collected flag.
std::vector<starroad::Station> UIStarRoad::Stations() const {
  std::vector<starroad::Station> out;
  for (const auto& s : GameUI::Current().content().starRoadRewards) out.push_back({s->starCount, s->collected});
  return out;
}

// Null for an index out of range and for a station object that is gone, so callers test the
// result.
UIReward* UIStarRoad::station(int _index) const {
  if (_index < 0 || _index >= stationCount()) return nullptr;
  engine::GameObject* o = roadRewards_[static_cast<size_t>(_index)].get();
  return o ? o->GetComponent<UIReward>() : nullptr;
}

// Recomputes all the states together from the star total and the collected flags, so it must run
// after either changes. The loop stops at the shorter list, as the content may differ in length
// from the stations built.
void UIStarRoad::UpdateRoad() {
  Data& data = GameUI::Current().content();
  const int stars = data.GetUnlockedStarsCount();
  const std::vector<starroad::Station> stations = Stations();
  const std::vector<starroad::StationState> states = starroad::StationStates(stars, stations);
  for (int i = 0; i < stationCount() && i < static_cast<int>(states.size()); ++i)
    if (UIReward* r = station(i)) {
      if (auto* t = r->rewardNameText.get()) t->SetTerm(starroad::RewardTerm(data.starRoadRewards[static_cast<size_t>(i)]->rewardB));
      r->SetState(states[static_cast<size_t>(i)]);
    }
  // Aims one item before the focused station: focus 4 glides to item 3, and focus 0 gives -1,
  // which MoveTo takes as the start.
  if (uiScroll) uiScroll->MoveTo(starroad::FocusStation(stars, stations) - 1);
}

// The scroller's callback: moves the whole road by the offset, then works out which stations can
// be seen.
void UIStarRoad::UpdateItems() {
  if (!uiScroll) return;
  const float offset = uiScroll->offset;
  SetRoadY(roadHolder.get(), offset);
  // The road's base sits in the masked view; stations wholly outside it are switched off.
  engine::GameObject* base = roadHolder->parent();
  // Expects the nesting view, base, holder. If one of the RectTransforms is missing, the road
  // still moves but the stations keep their present visibility.
  engine::GameObject* view = base ? base->parent() : nullptr;
  auto* viewRect = view ? view->GetComponent<engine::RectTransform>() : nullptr;
  auto* baseRect = base ? base->GetComponent<engine::RectTransform>() : nullptr;
  auto* stationRect = reward->GetComponent<engine::RectTransform>();
  if (!viewRect || !baseRect || !stationRect) return;
  const float viewHeight = viewRect->size().y, baseY = baseRect->anchoredPosition().y;
  for (int i = 0; i < stationCount(); ++i)
    if (engine::GameObject* o = roadRewards_[static_cast<size_t>(i)].get())
      o->SetActive(starroad::StationInView(ySpacing_ * static_cast<float>(i) - 150.0f, offset, baseY, viewHeight,
                                           stationRect->size().y));
}

void UIStarRoad::OnEnable() {
  // Built before the first progress display: the display reads the stations.
  Build();
  ShowProgress();
}

void UIStarRoad::OnDisable() { ClearModel(); }

// Fill, marker and fill top come from one Progress value, so they agree with each other. The claim
// dialog and the character display are hidden, so a reopened road shows nothing of an earlier
// claim.
void UIStarRoad::ShowProgress() {
  GameUI& ui = GameUI::Current();
  Show(buttonDebug, ui.host().DebugOn());
  const int stars = ui.content().GetUnlockedStarsCount();
  const starroad::Progress p = starroad::ProgressAt(stars, Stations());
  roadFillImage->SetFillAmount(p.fill);
  SetRoadY(progressMarker.get(), p.markerY);
  SetRoadY(roadFillTopImage.get(), p.fillTopY);
  unlockedStarsText->SetText(std::to_string(stars));
  Show(UIClaimDialogue, false);
  Show(prizeBodyPartCharacter, false);
  UpdateRoad();
}

std::string UIStarRoad::RewardTypeToString(starRoadReward _reward) {
  const std::string term = starroad::RewardTerm(_reward);
  return term.empty() ? "" : TermText(term);
}

// May be called when no model exists; the ref is emptied either way.
void UIStarRoad::ClearModel() {
  if (engine::GameObject* m = model_.get()) scene().Destroy(m);
  model_.Reset(nullptr);
}

void UIStarRoad::ShowCharacter(int _characterId, const starroad::ClaimLook& _look) {
  Data& data = GameUI::Current().content();
  const int position = data.GetCharacterIndex(_characterId);
  // The callback holds a Ref instead of this, because loading can finish after the road is
  // destroyed; the Ref then gives null and nothing runs.
  engine::Ref<engine::GameObject> self(gameObject());
  RequestCharacterModels(data, position, [self](int _p) {
    if (engine::GameObject* o = self.get())
      if (auto* road = o->GetComponent<UIStarRoad>()) road->UpdateCharacter(_p);
  });
  // Only the parts given receive a position. The others keep the -1 that Claim set just before,
  // which makes ShowParts hide them.
  if (_look.head) currentCharacterIndexHead = position;
  if (_look.body) currentCharacterIndexBody = position;
  if (_look.legs) currentCharacterIndexLegs = position;
  Show(prizeBodyPartCharacter, true);
  auto* view = prizeBodyPartCharacter->GetComponentInChildren<engine::ModelView>(true);
  if (!view || position < 0) return;
  // Spawned with all three parts of the character; ShowParts then leaves only those given.
  engine::GameObject* m = CharacterDresser::Shared().SpawnMenuCharacter(scene(), view->gameObject(), position, position, position);
  if (!m) return;
  model_.Reset(m);
  ShowParts();
  const float middle = _look.head && _look.body ? kWholeMiddle : _look.head ? kHeadMiddle : _look.body ? kBodyMiddle : kLegsMiddle;
  m->SetLocalScale(engine::Vec3(_look.displayScale));
  // Puts the middle of the shown part at the height the camera looks at. A head at scale 2 gives
  // 0.54 - 0.95 * 2 = -1.36, and its middle, 1.9 above that, lands at 0.54.
  m->SetLocalPosition(engine::Vec3(0.0f, kViewMiddle - middle * _look.displayScale, 0.0f));
  m->SetLocalRotation(engine::EulerDegrees(0.0f, 200.0f, 0.0f));
}

void UIStarRoad::ShowParts() {
  if (engine::GameObject* m = model_.get())
    ShowOnlyParts(*m, {currentCharacterIndexHead, currentCharacterIndexBody, currentCharacterIndexLegs});
}

// Acts only while the claim dialog is open and shows this character, so a model that loads for
// another one changes nothing.
void UIStarRoad::UpdateCharacter(int _position) {
  if (!UIClaimDialogue || !UIClaimDialogue->activeSelf()) return;
  if (_position != currentCharacterIndexHead && _position != currentCharacterIndexBody &&
      _position != currentCharacterIndexLegs)
    return;
  if (engine::GameObject* m = model_.get()) {
    CharacterDresser::Shared().Dress(*m, _position, _position, _position);
    ShowParts();  // the new pieces of the parts not given stay hidden
  }
}

// The order matters: check, clear the last display, grant, show, mark, save, and only then refresh
// the road and open the dialog.
void UIStarRoad::Claim(int _index) {
  GameUI& ui = GameUI::Current();
  Data& data = ui.content();
  PlayerProfile& profile = ui.profile();
  const int stars = data.GetUnlockedStarsCount();
  // Tested against the current stars and flags, so a second press on a station already collected
  // is refused and grants nothing.
  if (_index != starroad::ClaimableStation(stars, Stations())) {
    engine::log::Error("star road: station {} cannot be claimed now", _index);
    return;
  }
  const Data::StarRoadReward& s = *data.starRoadRewards[static_cast<size_t>(_index)];
  const starRoadReward kind = s.rewardB;
  // Read only by the character kinds; coins, energy and bones use the amount instead.
  const int c = s.rewardIdB;

  if (auto* p = giftParticleSystem.get()) p->Stop(true);
  // Every prize element is switched off first, so only those of this reward are turned on below
  // and nothing remains from the previous claim.
  for (auto* o : {giftValueText->gameObject(), coinImage.get(), energyImage.get(), bonesImage.get(),
                  prizeBodyPartCharacter.get(), characterText->gameObject()})
    o->SetActive(false);
  ClearModel();
  currentCharacterIndexHead = currentCharacterIndexBody = currentCharacterIndexLegs = -1;

  const starroad::ClaimLook look = starroad::ClaimLookFor(kind);
  if (auto* r = claimPanel->GetComponent<engine::RectTransform>()) r->SetSizeDelta(look.panelSize);
  // Drawn once, so the number granted, shown and logged is the same. The content's own generator
  // is preferred when it is set.
  const int amount = starroad::RewardAmount(kind, data.random ? *data.random : engine::Random::Global());
  switch (kind) {
    case starRoadReward::Coins: ChangeBalance(profile, currency::Coins, balanceReason::StarRoad, amount); break;
    case starRoadReward::Energy: ChangeBalance(profile, currency::Energy, balanceReason::StarRoad, amount); break;
    case starRoadReward::Bones: ChangeBalance(profile, currency::Bones, balanceReason::StarRoad, amount); break;
    case starRoadReward::Head: data.UnlockPart(c, Data::kHead); break;
    case starRoadReward::Body: data.UnlockPart(c, Data::kBody); break;
    case starRoadReward::Legs: data.UnlockPart(c, Data::kLegs); break;
    case starRoadReward::FullCharacter: data.UnlockCharacter(c); break;
  }
  if (look.character) {
    ShowCharacter(c, look);
    // The name is joined from translated terms: a head of character 7 gives the text of "ch7", a
    // space and the text of "Head". A full character has the name alone.
    std::string name = TermText("ch" + std::to_string(c));
    if (kind == starRoadReward::Head) name += " " + TermText("Head");
    if (kind == starRoadReward::Body) name += " " + TermText("Body");
    if (kind == starRoadReward::Legs) name += " " + TermText("Legs");
    characterText->SetText(name);
    characterText->gameObject()->SetActive(true);
  } else {
    Show(kind == starRoadReward::Coins ? coinImage : kind == starRoadReward::Energy ? energyImage : bonesImage, true);
    giftValueText->SetText(std::to_string(amount));
    giftValueText->gameObject()->SetActive(true);
    // Only this branch changed a balance, so only here does the currency display need refreshing.
    ui.RefreshCurrency();
  }
  // Must be set before SaveBase, so that the grant and the flag are saved together, and before
  // UpdateRoad, which reads it to choose the next station.
  data.starRoadRewards[static_cast<size_t>(_index)]->collected = true;
  // Saved at once: a game stopped right after a claim keeps the station and what it gave.
  profile.SaveBase();
  engine::log::Info("star road: claimed station {} ({} {})", _index, ToString(kind), look.character ? c : amount);

  UpdateRoad();
  // Keeps the road still behind the dialog; ClaimDialogueClosed releases it.
  if (uiScroll) uiScroll->canScroll = false;
  GameUI::ShowDialog(UIClaimDialogue.get());
  SoundManager& sm = SoundManager::Current();
  sm.PlayClipAtPoint(sm.sfx_prizeMachine_win, gameObject()->position(), pitchVariance::None, 1.0f);
  if (auto* p = giftParticleSystem.get()) p->Play();
}

// Destroys the displayed model and lets the road scroll again, while the map's own scrolling stays
// off.
void UIStarRoad::ClaimDialogueClosed() {
  ClearModel();
  if (uiScroll) uiScroll->canScroll = true;
  SetMapScrolling(false);
}

// Refreshes the map's star road buttons only; hiding the road is not done here.
void UIStarRoad::ButtonClose() {
  if (UIMainMenu* map = GameUI::Current().mainMenu()) map->UpdateStarRoadButtons();
}

// Clears the flags only: rewards already granted stay, and nothing is saved here.
void UIStarRoad::UnclaimAll() {
  for (const auto& s : GameUI::Current().content().starRoadRewards) s->collected = false;
  UpdateRoad();
}
