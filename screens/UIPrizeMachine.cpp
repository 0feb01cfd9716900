/*
 * Runs a spin from button press to claim. ButtonSpin works out the price, Spin charges it and
 * starts SpinRoutine, which turns the reel, calls PickPrize to draw and display the prize, and
 * then Grant to credit and save it. ButtonClaimAll or the full-set dialogue's buttons settle
 * through Claim, and InitMachine readies the screen again. phase_ guards this path: ButtonSpin
 * acts only in Ready, ButtonClaimAll only in PrizeShown. Grant reads the fields PickPrize wrote,
 * so the draw must come first.
 */
#include "screens/UIPrizeMachine.h"

#include <fmt/format.h>

#include <cassert>
#include <string>
#include <vector>

#include "content/Balance.h"
#include "content/Data.h"
#include "content/DataRecords.h"
#include "content/Economy.h"
#include "content/PlayerProfile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "gameplay/CharacterDresser.h"
#include "screens/CharacterModels.h"
#include "screens/GameUI.h"
#include "screens/ScreenHost.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"
#include "services/SoundManager.h"

namespace {

// A null object, or one without a Button, is skipped silently. That matters for debugButton, which
// ReadFields does not require.
void OnMachineClick(engine::GameObject* _o, std::function<void()> _f) {
  if (_o)
    if (auto* b = _o->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(_f));
}

std::string MachineTerm(const std::string& _term) { return engine::Localization::Global().Translate(_term); }

// A value that is neither head nor body falls through to legs, as it does in PrizeFramingOf, so
// callers must pass a real part.
const char* PartTerm(int _part) { return _part == Data::kHead ? "Head" : _part == Data::kBody ? "Body" : "Legs"; }

// The won part in front of the display's camera: the middle height of the part on a menu model at
// scale 1 (metres), and the scale it is shown at (a head is small, legs are long).
struct PrizeFraming {
  float middle, scale;
};
PrizeFraming PrizeFramingOf(int _part) {
  if (_part == Data::kHead) return {0.95f, 2.0f};
  if (_part == Data::kBody) return {0.62f, 1.3f};
  return {0.25f, 1.0f};
}
constexpr float kPrizeViewMiddle = 0.54f;  ///< m: height the display's camera looks at
// Turn about the vertical axis: a half turn and 20 degrees more.
constexpr float kPrizeFacingDegrees = 200.0f;

// Built afresh for each draw, so the parts unlocked by the previous spin are already in the flags.
// The braces fill Candidate by position, so their order must follow its fields.
std::vector<prizerules::Candidate> Candidates(const Data& _data) {
  std::vector<prizerules::Candidate> out;
  out.reserve(_data.characters.size());
  for (const auto& c : _data.characters)
    out.push_back({c->id, c->headUnlocked, c->bodyUnlocked, c->legsUnlocked, c->starRoad, c->special});
  return out;
}

// Takes a pointer to a SoundManager member, not a clip, so the clip is looked up in the current
// manager at the moment it is played.
void PlayClip(const engine::ClipPtr SoundManager::*_clip, const engine::Vec3& _at) {
  SoundManager& sm = SoundManager::Current();
  sm.PlayClipAtPoint(sm.*_clip, _at, pitchVariance::None, 1.0f);
}

}  // namespace

void UIPrizeMachine::Show(const engine::Ref<engine::GameObject>& _o, bool _on) {
  if (auto* o = _o.get()) o->SetActive(_on);
}

