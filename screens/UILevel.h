#pragma once
// One level button of the world map: its number, an arc of stars (one per challenge, full for
// the completed ones) and a lock. A press opens the level pop-up; the map plays the unlock
// animation when the level opens.
//
// Layout block (all optional): {"type": "UILevel", "numberText": "Number", "starHolder": "Stars",
//   "star": "Stars/Star", "starFull": "ui/screens/star_full", "starEmpty": "ui/screens/star_empty",
//   "levelImage": "", "levelUnlockedImage": "ui/screens/level_unlocked", "levelUnlockedImagePink": "ui/screens/level_pink",
//   "levelLockedImage": "ui/screens/level_locked", "levelActiveImage": "ui/screens/level_active", "lockIcon": "Lock",
//   "levelNumber": 1, "levelIndex": 0, "levelId": "", "locationId": 1, "sublocationId": 0}
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class UILevel : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(UILevel)
  engine::Ref<engine::Text> numberText;
  engine::Ref<engine::GameObject> starHolder;
  engine::Ref<engine::GameObject> star;  ///< template of one star (an Image)
  std::string starFull = "ui/screens/star_full", starEmpty = "ui/screens/star_empty";
  engine::Ref<engine::Image> levelImage;  ///< the Image on the button's own object unless named
  std::string levelUnlockedImage = "ui/screens/level_unlocked", levelUnlockedImagePink = "ui/screens/level_pink",
              levelLockedImage = "ui/screens/level_locked", levelActiveImage = "ui/screens/level_active";
  int levelNumber = 1;  ///< position within its location, from 1
  int levelIndex = 0;   ///< index over the whole game
  int mapIndex = -1;    ///< index of this button over the whole map (the map's levels), set by the map
  std::string levelId;
  int locationId = 0;
  int sublocationId = 0;
  engine::Ref<engine::GameObject> lockIcon;
  int completedStarsCount = 0;
  engine::Ref<engine::Image> thumbnail;
  engine::Vec2 originalPositon{0, 0};
  std::vector<std::string> starImages{"ui/screens/star_full", "ui/screens/star_empty"};  ///< 0 goal met, 1 goal open
  engine::Ref<engine::GameObject> decoration;

  static constexpr float kDragLimit = 10.0f;  ///< px of drag that turn a press into a scroll

  void ButtonPressed();
  void ButtonSelected();
  void SetStars(int _total, int _completed);
  void UpdateStars();
  void PlayUnlockAnim(const engine::Vec2& _target);

  const std::vector<engine::Ref<engine::GameObject>>& stars() const { return stars_; }
  float lockIconScale() const { return lockIconScale_; }
  // Whether the map is in a state to open this button's pop-up on its own (the end of the unlock
  // animation).
  static bool CanAutoOpen();

  void ReadFields(const engine::FieldReader& f) override;
  void RemapReferences(const engine::CloneMap& map) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<engine::Ref<engine::GameObject>> stars_;
  float lockIconScale_ = 1.0f;
  bool lockScaleTaken_ = false;
};
