#pragma once
// The level pop-up of the world map: the level's preview, number, best score and kind, one row
// per challenge, and a play button that spends one energy (with the energy icon flying in) and
// starts the level.
//
// Layout block: {"type": "UILevelPopup", "numberText": "...", "bestScoreText": "...",
//   "multiJumpText": "...", "buttonClose": "...", "buttonPlay": "...", "uiChallenge": "...",
//   "challengesHolder": "...", "cameraPreview": "...", "cameraImage": "...",
//   "levelTypeSprites": [..2], "levelTypeBgSprites": [..2], "levelTypeChallengeBgSprites": [..2],
//   "levelTypeIcon": "...", "levelTypeBg": "...", "previewImage": "...", "textPlay": "...",
//   "textLoading": "...", "playText": "...", "energyValueText": "...", "energyImage": "...",
//   "previewTexture": "levelPreview", "previewSize": [w, h]}
// The preview is live when the level's location is the one loaded (after a play there): its
// content shows again, lit, and the preview camera films the level's first jump into the render
// target that `cameraImage` shows. Otherwise `previewImage` shows the level's authored picture.
// Without a `cameraPreview` in the layout the pop-up makes its own ("LevelPopupPreviewCamera").
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "content/Data.h"

namespace engine {
class Text;
class Image;
}  // namespace engine
class UILevel;

class UILevelPopup : public engine::UIBehaviour {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  int levelNumber = 1, levelIndex = 0;
  std::string levelId;
  int locationId = 0, sublocationId = 0;
  engine::Ref<engine::Text> numberText, bestScoreText, multiJumpText;
  ObjRef buttonClose, buttonPlay;
  ObjRef uiChallenge;  ///< template row (a UIChallenge)
  ObjRef challengesHolder;
  std::vector<ObjRef> challenges;
  ObjRef cameraPreview;  ///< the preview camera's object (a CameraPreview and a Camera)
  ObjRef cameraImage;    ///< the RawImage that shows its render target
  std::string previewTexture = "levelPreview";
  engine::Vec2 previewSize{512, 280};  ///< px of the render target
  // px of a level's picture (written by `zandrift --render-level-pictures`), the preview's shape
  static constexpr int kPictureWidth = 256, kPictureHeight = 140;
  std::vector<std::string> levelTypeSprites, levelTypeBgSprites, levelTypeChallengeBgSprites;
  engine::Ref<engine::Image> levelTypeIcon, levelTypeBg, previewImage;
  std::string previewImageSprite;
  // Row stars (0 goal met, 1 goal open), copied from the pressed button.
  std::vector<std::string> starImages{"ui/screens/star_full", "ui/screens/star_empty"};
  ObjRef textPlay, textLoading, playText, energyValueText, energyImage;
  // Where the back key is read (the game's input unless a test gives its own).
  const engine::Input* input = &engine::Input::Global();

  // Fills the pop-up for a pressed level button (the button's steps before the pop-up shows).
  void Prepare(const UILevel& _button, const Data::Level& _level);
  // The rows for the level's challenges (old rows are destroyed first).
  void BuildChallenges(const Data::Level& _level);
  void ButtonPlay();
  void ButtonClose();
  void ClearChallenges();
  void TweenPlayComplete();
  ObjRef energyIcon() const { return energyIcon_; }
  // Sprite name of a level's preview image.
  static std::string PreviewSprite(int _locationId, int _sublocationId, const std::string& _levelId);

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void SetInteractable(bool _on);
  bool PlayInteractable() const;
  ObjRef energyIcon_;
  std::string layoutPreviewSprite_;
  engine::Vec4 layoutPreviewColor_{1};
  ObjRef ownPreviewCamera_;
};

// A camera that films a level for a screen's preview: it draws only into the render target
// `_texture` of `_size` px, placed by a CameraPreview. It is made inactive, as a scene root.
engine::GameObject* MakePreviewCamera(engine::Scene& _scene, const std::string& _name, const std::string& _texture,
                                      const engine::Vec2& _size);
