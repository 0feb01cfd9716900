#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::LayerBit;
using engine::QueryTriggers;
using engine::RaycastHit;

using QueriesTest = PhysicsFixture;

TEST_F(QueriesTest, RaycastHitsTheClosestColliderAndMisses) {
  auto* crate = Box("crate", Vec3(0, 0.5f, 0), Vec3(1), 1, false);
  RaycastHit hit;
  // The crate's top is at y 1, so the hit is 4 m away. Distance is in metres, not in lengths of
  // the given direction, which would make it 2.
  ASSERT_TRUE(world->Raycast(Vec3(0, 5, 0), Vec3(0, -2, 0), hit));  // direction need not be unit
  EXPECT_EQ(hit.collider, crate->GetComponent<engine::Collider>());
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
  // The crate was built without a body, so there is none to report.
  EXPECT_EQ(hit.rigidbody, nullptr);

  ASSERT_TRUE(world->Raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, floorCollider);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);

  EXPECT_FALSE(world->Raycast(Vec3(0, 5, 0), Vec3(0, 1, 0), hit));      // away from everything
  EXPECT_FALSE(world->Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 3));  // too short
  EXPECT_FALSE(world->Raycast(Vec3(0, 5, 0), Vec3(0, 0, 0), hit));      // no direction
}

