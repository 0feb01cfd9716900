#pragma once
// The world map (the main menu).
//
// Placeholder for the world-map work: only what the screen machine, the dialogs and the level
// buttons use is here (the scroller, the selection, the arrow, ButtonPlay, UpdateLevels). The map
// build, its refresh, gates, star road and the menu buttons are to be filled in with the map.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class UIScroll;
namespace engine {
class GameObject;
}

class UIMainMenu : public engine::Component {
 public:
  UIScroll* uiScroll = nullptr;  ///< the scroller on the same object
  int selectedLevelIndex = -1;
  int selectedLocationId = 0;
  int selectedSublocationId = 0;
  bool snapToSelected = false;
  engine::Ref<engine::GameObject> arrowImage;

  // Copies the map's selection to Data and plays the current level (the level-locked dialog when
  // it is locked).
  void ButtonPlay();
  // Refreshes the buttons from the levels' state.
  void UpdateLevels();

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
};
