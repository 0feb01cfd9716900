#pragma once
// The tutorial overlay: a character dialog that introduces the first single-jump, the first
// continuous-jump and the pirate-world levels, and one hint per phase of the first jump (the
// player controller sets the phase).
//
// Layout block: {"type": "UITutorial", "panel": "Panel", "characterDialogue": "Dialogue",
//                "infoText": "Dialogue/Bubble/Text", "steps": ["Steps/Aim", "Steps/Release", ...]}
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

class UITutorial : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel, characterDialogue;
  engine::Ref<engine::Text> infoText;
  std::vector<engine::Ref<engine::GameObject>> steps;
  int jumpStep = 0;

  void SetStep(int _step);
  void SetJumpStep(int _jumpStep);
  void ButtonTutorial();
  void Refresh();

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;

 private:
  // What the overlay shows for the tutorial step; `_again`: shown again as it was (the jump hint
  // it had reached stays), else the step was just entered.
  void Show(bool _again);
  void ShowDialogue(const char* _term);
  void Hide();
  bool Recording() const;
};