TEST_F(QueriesTest, RaycastReportsTheBodyAndTheColliderOfACompound) {
  auto* root = scene.CreateObject("root");
  root->SetLocalPosition(Vec3(0, 3, 0));
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  auto* left = scene.CreateObject("left", root);
  left->SetLocalPosition(Vec3(-1, 0, 0));
  left->AddComponent<engine::SphereCollider>();
  auto* right = scene.CreateObject("right", root);
  right->SetLocalPosition(Vec3(1, 0, 0));
  auto* rightCol = right->AddComponent<engine::SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast(Vec3(1, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, rightCol);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
}

TEST_F(QueriesTest, LayerMasksAreOneWay) {
  auto* feet = Box("feet", Vec3(0, 0.5f, 0), Vec3(1), 1, false);
  feet->layer = 5;
  floor->layer = 2;
  world->IgnoreLayerCollision(0, 5);  // the collision matrix has no say in queries
  struct Case {
    uint32_t mask;
    const char* expected;  // name of the first hit, or "" for none
  } cases[] = {
      {LayerBit(5), "feet"},
      {LayerBit(2), "Floor"},
      {LayerBit(0), ""},
      {LayerBit(5) | LayerBit(2), "feet"},
      {engine::kAllLayers, "feet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    bool got = world->Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10, c.mask);
    // The hit is read only when the ray reports one, since a miss has no collider to name.
    EXPECT_EQ(got ? hit.collider->gameObject()->name() : std::string(), c.expected);
    auto found = world->OverlapSphere(Vec3(0, 0.5f, 0), 0.4f, c.mask);
    // The sphere spans y 0.1 to 0.9 and stays clear of the floor, so the feet can only be the
    // first and sole result.
    bool feetFound = !found.empty() && found[0]->gameObject() == feet;
    EXPECT_EQ(feetFound, std::string(c.expected) == "feet");
  }
}

TEST_F(QueriesTest, TriggersAreSeenOnlyWhenAsked) {
  auto* zone = Box("zone", Vec3(0, 2, 0), Vec3(1), 1, false);
  zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
  RaycastHit hit;
  // By default the ray passes through the zone and reaches the floor behind it.
  ASSERT_TRUE(world->Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, floorCollider);
  ASSERT_TRUE(world->Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10, engine::kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->gameObject(), zone);
  EXPECT_TRUE(world->OverlapSphere(Vec3(0, 2, 0), 0.2f).empty());
  EXPECT_EQ(world->OverlapSphere(Vec3(0, 2, 0), 0.2f, engine::kAllLayers, QueryTriggers::Collide).size(), 1u);
  // Every hit along the ray, nearest first.
  auto all = world->RaycastAll(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, engine::kAllLayers, QueryTriggers::Collide);
  // The zone's top is 2.5 m from the origin of the ray and the floor 5 m, which fixes the order
  // below.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject(), zone);
  EXPECT_EQ(all[1].collider, floorCollider);
}

// A sphere swept towards a wall stops where its surface meets it: the centre is one radius short,
// and the wall's layer, a trigger in the way and a body's compound child are told apart.
TEST_F(QueriesTest, SphereCastStopsOneRadiusShortOfTheFirstSolidCollider) {
  auto* wall = Box("wall", Vec3(5, 1, 0), Vec3(1, 2, 4), 1, false);  // faces x = 4.5
  wall->layer = 8;
  auto* gate = Box("gate", Vec3(3, 1, 0), Vec3(0.2f, 2, 4), 1, false);
  gate->GetComponent<engine::Collider>()->SetIsTrigger(true);
  auto* root = scene.CreateObject("racer");
  root->SetLocalPosition(Vec3(2, 1, 0));
  root->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* limb = scene.CreateObject("limb", root);
  limb->layer = 9;
  limb->SetLocalPosition(Vec3(0, 0, 0.6f));  // beside the path at z 0.6, radius 0.3
  limb->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
  Step();
  struct Case {
    const char* what;
    Vec3 origin;
    float radius;
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected;  // first hit, "" for none
    float distance;
  } cases[] = {
      {"the wall", Vec3(0, 1, 0), 0.2f, LayerBit(8), QueryTriggers::Ignore, "wall", 4.3f},
      {"a wider sphere stops earlier", Vec3(0, 1, 0), 0.5f, LayerBit(8), QueryTriggers::Ignore, "wall", 4.0f},
      {"a trigger when asked", Vec3(0, 1, 0), 0.2f, engine::kAllLayers, QueryTriggers::Collide, "gate", 2.7f},
      {"the limb's layer grazes it", Vec3(0, 1, 0), 0.35f, LayerBit(9), QueryTriggers::Ignore, "limb", -1},
      {"a thin sphere passes the limb", Vec3(0, 1, 0), 0.2f, LayerBit(9), QueryTriggers::Ignore, "", 0},
      {"starting inside the wall", Vec3(5, 1, 0), 0.2f, LayerBit(8), QueryTriggers::Ignore, "", 0},
      {"out of reach", Vec3(-10, 1, 0), 0.2f, LayerBit(8), QueryTriggers::Ignore, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool got = world->SphereCast(c.origin, c.radius, Vec3(1, 0, 0), hit, 10, c.mask, c.triggers);
    ASSERT_EQ(got ? hit.collider->gameObject()->name() : std::string(), c.expected);
    if (!got) continue;
    if (c.distance >= 0) {
      EXPECT_NEAR(hit.distance, c.distance, 0.02f);
    }
    // The sphere at the hit distance touches the collider and does not enter it.
    const Vec3 centre = c.origin + Vec3(1, 0, 0) * hit.distance;
    EXPECT_NEAR(glm::length(hit.point - centre), c.radius, 0.02f);
    if (std::string(c.expected) == "limb") {
      EXPECT_NE(hit.rigidbody, nullptr);
    }
  }
  RaycastHit hit;
  EXPECT_FALSE(world->SphereCast(Vec3(0, 1, 0), 0, Vec3(1, 0, 0), hit));                     // no radius
  EXPECT_FALSE(world->SphereCast(Vec3(0, 1, 0), 0.2f, Vec3(0, 0, 0), hit));                  // no direction
  EXPECT_FALSE(world->SphereCast(Vec3(0, 1, 0), 0.2f, Vec3(1, 0, 0), hit, 2, LayerBit(8)));  // too short
}

TEST_F(QueriesTest, CapsuleOverlapFindsWhatItTouches) {
  auto* near = Box("near", Vec3(0.8f, 1, 0), Vec3(0.5f), 1, false);
  auto* far = Box("far", Vec3(3, 1, 0), Vec3(0.5f), 1, false);
  auto* above = Ball("above", Vec3(0, 3.4f, 0), 0.3f, 1, false);
  (void)far;
  // Upright capsule from y 0.5 to 2.5 of radius 0.6: reaches x 0.6 (near starts at 0.55).
  auto found = world->OverlapCapsule(Vec3(0, 0.5f, 0), Vec3(0, 2.5f, 0), 0.6f);
  // Captures the result list by reference, so after the second query it searches the new list.
  auto has = [&found](engine::GameObject* go) {
    for (auto* c : found)
      if (c->gameObject() == go) return true;
    return false;
  };
  EXPECT_TRUE(has(near));
  EXPECT_TRUE(has(floor));  // the lower cap dips into the floor
  EXPECT_FALSE(has(above));  // cap top at 3.1, ball bottom at 3.1... just apart
  EXPECT_EQ(found.size(), 2u);
  // Lying along x it finds the far box too, each collider once.
  found = world->OverlapCapsule(Vec3(0, 1, 0), Vec3(3, 1, 0), 0.3f);
  EXPECT_TRUE(has(far));
  EXPECT_TRUE(has(near));
  // This capsule's lowest point is at 1 - 0.3 = 0.7, well above the floor.
  EXPECT_FALSE(has(floor));
}

TEST_F(QueriesTest, QueriesFollowObjectsMovedSinceTheLastStep) {
  auto* crate = Box("crate", Vec3(0, 0.5f, 0), Vec3(1), 1, false);
  crate->SetPosition(Vec3(10, 0.5f, 0));
  Step();
  RaycastHit hit;
  ASSERT_TRUE(world->Raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->gameObject(), crate);
  // Disabling must count at once: no step follows, and the ray now goes through to the floor.
  crate->GetComponent<engine::Collider>()->SetEnabled(false);
  ASSERT_TRUE(world->Raycast(Vec3(10, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, floorCollider);
}

}  // namespace
}  // namespace physics_test
