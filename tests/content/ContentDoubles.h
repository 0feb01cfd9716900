#pragma once
// Stand-ins for what the content tables reach above them, for tests of the tables alone.
//
// The level objects: a child named "Jump..." plays a Jump and one named "Multi..." a MultiJump;
// they hand out the object's own address as the jump (it is only compared, never used as a
// jump), and a jump's landing zones are its object's children. An object named after an area's
// kind ("LandInArea...", "JumpThroughArea...", "BumpHeadArea...") is that area, likewise.
//
// The listener counts what it is told and keeps the content handed to it (it is not destroyed).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentListener.h"
#include "content/LevelObjects.h"
#include "engine/scene/GameObject.h"

namespace content_test {

inline Jump* AsJump(engine::GameObject* o) { return reinterpret_cast<Jump*>(o); }
inline MultiJump* AsMultiJump(engine::GameObject* o) { return reinterpret_cast<MultiJump*>(o); }

class StandInLevelObjects : public LevelObjects {
 public:
  Jump* JumpOf(engine::GameObject& o) const override { return o.name().starts_with("Jump") ? AsJump(&o) : nullptr; }
  MultiJump* MultiJumpOf(engine::GameObject& o) const override {
    return o.name().starts_with("Multi") || o.name().starts_with("JumpMulti") ? AsMultiJump(&o) : nullptr;
  }
  int LandingZoneCount(const Jump& j) const override {
    return static_cast<int>(reinterpret_cast<const engine::GameObject&>(j).childCount());
  }
  JumpThroughArea* JumpThroughAreaOf(engine::GameObject& o) const override { return As<JumpThroughArea>(o, "JumpThroughArea"); }
  LandInArea* LandInAreaOf(engine::GameObject& o) const override { return As<LandInArea>(o, "LandInArea"); }
  BumpHeadArea* BumpHeadAreaOf(engine::GameObject& o) const override { return As<BumpHeadArea>(o, "BumpHeadArea"); }

  template <typename Area>
  static Area* As(engine::GameObject& o, const char* kind) {
    return o.name().starts_with(kind) ? reinterpret_cast<Area*>(&o) : nullptr;
  }
};

class RecordingContentListener : public ContentListener {
 public:
  int priceChanges = 0;
  int profileLocks = 0;
  std::vector<size_t> restartsAfterReleases;  ///< per RestartLevel: how many releases came before it
  std::vector<std::pair<engine::GameObject*, std::uint64_t>> released;
  void OnPricesChanged() override { ++priceChanges; }
  void ReleaseLocationContent(engine::GameObject& _content, std::uint64_t _handle) override {
    released.emplace_back(&_content, _handle);
  }
  void LockProfile() override { ++profileLocks; }
  void RestartLevel() override { restartsAfterReleases.push_back(released.size()); }
};

}  // namespace content_test
