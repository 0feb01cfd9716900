/*
 * Gives a button its click sound: Start hooks the button's click, and each click asks the current
 * GameUI for the sound picked in the layout.
 */
#include "screens/ButtonSound.h"

#include <cassert>

#include "engine/ui/Button.h"
#include "engine/ui/UIFields.h"
#include "screens/GameUI.h"

void ButtonSound::ReadFields(const engine::FieldReader& f) {
  // The chosen index is cast straight to Kind, so the names must stay in the order of its
  // enumerators.
  sound = static_cast<Kind>(engine::ReadChoice(f, "sound", {"tap", "soft", "play", "back"}, static_cast<int>(sound)));
}

void ButtonSound::Start() {
  if (bound_) return;
  auto* button = gameObject()->GetComponent<engine::Button>();
  assert(button && "a ButtonSound without its Button");
  button->onClick.AddListener([this] { Play(); });
  bound_ = true;
}

void ButtonSound::Play() const {
  GameUI& ui = GameUI::Current();
  switch (sound) {
    case Kind::Tap: ui.PlayButtonSfx(true); break;
    case Kind::Soft: ui.PlayButtonSoftSfx(true); break;
    case Kind::Play: ui.PlayButtonPlaySfx(); break;
    case Kind::Back: ui.PlayButtonBack(); break;
  }
}
