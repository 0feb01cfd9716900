/*
 * Turns the profile's tutorialStep and the current level into what the overlay shows:
 * TutorialViewFor makes the decision and Show carries it out. Refresh, SetStep and the continue
 * button treat the step as newly entered, while OnEnable asks for the hint kept in jumpStep. When
 * the profile records replays, recording is paused and resumed along with the hints.
 */
#include "screens/UITutorial.h"

#include "content/Data.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "content/PlayerProfile.h"
#include "screens/GameUI.h"
#include "screens/ScreenHost.h"
#include "screens/UIGame.h"
#include "screens/UITutorialRules.h"

void UITutorial::ReadFields(const engine::FieldReader& f) {
  panel.Reset(f.Object("panel"));
  characterDialogue.Reset(f.Object("characterDialogue"));
  if (f.Has("infoText")) infoText.Reset(f.ComponentRef<engine::Text>("infoText"));
  // Clearing first keeps a second read from appending the same hints twice.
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
  return GameUI::Current().profile().recordReplay;
}

void UITutorial::OnEnable() {
  // The pause comes before Show, because showing jump step 0 resumes recording and a later pause
  // would undo that.
  if (Recording()) GameUI::Current().recorderPauses().PauseRecording();
  Show(true);
}

void UITutorial::Hide() { gameObject()->SetActive(false); }

void UITutorial::ShowDialogue(const char* _term) {
  if (auto* d = characterDialogue.get()) d->SetActive(true);
  if (auto* p = panel.get()) p->SetActive(true);
  if (auto* t = infoText.get()) t->SetText(engine::Localization::Global().Translate(_term));
}

void UITutorial::Refresh() { Show(false); }

void UITutorial::Show(bool _again) {
  if (auto* d = characterDialogue.get()) d->SetActive(false);
  for (auto& s : steps)
    if (auto* o = s.get()) o->SetActive(false);
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  Data& data = GameUI::Current().content();
  Data::Level* level = data.GetCurrentLevel();
  // Without a current level the dialog and hints stay hidden and the panel is left as it was.
  if (!level) return;
  // With tutorialStep 1 on the first tutorial level and jumpStep at 2, showing again gives hint 2,
  // while a fresh entry gives hint 1.
  const TutorialView v = TutorialViewFor(
      TutorialLevelOf(level->uid, level->type, data.tutorialLevelId1, data.tutorialContinuousLevelId), profile.tutorialStep,
      _again ? std::optional<int>(jumpStep) : std::nullopt);
  if (v.dialogueTerm) ShowDialogue(v.dialogueTerm->c_str());
  if (v.jumpStep) {
    if (auto* p = panel.get()) p->SetActive(false);
    SetJumpStep(*v.jumpStep);
  }
  if (v.endTutorialJump) {
    ui.host().StartPlayerGameOver();
    profile.tutorialStep = 0;
  }
  if (v.hide) Hide();
}

void UITutorial::SetStep(int _step) {
  GameUI::Current().profile().tutorialStep = _step;
  Refresh();
}

void UITutorial::SetJumpStep(int _jumpStep) {
  if (auto* d = characterDialogue.get()) d->SetActive(false);
  jumpStep = _jumpStep;
  // An index outside the list, such as -1, leaves every hint hidden.
  for (size_t i = 0; i < steps.size(); ++i)
    if (auto* o = steps[i].get()) o->SetActive(static_cast<int>(i) == _jumpStep);
  if (Recording()) {
    RecorderPauses& recorder = GameUI::Current().recorderPauses();
    if (_jumpStep == 0) recorder.ResumeRecording();
    else recorder.PauseRecording();
  }
}

void UITutorial::ButtonTutorial() {
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  Data& data = GameUI::Current().content();
  if (TutorialAdvancesJumpStep(profile.tutorialStep, jumpStep, static_cast<int>(steps.size()))) ++jumpStep;
  else ++profile.tutorialStep;
  Data::Level* level = data.GetCurrentLevel();
  if (level && level->uid == data.tutorialContinuousLevelId) profile.tutorialContinuousJumpFinished = true;
  if (level && level->type == levelType::PirateWorld) {
    profile.tutorialPirateWorldFinished = true;
    // The HUD that shows the level's information is the shown one (a rebuilt HUD is found again).
    if (UIGame* hud = UIGame::Instance()) hud->ShowLevelInfo();
  }
  // Resumed before Refresh, since the step shown next may pause recording again through
  // SetJumpStep.
  if (Recording()) ui.recorderPauses().ResumeRecording();
  Refresh();
}
