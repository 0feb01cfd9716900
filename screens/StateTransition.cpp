/*
 * Reads a target state from the layout and, once started, makes the button on the same object
 * change to it when clicked.
 */
#include "screens/StateTransition.h"

#include "engine/scene/FieldReader.h"
#include "engine/ui/Button.h"
#include "screens/GameUI.h"

bool ParseGameState(const std::string& _name, gameState& _out) {
  // MoreInfo must stay the last enumerator, as states after it would not be recognised. On failure
  // _out keeps its value.
  for (int i = 0; i <= static_cast<int>(gameState::MoreInfo); ++i) {
    const auto s = static_cast<gameState>(i);
    if (ToString(s) == _name || std::to_string(i) == _name) {
      _out = s;
      return true;
    }
  }
  return false;
}

void StateTransition::ReadFields(const engine::FieldReader& f) {
  if (!f.Has("selection")) return;
  const auto* raw = f.Raw("selection");
  // A number is turned into text so that both spellings go through the same parser.
  std::string name = raw->is_number_integer() ? std::to_string(raw->get<int>()) : f.String("selection", "");
  if (!ParseGameState(name, selection)) f.Fail("selection", "unknown game state '" + name + "'");
}

void StateTransition::Start() {
  btn = gameObject()->GetComponent<engine::Button>();
  if (!btn) return;
  btn->onClick.AddListener([this] {
    GameUI::Current().ChangeState(selection);
  });
}
