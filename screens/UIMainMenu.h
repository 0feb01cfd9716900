#pragma once
// The world map (the main menu): one tall band per shown location with its level buttons along a
// winding path, the path lines through them, a gate at the top of each band, the scroller, and
// the side buttons: star road, pirate world, daily gift, starter pack, shop, no-ads and
// multiplayer. The geometry is MapGeometry and the button rules UIMainMenuRules; this screen
// builds and refreshes the objects.
//
// Layout block (all optional; object paths below the map's root):
//   map: "uiLevel", "uiGate", "uiLevelElement", "background", "backgroundGate", "levelsHolder",
//     "arrowImage", "lockedLineRenderer", "unlockedLineRenderer" (Polyline objects; a child
//     "Inner" with a Polyline gets the same points, drawn over it as the line's core),
//     "locationBackgrounds": [{"backgroundImage", "gateImage", "smallBbackgroundElementImages": [],
//     "backgroundElementImages": []}, ...] by shown position,
//   buttons: "pirateWorldButton", "pirateWorldButtonReady", "pirateWorldBonesCount",
//     "starRoadButton", "starRoadClaimButton", "starRoadCountText", "srheadImage" ... "srbonesImage",
//     "srcheadImage" ... "srcbonesImage", "freeGift", "freeGiftPulse", "freeGiftText",
//     "freeGiftTimerText", "freeGiftReadyImage", "freeGiftGlowImage", "starterPackButton",
//     "packTimerText", "shopButton", "shopNewTag", "noAdsButton", "multiplayerButton",
//     "prizeMachineButton" (opens the prize machine once the first tutorial is finished),
//     "buttonGroupText", "debugButtons": [].
// The gift dialog's "GiftValue", "CoinImage", "EnergyImage" and "Particles" are found by name in
// GameUI's daily-gift dialog.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/Enums.h"
#include "content/PlayerProfile.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "screens/MapGeometry.h"

class UIScroll;
class UILevel;
class UIGate;
namespace engine {
class GameObject;
class Text;
class Polyline;
class ParticleEmitter;
}  // namespace engine

class UIMainMenu : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;
  static constexpr float locationGap = mapgeo::kLocationGap;
  static constexpr float lockedGateTopOffset = mapgeo::kLockedGateTopOffset;
  static constexpr int pirateWorldBonesPrice = 1000;
  static constexpr int kPirateLocationId = 100;
  static constexpr int kMultiplayerLocationId = 1000;
  static constexpr int kRewardKinds = 7;  ///< starRoadReward values 0..6
  // Raised each time a pirate-world run starts; the game-over screen grants the run's prize once.
  static inline int pirateRunSerial = 0;

  struct LocationBackground {
    std::string backgroundImage, gateImage;
    std::vector<std::string> smallBbackgroundElementImages, backgroundElementImages;
  };

  std::vector<ObjRef> debugButtons;
  ObjRef uiLevel, uiGate, uiLevelElement, background, backgroundGate, levelsHolder, arrowImage;
  engine::Ref<engine::Polyline> lockedLineRenderer, unlockedLineRenderer;
  std::vector<LocationBackground> locationBackgrounds;
  ObjRef pirateWorldButton, pirateWorldButtonReady;
  TextRef pirateWorldBonesCount;
  ObjRef starRoadButton, starRoadClaimButton;
  TextRef starRoadCountText;
  std::array<ObjRef, kRewardKinds> srImages, srcImages;  ///< by starRoadReward: plain and claim button
  ObjRef freeGift, freeGiftPulse, freeGiftReadyImage, freeGiftGlowImage;
  TextRef freeGiftText, freeGiftTimerText;
  TextRef giftValueText;
  ObjRef coinImage, energyImage;
  engine::Ref<engine::ParticleEmitter> giftParticleSystem;
  engine::Ref<engine::ParticleEmitter> gateGiftParticleSystem;  ///< of the gate gift dialog
  ObjRef starterPackButton;
  TextRef packTimerText;
  ObjRef shopButton, shopNewTag, noAdsButton, multiplayerButton;
  ObjRef prizeMachineButton;
  TextRef buttonGroupText;
  UIScroll* uiScroll = nullptr;  ///< the scroller on the same object
  int selectedLevelIndex = -1;  ///< index into levels(), over the whole map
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
  void UpdateStarRoadButtons();
  void UpdatePirateWorldButtons();
  void UpdatePrizeMachineButton();
  void UpdateStarterPackButton();
  void UpdateFreeGiftButton();
  void PlayUnlockLocationAnimation(int _locationId);
  void PlayUnlockLevelAnimation(const std::string& _levelUid);
  void ShowGateGiftDialogue();
  // Shows one reward icon of the plain (Sr) or the claim (Src) star-road button.
  void SetImageSr(starRoadReward _reward);
  void SetImageSrc(starRoadReward _reward);
  // Index in levels() of the button of a level (-1 when it is not on the map).
  int MapIndexOf(const std::string& _levelUid) const;

  void ButtonPlay();
  void ButtonLevel(int _index);
  void ButtonMultiplayer();
  void FreeGiftButton();
  void ButtonNoAds();
  void StarRoadButton();
  void StarRoadClaimButton();
  void StarterPackButton();
  void PirateWorldButton();
  void PirateWorldButtonPlay();

  const std::vector<ObjRef>& levels() const { return levels_; }
  const std::vector<ObjRef>& gates() const { return gates_; }
  const mapgeo::MapLayout& layout() const { return layout_; }
  UIGate* Gate(int _g) const;
  UILevel* Button(int _k) const;

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ClearMap();
  engine::GameObject* Holder() const;
  engine::Routine HideLoadingScreenLater();
  static void HideLoadingScreen();
  void ApplyScrollRange();
  void PlaceArrow();
  void RefreshButton(int _k);
  void RefreshPaths(const std::vector<bool>& _unlocked);
  void PlaceDecorations(size_t _band, engine::GameObject* _holder);
  void LayerMapContent();
  void FindGiftDialogParts();
  void BindButtons();
  void FlyStarToStarRoad();
  void ShowShopButtons();
  void GiveGatePrize(int _characterId, int _side, bool& _coins);

  std::vector<ObjRef> levels_, gates_, bands_, gateBands_, decorationHolders_;
  std::vector<int> gateLocationPositions_;  ///< location position of each gate's band
  mapgeo::MapLayout layout_;
  int previousUnlockedStarsCount_ = 0;
  // Progress that cannot be saved is told on the map once per kind of trouble (the info dialog).
  void TellSaveTrouble();
  SaveTrouble toldSaveTrouble_ = SaveTrouble::None;
  ObjRef starIcon_;
  bool pirateDialogBound_ = false;
};
