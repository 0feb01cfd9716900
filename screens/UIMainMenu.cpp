#include "screens/UIMainMenu.h"

#include "content/Data.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "game/GameState.h"
#include "screens/GameUI.h"
#include "screens/UIScroll.h"

void UIMainMenu::ReadFields(const engine::FieldReader& f) {
  arrowImage.Reset(f.Object("arrowImage"));
  // The scroller is reachable before the map is first shown (dialogs stop it from scrolling).
  uiScroll = gameObject()->GetComponent<UIScroll>();
}

void UIMainMenu::Awake() {
  uiScroll = gameObject()->GetComponent<UIScroll>();
  if (!uiScroll) uiScroll = gameObject()->AddComponent<UIScroll>();
  uiScroll->horizontal = false;
  uiScroll->snap = false;
}

void UIMainMenu::ButtonPlay() {
  Data* data = Data::Instance();
  if (!data) return;
  data->selectedLocationId = selectedLocationId;
  data->selectedSublocationId = selectedSublocationId;
  data->selectedJumpIndex = 0;
  Data::Level* level = data->GetCurrentLevel();
  GameUI* ui = GameUI::Instance();
  if (!level || !level->unlocked) {
    if (ui) ui->ShowLevelLockedDialogue();
    return;
  }
  if (ui) ui->LoadLocation(selectedLocationId, selectedSublocationId, level->uid);
}

void UIMainMenu::UpdateLevels() {}