// debugButton and particleSystems are not in the required list below, so code using them has to
// test for null. The listed nodes are dereferenced elsewhere without a test.
void UIPrizeMachine::ReadFields(const engine::FieldReader& f) {
  machine.Reset(f.Object("machine"));
  spinImage.Reset(f.ComponentRef<engine::Image>("spinImage"));
  spinCostText.Reset(f.ComponentRef<engine::Text>("spinCostText"));
  spinText.Reset(f.ComponentRef<engine::Text>("spinText"));
  buttonSpin.Reset(f.Object("buttonSpin"));
  buttonClaimAll.Reset(f.Object("buttonClaimAll"));
  prizeBodyPartCharacter.Reset(f.Object("prizeBodyPartCharacter"));
  prizeOffset.Reset(f.Object("prizeOffset"));
  energyImage.Reset(f.Object("energyImage"));
  coinImage.Reset(f.Object("coinImage"));
  boneImage.Reset(f.Object("boneImage"));
  tutorialPanel.Reset(f.Object("tutorialPanel"));
  handTutorial.Reset(f.Object("handTutorial"));
  tutorialClaimPanel.Reset(f.Object("tutorialClaimPanel"));
  fullBodySetDialogue.Reset(f.Object("fullBodySetDialogue"));
  characterDialogue.Reset(f.Object("characterDialogue"));
  particleSystems.Reset(f.ComponentRef<engine::ParticleEmitter>("particleSystems"));
  debugButton.Reset(f.Object("debugButton"));
  buttonBack.Reset(f.Object("buttonBack"));
  // A missing node is named at load, never skipped.
  const std::pair<const char*, bool> required[] = {
      {"machine", !!machine},
      {"spinImage", !!spinImage},
      {"spinCostText", !!spinCostText},
      {"spinText", !!spinText},
      {"buttonSpin", !!buttonSpin},
      {"buttonClaimAll", !!buttonClaimAll},
      {"prizeBodyPartCharacter", !!prizeBodyPartCharacter},
      {"prizeOffset", !!prizeOffset},
      {"energyImage", !!energyImage},
      {"coinImage", !!coinImage},
      {"boneImage", !!boneImage},
      {"tutorialPanel", !!tutorialPanel},
      {"handTutorial", !!handTutorial},
      {"tutorialClaimPanel", !!tutorialClaimPanel},
      {"fullBodySetDialogue", !!fullBodySetDialogue},
      {"characterDialogue", !!characterDialogue},
      {"buttonBack", !!buttonBack}};
  for (const auto& [name, present] : required)
    if (!present) f.Fail(name, "the prize machine needs it");
  // Dereferences prizeBodyPartCharacter, so it has to stay below the check of required nodes.
  // ShowPart relies on this ModelView in turn and does not test for it.
  if (!prizeBodyPartCharacter->GetComponentInChildren<engine::ModelView>(true))
    f.Fail("prizeBodyPartCharacter", "the prize display has no ModelView");
}

void UIPrizeMachine::Awake() {
  OnMachineClick(buttonSpin.get(), [this] { ButtonSpin(); });
  OnMachineClick(buttonClaimAll.get(), [this] { ButtonClaimAll(); });
  // Both dialogues are dereferenced here, so the fields must have been read before Awake runs.
  OnMachineClick(fullBodySetDialogue->FindInDescendants("ButtonEquipNow"), [this] { ButtonEquipNow(); });
  OnMachineClick(fullBodySetDialogue->FindInDescendants("ButtonEquipLater"), [this] { ButtonEquipLater(); });
  OnMachineClick(characterDialogue->FindInDescendants("ButtonTutorial"), [this] { ButtonTutorial(); });
  OnMachineClick(debugButton.get(), [this] { ButtonDebug(); });
  // The source sits on the machine object, and loopSfx_ is a plain pointer to it. OnEnable starts
  // it and OnDisable stops it.
  loopSfx_ = machine->AddComponent<engine::AudioSource>();
  loopSfx_->clip = SoundManager::Current().sfx_prizeMachine_loop;
  loopSfx_->loop = true;
}

// ---------------------------------------------------------------- shown and hidden

void UIPrizeMachine::OnEnable() {
  GameUI& ui = GameUI::Current();
  Show(debugButton, ui.host().DebugOn());
  if (auto* p = particleSystems.get()) p->Stop(true);
  // Only y moves, from 1000 to 0 in one second of unscaled time; x keeps its layout value. The
  // loop sound waits for the landing and reads soundOn at that moment, so a setting changed during
  // the drop counts.
  if (auto* r = machine->GetComponent<engine::RectTransform>()) {
    r->SetAnchoredPosition({r->anchoredPosition().x, kMachineDropY});
    engine::tween::AnchorPosY(r, 0.0f, 1.0f).SetEase(engine::Ease::OutBounce).SetUnscaled().OnComplete([this] {
      if (GameUI::Current().profile().soundOn && loopSfx_) loopSfx_->Play();
    });
  }
  spinImage->textureOffset = engine::Vec2(0.0f);
  PlayClip(&SoundManager::sfx_prizeMachine_in, gameObject()->position());
  InitMachine();
}

