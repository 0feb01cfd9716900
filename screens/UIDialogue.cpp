#include "screens/UIDialogue.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "screens/UIEasing.h"
#include "screens/GameUI.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"

void SetMapScrolling(bool _canScroll) {
  GameUI& ui = GameUI::Current();
  UIMainMenu* map = ui.mainMenu();
  if (!map) return;
  // The map's scroller, also before the map first woke and took it.
  UIScroll* scroll = map->uiScroll ? map->uiScroll : map->gameObject()->GetComponent<UIScroll>();
  if (scroll) scroll->canScroll = _canScroll;
}

void UIDialogue::ReadFields(const engine::FieldReader& f) {
  background.Reset(f.Object("background"));
  dialogue.Reset(f.Object("dialogue"));
}

void UIDialogue::Awake() {
  Remember();
  // The dialog's own close and OK buttons close it.
  for (const char* name : {"ButtonClose", "ButtonOK"})
    if (auto* o = gameObject()->FindInDescendants(name))
      if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { Close(); });
}

void UIDialogue::Remember() {
  if (remembered_) return;
  remembered_ = true;
  if (auto* bg = background.get())
    if (auto* img = bg->GetComponent<engine::Image>()) bgcolor_ = img->color;
  if (auto* panel = dialogue.get()) scale_ = panel->localScale();
}

void UIDialogue::Show() {
  // A dialog shown before it was ever active remembers its layout values first.
  Remember();
  gameObject()->SetActive(true);
  if (auto* bg = background.get())
    if (auto* img = bg->GetComponent<engine::Image>()) img->color = bgcolor_;
  if (auto* panel = dialogue.get()) {
    panel->SetLocalScale(scale_);
    uiease::EaseIn(*panel, kPopInDuration, 0.0f);
  }
  SetMapScrolling(false);
}

void UIDialogue::Close() {
  gameObject()->SetActive(false);
  SetMapScrolling(true);
}

// Reads the flag that Show and Close set on the object itself.
bool UIDialogue::IsOpen() const { return gameObject()->activeSelf(); }
