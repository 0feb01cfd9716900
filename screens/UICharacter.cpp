/*
 * Shows a browsable row of character models and lets the player wear a whole one or a mix of
 * parts. Start builds the position lists and opens a category; ButtonCategory then rebuilds the
 * cards, picks where the scroll goes and refreshes both models and buttons. Card numbers and
 * positions in Data's character list differ: categoryIndex, read at the selected category, turns
 * one into the other. UIScroll calls UpdateItems, which moves the row and sets name and action
 * button for a newly centred card; writing -1 to previousItemIndex makes it do so again for the
 * same card. Both equip buttons go through Wear, which stores and saves the look.
 */
#include "screens/UICharacter.h"

#include <cassert>
#include <cmath>

#include "content/Data.h"
#include "content/DataRecords.h"
#include "content/PlayerProfile.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIClone.h"
#include "engine/ui/UIFields.h"
#include "gameplay/CharacterDresser.h"
#include "screens/GameUI.h"
#include "screens/ScreenHost.h"
#include "screens/UIObjects.h"
#include "screens/UIScroll.h"

namespace {

constexpr int kCategories = 2;  ///< male and female have buttons and cards; special has a flag alone
constexpr int kSpecialCategory = 2;

using uiobjects::OnClick;

// Objects with a RectTransform move by anchored position, others by local position with z set to
// 0; a null object is ignored.
void Place(engine::GameObject* _o, const engine::Vec2& _p) {
  if (!_o) return;
  if (auto* r = _o->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(_p);
  else _o->SetLocalPosition(engine::Vec3(_p, 0.0f));
}

// Gives (0, 0) for a null object and for one without a RectTransform, so an object that Place
// moved by local position can't be read back here.
engine::Vec2 PlaceOf(engine::GameObject* _o) {
  auto* r = _o ? _o->GetComponent<engine::RectTransform>() : nullptr;
  return r ? r->anchoredPosition() : engine::Vec2(0.0f);
}

}  // namespace

void UICharacter::Show(const ObjRef& _o, bool _on) {
  if (auto* o = _o.get()) o->SetActive(_on);
}

// ---------------------------------------------------------------- layout

void UICharacter::ReadFields(const engine::FieldReader& f) {
  // Reads a list of objects and insists on its exact length, because Bind later indexes these
  // lists by fixed numbers.
  auto refs = [&](const char* _field, std::vector<ObjRef>& _out, size_t _count) {
    _out.clear();
    for (engine::GameObject* o : f.Objects(_field)) _out.emplace_back(o);
    if (_out.size() != _count) f.Fail(_field, "expected " + std::to_string(_count) + " objects");
  };
  refs("prevNextButtons", prevNextButtons, 6);
  refs("characterTypeButtons", characterTypeButtons, kCategories);
  refs("debugButtons", debugButtons, 2);
  charactersHolder.Reset(f.Object("charactersHolder"));
  cardTemplate.Reset(f.Object("cardTemplate"));
  customisedCharacterHolder.Reset(f.Object("customisedCharacterHolder"));
  customiseButton.Reset(f.Object("customiseButton"));
  customiseText.Reset(f.ComponentRef<engine::Text>("customiseText"));
  equipButton.Reset(f.Object("equipButton"));
  equipCustomisedButton.Reset(f.Object("equipCustomisedButton"));
  buttonLocked.Reset(f.Object("buttonLocked"));
  buyButton.Reset(f.Object("buyButton"));
  specialTag.Reset(f.Object("specialTag"));
  selectedHalo.Reset(f.Object("selectedHalo"));
  backButton.Reset(f.Object("backButton"));
  characterNameText.Reset(f.ComponentRef<engine::Text>("characterNameText"));
  newMaleIcon.Reset(f.ComponentRef<engine::Image>("newMaleIcon"));
  newFemaleIcon.Reset(f.ComponentRef<engine::Image>("newFemaleIcon"));
  newSpecialIcon.Reset(f.ComponentRef<engine::Image>("newSpecialIcon"));
  lockedColor = f.Color("lockedColor", lockedColor);
  buttonSize = engine::ReadVec2(f, "buttonSize", buttonSize);
  selectedIndex = f.Int("selectedIndex", selectedIndex);
  const std::vector<std::string> sprites = f.Strings("buttonSprites");
  if (sprites.size() != 2) f.Fail("buttonSprites", "expected two sprites: highlighted, normal");
  buttonSprites = {sprites[0], sprites[1]};
  // Written as a negated comparison so that NaN fails too. With a pitch of 0 the centring test in
  // UpdateItems could not pass for any card, and no name or action button would be set.
  if (!(buttonSize.x > 0.0f)) f.Fail("buttonSize", "the card pitch must be positive");
  const std::pair<const char*, bool> required[] = {
      {"charactersHolder", !!charactersHolder}, {"cardTemplate", !!cardTemplate},
      {"customisedCharacterHolder", !!customisedCharacterHolder}, {"customiseButton", !!customiseButton},
      {"customiseText", !!customiseText}, {"equipButton", !!equipButton},
      {"equipCustomisedButton", !!equipCustomisedButton}, {"buttonLocked", !!buttonLocked},
      {"buyButton", !!buyButton}, {"specialTag", !!specialTag}, {"selectedHalo", !!selectedHalo},
      {"backButton", !!backButton}, {"characterNameText", !!characterNameText}, {"newMaleIcon", !!newMaleIcon},
      {"newFemaleIcon", !!newFemaleIcon}, {"newSpecialIcon", !!newSpecialIcon}};
  // These presence checks have to come before the ModelView checks below, which follow the
  // references without a null test of their own.
  for (const auto& [name, present] : required)
    if (!present) f.Fail(name, "the character screen needs it");
  for (const auto* list : {&prevNextButtons, &characterTypeButtons, &debugButtons})
    for (const ObjRef& o : *list)
      if (!o) f.Fail("prevNextButtons", "a listed button is missing");
  if (!cardTemplate->GetComponent<engine::ModelView>()) f.Fail("cardTemplate", "the card template has no ModelView");
  if (!customisedCharacterHolder->GetComponent<engine::ModelView>())
    f.Fail("customisedCharacterHolder", "the customise holder has no ModelView");
}

void UICharacter::Bind() {
  for (int c = 0; c < kCategories; ++c)
    OnClick(characterTypeButtons[static_cast<size_t>(c)].get(), [this, c] { ButtonCategory(c); });
  // The six arrows are prev/next pairs in the order head, body, legs: i / 2 gives the part and an
  // odd i means next. Button 3 gives type 1 and next, so it steps the body forward. Type and
  // direction are captured by value, since the loop variables are gone when a click arrives.
  for (int i = 0; i < 6; ++i) {
    const int type = i / 2;
    const bool next = i % 2 == 1;
    OnClick(prevNextButtons[static_cast<size_t>(i)].get(), [this, type, next] {
      if (next) ButtonNext(type);
      else ButtonPrev(type);
    });
  }
  // One button both opens and closes customise mode; the mode is looked up at click time, not when
  // the handler is bound.
  OnClick(customiseButton.get(), [this] {
    if (customising()) ButtonCustomiseFinished();
    else ButtonCustomise();
  });
  OnClick(equipButton.get(), [this] { ButtonEquip(); });
  OnClick(equipCustomisedButton.get(), [this] { ButtonCustomisedEquip(); });
  OnClick(buyButton.get(), [this] { ButtonBuy(); });
  OnClick(debugButtons[0].get(), [this] { ButtonLockAll(); });
  OnClick(debugButtons[1].get(), [this] { ButtonUnlockAll(); });
  OnClick(backButton.get(), [] { GameUI::Current().ChangeState(gameState::MainMenu); });
}

// ---------------------------------------------------------------- set-up and showing

void UICharacter::Awake() { Bind(); }

void UICharacter::Start() { SetUp(); }

// Order matters here: the scroll must exist before ButtonCategory uses it without a null test, and
// the position lists must be filled before the cards are built from them.
void UICharacter::SetUp() {
  characterTags.clear();
  uiScroll = gameObject()->GetComponent<UIScroll>();
  if (!uiScroll) uiScroll = gameObject()->AddComponent<UIScroll>();
  uiScroll->Init(true, true, 1, buttonSize, [this] { UpdateItems(); }, {0.0f, 0.0f});
  uiScroll->selectedItemIndex = selectedIndex;
  // Used here to put the layout into its browsing state. No customise model has been spawned yet,
  // so customising() is false and the call returns before it touches the cards.
  ButtonCustomiseFinished();
  const Data& data = GameUI::Current().content();
  // Lists hold positions in data.characters, not ids. With types 0, 1, 0 the list for category 0
  // becomes {0, 2} and for category 1 {1}, so card 1 of category 0 is list position 2. The third
  // slot of categoryIndex is not filled here.
  for (int category = 0; category < kCategories; ++category) {
    std::vector<int>& list = categoryIndex[static_cast<size_t>(category)];
    list.clear();
    list.reserve(static_cast<size_t>(data.GetCharacterCategoryCount(category)));
    for (size_t i = 0; i < data.characters.size(); ++i)
      if (data.characters[i]->type == category) list.push_back(static_cast<int>(i));
  }
  // The card template and the special tag serve only as sources for clones, so they stay hidden
  // and each clone is switched on by itself.
  Show(equipButton, false);
  Show(cardTemplate, false);
  Show(specialTag, false);
  characterNameText->SetEnabled(true);
  initFinished = true;
  ButtonCategory(0);
}

// Can run before Start, when there is no scroll and there are no position lists; initFinished
// holds back everything but the debug buttons until then. On later showings the last category is
// reopened, which also ends customise mode and looks again for just-unlocked parts.
void UICharacter::OnEnable() {
  GameUI& ui = GameUI::Current();
  const bool debug = ui.host().DebugOn();
  for (const ObjRef& b : debugButtons) Show(b, debug);
  if (!initFinished) return;
  UpdateCharacters();
  ButtonCategory(ui.content().selectedCharacterCategory);
}

void UICharacter::Update() {
  // Back leaves customise mode first, then the screen.
  if (!engine::Input::Global().KeyDown(engine::Key::Back)) return;
  if (customising()) ButtonCustomiseFinished();
  else GameUI::Current().ChangeState(gameState::MainMenu);
}

// ---------------------------------------------------------------- categories and cards

void UICharacter::ButtonCategory(int _category) {
  if (_category < 0 || _category >= kCategories) {
    engine::log::Error("character screen: no category {}", _category);
    return;
  }
  GameUI& ui = GameUI::Current();
  Data& data = ui.content();
  data.selectedCharacterCategory = _category;
  // The flag lives in Data and is set once loading has been requested, not when it is done, so
  // reopening a category or the screen doesn't request the models again.
  if (!data.charactersLoaded) {
    // The callback holds a reference to the object rather than `this`, and looks the component up
    // again, because the screen may be gone when a model finishes loading.
    engine::Ref<engine::GameObject> self(gameObject());
    for (int p = 0; p < static_cast<int>(data.characters.size()); ++p)
      data.LoadCharacterAsync(p, data.characters[static_cast<size_t>(p)]->prefab_name, [self](int _p) {
        if (engine::GameObject* o = self.get())
          if (auto* screen = o->GetComponent<UICharacter>()) screen->UpdateCharacter(_p);
      });
    data.charactersLoaded = true;
  }
  // Has to come before the scroll state is reset below: leaving customise mode runs UpdateItems,
  // which can write both selectedItemIndex and previousItemIndex.
  if (customising()) ButtonCustomiseFinished();
  scrollingToSelected = false;
  uiScroll->selectedItemIndex = 0;
  // UpdateItems skips the card equal to previousItemIndex. Without -1, a new category whose card 0
  // is centred could keep the name and button of the old category's card 0.
  uiScroll->previousItemIndex = -1;
  for (int c = 0; c < kCategories; ++c) SetSprite(characterTypeButtons[static_cast<size_t>(c)], c == _category ? 0 : 1);
  InitCharacters();

  const std::vector<int>& cards = categoryIndex[static_cast<size_t>(_category)];
  // The facts are a snapshot that includes the just-unlocked flags, so the card to travel to must
  // be worked out before those flags are cleared below. A negative result means there is none, and
  // the list goes to card 0.
  const int travel = charrules::TravelCard(Facts(data), cards, Worn());
  if (travel >= 0) {
    Data::Character& c = *data.characters[static_cast<size_t>(cards[static_cast<size_t>(travel)])];
    c.headJustUnlocked = c.bodyJustUnlocked = c.legsJustUnlocked = false;
    uiScroll->previousItemIndex = -1;
    uiScroll->MoveTo(travel);
    // Keeps UpdateItems from selecting the cards that pass the centre on the way; it clears the
    // flag itself once the card at selectedItemIndex is centred.
    scrollingToSelected = true;
  } else {
    uiScroll->MoveTo(0);
  }
  // Opening a category counts as having seen its new parts, so the flags of all its characters are
  // cleared, not just those of the card travelled to.
  for (int p : cards) {
    Data::Character& c = *data.characters[static_cast<size_t>(p)];
    c.headJustUnlocked = c.bodyJustUnlocked = c.legsJustUnlocked = false;
  }
  PlayerProfile& profile = ui.profile();
  (_category == Data::kMale ? profile.newMale : profile.newFemale) = false;
  if (auto* img = ui.newCharacterDeckImage.get()) img->SetEnabled(false);
  UpdateNewIcons();
  UpdateCharacters();
  UpdateItems();
}

// Tags are siblings of the cards under charactersHolder, not their children, so destroying the
// cards would leave them behind; they are destroyed separately.
void UICharacter::ClearCards() {
  for (ObjRef& card : characters)
    if (engine::GameObject* o = card.get()) scene().Destroy(o);
  characters.clear();
  for (ObjRef& tag : characterTags)
    if (engine::GameObject* o = tag.get()) scene().Destroy(o);
  characterTags.clear();
}

// Rebuilds the row for the selected category from nothing. Card i belongs to cards[i] and stands
// at i times the pitch, so with a pitch of 300 the third card is at x = 600; the rest of the
// screen relies on this matching order.
void UICharacter::InitCharacters() {
  ClearCards();
  Data& data = GameUI::Current().content();
  const std::vector<int>& cards = categoryIndex[static_cast<size_t>(data.selectedCharacterCategory)];
  const engine::Vec2 tagOffset = PlaceOf(specialTag.get());
  for (size_t i = 0; i < cards.size(); ++i) {
    const int p = cards[i];
    const float x = buttonSize.x * static_cast<float>(i);
    engine::GameObject* card = engine::UIClone(cardTemplate.get(), charactersHolder.get());
    card->SetName("Card" + std::to_string(i));
    Place(card, {x, PlaceOf(cardTemplate.get()).y});
    card->SetActive(true);
    if (engine::GameObject* m = CharacterDresser::Shared().SpawnMenuCharacter(scene(), card, p, p, p)) {
      m->SetLocalPosition(engine::Vec3(0.0f));
      m->SetLocalRotation(engine::EulerDegrees(kCardPitch, kCardYaw, -1.0f));
    }
    // Added even when no model could be spawned, so that characters[i] keeps matching cards[i];
    // later code checks the child count before dressing.
    characters.emplace_back(card);
    if (charrules::IsShopCharacter(data.characters[static_cast<size_t>(p)]->id)) {
      engine::GameObject* tag = engine::UIClone(specialTag.get(), charactersHolder.get());
      Place(tag, {x + tagOffset.x, tagOffset.y});
      tag->SetActive(true);
      characterTags.emplace_back(tag);
    }
  }
  // Spawned once and kept when the category changes. Using the body's position for all three parts
  // is only a start: ButtonCustomise dresses the model in the worn head, body and legs when the
  // mode opens.
  if (!customisedCharacter) {
    const int p = data.selectedBodyIndex;
    if (engine::GameObject* m = CharacterDresser::Shared().SpawnMenuCharacter(scene(), customisedCharacterHolder.get(), p, p, p)) {
      m->SetLocalPosition(engine::Vec3(0.0f));
      m->SetLocalRotation(engine::EulerDegrees(kCardPitch, kCardYaw, -1.0f));
      customisedCharacter.Reset(m);
    }
  }
  uiScroll->itemsCount = static_cast<int>(characters.size());
}

void UICharacter::UpdateCharacter(engine::GameObject* _model, int _headIndex, int _bodyIndex, int _legsIndex) {
  if (!_model) return;
  const Data& data = GameUI::Current().content();
  const int positions[3] = {_headIndex, _bodyIndex, _legsIndex};
  // Dressed afresh, so a tint never lies over another.
  for (const char* name : CharacterDresser::kSkinNames)
    if (engine::GameObject* skin = _model->FindInDescendants(name))
      if (auto* pieces = skin->GetComponent<CharacterSkinPieces>()) pieces->Clear();
  CharacterDresser::Shared().Dress(*_model, _headIndex, _bodyIndex, _legsIndex);
  for (int part = 0; part < 3; ++part) {
    const int p = positions[part];
    // A position outside the list counts as locked, so its pieces are tinted rather than the list
    // being read out of range.
    const bool unlocked = p >= 0 && p < static_cast<int>(data.characters.size()) &&
                          data.characters[static_cast<size_t>(p)]->PartUnlocked(part);
    if (unlocked) continue;
    engine::GameObject* skin = _model->FindInDescendants(CharacterDresser::kSkinNames[part]);
    auto* pieces = skin ? skin->GetComponent<CharacterSkinPieces>() : nullptr;
    if (!pieces) continue;
    // The tint multiplies the current colour, so it relies on the fresh dressing above. A red
    // value of 1 becomes 0.18 with the default colour; a second pass over the same piece would
    // bring it to about 0.03.
    for (auto& piece : pieces->pieces)
      if (engine::GameObject* o = piece.get())
        if (auto* mesh = o->GetComponent<engine::MeshRenderer>()) mesh->color *= lockedColor;
  }
}

// Only cards of the open category are searched. A model that loads for the other category needs
// nothing here, since its cards are built and dressed when that category opens. The character
// model is taken to be the card's first child.
void UICharacter::UpdateCharacter(int _index) {
  const Data& data = GameUI::Current().content();
  const std::vector<int>& cards = categoryIndex[static_cast<size_t>(data.selectedCharacterCategory)];
  for (size_t i = 0; i < cards.size() && i < characters.size(); ++i)
    if (cards[i] == _index)
      if (engine::GameObject* card = characters[i].get())
        if (card->childCount() > 0) UpdateCharacter(card->children()[0], _index, _index, _index);
}

void UICharacter::UpdateCharacters() {
  // Hidden first and shown again only if one character in this category is worn whole, so a mixed
  // look, or one from the other category, has no halo.
  Show(selectedHalo, false);
  const Data& data = GameUI::Current().content();
  const charrules::Triple worn = Worn();
  const std::vector<int>& cards = categoryIndex[static_cast<size_t>(data.selectedCharacterCategory)];
  // Bounded by both lists because they can disagree: when a category is opened from customise
  // mode, this runs with the new category already selected while the old cards still stand.
  for (size_t i = 0; i < cards.size() && i < characters.size(); ++i) {
    const int c = cards[i];
    if (worn.All(c)) {
      Show(selectedHalo, true);
      Place(selectedHalo.get(), {buttonSize.x * static_cast<float>(i), PlaceOf(selectedHalo.get()).y});
    }
    engine::GameObject* card = characters[i].get();
    if (card && card->childCount() > 0) UpdateCharacter(card->children()[0], c, c, c);
    Show(characters[i], true);
  }
  RefreshCustomiseButton();
  uiScroll->itemsCount = static_cast<int>(characters.size());
  // The loop has just switched every card on, so the far ones must be hidden again.
  CullCards();
}

void UICharacter::RefreshCustomiseButton() {
  const bool open = charrules::CustomiseOpen(Facts(GameUI::Current().content()), Worn());
  if (auto* b = customiseButton->GetComponent<engine::Button>()) b->interactable = open;
  customiseText->color = open ? engine::Vec4(1.0f) : engine::Vec4(0.5f, 0.5f, 0.5f, 1.0f);
}

void UICharacter::CullCards() {
  // Only the cards near the view are drawn: each card is a 3D view of its own.
  if (customising()) return;
  // With a pitch of 300 the reach is 600. At offset -600 card 2 is centred, cards 1 and 3 lie 300
  // away and stay on, and cards 0 and 4 lie exactly 600 away and are hidden. Halfway between two
  // cards, four are on.
  const float reach = buttonSize.x * 2.0f;
  for (size_t i = 0; i < characters.size(); ++i)
    if (engine::GameObject* card = characters[i].get())
      card->SetActive(std::fabs(buttonSize.x * static_cast<float>(i) + uiScroll->offset) < reach);
}

// Moves the row to the scroll's offset and, when another card reaches the centre, sets the name
// and shows whichever one of equip, buy or locked the rules choose.
void UICharacter::UpdateItems() {
  if (!uiScroll) return;
  const float offset = uiScroll->offset;
  if (auto* r = charactersHolder->GetComponent<engine::RectTransform>())
    r->SetAnchoredPosition({offset, r->anchoredPosition().y});
  CullCards();
  Data& data = GameUI::Current().content();
  const std::vector<int>& cards = categoryIndex[static_cast<size_t>(data.selectedCharacterCategory)];
  const auto facts = Facts(data);
  for (int i = 0; i < static_cast<int>(cards.size()); ++i) {
    // A card is centred when it is less than half a pitch from the middle. At pitch 300 and offset
    // -600 only card 2 passes, at distance 0. At offset -450 cards 1 and 2 are both exactly 150
    // away, neither passes, and the previous selection stands.
    if (std::fabs(buttonSize.x * static_cast<float>(i) + offset) >= buttonSize.x * 0.5f) continue;
    // This test must come before the skip below, so that the card travelled to ends the travel and
    // is then handled in the same pass.
    if (i == uiScroll->selectedItemIndex) scrollingToSelected = false;
    if (i == uiScroll->previousItemIndex || scrollingToSelected) continue;
    uiScroll->selectedItemIndex = uiScroll->previousItemIndex = i;
    const int p = cards[static_cast<size_t>(i)];
    characterNameText->SetTerm("ch" + std::to_string(data.characters[static_cast<size_t>(p)]->id));
    const charrules::CardAction action = charrules::ActionFor(facts, Worn(), p);
    Show(equipButton, action == charrules::CardAction::Equip);
    Show(buyButton, action == charrules::CardAction::Buy);
    Show(buttonLocked, action == charrules::CardAction::Locked);
  }
}

// ---------------------------------------------------------------- equip

void UICharacter::ButtonEquip() {
  // The index is checked against the cards built, one for each entry of the category's list, so it
  // also fits that list below.
  const int card = centredCard();
  if (card < 0) return;
  Data& data = GameUI::Current().content();
  const std::vector<int>& cards = categoryIndex[static_cast<size_t>(data.selectedCharacterCategory)];
  const int category = data.selectedCharacterCategory;
  Wear(charrules::Equip(Facts(data), Worn(), category, cards.empty() ? 0 : cards[0], cards[static_cast<size_t>(card)]));
  UpdateCharacters();
  // Hidden by hand, because UpdateItems would skip this card: it is still the one in
  // previousItemIndex.
  Show(equipButton, false);
  RefreshCustomiseButton();
}

void UICharacter::ButtonBuy() {
  GameUI& ui = GameUI::Current();
  if (ui.UIShop) {
    ui.ChangeState(gameState::Shop);
    return;
  }
  // No shop in this build: the player is told where the character is sold, and stays here.
  ui.SetInfo("buy", "shop_closed", true);
  GameUI::ShowDialog(ui.UIInfo.get());
}

// ---------------------------------------------------------------- customise mode

bool UICharacter::customising() const {
  const engine::GameObject* m = customisedCharacter.get();
  return m && customisedCharacterHolder->activeSelf();
}

void UICharacter::ButtonCustomise() {
  assert(initFinished && "customise mode opens on a screen that has been shown");
  if (customising()) return;
  uiScroll->SetEnabled(false);
  const charrules::Triple worn = Worn();
  // Editing works on these copies. Data keeps the worn look until ButtonCustomisedEquip, so
  // leaving the mode without equipping drops the changes, and the next opening starts from the
  // worn look again.
  customiseSelectedHeadIndex = worn.head;
  customiseSelectedBodyIndex = worn.body;
  customiseSelectedLegsIndex = worn.legs;
  for (const ObjRef& b : characterTypeButtons) SetSprite(b, 1);
  SetSprite(customiseButton, 0);
  customiseText->SetTerm("customise_done");
  for (const ObjRef& b : prevNextButtons) Show(b, true);
  for (const ObjRef& c : characters) Show(c, false);
  for (const ObjRef& t : characterTags) Show(t, false);
  Show(customisedCharacterHolder, true);
  UpdateCharacter(customisedCharacter.get(), worn.head, worn.body, worn.legs);
  for (const ObjRef* o : {&equipCustomisedButton, &selectedHalo, &buttonLocked, &equipButton, &buyButton}) Show(*o, false);
  characterNameText->SetEnabled(false);
}

void UICharacter::ButtonCustomiseFinished() {
  // Read before the holder is hidden, since customising() depends on the holder being active and
  // would be false from the next line on.
  const bool was = customising();
  Show(customisedCharacterHolder, false);
  SetSprite(customiseButton, 1);
  customiseText->SetTerm("customise");
  Show(equipCustomisedButton, false);
  for (const ObjRef& b : prevNextButtons) Show(b, false);
  characterNameText->SetEnabled(true);
  if (uiScroll) uiScroll->SetEnabled(true);
  if (!was || !initFinished) return;
  // Back to browsing: the cards and the centred card's action again.
  for (const ObjRef& t : characterTags) Show(t, true);
  UpdateCharacters();
  // The centred card hasn't changed, so UpdateItems would otherwise skip it and leave the action
  // button hidden, as ButtonCustomise set it.
  uiScroll->previousItemIndex = -1;
  UpdateItems();
}

// Steps one part (0 head, 1 body, 2 legs) of the edited look and dresses the model again. The
// equip button shows only while the edit differs from what is worn, so stepping back to the worn
// look hides it.
void UICharacter::ButtonChange(int _type, int _direction) {
  if (_type < 0 || _type > 2) return;
  const Data& data = GameUI::Current().content();
  charrules::Triple t = edited();
  t[_type] = charrules::NextPart(Facts(data), t[_type], _type, _direction);
  customiseSelectedHeadIndex = t.head;
  customiseSelectedBodyIndex = t.body;
  customiseSelectedLegsIndex = t.legs;
  UpdateCharacter(customisedCharacter.get(), t.head, t.body, t.legs);
  Show(equipCustomisedButton, !(t == Worn()));
}

void UICharacter::ButtonCustomisedEquip() {
  Wear(edited());
  Show(equipCustomisedButton, false);
  RefreshCustomiseButton();
}

// Starts the edit from the first male character, or position 0 if there are none. The call with
// direction 0 is there to dress the model again and update the equip button.
void UICharacter::ButtonCustomiseMale() {
  const std::vector<int>& males = categoryIndex[Data::kMale];
  customiseSelectedHeadIndex = customiseSelectedBodyIndex = customiseSelectedLegsIndex = males.empty() ? 0 : males[0];
  ButtonChange(0, 0);
}

void UICharacter::ButtonCustomiseFemale() {
  const std::vector<int>& females = categoryIndex[Data::kFemale];
  customiseSelectedHeadIndex = customiseSelectedBodyIndex = customiseSelectedLegsIndex = females.empty() ? 0 : females[0];
  ButtonChange(0, 0);
}

// ---------------------------------------------------------------- debug

void UICharacter::ButtonLockAll() {
  GameUI& ui = GameUI::Current();
  if (!ui.host().DebugOn()) return;
  Data& data = ui.content();
  for (auto& c : data.characters)
    if (c->iap_id != "dralmoveth.iap.character00" && c->iap_id != "dralmoveth.iap.character07")
      c->headUnlocked = c->bodyUnlocked = c->legsUnlocked = false;
  data.selectedHeadIndex = data.selectedBodyIndex = data.selectedLegsIndex = 0;
  ButtonCategory(0);
  UpdateCharacters();
  UpdateItems();
}

void UICharacter::ButtonUnlockAll() {
  GameUI& ui = GameUI::Current();
  if (!ui.host().DebugOn()) return;
  for (auto& c : ui.content().characters) c->headUnlocked = c->bodyUnlocked = c->legsUnlocked = true;
  UpdateCharacters();
  // Unlocking can change the action of the card already in the centre, which UpdateItems would
  // skip without this.
  uiScroll->previousItemIndex = -1;
  UpdateItems();
}

// ---------------------------------------------------------------- new-part badges

void UICharacter::UpdateNewIcons(int _category) {
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  if (_category == Data::kMale) profile.newMale = true;
  else if (_category == Data::kFemale) profile.newFemale = true;
  else if (_category == kSpecialCategory) profile.newSpecial = true;
  if (auto* img = ui.newCharacterDeckImage.get()) img->SetEnabled(true);
  UpdateNewIcons();
}

void UICharacter::UpdateNewIcons() {
  const PlayerProfile& profile = GameUI::Current().profile();
  newMaleIcon->gameObject()->SetActive(profile.newMale);
  newFemaleIcon->gameObject()->SetActive(profile.newFemale);
  newSpecialIcon->gameObject()->SetActive(profile.newSpecial);
}

// ---------------------------------------------------------------- reading and wearing

int UICharacter::centredCard() const {
  if (!uiScroll) return -1;
  const int i = uiScroll->selectedItemIndex;
  return i >= 0 && i < static_cast<int>(characters.size()) ? i : -1;
}

// The reverse of reading categoryIndex: with the list {0, 2}, position 2 gives card 1 and position
// 1 gives -1, as it belongs to another category.
int UICharacter::CardOf(int _position) const {
  const Data& data = GameUI::Current().content();
  const std::vector<int>& cards = categoryIndex[static_cast<size_t>(data.selectedCharacterCategory)];
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i] == _position) return static_cast<int>(i);
  return -1;
}