// Prize images and texts are left as they are; InitMachine, called from OnEnable, resets them on
// the next visit.
void UIPrizeMachine::OnDisable() {
  phase_ = Phase::Ready;
  if (auto* img = spinImage.get()) img->textureOffset = engine::Vec2(0.0f);
  if (loopSfx_) loopSfx_->Stop();
  ClearModel();
}

// The test of buttonBack also holds the player here during the tutorial, when InitMachine hides
// that button while the phase is Ready.
void UIPrizeMachine::Update() {
  const engine::Input& in = input ? *input : engine::Input::Global();
  // Back leaves the machine, except while a spin is being drawn or shown.
  if (in.KeyDown(engine::Key::Back) && phase_ == Phase::Ready && buttonBack->activeSelf())
    GameUI::Current().ChangeState(gameState::MainMenu);
}

// ---------------------------------------------------------------- the spin

void UIPrizeMachine::SetDeck(bool _shown) {
  GameUI& ui = GameUI::Current();
  if (auto* d = ui.UIDeck.get()) d->SetActive(_shown);
  if (_shown) ui.deck().Show();
  else ui.deck().Hide();
}

// Brings the screen back to its state before a spin, whatever was on show. It branches on
// tutorialSpinFinished, so a caller that ends the tutorial must run Claim first, or the first-spin
// setup would come back.
void UIPrizeMachine::InitMachine() {
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  phase_ = Phase::Ready;
  Show(buttonSpin, true);
  Show(buttonBack, true);
  for (auto* r : {&buttonClaimAll, &prizeBodyPartCharacter, &characterDialogue, &fullBodySetDialogue, &energyImage,
                  &coinImage, &boneImage})
    Show(*r, false);
  ClearModel();
  spinImage->SetEnabled(true);
  // The paid price, even when a free spin waits. It serves the label and the tutorial's coins; the
  // amount charged is worked out separately in ButtonSpin.
  const int cost = economy::SpinCost(profile.spinCount);
  // A free spin won by advert waits for the next spin, which then costs nothing.
  spinCostText->SetText(profile.freeSpinsWaiting > 0 ? kFreeSpinText : std::to_string(cost));
  spinText->SetText("");
  spinText->SetEnabled(false);
  if (profile.tutorialSpinFinished) {
    Show(tutorialPanel, false);
    Show(handTutorial, false);
    SetDeck(true);
  } else {
    // The first spin is on the house: enough coins for it, and no way off but the spin.
    Show(tutorialPanel, true);
    Show(handTutorial, true);
    Show(buttonBack, false);
    const int coins = prizerules::TutorialCoins(profile.coinsCount, cost);
    // When the player already has the coins, nothing is written, so returning before the first
    // spin does not set the balance again.
    if (coins != profile.coinsCount) {
      engine::log::Info("prize machine: the first spin's coins, {} to {}", profile.coinsCount, coins);
      SetBalance(profile, currency::Coins, balanceReason::FirstSpin, coins);
      ui.RefreshCurrency();
    }
    SetDeck(false);
  }
  Show(tutorialClaimPanel, false);
  Show(characterDialogue, false);
}

// The phase test drops a second tap while the reel turns, so one spin is not charged twice. With
// too few coins it returns before anything is charged or used up, and the phase stays Ready.
void UIPrizeMachine::ButtonSpin() {
  if (phase_ != Phase::Ready) return;
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  const int cost = economy::NextSpinCost(profile.spinCount, profile.freeSpinsWaiting);
  PlayClip(&SoundManager::sfx_prizeMachine_bt, gameObject()->position());
  if (profile.coinsCount < cost) {
    ui.ShowNotEnoughCoinsDialogue();
    return;
  }
  // The free spin is used up with the spin; it is saved so with the prize (Grant).
  if (cost == 0) profile.freeSpinsWaiting -= 1;
  Spin(cost);
}

