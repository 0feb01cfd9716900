#pragma once
// The game-over screen: the result of the play (headline, score, gold, bones, best score), one
// row per challenge with the just-completed ones popping their star and flying their coins to the
// balance, the restart / home / next buttons with the energy rule for a restart, and the
// pirate-world result with its prize. The replay area shows the live preview camera (or a plain
// panel) until GIF replays exist.
//
// Layout block (all optional): {"type": "UIGameOver", "uiChallenge": "...",
//   "challengesHolder": "...", "numberText": "...", "infoText": "...", "goldScoreText": "...",
//   "goldCollectedText": "...", "bonesText": "...", "scoreText": "...", "bestScoreText": "...",
//   "buttonRestart": "...", "buttonHome": "...", "buttonNext": "...", "tutorialPanel": "...",
//   "tutorialNextHand": "...", "starImages": [..2], "cameraPreview": "...", "previewImage": "...",
//   "tryAgainText": "...", "energyValueText": "...", "energyImage": "...",
//   "normalLevelinfo": "...", "pirateWorldInfo": "...", "pirateFailedInfoText": "...",
//   "pirateSuccessInfoText": "...", "pirateInfoButtonHome": "...", "pirateInfoButtonWatchAd": "...",
//   "pirateInfoButtonClaim": "...", "pirateInfoChestImage": "...", "giftValueText": "...",
//   "pirateCoinImage": "...", "coinTarget": "..."}
#include <string>
#include <vector>

#include "content/Enums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UIGameOver : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;

  ObjRef uiChallenge, challengesHolder;
  TextRef numberText, infoText, goldScoreText, goldCollectedText, bonesText, scoreText, bestScoreText;
  ObjRef buttonRestart, buttonHome, buttonNext;
  ObjRef tutorialPanel, tutorialNextHand;
  std::vector<std::string> starImages{"ui/star_full", "ui/star_empty"};  ///< 0 earned, 1 not
  ObjRef cameraPreview, previewImage;
  ObjRef tryAgainText, energyValueText, energyImage;
  ObjRef normalLevelinfo, pirateWorldInfo;
  TextRef pirateFailedInfoText, pirateSuccessInfoText, giftValueText;
  ObjRef pirateInfoButtonHome, pirateInfoButtonWatchAd, pirateInfoButtonClaim, pirateInfoChestImage, pirateCoinImage;
  ObjRef coinTarget;  ///< where challenge coins fly (the currency bar's coin icon)

  prizeType prize = prizeType::Coins;
  int prizeIndex = 0;

  void Show();
  void ButtonRestart();
  void TweenRestartComplete();
  void ButtonHome();
  void ButtonNext();
  void ButtonClaimPirateWorldPrize();
  void CleanupGif();
  void ShowPirateWorldPrize(prizeType _rewardType, int _rewardIndex);

  const std::vector<ObjRef>& challenges() const { return challenges_; }
  const std::vector<ObjRef>& coinIcons() const { return coinIcons_; }

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;

 private:
  void ShowNormalResult();
  void ShowPirateResult();
  void BuildChallengeRows();
  void AnimateCoins(engine::GameObject* _row, int _counter);
  void Leave();
  void SetButtons(bool _interactable);

  std::vector<ObjRef> challenges_, coinIcons_;
  ObjRef energyIcon_;
  int lastRewardedPirateRun_ = 0;
};
