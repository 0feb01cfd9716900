#pragma once
// What a player sees of the first tutorial level's prompts: the hint its panel shows and the
// dialogue's continue button.
#include "engine/scene/GameObject.h"
#include "screens/GameUI.h"
#include "screens/UITutorial.h"

namespace tutorialview {

// The tutorial's hints, as its panel orders them.
enum Hint { kNone = -1, kKeepHolding = 2, kLetGoOfAim = 3, kHoldToSpin = 4, kLetGoToLand = 5 };

inline bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }

// The hint the tutorial's panel shows, if any.
inline int ShownHint(GameUI& ui) {
  UITutorial* t = ui.tutorial();
  if (!t || !Shown(t->gameObject())) return kNone;
  for (size_t i = 0; i < t->steps.size(); ++i)
    if (Shown(t->steps[i].get())) return static_cast<int>(i);
  return kNone;
}

inline engine::GameObject* ContinueButton(GameUI& ui) {
  UITutorial* t = ui.tutorial();
  if (!t || !Shown(t->gameObject()) || !Shown(t->characterDialogue.get())) return nullptr;
  engine::GameObject* b = t->characterDialogue->FindInDescendants("ButtonContinue");
  return Shown(b) ? b : nullptr;
}

}  // namespace tutorialview
