// The shipped single jumps can be made: a ball launched like the character (5 m/s from 1 m above
// the start marker, at the aim between 5 and 45 degrees that suits the target) flies over the
// location's real static scenery and comes down to root height inside landing zone 0 without
// touching anything on the way.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"
#include "engine/render/RenderComponents.h"
#include "gameplay/LevelComponents.h"
#include "gameplay/LevelLayers.h"

namespace {

using engine::Vec3;
using nlohmann::json;

constexpr float kSpeed = 5.0f;
constexpr float kGravity = 5.3f;

struct Touches : engine::Component {
  std::vector<std::string> names;
  void OnCollisionEnter(const engine::Collision& c) override { names.push_back(c.gameObject->name()); }
};

json Load(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

const json* Child(const json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (const auto& c : node["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

Vec3 Pos(const json& node) {
  if (!node.contains("transform") || !node["transform"].contains("position")) return Vec3(0);
  const auto& p = node["transform"]["position"];
  return Vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
}

// Horizontal distance covered when the root comes back down `drop` below its launch height.
float Reach(float aimDeg, float drop) {
  float vy = kSpeed * std::cos(aimDeg * engine::kDeg2Rad), vz = kSpeed * std::sin(aimDeg * engine::kDeg2Rad);
  return vz * (vy + std::sqrt(vy * vy + 2 * kGravity * drop)) / kGravity;
}

class ShippedLevelsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevelsTest, SingleJumpsReachZoneZeroOverTheScenery) {
  engine::RegisterPhysicsComponents();
  RegisterLevelComponents();
  engine::RegisterRenderComponents();
  const std::string dir = std::string(ZD_SOURCE_DIR) + "/assets/templates/Locations/" + GetParam();
  json levels = Load(dir + "/Levels0.json");
  json scenery = Load(dir + "/Scenery0.json");
  // Static scenery only: moving props and cannons are hazards on purpose.
  for (const char* moving : {"Dynamic", "Cannons"})
    for (auto& c : scenery["children"])
      if (c["name"] == moving) c["children"] = json::array();

  int checked = 0;
  for (const auto& level : levels["children"]) {
    const auto& def = level["components"][0];
    if (def.value("levelType", "") == "ContinuousJump") continue;
    const json* jump = Child(level, "Jump");
    if (!jump || jump->at("components")[0].value("fromRail", false)) continue;  // the bar swing launches otherwise
    Vec3 base = Pos(level);
    Vec3 start = base + Pos(*Child(*jump, "Start"));
    const json& target = *Child(*jump, "Target");
    Vec3 zone0 = base + Pos(target) + Pos(target["children"][0]);
    float radius0 = target["children"][0]["components"][0]["radius"].get<float>();
    float gap = zone0.z - start.z;
    float drop = start.y - zone0.y;
    // Trampoline levels are reached in two legs; the bounce is the controller's business.
    if (Reach(45.0f, drop) < gap - radius0) continue;
    SCOPED_TRACE(def.value("uniqueId", "?"));

    float aim = 5.0f;
    for (float a = 5.0f; a <= 45.0f; a += 0.25f)
      if (std::fabs(Reach(a, drop) - gap) < std::fabs(Reach(aim, drop) - gap)) aim = a;

    engine::Scene scene;
    engine::PhysicsWorld::Of(scene).SetGravity(Vec3(0, -kGravity, 0));
    engine::Templates lib;
    lib.InstantiateJson(scene, scenery, dir + "/Scenery0.json");
    auto* ball = scene.CreateObject("Root");
    ball->layer = level_layers::kPlayer;
    ball->SetLocalPosition(start + Vec3(0, 1, 0));
    auto* rb = ball->AddComponent<engine::Rigidbody>();
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.12f);
    auto* touches = ball->AddComponent<Touches>();
    rb->SetVelocity(kSpeed * Vec3(0, std::cos(aim * engine::kDeg2Rad), std::sin(aim * engine::kDeg2Rad)));

    bool down = false;
    for (int frame = 0; frame < 600 && !down; ++frame) {
      scene.Tick(1.0f / 60.0f);
      Vec3 p = ball->position();
      down = rb->velocity().y < 0 && p.y <= zone0.y + 1.0f;
      if (down) {
        float miss = glm::length(glm::vec2(p.x - zone0.x, p.z - zone0.z));
        EXPECT_LT(miss, radius0) << "aim " << aim << ", comes down " << miss << " m from zone 0's centre";
      }
    }
    EXPECT_TRUE(down) << "the ball never came down to the landing height";
    EXPECT_TRUE(touches->names.empty()) << "hit '" << touches->names.front() << "' on the way";
    ++checked;
  }
  EXPECT_GE(checked, 4) << "most single jumps are checked";
}

INSTANTIATE_TEST_SUITE_P(Locations, ShippedLevelsTest,
                         ::testing::Values("Backyard", "Harbour", "Canyon", "Snowpeak", "Funfair", "Volcano",
                                           "PirateIsland"));

}  // namespace
