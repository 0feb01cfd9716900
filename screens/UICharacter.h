#pragma once
// The character screen: the characters of one category (male or female) as 3D cards in a
// horizontally snapping list, equip of a whole character, and customise mode, where head, body
// and legs are picked one by one with arrows from any unlocked part of the category. The worn look
// is Data's selectedHeadIndex / selectedBodyIndex / selectedLegsIndex (list positions); it may mix
// parts of several characters and is saved with the profile as soon as it changes.
//
// Each card is a copy of the layout's card template (a ModelView) with a dressed menu model
// standing in it; locked parts are tinted with `lockedColor`. The screen is also the
// NewPartsListener of Data: a part grant marks its category new (the profile's flag, the badge on
// the category button, the deck's marker), and opening the category travels the list to the first
// character with a just-unlocked part.
//
// Layout block: {"type": "UICharacter", "charactersHolder", "cardTemplate", "customisedCharacterHolder"
// (a ModelView), "lockedColor", "prevNextButtons" (six: head prev, head next, body prev, body
// next, legs prev, legs next), "characterTypeButtons" (male, female), "customiseButton",
// "customiseText", "buttonSprites" ([0] highlighted, [1] normal), "buttonSize", "selectedIndex",
// "equipButton", "equipCustomisedButton", "buttonLocked", "buyButton", "specialTag",
// "characterNameText", "newMaleIcon", "newFemaleIcon", "newSpecialIcon", "selectedHalo",
// "debugButtons", "backButton"}; each object is required and a missing one is named at load.
// A UIScroll on the same object is the card list.
#include <array>
#include <string>
#include <vector>

#include "content/NewPartsListener.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "screens/CharacterRules.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class Data;
class UIScroll;

class UICharacter : public engine::Component, public NewPartsListener {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  static constexpr float kCardYaw = 200.0f;   ///< degrees: the models face the camera, a little turned
  static constexpr float kCardPitch = 5.0f;   ///< degrees of forward lean

  std::vector<ObjRef> debugButtons, prevNextButtons, characterTypeButtons, characters, characterTags;
  ObjRef charactersHolder, cardTemplate, customisedCharacterHolder, customisedCharacter, customiseButton;
  ObjRef equipButton, equipCustomisedButton, buttonLocked, buyButton, specialTag, selectedHalo, backButton;
  engine::Ref<engine::Text> customiseText, characterNameText;
  engine::Ref<engine::Image> newMaleIcon, newFemaleIcon, newSpecialIcon;
  engine::Vec4 lockedColor{0.18f, 0.16f, 0.26f, 1.0f};
  std::array<std::string, 2> buttonSprites;
  engine::Vec2 buttonSize{300.0f, 110.0f};  ///< x: the distance between cards, canvas units
  int selectedIndex = 0;
  bool scrollingToSelected = false;
  bool initFinished = false;
  std::array<std::vector<int>, 3> categoryIndex;  ///< per category, the list positions of its characters
  int customiseSelectedHeadIndex = 0, customiseSelectedBodyIndex = 0, customiseSelectedLegsIndex = 0;
  UIScroll* uiScroll = nullptr;

  // Buttons.
  void ButtonCategory(int _category);
  void ButtonEquip();
  void ButtonCustomise();
  void ButtonCustomiseFinished();
  void ButtonNext(int _type) { ButtonChange(_type, 1); }
  void ButtonPrev(int _type) { ButtonChange(_type, -1); }
  void ButtonChange(int _type, int _direction);
  void ButtonCustomisedEquip();
  void ButtonCustomiseMale();
  void ButtonCustomiseFemale();
  void ButtonBuy();
  void ButtonLockAll();
  void ButtonUnlockAll();

  // NewPartsListener: a part of a character of `_category` was just given.
  void UpdateNewIcons(int _category) override;
  // The three badges from the profile's newMale, newFemale, newSpecial.
  void UpdateNewIcons();

  void UpdateCharacters();
  void UpdateItems();
  void InitCharacters();
  // Dresses `_model` with the three parts, locked ones tinted.
  void UpdateCharacter(engine::GameObject* _model, int _headIndex, int _bodyIndex, int _legsIndex);
  // A character's model finished loading: the cards showing it are dressed again.
  void UpdateCharacter(int _index);

  // What the screen shows, for the bot and tests.
  bool customising() const;
  int centredCard() const;  ///< the scroll's selected card, -1 when none
  int CardOf(int _position) const;  ///< the card showing list position `_position` now, -1 when none
  charrules::Triple edited() const { return {customiseSelectedHeadIndex, customiseSelectedBodyIndex, customiseSelectedLegsIndex}; }
  // The facts of Data's character list that the rules read.
  static std::vector<charrules::CharacterFacts> Facts(const Data& _data);

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void SetUp();
  void Bind();
  void Save();
  void ClearCards();
  void RefreshCustomiseButton();
  void SetSprite(const ObjRef& _button, int _sprite);
  charrules::Triple Worn() const;
  void Wear(const charrules::Triple& _t);
  static void Show(const ObjRef& _o, bool _on);
  void CullCards();
};
