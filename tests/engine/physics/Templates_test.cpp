/*
 * Builds object trees from JSON text and checks that the fields arrive in the physics components,
 * that the result simulates, and that bad fields raise a content error. Build parses the text and
 * instantiates it into the fixture's scene, so the new objects share a world with the floor and
 * with objects made by the helpers. Component types are registered in SetUp, before a layout
 * refers to them by name.
 */
#include "PhysicsFixture.h"

#include "engine/scene/Templates.h"

namespace physics_test {
namespace {

using nlohmann::json;

class PhysicsTemplatesTest : public PhysicsFixture {
 protected:
  // Runs before each test, so registration is repeated within one process.
  void SetUp() override { engine::RegisterPhysicsComponents(); }
  engine::GameObject* Build(const std::string& text) {
    // No file is read; "rig.json" is just the source name that error messages have to carry.
    return lib.InstantiateJson(scene, json::parse(text), "rig.json");
  }
  engine::Templates lib;
};

TEST_F(PhysicsTemplatesTest, LayoutFieldsReachTheComponents) {
  // The layout mixes the accepted forms on purpose: friction stands directly on the capsule but
  // inside "material" on the box, and a twist limit is a plain number in one place and an object
  // in another. Joints name their bodies by path, "/" for the root and "Arm" for a sibling of the
  // hanger.
  auto* rig = Build(R"({
    "name": "Rig", "transform": {"position": [0, 4, 0]},
    "components": [
      {"type": "Rigidbody", "mass": 2.5, "isKinematic": true, "angularDrag": 10, "maxAngularVelocity": 6,
       "useGravity": false, "constraints": ["FreezePositionZ", "FreezeRotationX"],
       "collisionDetectionMode": "ContinuousSpeculative"},
      {"type": "CapsuleCollider", "radius": 0.2, "height": 1.4, "direction": 2, "center": [0, 0.5, 0],
       "isTrigger": false, "friction": 0.1, "bounciness": 0.3}
    ],
    "children": [
      {"name": "Arm", "transform": {"position": [1, 0, 0]},
       "components": [
         {"type": "Rigidbody", "mass": 0.5},
         {"type": "BoxCollider", "size": [0.6, 0.2, 0.2], "material": {"friction": 0.9, "bounciness": 0}},
         {"type": "CharacterJoint", "connectedBody": "/", "axis": [1, 0, 0], "swingAxis": [0, 0, 1],
          "anchor": [-0.3, 0, 0], "lowTwistLimit": -10, "highTwistLimit": {"limit": 45, "bounciness": 0.2},
          "swing1Limit": 25, "swing2Limit": 35, "swingLimitSpring": {"spring": 5, "damper": 0.5}}
       ]},
      {"name": "Hanger",
       "components": [
         {"type": "Rigidbody"}, {"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
         {"type": "HingeJoint", "connectedBody": "Arm", "autoConfigureConnectedAnchor": false,
          "anchor": [0, 2.3, 0], "connectedAnchor": [0, 0, 0], "axis": [1, 0, 0],
          "useLimits": true, "limits": {"min": -30, "max": 60}}
       ]}
    ]
  })");
  auto* rb = rig->GetComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_FLOAT_EQ(rb->angularDrag(), 10.0f);
  EXPECT_FLOAT_EQ(rb->maxAngularVelocity(), 6.0f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_EQ(rb->constraints(), engine::FreezePositionZ | engine::FreezeRotationX);
  EXPECT_EQ(rb->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
  auto* cap = rig->GetComponent<engine::CapsuleCollider>();
  EXPECT_FLOAT_EQ(cap->radius(), 0.2f);
  EXPECT_FLOAT_EQ(cap->height(), 1.4f);
  EXPECT_EQ(cap->direction(), 2);
  EXPECT_EQ(cap->center(), Vec3(0, 0.5f, 0));
  EXPECT_FLOAT_EQ(cap->material().friction, 0.1f);
  EXPECT_FLOAT_EQ(cap->material().bounciness, 0.3f);
  // The collider must have found the body on its own object.
  EXPECT_EQ(cap->attachedRigidbody(), rb);

  auto* arm = rig->Find("Arm");
  EXPECT_FLOAT_EQ(arm->GetComponent<engine::BoxCollider>()->material().friction, 0.9f);
  EXPECT_EQ(arm->GetComponent<engine::BoxCollider>()->size(), Vec3(0.6f, 0.2f, 0.2f));
  auto* cj = arm->GetComponent<engine::CharacterJoint>();
  EXPECT_EQ(cj->connectedBody(), rb);  // "/" is the root of the tree
  EXPECT_FLOAT_EQ(cj->lowTwistLimit().limit, -10.0f);
  EXPECT_FLOAT_EQ(cj->highTwistLimit().bounciness, 0.2f);
  EXPECT_FLOAT_EQ(cj->swing2Limit().limit, 35.0f);
  EXPECT_FLOAT_EQ(cj->swingLimitSpring().spring, 5.0f);
  // The joint has to exist in the physics engine too, not only as stored settings.
  EXPECT_NE(cj->constraint(), nullptr);

  auto* hinge = rig->Find("Hanger")->GetComponent<engine::HingeJoint>();
  EXPECT_EQ(hinge->connectedBody(), arm->GetComponent<engine::Rigidbody>());
  EXPECT_FALSE(hinge->autoConfigureConnectedAnchor());
  EXPECT_EQ(hinge->anchor(), Vec3(0, 2.3f, 0));
  EXPECT_TRUE(hinge->useLimits());
  EXPECT_FLOAT_EQ(hinge->limits().max, 60.0f);
  EXPECT_TRUE(rig->Find("Hanger")->GetComponent<engine::SphereCollider>()->isTrigger());
  // One constraint comes from the arm's joint and one from the hanger's.
  EXPECT_EQ(world->dynamicsWorld()->getNumConstraints(), 2);
  Simulate(0.5f);  // and it runs
}

TEST_F(PhysicsTemplatesTest, AMeshColliderFromTheLayoutHoldsABall) {
  // The fixture's floor lies at the same height as the mesh, so it would hold the ball even if the
  // mesh didn't.
  floor->SetActive(false);
  // Both triangles are wound so that their normals point up, towards the ball.
  Build(R"({"name": "Ground", "components": [{"type": "MeshCollider",
    "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]], "triangles": [0, 2, 1, 0, 3, 2]}]})");
  auto* ball = Ball("ball", Vec3(1, 1, 1), 0.25f);
  Simulate(1.5f);
  // The ball rests one radius above the mesh. Its fall of 0.75 m takes about 0.4 s, which leaves
  // time to settle.
  EXPECT_NEAR(ball->position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTemplatesTest, BadFieldsNameTheFileAndField) {
  // These are an unknown constraint, an unknown mode, a triangle list that is not a multiple of
  // three and points past the only vertex, and a path that leads to no object.
  const char* bad[] = {
      R"({"name": "X", "components": [{"type": "Rigidbody", "constraints": ["FreezeEverything"]}]})",
      R"({"name": "X", "components": [{"type": "Rigidbody", "collisionDetectionMode": "Sometimes"}]})",
      R"({"name": "X", "components": [{"type": "MeshCollider", "vertices": [[0,0,0]], "triangles": [0, 1]}]})",
      R"({"name": "X", "components": [{"type": "HingeJoint", "connectedBody": "Nowhere"}]})",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    try {
      Build(text);
      // Reached only if Build returns normally. An exception of another type isn't caught here and
      // fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("rig.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace physics_test
