#pragma once
// The deck: the bar of three tabs at the bottom of the menus (characters, map, prize machine).
// It slides in from below when a menu screen is shown, marks the tab of the screen shown and
// grows its icon, and carries the first-spin tutorial (a dim panel and a hand on the spin tab).
// It is the screens' CharacterDeck: the screen machine shows and hides it.
//
// A tab whose screen is not in the interface is not followed (logged), so a tap never leaves the
// player on an empty screen; for the same reason the first-spin tutorial shows only when the prize
// machine is there.
//
// Layout block: {"type": "UIDeck", "deck" (the bar), "buttonCharacters", "buttonMap",
// "buttonSpin", "imageCharacterSprites", "imageMapSprites", "imageSpinSprites" ([0] normal, [1]
// active tab, the tab buttons' sprites), "imageCharacters", "imageMap", "imageSpin" (the icons),
// "tutorialPanel", "handTutorial", and optionally "selectedScale", "unselectedScale",
// "scaleSpeed"}; each object is required and a missing one is named at load.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "screens/ScreenSeams.h"

namespace engine {
class Image;
}

class UIDeck : public engine::Component, public CharacterDeck {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  static constexpr float kHiddenY = -200.0f;  ///< anchored y of the bar below the screen
  static constexpr float kShownY = 50.0f;     ///< anchored y of the bar in place
  static constexpr float kSlideSpeed = 1200.0f;  ///< canvas units a second
  static constexpr float kActiveButtonScale = 1.1f;

  ObjRef deck, buttonCharacters, buttonMap, buttonSpin, tutorialPanel, handTutorial;
  std::array<std::string, 2> imageCharacterSprites, imageMapSprites, imageSpinSprites;
  engine::Ref<engine::Image> imageCharacters, imageMap, imageSpin;
  bool shown = false;
  int currentTab = -1;  ///< 0 characters, 1 map, 2 prize machine
  float scaleCharacters = 1.0f, scaleMap = 1.0f, scaleSpin = 1.0f;
  float selectedScale = 1.0f, unselectedScale = 0.8f;
  float scaleSpeed = 2.0f;  ///< per second

  // CharacterDeck.
  void Show() override;
  void Hide() override;

  void ButtonCharacters();
  void ButtonMap();
  void ButtonSpin();

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void Update() override;

 private:
  void Go(gameState _state, const ObjRef& _screen, const char* _name);
};
