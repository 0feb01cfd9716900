#pragma once
// The launch point of a race: one start marker and one zone parent per racer, indexed by the
// racer's playerOrder (0 the local racer, 1 the CPU racer).
//
// Layout block:
//   {"type": "MultiJump", "start": ["./Start0", "./Start1"], "target": ["./Target0", "./Target1"],
//    "fromRail": false, "outOfBoundsArea": "OutOfBounds", "active": false}
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class MultiJump : public engine::Component {
 public:
  std::vector<engine::GameObject*> start;   ///< one start marker per racer
  std::vector<engine::GameObject*> target;  ///< one zone parent per racer
  std::vector<std::vector<engine::GameObject*>> finish;  ///< each racer's zones by rank
  std::vector<std::vector<engine::Vec4>> finishColors;
  bool fromRail = false;
  engine::GameObject* outOfBoundsArea = nullptr;

  void ReadFields(const engine::FieldReader& fields) override;
  void Awake() override;

  // Stores the flag, then shows or hides this object and every zone of every racer.
  void SetJumpActive(bool _active);
  bool IsJumpActive() const { return active; }
  int RacerCount() const { return static_cast<int>(start.size()); }
  // A racer's start marker and zones (none / empty for an order out of range).
  engine::GameObject* StartOf(int _playerOrder) const;
  const std::vector<engine::GameObject*>& ZonesOf(int _playerOrder) const;
  void RestoreZoneColors(int _playerOrder);
  void TintZonesExcept(int _playerOrder, int _zone, const engine::Vec4& _color);

 private:
  bool active = false;
};
