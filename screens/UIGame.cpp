/*
 * Runs the display over a level: score, lives, challenge cards, short messages, the target arrow
 * and the pause dialog. Create loads the layout and leaves it inactive; Awake binds the parts by
 * path, and each activation then sets them up for the current level in OnEnable. During play,
 * calls from outside show messages, and Update handles the arrow, the card fade and the back key.
 * The racer is handed in later than the layout, so reading its state works without one, while
 * commanding it does not. Pausing stops the scene's clock and remembers its speed for the return.
 */
#include "screens/UIGame.h"

#include <algorithm>
#include <cassert>

#include "content/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"
#include "engine/text/Localization.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIBinder.h"
#include "engine/ui/UIClone.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UITweens.h"
#include "content/PlayerProfile.h"
#include "gameplay/CameraAbove.h"
#include "gameplay/Jump.h"
#include "gameplay/PlayContext.h"
#include "gameplay/Scoring.h"
#include "screens/GameUI.h"
#include "screens/LevelRules.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenState.h"
#include "screens/UIChallengeText.h"
#include "screens/UIGameRules.h"
#include "services/SoundManager.h"

namespace {

// May be null when no level is chosen; callers have to test it.
const Data::Level* CurrentLevel() {
  const Data& d = GameUI::Current().content();
  return d.GetCurrentLevel();
}

bool IsPirateLevel() {
  const Data::Level* l = CurrentLevel();
  return l && l->type == levelType::PirateWorld;
}

bool IsFirstTutorialLevel() {
  const Data& d = GameUI::Current().content();
  const Data::Level* l = CurrentLevel();
  // False as well when the content names no tutorial level, so an unset id is not compared with
  // the level's.
  return l && !d.tutorialLevelId1.empty() && l->uid == d.tutorialLevelId1;
}

ScreenHost& Host() { return GameUI::Current().host(); }
PlayContext& Play() { return GameUI::Current().play(); }
const PlayResults& Results() { return Play().results; }

// When this is off, the messages, lives and arrow stay hidden, whatever the game reports.
bool GameUIOn() { return Host().GameUIOn(); }

void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}


}  // namespace

UIGame* UIGame::Create(engine::Scene& _scene, const std::string& _layoutPath, engine::GameObject* _canvas) {
  // The root is made under the canvas and handed back inactive; the caller activates it when the
  // HUD should show. A layout without the component is destroyed before the throw, so a failed
  // load leaves no objects in the scene.
  engine::GameObject* root = engine::LoadLayout(_scene, _layoutPath, _canvas);
  auto* hud = root->GetComponent<UIGame>();
  if (!hud) {
    _scene.Destroy(root);
    throw engine::ContentError(_layoutPath + ": the root node has no UIGame component");
  }
  root->SetActive(false);
  return hud;
}

void UIGame::ReadFields(const engine::FieldReader& f) {
  // Kept for Awake, whose binder names the file in its errors.
  file_ = f.file();
  if (const auto* v = f.Raw("multiplierColors")) {
    if (!v->is_array()) f.Fail("multiplierColors", "expected a list of colours");
    // A list in the layout replaces the present colours; without the field they stay.
    multiplierColors.clear();
    for (size_t i = 0; i < v->size(); ++i) {
      // The reader takes colours by field name, so each list entry is wrapped in a small object
      // under the key "c" and read from there.
      nlohmann::json one = {{"c", (*v)[i]}};
      multiplierColors.push_back(f.Sub(one).Color("c", engine::Vec4(1)));
    }
  }
  auto pair = [&](const char* field, std::array<std::string, 2>& out) {
    // A missing field keeps the present pair; a given one must have exactly two names, since the
    // code picks by index 0 or 1.
    if (!f.Has(field)) return;
    auto v = f.Strings(field);
    if (v.size() != 2) f.Fail(field, "expected two sprite names");
    out = {v[0], v[1]};
  };
  pair("lifeSprites", lifeSprites);
  pair("starImages", starImages);
  pair("levelTypeBgSprites", levelTypeBgSprites);
  pair("levelTypeChallengeBgSprites", levelTypeChallengeBgSprites);
  if (const auto* v = f.Raw("lifeColor")) {
    if (!v->is_array() || v->size() != 2) f.Fail("lifeColor", "expected two colours");
    for (size_t i = 0; i < 2; ++i) {
      nlohmann::json one = {{"c", (*v)[i]}};
      lifeColor[i] = f.Sub(one).Color("c", lifeColor[i]);
    }
  }
  pirateWorldDialogueColor = f.Color("pirateWorldDialogueColor", pirateWorldDialogueColor);
}