void UIPrizeMachine::Spin(int _spinCost) {
  assert(_spinCost >= 0 && "a spin costs nothing or its price");
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  for (auto* r : {&buttonSpin, &tutorialPanel, &handTutorial, &buttonBack}) Show(*r, false);
  ChangeBalance(profile, currency::Coins, balanceReason::SpinCost, -_spinCost);
  // Raised before the draw, because PickPrize reads the new count. From 4, a paid spin draws for
  // 5; a free spin straight after it draws for 5 again.
  if (_spinCost > 0) profile.spinCount = AddToBalance(profile.spinCount, 1);
  ui.RefreshCurrency();
  // The currency bar stays hidden until Claim, as does the deck.
  Show(ui.UICurrency, false);
  SetDeck(false);
  phase_ = Phase::Spinning;
  StartRoutine(SpinRoutine());
}

// Runs on real time, so a changed time scale does not stretch the spin. The reel turns for 1.5 s,
// rests at offset 0 for 0.1 s and vanishes, then the prize appears, and 0.1 s later Grant credits
// it and brings up the claim button.
engine::Routine UIPrizeMachine::SpinRoutine() {
  const double start = time().unscaledTime;
  spinImage->textureOffset = engine::Vec2(0.0f);
  spinImage->SetEnabled(true);
  PlayClip(&SoundManager::sfx_prizeMachine_spin, gameObject()->position());
  // The condition is tested before each use, so ReelOffset does not get a time beyond
  // kSpinDuration. The subtraction is done in double and only the small difference is narrowed to
  // float, which keeps frame steps exact after a long session.
  for (float elapsed = 0.0f; elapsed <= kSpinDuration; elapsed = static_cast<float>(time().unscaledTime - start)) {
    spinImage->textureOffset = engine::Vec2(0.0f, prizerules::ReelOffset(elapsed, kSpinDuration));
    co_await engine::WaitForFrame();
  }
  spinImage->textureOffset = engine::Vec2(0.0f);
  co_await engine::WaitForSecondsRealtime(0.1f);
  spinImage->SetEnabled(false);
  PickPrize();
  if (auto* p = particleSystems.get()) p->Play();
  PlayClip(&SoundManager::sfx_prizeMachine_win, gameObject()->position());
  co_await engine::WaitForSecondsRealtime(0.1f);
  Grant();
  co_await engine::WaitForFrame();
}

// Decides and displays the prize but credits nothing; that is left to Grant. Of the skin sets,
// only skinSet is written back to the profile.
void UIPrizeMachine::PickPrize() {
  GameUI& ui = GameUI::Current();
  Data& data = ui.content();
  PlayerProfile& profile = ui.profile();
  prizerules::SkinSets sets{profile.skinSet1, profile.skinSet2, profile.skinSet3, profile.skinSet4, profile.skinSet};
  const bool energyLimited = ui.host().UseEnergy() && !profile.unlimitedEnergy;
  // Data may carry its own generator, which makes draws repeatable; otherwise the global one is
  // used.
  engine::Random& random = data.random ? *data.random : engine::Random::Global();
  const prizerules::Prize p = prizerules::PickPrize(profile.spinCount, energyLimited, sets, Candidates(data), random);
  profile.skinSet = sets.skinSet;
  prize = p.prize;
  prizeValue = p.value;
  bodyPartType = p.part;
  // A character's id and its position in the list are different numbers: names and UnlockPart go
  // by id, models by position. Energy and coins get -1.
  prizeIndex = p.prize == prizeType::BodyPart ? data.GetCharacterIndex(p.characterId) : -1;
  engine::log::Info("prize machine: spin {} gives {} {}", profile.spinCount, ToString(prize),
                    prize == prizeType::BodyPart ? fmt::format("{} of character {}", PartTerm(p.part), p.characterId)
                                                 : std::to_string(p.value));
  switch (prize) {
    case prizeType::Energy: ShowAmount(energyImage, " Energy"); break;
    case prizeType::Coins: ShowAmount(coinImage, " Coins"); break;
    default: ShowPart(); break;
  }
}

