/*
 * Decides from plain values which tutorial case a level belongs to and what the overlay does at a
 * given step. TutorialLevelOf supplies the case that TutorialViewFor switches on, and
 * TutorialAdvancesJumpStep settles which counter the continue button raises. Nothing is stored
 * between calls.
 */
#include "screens/UITutorialRules.h"

TutorialLevel TutorialLevelOf(const std::string& _uid, levelType _type, const std::string& _tutorialLevelId1,
                              const std::string& _tutorialContinuousLevelId) {
  // The ids are compared before the type, so a pirate-world level whose id is the first tutorial
  // id counts as First.
  if (_uid == _tutorialLevelId1) return TutorialLevel::First;
  if (_uid == _tutorialContinuousLevelId) return TutorialLevel::Continuous;
  if (_type == levelType::PirateWorld) return TutorialLevel::PirateWorld;
  return TutorialLevel::Other;
}

TutorialView TutorialViewFor(TutorialLevel _level, int _tutorialStep, std::optional<int> _shownJumpStep) {
  TutorialView v;
  switch (_level) {
    case TutorialLevel::First:
      if (_tutorialStep == 0) v.dialogueTerm = "tutorial_text";
      else if (_tutorialStep == 1) v.jumpStep = _shownJumpStep.value_or(1);
      else if (_tutorialStep == 2) v.endTutorialJump = v.hide = true;
      else v.hide = true;
      break;
    case TutorialLevel::Continuous:
      if (_tutorialStep == 0) v.dialogueTerm = "tutorial_multijump_text";
      else v.hide = true;
      break;
    case TutorialLevel::PirateWorld:
      if (_tutorialStep == 0) v.dialogueTerm = "tutorial_pirate_world_text";
      else v.hide = true;
      break;
    case TutorialLevel::Other: break;
  }
  return v;
}

bool TutorialAdvancesJumpStep(int _tutorialStep, int _jumpStep, int _stepCount) {
  return _tutorialStep == 1 && _jumpStep < _stepCount;
}