void UIGame::Bind(const engine::UIBinder& b) {
  scoreHolder = b.Object("Top/Score");
  scoreText = b.Get<engine::Text>("Top/Score/Value");
  numberText = b.Get<engine::Text>("Top/Level/Number");
  buttonPause = b.Object("Top/Pause");
  livesHolder = b.Object("Lives");
  // The order of the children is the order of the lives: UpdateLives and AnimateLostLife use the
  // index as the number of the life. Clearing first keeps a second Bind from listing them twice.
  lifeImages.clear();
  for (auto* child : livesHolder->children())
    if (auto* img = child->GetComponent<engine::Image>()) lifeImages.push_back(img);
  if (lifeImages.empty()) b.Fail("Lives", "has no life images");
  pirateWorldProgressHolder = b.Object("PirateProgress");
  pirateWorldProgressFillImage = b.Get<engine::Image>("PirateProgress/Fill");
  pirateWorldProgressText = b.Get<engine::Text>("PirateProgress/Text");
  priateWorldInfoText = b.Get<engine::Text>("PirateInfo");
  challengesHolder = b.Object("Challenges");
  cardsGroup_ = b.Get<engine::CanvasGroup>("Challenges");
  uiChallenge = b.Object("Challenges/Card");
  // The results are dropped on purpose. These lookups make a card template without its parts show
  // up while binding, not later when the cards are cloned from it.
  b.Get<engine::Image>("Challenges/Card");
  b.Get<engine::Text>("Challenges/Card/Text");
  b.Get<engine::Image>("Challenges/Card/Star");
  bonusScoreText = b.Get<engine::Text>("Messages/Bonus");
  scoreMultiplierText = b.Get<engine::Text>("Messages/Multiplier");
  landingText = b.Get<engine::Text>("Messages/Landing");
  boneNotificationHolder = b.Object("Bones");
  b.Get<engine::CanvasGroup>("Bones");
  bonesCountText = b.Get<engine::Text>("Bones/Count");
  buttonTrick = b.Object("Trick");
  buttonFrontFlip = b.Object("Trick/FrontFlip");
  buttonBackFlip = b.Object("Trick/BackFlip");
  backflipTutorial = b.Object("BackflipTutorial");
  backflipTutorialHand = b.Object("BackflipTutorial/Hand");
  targetArrow = b.Object("TargetArrow");
  lifeIcon = b.Object("LifeIcon");
  lostLifeTarget = b.Object("LostLifeTarget");
  buttonDebugJump = b.Object("Debug/Jump");
  buttonDebugJumpSpin = b.Object("Debug/JumpSpin");
  UIPause = b.Object("Pause");
  levelTypeBg = b.Get<engine::Image>("Pause/Panel/Caption");
  multiJumpText = b.Get<engine::Text>("Pause/Panel/Caption/Text");

  b.Get<engine::Button>("Top/Pause")->onClick.AddListener([this] { ButtonPause(); });
  b.Get<engine::Button>("Trick")->onClick.AddListener([this] { ButtonTrick(); });
  b.Get<engine::Button>("Pause/Panel/Resume")->onClick.AddListener([this] {
    // Closing the dialog and restarting the clock are separate steps, and both are needed; the
    // back key in Update does the same pair.
    CloseDialogue(UIPause);
    ButtonUnpause();
  });
  b.Get<engine::Button>("Pause/Panel/Home")->onClick.AddListener([this] { ButtonHome(); });
  b.Get<engine::Button>("Debug/Jump")->onClick.AddListener([this] {
    // The racer is looked up at the press, not here, because it is wired after the layout is
    // bound.
    RacerControl().DebugJump(false);
  });
  b.Get<engine::Button>("Debug/JumpSpin")->onClick.AddListener([this] {
    RacerControl().DebugJump(true);
  });
  bound_ = true;
}

void UIGame::Awake() {
  instance = this;
  // A HUD that was bound already is not bound again, which would add each button's listener a
  // second time.
  if (!bound_) Bind(engine::UIBinder(gameObject(), file_));
}

void UIGame::OnDestroy() {
  // A newer HUD may have taken the pointer before this one is destroyed; then it must stay.
  if (instance == this) instance = nullptr;
}

