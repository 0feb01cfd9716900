#pragma once
// The world map (the main menu): one tall band per shown location with its level buttons along a
// winding path, a gate at the top of each band, the scroller, and the pirate-world and
// multiplayer entries. The geometry is MapGeometry; this screen builds and refreshes the objects.
//
// Layout block (all optional): {"type": "UIMainMenu", "uiLevel": "...", "uiGate": "...",
//   "background": "...", "backgroundGate": "...", "levelsHolder": "...", "arrowImage": "...",
//   "pirateWorldButton": "...", "pirateWorldButtonReady": "...", "pirateWorldBonesCount": "..."}
// A gate template may hold children "Lock" (the lock), "Gate" (the sliding door), "StarCount"
// and "Name" (texts).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "engine/scene/Object.h"
#include "screens/MapGeometry.h"

class UIScroll;
class UILevel;
namespace engine {
class GameObject;
class Text;
}  // namespace engine

class UIMainMenu : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  static constexpr float locationGap = mapgeo::kLocationGap;
  static constexpr float lockedGateTopOffset = mapgeo::kLockedGateTopOffset;
  static constexpr int pirateWorldBonesPrice = 1000;
  static constexpr int kPirateLocationId = 100;
  static constexpr int kMultiplayerLocationId = 1000;
  // Raised each time a pirate-world run starts; the game-over screen grants the run's prize once.
  static inline int pirateRunSerial = 0;

  ObjRef uiLevel, uiGate, background, backgroundGate, levelsHolder, arrowImage;
  ObjRef pirateWorldButton, pirateWorldButtonReady;
  engine::Ref<engine::Text> pirateWorldBonesCount;
  UIScroll* uiScroll = nullptr;  ///< the scroller on the same object
  int selectedLevelIndex = -1;
  int selectedLocationId = 0;
  int selectedSublocationId = 0;
  bool snapToSelected = false;
  bool initialised = false;
  // The visible height of the screen in canvas units (the canvas height unless a test sets it).
  float canvasWidth = 1080.0f, canvasHeight = 1920.0f;

  // Builds the map; `_count` gets the buttons of open locations; returns the scroll height.
  float InitLevels(int& _count);
  void UpdateLevels();
  void UnlockLevels();
  bool UpdateGates();
  void UpdateItems();
  void UpdatePirateWorldButtons();
  void PlayUnlockLocationAnimation(int _locationId);
  void PlayUnlockLevelAnimation(const std::string& _levelUid);

  void ButtonPlay();
  void ButtonLevel(int _index);
  void ButtonMultiplayer();
  void PirateWorldButton();
  void PirateWorldButtonPlay();

  const std::vector<ObjRef>& levels() const { return levels_; }
  const std::vector<ObjRef>& gates() const { return gates_; }
  const mapgeo::MapLayout& layout() const { return layout_; }

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  struct ShownLevel {
    int locationPosition = 0;
    int levelPosition = 0;
  };
  UILevel* Button(int _k) const;
  void ClearMap();
  engine::Routine HideLoadingScreenLater();
  static void HideLoadingScreen();
  void ApplyScrollRange();
  void PlaceArrow();
  void RefreshButton(int _k);

  std::vector<ObjRef> levels_, gates_, bands_;
  std::vector<int> gateLocationPositions_;  ///< location position of each gate's band
  mapgeo::MapLayout layout_;
};
