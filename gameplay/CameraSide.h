#pragma once
// A side camera that only records, before its first frame, its offset to a target.
//
// Layout block: {"type": "CameraSide", "target": "Player"}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class CameraSide : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  const engine::Vec3& offset() const { return offset_; }

  void ReadFields(const engine::FieldReader& f) override;
  void Start() override;

 private:
  engine::Vec3 offset_{0, 0, 0};
};
