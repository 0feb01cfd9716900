/*
 * Holds the per-racer start markers and landing zones of a race launch point. ReadFields checks
 * the two lists, Awake collects each target's zones and colours, and the later calls pick a
 * racer's entry by index and pass it to landing_zones. An index out of range yields null, an empty
 * list or no action.
 */
#include "gameplay/MultiJump.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "gameplay/LandingZones.h"

void MultiJump::ReadFields(const engine::FieldReader& fields) {
  start = fields.Objects("start");
  target = fields.Objects("target");
  fromRail = fields.Bool("fromRail", fromRail);
  outOfBoundsArea = fields.Object("outOfBoundsArea");
  active = fields.Bool("active", active);
  // These checks give start and target equal length and no null entries, so one index serves both
  // lists.
  if (start.empty()) fields.Fail("start", "a multi-jump needs one start marker per racer");
  if (target.size() != start.size()) fields.Fail("target", "a multi-jump needs one target per start marker");
  for (size_t i = 0; i < start.size(); ++i)
    if (!start[i] || !target[i]) fields.Fail(start[i] ? "target" : "start", "an entry is empty");
}

void MultiJump::Awake() {
  finish.assign(start.size(), {});
  finishColors.assign(start.size(), {});
  for (size_t i = 0; i < start.size(); ++i) {
    // The markers are hidden but stay available through StartOf.
    if (start[i]) start[i]->SetActive(false);
    landing_zones::Collect(i < target.size() ? target[i] : nullptr, finish[i], finishColors[i]);
  }
  // Must follow the collecting loop, because it shows or hides the zones stored in finish.
  SetJumpActive(active);
}

void MultiJump::SetJumpActive(bool _active) {
  active = _active;
  gameObject()->SetActive(_active);
  for (const auto& zones : finish) landing_zones::Show(zones, _active);
}

engine::GameObject* MultiJump::StartOf(int _playerOrder) const {
  return _playerOrder >= 0 && _playerOrder < static_cast<int>(start.size()) ? start[_playerOrder] : nullptr;
}

const std::vector<engine::GameObject*>& MultiJump::ZonesOf(int _playerOrder) const {
  // A static empty list lets the function return a reference that stays valid for an index out of
  // range.
  static const std::vector<engine::GameObject*> none;
  return _playerOrder >= 0 && _playerOrder < static_cast<int>(finish.size()) ? finish[_playerOrder] : none;
}

void MultiJump::RestoreZoneColors(int _playerOrder) {
  if (_playerOrder >= 0 && _playerOrder < static_cast<int>(finish.size()))
    landing_zones::Restore(finish[_playerOrder], finishColors[_playerOrder]);
}

void MultiJump::TintZonesExcept(int _playerOrder, int _zone, const engine::Vec4& _color) {
  if (_playerOrder >= 0 && _playerOrder < static_cast<int>(finish.size()))
    landing_zones::TintAllBut(finish[_playerOrder], _zone, _color);
}