// _unit is appended as it stands, so it brings its own leading space: a value of 25 gives "25
// Energy". The text stays invisible until Grant enables it.
void UIPrizeMachine::ShowAmount(const engine::Ref<engine::GameObject>& _image, const char* _unit) {
  spinText->SetText(std::to_string(prizeValue) + _unit);
  Show(_image, true);
  // Starts from zero each time, since an earlier win left the image at 1.7.
  _image->SetLocalScale(engine::Vec3(0.0f));
  engine::tween::Scale(_image.get(), 1.7f, 0.5f).SetEase(engine::Ease::OutBounce).SetUnscaled();
}

void UIPrizeMachine::ShowPart() {
  Data& data = GameUI::Current().content();
  const int i = prizeIndex;
  assert(i >= 0 && i < static_cast<int>(data.characters.size()) && "a part prize names a character of the list");
  const Data::Character& c = *data.characters[static_cast<size_t>(i)];
  spinText->SetText(MachineTerm("ch" + std::to_string(c.id)) + " " + MachineTerm(PartTerm(bodyPartType)));
  // Exactly one of the three holds the position and the others are -1. They are set before the
  // models are requested, because UpdateCharacter compares against them.
  currentCharacterIndexHead = bodyPartType == Data::kHead ? i : -1;
  currentCharacterIndexBody = bodyPartType == Data::kBody ? i : -1;
  currentCharacterIndexLegs = bodyPartType == Data::kLegs ? i : -1;
  // The callback checks this Ref and looks the component up again instead of capturing this, as
  // loading may finish after the screen is gone.
  engine::Ref<engine::GameObject> self(gameObject());
  RequestCharacterModels(data, i, [self](int _position) {
    if (engine::GameObject* o = self.get())
      if (auto* m = o->GetComponent<UIPrizeMachine>()) m->UpdateCharacter(_position);
  });
  Show(prizeBodyPartCharacter, true);
  ClearModel();
  auto* view = prizeBodyPartCharacter->GetComponentInChildren<engine::ModelView>(true);
  // The whole character is spawned from position i, and ShowParts then hides what was not won. If
  // spawning fails, the text is already set and the spin still goes on to Grant.
  engine::GameObject* m = CharacterDresser::Shared().SpawnMenuCharacter(scene(), view->gameObject(), i, i, i);
  if (!m) return;  // logged by the dresser
  model_.Reset(m);
  ShowParts();
  const PrizeFraming framing = PrizeFramingOf(bodyPartType);
  m->SetLocalScale(engine::Vec3(framing.scale));
  // Scaling also lifts the part's middle, so the model is shifted to bring it level with the
  // camera's aim. A head gives 0.54 - 0.95 * 2.0 = -1.36, so the model is lowered; legs give 0.54
  // - 0.25 * 1.0 = 0.29, so it is raised.
  m->SetLocalPosition(engine::Vec3(0.0f, kPrizeViewMiddle - framing.middle * framing.scale, 0.0f));
  m->SetLocalRotation(engine::EulerDegrees(0.0f, kPrizeFacingDegrees, 0.0f));
}

// Winning the body of position 4 passes {-1, 4, -1}, which leaves only that body visible.
void UIPrizeMachine::ShowParts() {
  if (engine::GameObject* m = model_.get())
    ShowOnlyParts(*m, {currentCharacterIndexHead, currentCharacterIndexBody, currentCharacterIndexLegs});
}

void UIPrizeMachine::ClearModel() {
  if (engine::GameObject* m = model_.get()) scene().Destroy(m);
  model_.Reset(nullptr);
}

// Does nothing for a character not on display, or once ClearModel has emptied model_. Dress puts
// on all three parts, so ShowParts must follow it to hide the other two again.
void UIPrizeMachine::UpdateCharacter(int _position) {
  if (!gameObject()->activeInHierarchy()) return;
  if (_position != currentCharacterIndexHead && _position != currentCharacterIndexBody &&
      _position != currentCharacterIndexLegs)
    return;
  if (engine::GameObject* m = model_.get()) {
    CharacterDresser::Shared().Dress(*m, _position, _position, _position);
    ShowParts();
  }
}