void UIGame::Start() {
  // The card is a template and is never shown itself; BuildChallengeCards clones it.
  SetShown(uiChallenge, false);
  SetShown(boneNotificationHolder, false);
  canvas_ = gameObject()->GetComponentInParent<engine::Canvas>();
  canvasRect_ = canvas_ ? canvas_->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

HudRacerControl& UIGame::RacerControl() const {
  // For commands to the racer, which make no sense without one. To read its state use Racer(),
  // which returns a default state until the racer is wired.
  assert(racer && "the HUD is shown before its racer is wired");
  return *racer;
}

// The HUD wakes with its layout, before the scene hands it the racer: until then there is none.
HudRacer UIGame::Racer() const { return racer ? racer->State() : HudRacer{}; }

// The dialog's own active flag is the pause state; there is no second flag to keep in step.
bool UIGame::IsPaused() const { return UIPause && UIPause->activeSelf(); }

void UIGame::OnEnable() {
  // Runs at each activation, so anything a previous level left on the screen has to be set again
  // here, not just once in Start.
  const GameUI& ui = GameUI::Current();
  const PlayerProfile& profile = ui.profile();
  const Data& data = GameUI::Current().content();
  const Data::Level* level = CurrentLevel();

  // 1. Debug controls.
  const bool debug = ui.host().DebugOn();
  SetShown(buttonDebugJump, debug);
  SetShown(buttonDebugJumpSpin, debug);

  // 2. Lives, messages, score, pause and tutorial.
  UpdateLives();
  SetShown(bonusScoreText ? bonusScoreText->gameObject() : nullptr, false);
  SetShown(UIPause, false);
  GameUI::Current().HideTutorial();

  // 3 to 7. Trick button, tutorial overlay and hints.
  hud::LevelFacts facts;
  // Without a level the facts keep their defaults, and the plan is made from those.
  if (level) {
    facts.firstTutorial = !data.tutorialLevelId1.empty() && level->uid == data.tutorialLevelId1;
    facts.backflipTutorial = !data.tutorialBackflipLevelId.empty() && level->uid == data.tutorialBackflipLevelId;
    facts.continuousTutorial = !data.tutorialContinuousLevelId.empty() && level->uid == data.tutorialContinuousLevelId;
    facts.pirateWorld = level->type == levelType::PirateWorld;
  }
  hud::TutorialFlags flags;
  flags.backflipFinished = profile.tutorialBackflipFinished;
  flags.continuousJumpFinished = profile.tutorialContinuousJumpFinished;
  flags.pirateWorldFinished = profile.tutorialPirateWorldFinished;
  const hud::ShowPlan plan = hud::PlanOnShow(facts, flags, Racer().jumpsCount, GameUIOn());
  // Must follow the HideTutorial above, which would otherwise take this overlay away again.
  if (plan.tutorialOverlay) GameUI::Current().ShowTutorial(0);
  SetShown(scoreHolder, plan.scoreHolder);
  SetShown(buttonTrick, plan.trickButton);
  SetShown(backflipTutorial, plan.backflipHint);
  SetShown(backflipTutorialHand, plan.backflipHint);
  // Trick 0 shows the front flip and 1 the back flip. With the trick button hidden, its two
  // children are left as they were.
  if (plan.trickButton) {
    const int trick = profile.activeTrick;
    SetShown(buttonFrontFlip, trick == 0);
    SetShown(buttonBackFlip, trick == 1);
  }

  // 8. Challenge cards. 9. Level number.
  BuildChallengeCards();
  if (numberText) {
    numberText->SetTerm(hud::LevelLabelTerm(level ? level->type : levelType::SingleJump));
    numberText->SetParameter("VALUE", std::to_string(data.GetCurrentLevelNumber()));
  }
}

void UIGame::BuildChallengeCards() {
  // The old cards go before the early return below, so a HUD without a level does not keep those
  // of the last one.
  for (auto& card : challenges_)
    if (card) scene().Destroy(card.get());
  challenges_.clear();
  const Data::Level* level = CurrentLevel();
  if (!level || !uiChallenge || !challengesHolder) return;

  // Used as an index into arrays of two sprites, so it has to be 0 or 1.
  const int bg = hud::LevelTypeSpriteIndex(level->type);
  const engine::Vec4 tint = LevelTypeTint(level->type);
  engine::Localization& terms = localization ? *localization : engine::Localization::Global();
  // An area's display name shows in lower case on the card, but where nouns take a capital.
  const std::string language = terms.CurrentLanguageCode();
  auto translate = [&terms, &language](const std::string& term) {
    return hud::AreaNameOnCard(terms.Translate(term), language);
  };

  for (const auto& challenge : level->challenges) {
    if (!challenge) continue;
    engine::GameObject* card = engine::UIClone(uiChallenge, challengesHolder);
    // The clone copies the template, which Start has hidden, so it must be switched on.
    card->SetActive(true);
    // The card's parts: its own background, "Text" and "Star".
    if (auto* bgImage = card->GetComponent<engine::Image>()) {
      bgImage->sprite = levelTypeChallengeBgSprites[static_cast<size_t>(bg)];
      bgImage->color = tint;
    }
    if (auto* textObj = card->Find("Text"))
      if (auto* description = textObj->GetComponent<engine::Text>()) {
        const ChallengeText text = ChallengeTextOf(*challenge, translate);
        // The card text must use the same localization as the names translated above, so it is set
        // before the term.
        description->localization = localization;
        description->SetTerm(text.term);
        if (text.value) description->SetParameter("VALUE", *text.value);
        // Fitted last: it measures the displayed text, which is complete only once the term and
        // its value are set.
        FitCardText(*card, *description);
      }
    if (auto* starObj = card->Find("Star"))
      if (auto* star = starObj->GetComponent<engine::Image>())
        star->sprite = challenge->completed ? starImages[0] : starImages[1];
    challenges_.emplace_back(card);
  }
}

void UIGame::FitCardText(engine::GameObject& _card, engine::Text& _description) {
  auto* cardRect = _card.GetComponent<engine::RectTransform>();
  auto* textRect = _description.gameObject()->GetComponent<engine::RectTransform>();
  if (!cardRect || !textRect) return;
  // The template's sizes are the card's own: one line at the template's font size.
  if (cardFontSize_ <= 0) {
    // Taken once, from the first card, while it still has the template's font size; the later fits
    // start from these numbers and not from a card already shrunk.
    cardFontSize_ = _description.fontSize;
    cardHeight_ = cardRect->sizeDelta().y;
  }
  challenge_text::CardLimits limits;
  limits.textWidth = textRect->size().x;
  limits.maxFontSize = cardFontSize_;
  limits.cardHeight = cardHeight_;
  const challenge_text::CardFit fit = challenge_text::FitCard(_description.Displayed(), limits);
  _description.fontSize = fit.fontSize;
  // Just the height follows the text; the width stays the template's.
  cardRect->SetSizeDeltaOnly(engine::Vec2(cardRect->sizeDelta().x, fit.cardHeight));
}

engine::Vec4 UIGame::LevelTypeTint(levelType _type) const {
  // White leaves the sprite's own colours unchanged.
  if (_type != levelType::PirateWorld) return engine::Vec4(1);
  // The screens' one pirate-world colour, so the pop-up and the HUD agree.
  return GameUI::Current().pirateWorldDialogueColor;
}

// ---- Messages ----

void UIGame::UpdateScore() {
  if (scoreText) scoreText->SetText(hud::WholeNumber(Results().jumpScore));
}

void UIGame::FadeOutText(engine::Text* _text, float _duration) {
  // A fade still running from the last message would pull the new one down, so it is stopped
  // before the alpha goes back to 1. InExpo keeps the text readable for long: halfway through it
  // has lost about 3 percent. The object stays active at alpha 0 afterwards.
  engine::TweenRunner::Of(scene()).Kill(_text);
  _text->SetAlpha(1);
  engine::tween::Fade(_text, 0, _duration).SetEase(engine::Ease::InExpo);
}

void UIGame::BonusScore(int _value) {
  // Every message stays off in a clean capture.
  if (!bonusScoreText || !GameUIOn()) return;
  if (IsPirateLevel()) {
    // Pirate-world levels show no bonus, and one left over is hidden.
    bonusScoreText->gameObject()->SetActive(false);
    return;
  }
  bonusScoreText->gameObject()->SetActive(true);
  bonusScoreText->SetText("+" + std::to_string(_value));
  FadeOutText(bonusScoreText, 0.5f);
  // The pop runs on the object and the fade on the text, so the two play at once and neither stops
  // the other.
  Pop(bonusScoreText->gameObject(), 1.4f, 0.25f);
}

void UIGame::LandingMessage(const std::string& _value) {
  if (!landingText || !GameUIOn()) return;
  landingText->gameObject()->SetActive(true);
  landingText->SetText(_value);
  FadeOutText(landingText, 1.5f);
  Pop(landingText->gameObject(), 0.6f, 0.3f);
}

void UIGame::Pop(engine::GameObject* _message, float _from, float _duration) {
  engine::TweenRunner::Of(scene()).Kill(_message);  // its scale only: the fade goes on
  _message->SetLocalScale(engine::Vec3(_from));
  // A start above 1 shrinks the message and one below 1 grows it. OutBack passes the end by about
  // a tenth of the change: from 0.6 it reaches about 1.04 before it settles at 1.
  engine::tween::Scale(_message, 1.0f, _duration).SetEase(engine::Ease::OutBack);
}

void UIGame::PlayHudSound(const engine::ClipPtr& clip, float pitch, float volume) {
  SoundManager::Current().PlayClipAtPoint(clip, gameObject()->position(), pitch, volume);
}

void UIGame::MultiplierScore(int _value) {
  if (!GameUIOn() || !scoreMultiplierText) return;
  // Only the text is hidden on a pirate-world level; the sounds below still play.
  scoreMultiplierText->gameObject()->SetActive(!IsPirateLevel());
  // The list of colours has no entry past its end: zone 10 and anything out of range take the last.
  const engine::Vec4 c = hud::MultiplierColor(multiplierColors, _value);
  scoreMultiplierText->color = c;
  engine::TweenRunner::Of(scene()).Kill(scoreMultiplierText);

  const float m = scoring::ZoneMultiplier(_value);
  SoundManager& sm = SoundManager::Current();
  engine::ClipPtr jingle;
  // A multiplier of zero or less is a miss: no text, and the losing jingle. Otherwise the text
  // stays up, as it is not faded here, until HideMultiplierAndLanding or the next landing.
  if (m > 0) {
    scoreMultiplierText->SetText(hud::MultiplierText(m));
    Pop(scoreMultiplierText->gameObject(), 1.6f, 0.35f);
    engine::Random& rng = random ? *random : engine::Random::Global();
    PlayHudSound(sm.sfx_jumpWin, rng.Range(0.9f, 1.1f), 1.0f);
    jingle = sm.sfx_winJingle;
  } else {
    scoreMultiplierText->gameObject()->SetActive(false);
    jingle = sm.sfx_loseJingle;
  }
  // The jingle comes 0.4 s later, so it does not cover the win sound that starts at once.
  StartRoutine(JingleCoroutine(jingle));
}

// The clip is taken by value: the routine outlives the call, and a reference to the caller's local
// would be gone after the wait.
engine::Routine UIGame::JingleCoroutine(engine::ClipPtr _clip) {
  co_await engine::WaitForSeconds(0.4f);
  SoundManager::Current().PlayClipAtPoint(_clip, gameObject()->position(), pitchVariance::None, 1.0f);
}

void UIGame::BoneBroken(bool _isLocal) {
  if (!GameUIOn() || !boneNotificationHolder) return;
  // Breaks that are not local are heard at 0.3 of the volume. The count is read from the results,
  // so the new break must be counted there before this call.
  SoundManager::Current().PlayClipAtPoint(SoundManager::Current().sfx_bones, gameObject()->position(), pitchVariance::Mild, _isLocal ? 1.0f : 0.3f);
  if (bonesCountText) bonesCountText->SetText(std::to_string(Results().bonesBroken) + "x");
  boneNotificationHolder->SetActive(true);
  engine::TweenRunner& tweens = engine::TweenRunner::Of(scene());
  // The holder carries the scale tween and its group the fade. Both are stopped, so bones broken
  // in quick succession restart the notice at full alpha each time.
  tweens.KillObject(boneNotificationHolder);
  if (auto* group = boneNotificationHolder->GetComponent<engine::CanvasGroup>()) {
    tweens.Kill(group);
    group->alpha = 1;
    engine::tween::Fade(group, 0, 1.0f).SetEase(engine::Ease::InExpo);
  }
  // Grows from 0.7 with a spring in 0.4 s while the fade takes a full second. The holder stays
  // active at alpha 0 until BoneBrokenHide.
  boneNotificationHolder->SetLocalScale(engine::Vec3(0.7f));
  engine::tween::Scale(boneNotificationHolder, 1.0f, 0.4f).SetEase(engine::Ease::OutElastic);
}

void UIGame::BoneBrokenHide() { SetShown(boneNotificationHolder, false); }

void UIGame::HideMultiplierAndLanding() {
  SetShown(scoreMultiplierText ? scoreMultiplierText->gameObject() : nullptr, false);
  SetShown(landingText ? landingText->gameObject() : nullptr, false);
}

void UIGame::ShowPauseButton(bool _shown) { SetShown(buttonPause, _shown); }
void UIGame::ShowTrickButton(bool _shown) { SetShown(buttonTrick, _shown); }
void UIGame::HidePirateWorldInfo() { SetShown(priateWorldInfoText ? priateWorldInfoText->gameObject() : nullptr, false); }

// ---- Lives and the pirate-world run ----

void UIGame::UpdateLives() {
  const bool pirate = IsPirateLevel();
  SetShown(livesHolder, pirate);
  const int lives = Results().lives;
  for (size_t i = 0; i < lifeImages.size(); ++i) {
    // With 2 lives left of 3, slots 0 and 1 take the first sprite and colour and slot 2 the
    // second.
    const size_t k = static_cast<int>(i) < lives ? 0 : 1;
    lifeImages[i]->sprite = lifeSprites[k];
    lifeImages[i]->color = lifeColor[k];
  }
  SetShown(pirateWorldProgressHolder, pirate);
  const hud::Progress p = hud::PirateProgress(Play().currentPirateLevelIndex, Play().PirateRunLength());
  // An empty text means there is no progress to draw; the bar then keeps what it had.
  if (!p.text.empty()) {
    if (pirateWorldProgressFillImage) pirateWorldProgressFillImage->SetFillAmount(p.fill);
    if (pirateWorldProgressText) pirateWorldProgressText->SetText(p.text);
  }
  // Comes last because it overrides the visibility set above.
  if (!GameUIOn()) {
    SetShown(livesHolder, false);
    SetShown(pirateWorldProgressHolder, false);
  }
}

engine::Vec3 UIGame::CanvasToLocal(const engine::GameObject* parent, const engine::Vec2& p) const {
  const auto* rect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return engine::Vec3(p, 0);
  // The inverse of the parent's canvas matrix takes a canvas point into the parent's own space.
  // Under a parent moved by (100, 50) and not scaled, (150, 80) becomes (50, 30). A parent with no
  // RectTransform gets the point unchanged.
  engine::Vec4 local = glm::inverse(rect->CanvasMatrix()) * engine::Vec4(p, 0, 1);
  return engine::Vec3(local.x, local.y, 0);
}

void UIGame::AnimateLostLife() {
  if (!GameUIOn() || !lifeIcon || !lostLifeTarget) return;
  engine::GameObject* icon = engine::UIClone(lifeIcon, gameObject(), true);
  icon->SetActive(true);
  lostLifeIcon_.Reset(icon);
  // It rises from the heart just lost (the slot at the lives left), where the row shows one.
  const int lives = Results().lives;
  if (lives >= 0 && static_cast<size_t>(lives) < lifeImages.size() && livesHolder && livesHolder->activeInHierarchy())
    icon->SetPosition(lifeImages[static_cast<size_t>(lives)]->gameObject()->position());

  engine::Vec2 goal(0);
  if (canvas_) {
    const engine::Vec2 vp = canvas_->CanvasToViewport(canvas_->WorldToCanvas(lostLifeTarget->position()));
    goal = canvas_->ViewportToCanvas(vp);
  }
  engine::Scene& s = scene();
  // The icon waits 0.5 s, moves and doubles in size until 1.0 s, then swells and fades until 1.2
  // s, when it is destroyed.
  engine::tween::LocalMove(icon, CanvasToLocal(gameObject(), goal), 0.5f).SetDelay(0.5f).SetEase(engine::Ease::OutCubic);
  engine::tween::Scale(icon, 2.0f, 0.5f).SetDelay(0.5f);
  // The callback holds a Ref and tests it, as the icon may be destroyed in some other way before
  // the tween ends.
  engine::tween::Scale(icon, 5.0f, 0.2f).SetDelay(1.0f).OnComplete([&s, ref = engine::Ref<engine::GameObject>(icon)] {
    if (ref) s.Destroy(ref.get());
  });
  if (auto* img = icon->GetComponent<engine::Image>()) engine::tween::Fade(img, 0, 0.2f).SetDelay(1.0f);
}

void UIGame::ShowLevelInfo() {
  if (!GameUIOn() || !IsPirateLevel() || !priateWorldInfoText) return;
  // The index counts from zero: index 0 in a run of 5 reads as 1 and 5.
  priateWorldInfoText->SetParameter("X", std::to_string(Play().currentPirateLevelIndex + 1));
  priateWorldInfoText->SetParameter("Y", std::to_string(Play().PirateRunLength()));
  priateWorldInfoText->gameObject()->SetActive(true);
  priateWorldInfoText->SetEnabled(true);
  FadeOutText(priateWorldInfoText, 1.5f);
}

// ---- Each frame ----

engine::Camera* UIGame::GameplayCamera() const {
  // The host's camera comes first, then the one of a CameraAbove in the scene, then the scene's
  // main camera. The result may still be null.
  if (engine::Camera* cam = Host().GameplayCamera()) return cam;
  if (auto* above = scene().FindObjectOfType<CameraAbove>())
    if (auto* cam = above->camera()) return cam;
  return engine::Camera::Main(scene());
}

void UIGame::UpdateTargetArrow() {
  if (!targetArrow) return;
  const Data& data = GameUI::Current().content();
  const HudRacer racer = Racer();
  Jump* jump = data.GetCurrentJump();
  engine::Camera* cam = GameplayCamera();
  hud::ArrowPlacement a;
  engine::Vec2 target(0);
  // The arrow helps before a jump, so it goes away once the racer aims or has jumped, and also
  // when a part needed to place it is missing.
  if (GameUIOn() && !racer.jumped && !racer.aiming && jump && cam && canvas_) {
    // The first finish object is preferred; without one the first child of the jump's target
    // stands in.
    engine::GameObject* zone = !jump->finish.empty() ? jump->finish[0] : (jump->target ? jump->target->GetChild(0) : nullptr);
    if (zone) {
      // Project in the camera's pixels, then scale to the pixels the canvas lays out for.
      const engine::Vec3 p = cam->WorldToScreenPoint(zone->position());
      const engine::Vec2 camPx = cam->pixelSize(), screen = canvas_->screenSize();
      // The camera may render at another size than the canvas: at 960 by 540 against 1920 by 1080,
      // pixel (480, 270) becomes (960, 540). The depth z is passed on unscaled.
      const engine::Vec3 scaled(p.x * screen.x / camPx.x, p.y * screen.y / camPx.y, p.z);
      target = hud::ArrowTargetOnScreen(scaled, screen);
      a = hud::PlaceTargetArrow(target, screen, screenstate::screenScale);
    }
  }
  if (!a.shown) {
    targetArrow->SetActive(false);
    return;
  }
  engine::Vec2 c = canvas_->ScreenToCanvas(a.screen);
  c.x += hud::ArrowWobble(time().time);
  // The layout's own place settles first (at its first activation), so it does not undo this one.
  if (auto* rect = targetArrow->GetComponent<engine::RectTransform>()) rect->SettlePosition();
  // The place was worked out on the canvas, while the position is set relative to the arrow's
  // parent.
  targetArrow->SetLocalPosition(CanvasToLocal(targetArrow->parent(), c));
  // It points at the target from the edge it stands on.
  targetArrow->SetLocalRotation(glm::angleAxis(glm::radians(hud::ArrowAngle(a.screen, target)), engine::Vec3(0, 0, 1)));
  // Activated after it is placed and turned, so it does not show for a frame at its old spot.
  targetArrow->SetActive(true);
}

void UIGame::Update() {
  const Data& data = GameUI::Current().content();
  // Without a loaded location there is no level to play, and the back key does not pause either.
  if (!data.currentLocation3DObject) return;
  UpdateTargetArrow();
  UpdateCardsFade();
  const engine::Input& in = input ? *input : engine::Input::Global();
  if (in.KeyDown(engine::Key::Back)) {
    // The back key is a toggle: it resumes from an open pause and otherwise opens one.
    if (IsPaused()) {
      CloseDialogue(UIPause);
      ButtonUnpause();
    } else {
      ButtonPause();
    }
  }
}

void UIGame::UpdateCardsFade() {
  assert(cardsGroup_ && "the HUD is updated before its layout is bound");
  // A quarter of a second each way, in real time: the tutorial stops the clock mid-flight.
  constexpr float kFadePerSecond = 4.0f;
  const float target = Racer().flying ? 0.0f : 1.0f;
  // A frame of 0.02 s moves the alpha by 0.08; the min and max below stop it exactly at the
  // target.
  const float step = kFadePerSecond * scene().time().unscaledDeltaTime;
  const float alpha = cardsGroup_->alpha;
  cardsGroup_->alpha = target < alpha ? std::max(target, alpha - step) : std::min(target, alpha + step);
}

// ---- Buttons ----

void UIGame::ShowDialogue(engine::GameObject* d) {
  GameUI::ShowDialog(d);
}

void UIGame::CloseDialogue(engine::GameObject* d) {
  GameUI::CloseDialog(d);
}

void UIGame::ButtonPause() {
  // After a crash the game can no longer be paused.
  if (Racer().crashed) return;
  // The clock is read before it is stopped, and not when the pause is already open: a second call
  // would store 0, and resuming would leave the game standing still.
  if (!IsPaused()) timeScaleAtPause_ = scene().time().timeScale;
  scene().time().timeScale = 0;
  const Data::Level* level = CurrentLevel();
  const levelType type = level ? level->type : levelType::SingleJump;
  if (levelTypeBg) {
    levelTypeBg->sprite = levelTypeBgSprites[static_cast<size_t>(hud::LevelTypeSpriteIndex(type))];
    levelTypeBg->color = LevelTypeTint(type);
  }
  if (multiJumpText) {
    multiJumpText->localization = localization;
    multiJumpText->SetTerm(hud::PauseCaptionTerm(type));
  }
  ShowDialogue(UIPause);
  GameUI& ui = GameUI::Current();
  // The recording stops for the pause and ButtonUnpause starts it again, under the same profile
  // setting.
  if (ui.profile().recordReplay) ui.recorder().StopRecording();
  if (ui.profile().musicOn) ui.host().FadeInMusic(0.5f);
  // The overlay would lie over the pause; ButtonUnpause brings it back on the first tutorial
  // level.
  ui.HideTutorial();
}

void UIGame::ButtonUnpause() {
  engine::log::Debug("ButtonUnpause");
  // The clock goes on as the pause found it: stopped where the first tutorial had stopped it to
  // wait for the player's touch, else running.
  scene().time().timeScale = timeScaleAtPause_;
  // Back to normal speed, so a stored 0 is not used by a later resume.
  timeScaleAtPause_ = 1;
  GameUI& ui = GameUI::Current();
  ui.host().FadeOutMusic(0);
  if (ui.profile().recordReplay) ui.recorder().StartRecording();
  if (IsFirstTutorialLevel()) ui.ShowTutorial(-1);
  // The press that resumed the game ends in a release, which the racer must not take for a move of
  // its own.
  RacerControl().IgnoreNextRelease();
}

void UIGame::ButtonTrick() {
  GameUI& ui = GameUI::Current();
  PlayerProfile& profile = ui.profile();
  // The profile is switched before the racer is told, so code that reads activeTrick during
  // ChangeTrick finds the new one.
  profile.activeTrick = profile.activeTrick == 0 ? 1 : 0;
  RacerControl().ChangeTrick();
  // The first use of the button finishes the backflip tutorial, and the interstitial clock
  // restarts that one time.
  if (!profile.tutorialBackflipFinished) {
    profile.tutorialBackflipFinished = true;
    ui.host().RestartInterstitialClock();
  }
  SetShown(backflipTutorial, false);
  SetShown(backflipTutorialHand, false);
  const int trick = profile.activeTrick;
  SetShown(buttonFrontFlip, trick == 0);
  SetShown(buttonBackFlip, trick == 1);
}

void UIGame::ButtonHome() {
  // The pause had stopped the clock, and the menu needs it running, so it goes to 1 and not to the
  // stored speed.
  scene().time().timeScale = 1;
  // Closed through the dialogue so the world map may scroll again.
  if (IsPaused()) CloseDialogue(UIPause);
  Data& data = GameUI::Current().content();
  // The location is switched off before the state changes, so it does not show behind the map.
  if (data.currentLocation3DObject) data.currentLocation3DObject->SetActive(false);
  GameUI::Current().ChangeState(gameState::MainMenu);
}
