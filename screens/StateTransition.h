#pragma once
// A navigation button: a click changes the screen to `selection` through GameUI.ChangeState.
//
// Layout block: {"type": "StateTransition", "selection": "MainMenu"}  (a state name or number)
#include "content/Enums.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Button;
}

class StateTransition : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(StateTransition)
  gameState selection = gameState::None;

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;

 private:
  engine::Button* btn = nullptr;
};

// Deactivates its own object before its first frame (layout objects that only the screens show).
class DisableOnStart : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(DisableOnStart)
  void Start() override { gameObject()->SetActive(false); }
};

// A state by its name ("GameOver") or number; none for an unknown one.
bool ParseGameState(const std::string& _name, gameState& _out);