void UIPrizeMachine::Grant() {
  GameUI& ui = GameUI::Current();
  Data& data = ui.content();
  PlayerProfile& profile = ui.profile();
  switch (prize) {
    case prizeType::BodyPart: {
      Show(prizeBodyPartCharacter, true);
      // A reference, so the unlocked flags tested below are read after UnlockPart and include the
      // part just won.
      const Data::Character& c = *data.characters[static_cast<size_t>(prizeIndex)];
      // The grant marks the part new and tells the character screen (its badges, the deck's mark).
      data.UnlockPart(c.id, bodyPartType);
      // A character made whole is offered to wear; the tutorial's part says how parts add up.
      if (c.headUnlocked && c.bodyUnlocked && c.legsUnlocked) GameUI::ShowDialog(fullBodySetDialogue.get());
      else if (!profile.tutorialSpinFinished) Show(characterDialogue, true);
      break;
    }
    case prizeType::Energy: ChangeBalance(profile, currency::Energy, balanceReason::Prize, prizeValue); break;
    case prizeType::Coins: ChangeBalance(profile, currency::Coins, balanceReason::Prize, prizeValue); break;
    default: break;
  }
  // The price and the prize are kept together: a game stopped now loses neither.
  profile.SaveBase();
  spinText->SetEnabled(true);
  Show(buttonClaimAll, true);
  Show(tutorialClaimPanel, !profile.tutorialSpinFinished);
  // Set last, once the prize is credited and saved; from here ButtonClaimAll responds.
  phase_ = Phase::PrizeShown;
}

// ---------------------------------------------------------------- after the spin

void UIPrizeMachine::ButtonClaimAll() {
  if (phase_ != Phase::PrizeShown) return;
  PlayClip(&SoundManager::sfx_prizeMachine_bt, gameObject()->position());
  const bool tutorialWasFinished = Claim();
  if (tutorialWasFinished) InitMachine();
  else GameUI::Current().ChangeState(gameState::MainMenu);  // the tutorial's spin returns to the map
}

// The old flag is read before it is set, as ButtonClaimAll uses it to choose between another spin
// and the map. The prize itself was credited in Grant, so nothing is added here.
bool UIPrizeMachine::Claim() {
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  const bool tutorialWasFinished = profile.tutorialSpinFinished;
  profile.tutorialSpinFinished = true;
  if (UIMainMenu* map = ui.mainMenu(); map && map->uiScroll) map->uiScroll->canScroll = true;
  ui.RefreshCurrency();
  Show(ui.UICurrency, true);
  SetDeck(true);
  phase_ = Phase::Ready;
  profile.SaveBase();
  return tutorialWasFinished;
}

// The full-set dialogue stands in for the claim: whichever button, the prize counts as claimed
// (the tutorial ends, the bar and the deck come back), so the tutorial cannot start again.
void UIPrizeMachine::ButtonEquipNow() {
  GameUI::CloseDialog(fullBodySetDialogue.get());
  Claim();
  // Follows Claim, so the finished tutorial is seen, and clears the displayed prize before the
  // screen changes.
  InitMachine();
  GameUI::Current().ChangeState(gameState::Character);
}

void UIPrizeMachine::ButtonEquipLater() {
  GameUI::CloseDialog(fullBodySetDialogue.get());
  Claim();
  InitMachine();
}

// Only closes the explanation; the phase stays PrizeShown and the prize still has to be claimed.
void UIPrizeMachine::ButtonTutorial() { Show(characterDialogue, false); }

void UIPrizeMachine::ButtonDebug() {
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  profile.spinCount = 0;
  SetBalance(profile, currency::Coins, balanceReason::Debug, 10000);
  // Draws new skin sets; the returned ids are used just for the log, joined like "3, 7, 12".
  const std::vector<int> pool = profile.DrawPrizeMachineSet();
  std::string ids;
  for (int id : pool) ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  engine::log::Info("{} ({}) {}", ui.content().characters.size(), pool.size(), ids);
  ui.RefreshCurrency();
  InitMachine();
}
