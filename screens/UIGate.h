#pragma once
// One star gate at the top of a location band: its star count, the name of the location behind
// it, a lock and a door that slides aside when the gate opens. The opening is timed (see
// UIGateTimeline): the map glides to the first level behind the gate, the lock shakes, swells
// and vanishes, the door slides away, and then the map hands out the gate gift and refreshes.
//
// Layout block (all optional): {"type": "UIGate", "starCountText": "StarCount", "nameText": "Name",
//   "lockImage": "Lock", "gateImage": "Gate"}
#include "engine/scene/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Text;
}
class UIMainMenu;

class UIGate : public engine::UIBehaviour {
 public:
  ZD_UI_CLONEABLE(UIGate)
  engine::Ref<engine::Text> starCountText, nameText;
  engine::Ref<engine::GameObject> lockImage, gateImage;
  int levelCounter = 0;  ///< buttons up to and including this band: the first button behind the gate
  // The map this gate belongs to (the game's map when none is given).
  UIMainMenu* map = nullptr;

  void PlayUnlockAnim();
  // Closed again: lock shown, door in front.
  void Reset();

  bool animating() const { return animating_; }
  float lockIconScale() const { return lockIconScale_; }

  void ReadFields(const engine::FieldReader& f) override;
  void RemapReferences(const engine::CloneMap& map) override;
  void Start() override;
  void Update() override;

 private:
  UIMainMenu* Map() const;
  void TakeLockScale();
  void Apply(float _t);
  void SetDoorX(float _x);
  float DoorX() const;

  float lockIconScale_ = 1.0f;
  bool lockScaleTaken_ = false;
  bool animating_ = false;
  float elapsed_ = 0.0f;
  float doorFromX_ = 0.0f;
};
