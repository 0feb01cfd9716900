#pragma once
// Interface-free rules of the tutorial overlay: what it shows for the current level and step,
// and what its continue button advances.
#include <optional>
#include <string>

#include "content/Enums.h"

// The levels the overlay explains.
enum class TutorialLevel { First, Continuous, PirateWorld, Other };
TutorialLevel TutorialLevelOf(const std::string& _uid, levelType _type, const std::string& _tutorialLevelId1,
                              const std::string& _tutorialContinuousLevelId);

// What the overlay does for a tutorial step (after hiding the dialog and every hint).
struct TutorialView {
  std::optional<std::string> dialogueTerm;  ///< the character dialog and the panel with this text
  std::optional<int> jumpStep;              ///< the panel hidden, the hint of this jump phase shown
  bool endTutorialJump = false;             ///< the player's game over starts and the step returns to 0
  bool hide = false;                        ///< the overlay goes away
  friend bool operator==(const TutorialView&, const TutorialView&) = default;
};
// `_shownJumpStep`: when the overlay is shown again (after the pause dialog), the jump hint it
// showed before; none when the step is entered, which starts the jump hints at the first.
TutorialView TutorialViewFor(TutorialLevel _level, int _tutorialStep, std::optional<int> _shownJumpStep = std::nullopt);

// The continue button moves to the next jump hint (true) or to the next tutorial step (false).
bool TutorialAdvancesJumpStep(int _tutorialStep, int _jumpStep, int _stepCount);
