#pragma once
// The game-over screen: the result of the play (headline, score, gold, bones, best score), one
// row per challenge with the just-completed ones popping their star and flying their coins to the
// balance, the restart / home / next buttons with the energy rule for a restart, and the
// pirate-world result with its prize. The replay area plays the recorded replay when there is
// one (through `replay`), else a live view of the level: the preview camera draws into the
// render target `previewTexture`, which the RawImage of `previewImage` shows.
//
// Layout block (all optional): {"type": "UIGameOver", "uiChallenge": "...",
//   "challengesHolder": "...", "tutorialChallengesHolder": "...", "numberText": "...",
//   "infoText": "...", "goldScoreText": "...", "goldCollectedText": "...", "bonesText": "...",
//   "scoreText": "...", "bestScoreText": "...", "buttonRestart": "...", "buttonHome": "...",
//   "buttonNext": "...", "tutorialPanel": "...", "tutorialNextHand": "...", "starImages": [..2],
//   "clipPlayer": "...", "replayPreview": "...", "shareButton": "...", "cameraPreview": "...",
//   "previewImage": "...", "previewTexture": "gameOverPreview", "previewSize": [w, h],
//   "levelTypeBg": "...", "InfoBg": "...", "tryAgainText": "...", "energyValueText": "...",
//   "energyImage": "...", "normalLevelinfo": "...", "pirateWorldInfo": "...",
//   "giftParticleSystem": "...", "pirateFailedInfoText": "...", "pirateSuccessInfoText": "...",
//   "pirateInfoButtonHome": "...", "pirateInfoButtonWatchAd": "...", "pirateInfoButtonClaim": "...",
//   "pirateInfoChestImage": "...", "giftValueText": "...", "pirateCoinImage": "...",
//   "pirateEnergyImage": "...", "prizeBodyPartCharacter": "...", "characterText": "...",
//   "coinTarget": "..."}
// Without a `cameraPreview` in the layout the screen makes its own preview camera, a scene root
// named "GameOverPreviewCamera". Without a `coinTarget` the coins fly to the currency bar's coin
// icon (its link, else its node "CoinIcon"); the restart's energy icon is the bar's likewise
// ("EnergyIcon").
#include <string>
#include <vector>

#include "content/Enums.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Image;
class ParticleEmitter;
class Text;
}  // namespace engine
class GameOverReplay;

class UIGameOver : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;
  using ImageRef = engine::Ref<engine::Image>;

  ObjRef uiChallenge, challengesHolder, tutorialChallengesHolder;
  TextRef numberText, infoText, goldScoreText, goldCollectedText, bonesText, scoreText, bestScoreText;
  ObjRef buttonRestart, buttonHome, buttonNext;
  ObjRef tutorialPanel, tutorialNextHand;
  std::vector<std::string> starImages{"ui/star_full", "ui/star_empty"};  ///< 0 earned, 1 not
  ObjRef clipPlayer, replayPreview, shareButton;
  ObjRef cameraPreview;  ///< the preview camera's object (a CameraPreview and a Camera)
  ObjRef previewImage;   ///< the RawImage that shows the preview camera's render target
  std::string previewTexture = "gameOverPreview";
  engine::Vec2 previewSize{512, 288};  ///< px of the render target
  ImageRef levelTypeBg, InfoBg;
  ObjRef tryAgainText, energyValueText, energyImage;
  ObjRef normalLevelinfo, pirateWorldInfo;
  engine::Ref<engine::ParticleEmitter> giftParticleSystem;
  TextRef pirateFailedInfoText, pirateSuccessInfoText, giftValueText, characterText;
  ObjRef pirateInfoButtonHome, pirateInfoButtonWatchAd, pirateInfoButtonClaim, pirateInfoChestImage, pirateCoinImage,
      pirateEnergyImage, prizeBodyPartCharacter;
  ObjRef coinTarget;  ///< where challenge coins fly (the currency bar's coin icon)
  // The recorded replay and its GIF export and share; none until a recorder exists.
  GameOverReplay* replay = nullptr;
  int currentCharacterIndexHead = -1, currentCharacterIndexBody = -1, currentCharacterIndexLegs = -1;
  prizeType prize = prizeType::Coins;
  int prizeIndex = 0, bodyPartType = 0, prizeValue = 0;

  void Show();
  void ButtonRestart();
  void TweenRestartComplete();
  void ButtonHome();
  void ButtonNext();
  void ButtonClaimPirateWorldPrize();
  void CleanupGif();
  void ShowPirateWorldPrize(prizeType _rewardType, int _rewardIndex);
  void ExportMyGif();
  void ButtonWatchAd();
  void OnGifExportProgress(float _progress);
  void OnGifExportCompleted(const std::string& _path);
  void OnGifExportFailed(const std::string& _reason);

  const std::vector<ObjRef>& challenges() const { return challenges_; }
  const std::vector<ObjRef>& coinIcons() const { return coinIcons_; }
  const ObjRef& energyIcon() const { return energyIcon_; }
  // The point, in world units of the canvas, the coin copies fly to (none: they stay).
  engine::GameObject* CoinFlightTarget() const;

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowLevelTypeLook();
  void ShowReplayOrLiveView();
  void ShowNormalResult();
  void ShowVersusResult();  ///< a race: who won and both racers' scores
  void ShowPirateResult();
  void BuildChallengeRows();
  void AnimateCoins(engine::GameObject* _row, int _counter);
  void Leave();
  void SetButtons(bool _interactable);
  void SetUpPreview();

  std::vector<ObjRef> challenges_, tutorialChallenges_, coinIcons_;
  ObjRef energyIcon_;
  ObjRef ownPreviewCamera_;
  int lastRewardedPirateRun_ = 0;
  int showSerial_ = 0;
};
