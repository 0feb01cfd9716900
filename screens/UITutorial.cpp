/*
 * Shows the tutorial's dialogue or jump step for the current level and moves it on when the
 * continue button is clicked. Progress is held in GameState::tutorialStep and in jumpStep; Refresh
 * rebuilds the view from the former. While a replay is recorded, the steps also pause and resume
 * the recorder.
 */
#include "screens/UITutorial.h"

#include "content/Data.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameState.h"
#include "screens/GameUI.h"
#include "screens/UITutorialRules.h"

namespace {

// Links may be empty functions, and calling an empty std::function throws.
void Call(const std::function<void()>& f) {
  if (f) f();
}

const GameUILinks* Links() {
  GameUI* ui = GameUI::Instance();
  return ui ? &ui->links : nullptr;
}

}  // namespace

void UITutorial::ReadFields(const engine::FieldReader& f) {
  panel.Reset(f.Object("panel"));
  characterDialogue.Reset(f.Object("characterDialogue"));
  if (f.Has("infoText")) infoText.Reset(f.ComponentRef<engine::Text>("infoText"));
  steps.clear();
  if (f.Has("steps"))
    for (auto* o : f.Objects("steps")) steps.emplace_back(o);
  jumpStep = f.Int("jumpStep", jumpStep);
}

void UITutorial::Awake() {
  if (auto* o = gameObject()->FindInDescendants("ButtonContinue"))
    if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this] { ButtonTutorial(); });
}

bool UITutorial::Recording() const {
  GameState* gs = GameState::Instance();
  return gs && gs->recordReplay;
}

void UITutorial::OnEnable() {
  // The pause comes before Refresh, because Refresh may reach jump step 0, which resumes the
  // recorder.
  if (Recording())
    if (auto* l = Links()) Call(l->pauseRecorder);
  Refresh();
}

void UITutorial::Hide() { gameObject()->SetActive(false); }

void UITutorial::ShowDialogue(const char* _term) {
  if (auto* d = characterDialogue.get()) d->SetActive(true);
  if (auto* p = panel.get()) p->SetActive(true);
  if (auto* t = infoText.get()) t->SetText(engine::Localization::Global().Translate(_term));
}

void UITutorial::Refresh() {
  // Everything is switched off first, so nothing of the previous step stays visible.
  if (auto* d = characterDialogue.get()) d->SetActive(false);
  for (auto& s : steps)
    if (auto* o = s.get()) o->SetActive(false);
  GameState* gs = GameState::Instance();
  Data* data = Data::Instance();
  Data::Level* level = data ? data->GetCurrentLevel() : nullptr;
  if (!gs || !level) return;
  const TutorialView v = TutorialViewFor(
      TutorialLevelOf(level->uid, level->type, data->tutorialLevelId1, data->tutorialContinuousLevelId), gs->tutorialStep);
  if (v.dialogueTerm) ShowDialogue(v.dialogueTerm->c_str());
  // Handled after the dialogue: SetJumpStep hides the character dialogue again if both are given.
  if (v.jumpStep) {
    if (auto* p = panel.get()) p->SetActive(false);
    SetJumpStep(*v.jumpStep);
  }
  if (v.endTutorialJump) {
    if (auto* l = Links()) Call(l->startPlayerGameOver);
    gs->tutorialStep = 0;
  }
  if (v.hide) Hide();
}

void UITutorial::SetStep(int _step) {
  if (GameState* gs = GameState::Instance()) gs->tutorialStep = _step;
  Refresh();
}

void UITutorial::SetJumpStep(int _jumpStep) {
  if (auto* d = characterDialogue.get()) d->SetActive(false);
  jumpStep = _jumpStep;
  // An index outside the list leaves all steps hidden.
  for (size_t i = 0; i < steps.size(); ++i)
    if (auto* o = steps[i].get()) o->SetActive(static_cast<int>(i) == _jumpStep);
  // Only step 0 lets the recorder run; the others hold it.
  if (Recording())
    if (auto* l = Links()) Call(_jumpStep == 0 ? l->resumeRecorder : l->pauseRecorder);
}

void UITutorial::ButtonTutorial() {
  GameState* gs = GameState::Instance();
  Data* data = Data::Instance();
  if (!gs) return;
  // A click advances one of the two counters, never both.
  if (TutorialAdvancesJumpStep(gs->tutorialStep, jumpStep, static_cast<int>(steps.size()))) ++jumpStep;
  else ++gs->tutorialStep;
  Data::Level* level = data ? data->GetCurrentLevel() : nullptr;
  // A level is found only through data, so data is not null here.
  if (level && level->uid == data->tutorialContinuousLevelId) gs->tutorialContinuousJumpFinished = true;
  if (level && level->type == levelType::PirateWorld) {
    gs->tutorialPirateWorldFinished = true;
    if (auto* l = Links()) Call(l->showHudLevelInfo);
  }
  // Must precede Refresh, which can pause the recorder again for the new step.
  if (Recording())
    if (auto* l = Links()) Call(l->resumeRecorder);
  Refresh();
}
