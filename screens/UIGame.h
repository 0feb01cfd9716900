#pragma once
// The in-game HUD: score, pirate-world lives and progress, level number and challenge cards,
// the short messages (flip bonus, landing multiplier, landing text, broken bones), the arrow to
// an off-screen target, the trick button, the pause button and the pause dialogue. The gameplay
// calls into it; the screen state machine shows and hides it (each show rebuilds it).
//
// It sits on the root of its layout (assets/ui/Game.json) and binds the nodes by name. Layout
// block: {"type": "UIGame", "multiplierColors": [[r,g,b,a], ...], "lifeSprites": [held, lost],
//   "lifeColor": [[...], [...]], "starImages": [completed, open], "levelTypeBgSprites": [single,
//   other], "levelTypeChallengeBgSprites": [single, other], "pirateWorldDialogueColor": [...]}
#include <array>
#include <string>
#include <vector>

#include "content/Enums.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "screens/HudRacer.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class Input;
class Localization;
class Random;
class RectTransform;
class Scene;
class UIBinder;
}  // namespace engine

class UIGame : public engine::Component {
 public:
  static constexpr const char* kLayout = "ui/Game.json";  ///< under the assets folder
  static UIGame* Instance() { return instance; }
  // The HUD from its layout file, under `canvas` (the screens' canvas), inactive until shown.
  static UIGame* Create(engine::Scene& _scene, const std::string& _layoutPath, engine::GameObject* _canvas);

  HudRacerControl* racer = nullptr;            ///< the local racer; wired once with the scene
  engine::Input* input = nullptr;                ///< the back key (the running game's when none)
  engine::Random* random = nullptr;              ///< sound pitches (the global source when none)
  engine::Localization* localization = nullptr;  ///< area names (the global texts when none)

  // ---- layout values (bound by node name, or read from the component block)
  engine::GameObject* buttonTrick = nullptr;
  engine::GameObject* buttonFrontFlip = nullptr;
  engine::GameObject* buttonBackFlip = nullptr;
  engine::GameObject* UIPause = nullptr;
  engine::GameObject* uiChallenge = nullptr;
  engine::GameObject* challengesHolder = nullptr;
  engine::Text* numberText = nullptr;
  engine::GameObject* livesHolder = nullptr;
  std::array<std::string, 2> lifeSprites{"ui/heart", "ui/heart_lost"};
  std::array<engine::Vec4, 2> lifeColor{engine::Vec4(1), engine::Vec4(0.35f, 0.35f, 0.4f, 0.8f)};
  std::vector<engine::Image*> lifeImages;
  engine::GameObject* lifeIcon = nullptr;
  engine::GameObject* lostLifeTarget = nullptr;
  engine::GameObject* pirateWorldProgressHolder = nullptr;
  engine::Image* pirateWorldProgressFillImage = nullptr;
  engine::Text* pirateWorldProgressText = nullptr;
  std::vector<engine::Vec4> multiplierColors;  ///< per zone; the last when no zone was reached
  engine::GameObject* boneNotificationHolder = nullptr;
  engine::Text* bonesCountText = nullptr;
  engine::GameObject* scoreHolder = nullptr;
  engine::Text* scoreText = nullptr;
  engine::Text* scoreMultiplierText = nullptr;
  engine::Text* bonusScoreText = nullptr;
  engine::Text* landingText = nullptr;
  engine::GameObject* backflipTutorial = nullptr;
  engine::GameObject* backflipTutorialHand = nullptr;
  std::array<std::string, 2> starImages{"ui/star", "ui/star_empty"};
  engine::GameObject* buttonPause = nullptr;
  engine::Text* multiJumpText = nullptr;
  engine::Image* levelTypeBg = nullptr;
  engine::GameObject* targetArrow = nullptr;
  engine::GameObject* buttonDebugJump = nullptr;
  engine::GameObject* buttonDebugJumpSpin = nullptr;
  engine::Text* priateWorldInfoText = nullptr;
  // The level-type backgrounds (0 single jump, 1 the others) and the pirate-world tint.
  std::array<std::string, 2> levelTypeBgSprites{"ui/pill_blue", "ui/pill_purple"};
  std::array<std::string, 2> levelTypeChallengeBgSprites{"ui/card_blue", "ui/card_purple"};
  engine::Vec4 pirateWorldDialogueColor{1.0f, 0.78f, 0.45f, 1.0f};  ///< kept for the layout; the HUD tints with GameUI's

  // ---- called by the gameplay
  void UpdateScore();
  void BonusScore(int _value);
  void LandingMessage(const std::string& _value);
  void MultiplierScore(int _value);
  void BoneBroken(bool _isLocal);
  void BoneBrokenHide();
  void UpdateLives();
  void AnimateLostLife();
  void ShowLevelInfo();
  void HidePirateWorldInfo();
  void ShowPauseButton(bool _shown);
  void ShowTrickButton(bool _shown);
  void HideMultiplierAndLanding();

  // ---- bound to controls
  void ButtonPause();
  void ButtonUnpause();
  void ButtonTrick();
  void ButtonHome();
  void ButtonTest() { BoneBroken(true); }
  void ButtonTutorial() {}

  // ---- read by tests and the screens
  const std::vector<engine::Ref<engine::GameObject>>& challenges() const { return challenges_; }
  engine::GameObject* lostLifeIcon() const { return lostLifeIcon_.get(); }
  engine::RectTransform* canvasRect() const { return canvasRect_; }
  bool IsPaused() const;

  // Binds every node of the layout by name; throws ContentError naming the file and node.
  void Bind(const engine::UIBinder& _binder);

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline UIGame* instance = nullptr;
  HudRacer Racer() const;
  HudRacerControl& RacerControl() const;
  void BuildChallengeCards();
  // Shrinks a long description to fit its card, or lets it take two lines on a taller card.
  void FitCardText(engine::GameObject& _card, engine::Text& _description);
  void UpdateTargetArrow();
  // The challenge cards fade out while the local racer flies, so they never hide its flip.
  void UpdateCardsFade();
  engine::Camera* GameplayCamera() const;
  void FadeOutText(engine::Text* _text, float _duration);
  // White, or the pirate-world tint, for the level-type backgrounds of the cards and caption.
  engine::Vec4 LevelTypeTint(levelType _type) const;
  // A message springs in: from `_from` times its size to its own.
  void Pop(engine::GameObject* _message, float _from, float _duration);
  void PlayHudSound(const engine::ClipPtr& clip, float pitch, float volume);
  engine::Routine JingleCoroutine(engine::ClipPtr _clip);
  void ShowDialogue(engine::GameObject* d);
  void CloseDialogue(engine::GameObject* d);
  engine::Vec3 CanvasToLocal(const engine::GameObject* parent, const engine::Vec2& canvasPoint) const;

  std::string file_ = "UIGame";
  bool bound_ = false;
  std::vector<engine::Ref<engine::GameObject>> challenges_;
  engine::Ref<engine::GameObject> lostLifeIcon_;
  engine::RectTransform* canvasRect_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
  engine::CanvasGroup* cardsGroup_ = nullptr;
  float cardFontSize_ = 0, cardHeight_ = 0;  ///< the card template's, taken at the first build
  float timeScaleAtPause_ = 1;  ///< what the pause stopped: the tutorial may have stopped the clock already
};
