/*
 * Prepares a launch point and switches it together with its landing zones. ReadFields takes the
 * references and the flag from the layout, then Awake records the zones and applies that flag.
 * Collect has to run before SetJumpActive, since showing, tinting and restoring work on the lists
 * it fills.
 */
#include "gameplay/Jump.h"

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "gameplay/LandingZones.h"

void Jump::ReadFields(const engine::FieldReader& fields) {
  start = fields.Object("start");
  target = fields.Object("target");
  fromRail = fields.Bool("fromRail", fromRail);
  outOfBoundsArea = fields.Object("outOfBoundsArea");
  active = fields.Bool("active", active);
  if (!start) fields.Fail("start", "a jump needs a start marker");
  if (!target) fields.Fail("target", "a jump needs a target holding its landing zones");
}

void Jump::Awake() {
  // SetJumpActive never shows this marker again.
  if (start) start->SetActive(false);
  landing_zones::Collect(target, finish, finishColors);
  SetJumpActive(active);
}

void Jump::SetJumpActive(bool _active) {
  active = _active;
  gameObject()->SetActive(_active);
  landing_zones::Show(finish, _active);
}

void Jump::RestoreZoneColors() { landing_zones::Restore(finish, finishColors); }

void Jump::TintZonesExcept(int _zone, const engine::Vec4& _color) { landing_zones::TintAllBut(finish, _zone, _color); }

int Jump::ZoneCount() const { return target ? static_cast<int>(target->childCount()) : 0; }
