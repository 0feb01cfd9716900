#pragma once
// The prize machine: the screen on which a spin of the reel, paid in coins, gives one prize by the
// schedule of screens/PrizeRules.h: a character part (shown on a 3D model of the part alone),
// energy or coins. It hosts the first-spin tutorial: the first visit raises the coins to pay
// for the spin and hides the deck; its claim sets `tutorialSpinFinished` and returns to the map.
//
// A spin pays, draws and grants in one step once the reel stops, and saves at once, so a game
// killed right after a grant keeps both the price and the prize; the claim saves again. A part
// that completes its character opens the full-set dialogue (equip now on the character screen,
// or later); the tutorial's part prize opens the character dialogue, which says that three
// parts make a character.
//
// Layout block: {"type": "UIPrizeMachine", "machine", "spinImage" (an Image whose texture
// offset is the reel), "spinCostText", "spinText", "buttonSpin", "buttonClaimAll",
// "prizeBodyPartCharacter" (with a ModelView the part stands in), "prizeOffset", "energyImage",
// "coinImage", "boneImage", "tutorialPanel", "handTutorial", "tutorialClaimPanel",
// "fullBodySetDialogue" (with "ButtonEquipNow", "ButtonEquipLater"), "characterDialogue" (with
// "ButtonTutorial"), "particleSystems", "debugButton", "buttonBack"}
#include "content/Enums.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "screens/PrizeRules.h"

namespace engine {
class AudioSource;
class Image;
class Input;
class ParticleEmitter;
class Text;
}  // namespace engine

class UIPrizeMachine : public engine::Component {
 public:
  static constexpr float kSpinDuration = 1.5f;  ///< s of real time the reel turns
  static constexpr float kMachineDropY = 1000.0f;  ///< canvas units above its place the machine starts
  static constexpr const char* kFreeSpinText = "FREE";  ///< the price shown while a free spin waits

  // Set in the layout.
  engine::Ref<engine::GameObject> machine, buttonSpin, buttonClaimAll, prizeBodyPartCharacter, prizeOffset;
  engine::Ref<engine::GameObject> energyImage, coinImage, boneImage, tutorialPanel, handTutorial, tutorialClaimPanel;
  engine::Ref<engine::GameObject> fullBodySetDialogue, characterDialogue, debugButton, buttonBack;
  engine::Ref<engine::Image> spinImage;
  engine::Ref<engine::Text> spinCostText, spinText;
  engine::Ref<engine::ParticleEmitter> particleSystems;
  // Where the back key is read (the game's input unless a test gives its own).
  const engine::Input* input = nullptr;

  // The draw.
  prizeType prize = prizeType::Coins;
  int bodyPartType = -1;  ///< 0 head, 1 body, 2 legs
  int prizeValue = 0;     ///< energy or coins of a prize of that kind
  int prizeIndex = -1;    ///< position in Data's character list of the part's character
  int currentCharacterIndexHead = -1, currentCharacterIndexBody = -1, currentCharacterIndexLegs = -1;

  void ButtonSpin();
  // A spin for `_spinCost` coins (0: a free spin, which does not advance the schedule).
  void Spin(int _spinCost);
  void ButtonClaimAll();
  void ButtonEquipNow();
  void ButtonEquipLater();
  void ButtonTutorial();
  // Debug: the schedule from the start with new skin sets and 10000 coins.
  void ButtonDebug();
  // Ready for the next spin.
  void InitMachine();
  // Draws the prize of the current spin count and shows it.
  void PickPrize();
  // A character model finished loading: the display is redressed when it shows that character.
  void UpdateCharacter(int _position);

  // The screen's phase, for the bot and tests.
  enum class Phase { Ready, Spinning, PrizeShown };
  Phase phase() const { return phase_; }
  engine::GameObject* displayModel() const { return model_.get(); }

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine SpinRoutine();
  // What a claim settles (the tutorial's flag, the bar, the deck, the save); whether the tutorial
  // had been finished before.
  bool Claim();
  void Grant();
  void ShowAmount(const engine::Ref<engine::GameObject>& _image, const char* _unitTerm);
  void ShowPart();
  void ClearModel();
  void ShowParts();
  void SetDeck(bool _shown);
  static void Show(const engine::Ref<engine::GameObject>& _o, bool _on);

  Phase phase_ = Phase::Ready;
  engine::Ref<engine::GameObject> model_;
  engine::AudioSource* loopSfx_ = nullptr;
};
