#pragma once
// A fresh scene with a Data component whose locations and level trees are built in code.
//
// The level objects are the stand-ins of ContentDoubles.h.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentDoubles.h"
#include "content/Data.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "content/LevelDefinition.h"

namespace content_test {

struct ChallengeSpec {
  int id;
  challengeType type;
  bool completed = false;
  std::string targetString = "";
};

class DataFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dataObject = scene.CreateObject("Data");
    dataObject->SetActive(false);  // Awake waits until the test's content is in place
    data = dataObject->AddComponent<Data>();
    data->UseLevelObjects(levelObjects);
    data->UseListener(listener);
    data->locationsFile.clear();
    data->random = &rng;
  }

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

  StandInLevelObjects levelObjects;
  RecordingContentListener listener;
  engine::Scene scene;
  engine::Random rng{1234};
  engine::GameObject* dataObject = nullptr;
  Data* data = nullptr;
};

}  // namespace content_test
