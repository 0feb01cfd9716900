#pragma once
// One station of the star road: its star count (in the locked and in the reached style), the
// reward's name, amount and icon, its background by state, the check of a claimed station and
// the claim button with its arrow. Cloned from the template of the star road's layout.
//
// Layout block: {"type": "UIReward", "starCountText": ..., "starCountUnlockedText": ...,
//   "rewardNameText", "rewardValueText", "headImage", "torsoImage", "legsImage", "fullBodyImage",
//   "energyImage", "coinsImage", "bonesImage", "backgroundImage", "backgroundImages": [3 sprites],
//   "starCountBackgroundImage", "starCountBackgroundImages": [2 sprites], "collectedCheckImage",
//   "claimButton", "claimArrow"}
#include <string>
#include <vector>

#include "content/Enums.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "screens/StarRoadRules.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class UIReward : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(UIReward)
  int id = 0;  ///< the station's index in Data::starRoadRewards
  engine::Ref<engine::Text> starCountText, starCountUnlockedText, rewardNameText, rewardValueText;
  engine::Ref<engine::GameObject> headImage, torsoImage, legsImage, fullBodyImage, energyImage, coinsImage, bonesImage;
  engine::Ref<engine::Image> backgroundImage, starCountBackgroundImage;
  std::vector<std::string> backgroundImages, starCountBackgroundImages;
  engine::Ref<engine::GameObject> collectedCheckImage, claimButton, claimArrow;

  // Shows one reward icon, hiding the other six.
  void SetImage(starRoadReward _reward);
  void SetState(starroad::StationState _state);
  starroad::StationState state() const { return state_; }
  // The claim button was tapped: the star road grants this station.
  void ButtonClaim();

  void ReadFields(const engine::FieldReader& f) override;
  void RemapReferences(const engine::CloneMap& map) override;
  void Awake() override;

 private:
  starroad::StationState state_ = starroad::StationState::Ahead;
};
