#pragma once
// A single-player launch point: the start marker the racer is placed at and the target whose
// direct children are the ranked landing zones (0 best). Each zone carries a capsule trigger
// collider (the landing test overlaps it) and a Tint.
//
// Layout block:
//   {"type": "Jump", "start": "./Start", "target": "./Target", "fromRail": false,
//    "outOfBoundsArea": "OutOfBounds", "active": false}
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class Jump : public engine::Component {
 public:
  engine::GameObject* start = nullptr;   ///< the aiming start marker; hidden at creation
  engine::GameObject* target = nullptr;  ///< parent of the landing zones
  std::vector<engine::GameObject*> finish;     ///< filled at creation: the zones by rank
  std::vector<engine::Vec4> finishColors;      ///< filled at creation: each zone's colour
  bool fromRail = false;                       ///< starts hanging from a bar (spin mode 2)
  engine::GameObject* outOfBoundsArea = nullptr;  ///< kept for the layout; nothing reads it

  void ReadFields(const engine::FieldReader& fields) override;
  void Awake() override;

  // Stores the flag, then shows or hides this object and every landing zone.
  void SetJumpActive(bool _active);
  bool IsJumpActive() const { return active; }
  // Zone colours: back to those recorded at creation; grey for all but one (-1: all).
  void RestoreZoneColors();
  void TintZonesExcept(int _zone, const engine::Vec4& _color);
  // The direct children of `target`, also before creation ran.
  int ZoneCount() const;

 private:
  bool active = false;
};
