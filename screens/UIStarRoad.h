#pragma once
// The star road: a vertical track of reward stations, one for each entry of Data's star road,
// filled up to the player's star total. The first reached and unclaimed station offers its claim;
// a claim grants the reward (coins, energy, bones, or character parts), saves the profile at once
// and shows the claim dialog with what was given.
//
// Lives on the star-road dialog beside its UIDialogue and UIScroll. Layout block: {"type":
// "UIStarRoad", "roadHolder", "reward" (the station template, a UIReward), "roadFillTopImage",
// "progressMarker", "unlockedStarsText", "roadFillImage", "claimDialogue" (a UIDialogue whose
// panel is resized per kind), "claimPanel", "collectButton", "giftParticleSystem",
// "giftValueText", "coinImage", "energyImage", "bonesImage", "prizeBodyPartCharacter" (with a
// ModelView the character stands in), "prizeOffset", "characterText", "buttonDebug"}
#include <vector>

#include "content/Enums.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "screens/StarRoadRules.h"

namespace engine {
class Text;
class Image;
class ParticleEmitter;
}  // namespace engine
class UIScroll;
class UIReward;

class UIStarRoad : public engine::Component {
 public:
  UIScroll* uiScroll = nullptr;
  engine::Ref<engine::GameObject> roadHolder, reward, roadFillTopImage, progressMarker;
  engine::Ref<engine::Text> unlockedStarsText;
  engine::Ref<engine::Image> roadFillImage;
  engine::Ref<engine::GameObject> UIClaimDialogue, claimPanel, collectButton;
  engine::Ref<engine::ParticleEmitter> giftParticleSystem;
  engine::Ref<engine::Text> giftValueText;
  engine::Ref<engine::GameObject> coinImage, energyImage, bonesImage, prizeBodyPartCharacter, prizeOffset;
  engine::Ref<engine::Text> characterText;
  engine::Ref<engine::GameObject> buttonDebug;
  int currentCharacterIndexHead = -1, currentCharacterIndexBody = -1, currentCharacterIndexLegs = -1;

  // Grants station `_index` (it must be the claimable one; any other is refused and logged).
  void Claim(int _index);
  void BuildRoad();
  void UpdateRoad();
  void UpdateItems();
  static std::string RewardTypeToString(starRoadReward _reward);
  // A character model finished loading: redress the claim dialog's display when it shows it.
  void UpdateCharacter(int _position);
  void ClaimDialogueClosed();
  void ButtonClose();
  void UnclaimAll();

  // The stations as the rules read them, and the built station objects.
  std::vector<starroad::Station> Stations() const;
  UIReward* station(int _index) const;
  int stationCount() const { return static_cast<int>(roadRewards_.size()); }
  bool built() const { return built_; }
  engine::GameObject* displayModel() const { return model_.get(); }

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Build();
  void ShowProgress();
  void ShowCharacter(int _characterId, const starroad::ClaimLook& _look);
  void ClearModel();
  // Shows the display's pieces of the parts given (a current position >= 0), hides the others.
  void ShowParts();
  static void Show(const engine::Ref<engine::GameObject>& _o, bool _on);

  float ySpacing_ = starroad::kYSpacing;
  std::vector<engine::Ref<engine::GameObject>> roadRewards_;
  engine::Ref<engine::GameObject> model_;
  bool built_ = false;
};
