#pragma once
// A fresh scene with a Data component whose locations and level trees are built in code.
//
// The level objects are stand-ins: a child named "Jump..." plays a Jump and one named
// "Multi..." a MultiJump; the look-ups hand out the object's own address as the jump (it is only
// compared, never used as a jump), and a jump's landing zones are its object's children.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Data.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "content/LevelDefinition.h"

namespace content_test {

inline Jump* AsJump(engine::GameObject* o) { return reinterpret_cast<Jump*>(o); }
inline MultiJump* AsMultiJump(engine::GameObject* o) { return reinterpret_cast<MultiJump*>(o); }

inline LevelBuildHooks StandInHooks() {
  LevelBuildHooks h;
  h.jumpOf = [](engine::GameObject& o) -> Jump* { return o.name().starts_with("Jump") ? AsJump(&o) : nullptr; };
  h.multiJumpOf = [](engine::GameObject& o) -> MultiJump* {
    return o.name().starts_with("Multi") || o.name().starts_with("JumpMulti") ? AsMultiJump(&o) : nullptr;
  };
  h.landingZoneCount = [](const Jump& j) {
    return static_cast<int>(reinterpret_cast<const engine::GameObject&>(j).childCount());
  };
  return h;
}

struct ChallengeSpec {
  int id;
  challengeType type;
  bool completed = false;
  std::string targetString = "";
};

class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Data::SetLevelBuildHooks(StandInHooks());
    dataObject = scene.CreateObject("Data");
    dataObject->SetActive(false);  // Awake waits until the test's content is in place
    data = dataObject->AddComponent<Data>();
    data->locationsFile.clear();
    data->random = &rng;
  }
  void TearDown() override { Data::SetLevelBuildHooks({}); }

  // A location with `sublocations` level objects (empty slots stay none).
  Data::Location& AddLocation(int id, bool unlocked, int sublocations = 1, int starGateCount = 0) {
    auto loc = std::make_shared<Data::Location>(id, "Location" + std::to_string(id),
                                                "iap.location" + std::to_string(id), unlocked, 0.0f);
    loc->starGateCount = starGateCount;
    for (int k = 0; k < sublocations; ++k)
      loc->locationObjects.emplace_back(
          scene.CreateObject("Sub" + std::to_string(id) + "_" + std::to_string(k)));
    data->locations.Add(loc);
    return *loc;
  }
  engine::GameObject* Sub(Data::Location& loc, int k = 0) { return loc.SublocationObject(k); }

  // A level root with a LevelDefinition and `jumps` jump children.
  engine::GameObject* AddLevelObject(engine::GameObject* sub, const std::string& uid, levelType type = levelType::SingleJump,
                                     bool unlocked = false, int jumps = 1, const std::vector<ChallengeSpec>& challenges = {}) {
    auto* root = scene.CreateObject("Level " + uid, sub);
    auto* def = root->AddComponent<LevelDefinition>();
    def->uniqueId = uid;
    def->type = type;
    def->unlocked = unlocked;
    for (const auto& c : challenges) {
      Data::Challenge ch(c.id, "", c.type, 1.0f);
      ch.completed = c.completed;
      ch.targetString = c.targetString;
      def->challenges.push_back(ch);
    }
    for (int j = 0; j < jumps; ++j) scene.CreateObject("Jump" + std::to_string(j), root);
    return root;
  }

  // Runs Data's creation step.
  void Create() { dataObject->SetActive(true); }

  Data::Level& LevelAt(int locationPosition, int levelPosition) {
    return *data->locations[locationPosition]->levels.at(static_cast<size_t>(levelPosition));
  }

  engine::Scene scene;
  engine::Random rng{1234};
  engine::GameObject* dataObject = nullptr;
  Data* data = nullptr;
};

}  // namespace content_test