// Keeps one entry per character in the list's own order, so the rules can work with the same
// positions as Data. Part order is head, body, legs, as in the part numbers used elsewhere. The
// result is a copy and must be built again after a flag changes.
std::vector<charrules::CharacterFacts> UICharacter::Facts(const Data& _data) {
  std::vector<charrules::CharacterFacts> out;
  out.reserve(_data.characters.size());
  for (const auto& c : _data.characters) {
    charrules::CharacterFacts f;
    f.id = c->id;
    f.type = c->type;
    f.special = c->special;
    f.unlocked[0] = c->headUnlocked;
    f.unlocked[1] = c->bodyUnlocked;
    f.unlocked[2] = c->legsUnlocked;
    f.justUnlocked[0] = c->headJustUnlocked;
    f.justUnlocked[1] = c->bodyJustUnlocked;
    f.justUnlocked[2] = c->legsJustUnlocked;
    out.push_back(f);
  }
  return out;
}

charrules::Triple UICharacter::Worn() const {
  const Data& data = GameUI::Current().content();
  return {data.selectedHeadIndex, data.selectedBodyIndex, data.selectedLegsIndex};
}

// An unchanged look returns early and costs no save. All three positions must be valid, since they
// index the character list directly for the log line.
void UICharacter::Wear(const charrules::Triple& _t) {
  GameUI& ui = GameUI::Current();
  Data& data = ui.content();
  if (_t == Worn()) return;
  data.selectedHeadIndex = _t.head;
  data.selectedBodyIndex = _t.body;
  data.selectedLegsIndex = _t.legs;
  engine::log::Info("character screen: wearing head {}, body {}, legs {}", data.characters[static_cast<size_t>(_t.head)]->id,
                    data.characters[static_cast<size_t>(_t.body)]->id, data.characters[static_cast<size_t>(_t.legs)]->id);
  Save();
}

void UICharacter::Save() {
  // Saved at once: the next play (and the next start) wears it.
  GameUI::Current().profile().SaveBase();
}

// The sprite number indexes a two-entry array without a check, so it must be 0 or 1. A missing
// button, or one without an Image, is left as it is.
void UICharacter::SetSprite(const ObjRef& _button, int _sprite) {
  if (engine::GameObject* o = _button.get())
    if (auto* img = o->GetComponent<engine::Image>()) img->sprite = buttonSprites[static_cast<size_t>(_sprite)];
}
