/*
 * Builds small scenes, advances them with Step or Simulate, and compares the poses and velocities
 * that objects and bodies report with figures worked out by hand. Many of those figures rest on 60
 * steps a second and on a floor whose top lies at y = 0. RunPile and the pose test at the end make
 * scenes of their own instead of using the fixture: one compares two runs bit for bit, the other
 * compares two ways of placing a child object.
 */
#include <cstring>

#include "PhysicsFixture.h"
#include "engine/physics/BulletMath.h"

namespace physics_test {
namespace {

using BodiesTest = PhysicsFixture;

TEST_F(BodiesTest, EachFrameIsExactlyOneStepOfASixtiethOfASecond) {
  auto* ball = Ball("ball", Vec3(0, 100, 0));
  auto* rb = ball->GetComponent<engine::Rigidbody>();
  rb->SetAngularDrag(0);
  uint64_t before = world->stepCount();
  Simulate(0.5f);
  // The count is read as a difference, so steps taken before the test's own do not matter: 0.5 s
  // at 60 steps a second is 30.
  EXPECT_EQ(world->stepCount() - before, 30u);
  // 30 steps of v += g dt, then x += v dt: no substeps, no interpolation.
  const float dt = 1.0f / 60.0f, g = -9.81f;
  EXPECT_NEAR(rb->velocity().y, g * 30 * dt, 1e-4f);
  // Step n moves the ball by n g dt^2, and 1 + 2 + ... + 30 = 465, so it ends at 100 - 9.81 * 465
  // / 3600 = 98.733. The closed form g t^2 / 2 would give 98.774, outside the tolerance, so this
  // also pins the update order: velocity first, then position.
  EXPECT_NEAR(ball->position().y, 100 + g * dt * dt * (30 * 31 / 2), 1e-3f);
  // At time scale 0 nothing steps.
  scene.time().timeScale = 0;
  Simulate(0.5f);
  EXPECT_EQ(world->stepCount() - before, 30u);
}

TEST_F(BodiesTest, ABoxFallsAndRestsOnTheFloor) {
  auto* box = Box("box", Vec3(0, 3, 0));
  Simulate(0.5f);
  // Free fall for 0.5 s (30 steps of semi-implicit Euler) from 3 m.
  EXPECT_LT(box->position().y, 2.0f);
  Simulate(2.5f);
  EXPECT_NEAR(box->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(box->GetComponent<engine::Rigidbody>()->velocity()), 0.0f, 0.05f);
}

TEST_F(BodiesTest, ABodyAtRestFallsAsleepAndGravityReachesIt) {
  auto* box = Box("box", Vec3(0, 0.5f, 0));
  auto* rb = box->GetComponent<engine::Rigidbody>();
  Simulate(2.0f);
  // Asserted, since the rest of the test means nothing for a box that is still awake.
  ASSERT_TRUE(rb->IsSleeping());
  // WakeUp is not called: the change of gravity itself has to wake the box. Pulled upwards for 1 s
  // it gains 5 m/s and climbs about 2.5 m from 0.5.
  world->SetGravity(Vec3(0, 5, 0));
  Simulate(1.0f);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(box->position().y, 2.0f);
  EXPECT_NEAR(rb->velocity().y, 5.0f, 0.2f);
}

TEST_F(BodiesTest, AGravityChangeWhileAsleepInTheAirIsFeltOnWaking) {
  auto* ball = Ball("ball", Vec3(0, 50, 0));
  auto* rb = ball->GetComponent<engine::Rigidbody>();
  // Put to sleep in mid-air, the ball hangs there, so the step below must leave its position
  // exactly as it was.
  rb->Sleep();
  Step();
  EXPECT_EQ(ball->position(), Vec3(0, 50, 0));
  world->SetGravity(Vec3(0, -2, 0));
  Simulate(1.0f);
  EXPECT_NEAR(rb->velocity().y, -2.0f, 0.05f);
}

TEST_F(BodiesTest, ABodysOwnGravityActsOnItAloneAndOutlastsWorldChanges) {
  auto* own = Ball("own", Vec3(0, 50, 0));
  auto* other = Ball("other", Vec3(5, 50, 0));
  auto* rbOwn = own->GetComponent<engine::Rigidbody>();
  auto* rbOther = other->GetComponent<engine::Rigidbody>();
  rbOwn->SetGravityOverride(Vec3(0, -20, 0));
  Simulate(0.5f);
  EXPECT_NEAR(rbOwn->velocity().y, -10.0f, 0.05f);
  EXPECT_NEAR(rbOther->velocity().y, -9.81f * 0.5f, 0.05f);
  // The world's gravity changes; the body of its own keeps it, through a kinematic spell too.
  world->SetGravity(Vec3(0, -2, 0));
  // The round trip through kinematic must not drop the override. Both velocities are zeroed
  // afterwards, so the next half second starts from rest and gives -20 * 0.5 = -10 and -2 * 0.5 =
  // -1.
  rbOwn->SetIsKinematic(true);
  rbOwn->SetIsKinematic(false);
  rbOwn->SetVelocity(Vec3(0));
  rbOther->SetVelocity(Vec3(0));
  Simulate(0.5f);
  EXPECT_NEAR(rbOwn->velocity().y, -10.0f, 0.05f);
  EXPECT_NEAR(rbOther->velocity().y, -1.0f, 0.05f);
  EXPECT_EQ(rbOwn->gravity(), Vec3(0, -20, 0));
  // Cleared, it falls under the world's again.
  rbOwn->ClearGravityOverride();
  rbOwn->SetVelocity(Vec3(0));
  Simulate(0.5f);
  EXPECT_NEAR(rbOwn->velocity().y, -1.0f, 0.05f);
  EXPECT_EQ(rbOwn->gravity(), world->gravity());
  rbOwn->SetUseGravity(false);
  EXPECT_EQ(rbOwn->gravity(), Vec3(0));
}

TEST_F(BodiesTest, KinematicBodiesFollowTheirObjectAndNeverSleep) {
  auto* box = Box("box", Vec3(0, 5, 0));
  auto* rb = box->GetComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  // A resting dynamic box is already asleep after 2 s in the sleep test above, so 3 s is long
  // enough to show the difference.
  Simulate(3.0f);
  EXPECT_EQ(box->position(), Vec3(0, 5, 0));
  EXPECT_FALSE(rb->IsSleeping());

  // Back to dynamic: it starts at rest where the object is and takes a launch exactly.
  box->SetPosition(Vec3(0, 8, 0));
  rb->SetIsKinematic(false);
  rb->SetUseGravity(false);
  // The push has to come after the switch to dynamic, because a kinematic body drops it. 300 N on
  // 1 kg for 1/60 s gives 5 m/s, and y stays at 8 because the body took over the object's new pose
  // and gravity is off.
  rb->AddForce(Vec3(0, 0, 300));
  Step();
  EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-4f);
  EXPECT_NEAR(box->position().y, 8.0f, 1e-5f);

  // Kinematic again: it stops and stays put.
  rb->SetIsKinematic(true);
  // The body was moving at 5 m/s along z, so leftover speed would carry it 2.5 m in the half
  // second.
  Vec3 held = box->position();
  Simulate(0.5f);
  EXPECT_EQ(box->position(), held);
}

TEST_F(BodiesTest, AKinematicMovePushesADynamicBody) {
  auto* pusher = Box("pusher", Vec3(-2, 0.5f, 0));
  auto* prb = pusher->GetComponent<engine::Rigidbody>();
  prb->SetIsKinematic(true);
  auto* crate = Box("crate", Vec3(0, 0.5f, 0));
  for (int i = 1; i <= 60; ++i) {
    // The target advances 0.05 m a step. The faces meet at i = 20, when the pusher's centre
    // reaches -1. At the end its front face is at 1.5, which puts the centre of a pushed crate
    // near 2 or beyond.
    prb->MovePosition(Vec3(-2 + 3.0f * i / 60.0f, 0.5f, 0));
    Step();
  }
  EXPECT_NEAR(pusher->position().x, 1.0f, 1e-5f);
  EXPECT_GT(crate->position().x, 1.5f);
}

TEST_F(BodiesTest, TeleportingADynamicObjectMovesItsBody) {
  auto* ball = Ball("ball", Vec3(0, 0.5f, 0));
  Simulate(0.5f);
  // The body already has a simulated pose of its own. The step must take in the object's new
  // position first, or writing the body's pose back would undo the move.
  ball->SetPosition(Vec3(10, 0.5f, 3));
  Step();
  EXPECT_NEAR(ball->position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(ball->position().z, 3.0f, 1e-3f);
}

TEST_F(BodiesTest, ChildCollidersJoinTheBodyAndCentreTheMass) {
  auto* root = scene.CreateObject("root");
  root->SetLocalPosition(Vec3(0, 5, 0));
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->SetUseGravity(false);
  auto* a = scene.CreateObject("a", root);
  a->SetLocalPosition(Vec3(1, 0, 0));
  a->AddComponent<engine::BoxCollider>();
  auto* b = scene.CreateObject("b", root);
  b->SetLocalPosition(Vec3(3, 0, 0));
  b->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(rb->colliders().size(), 2u);
  // The centre is given in the body's own space: equal cubes at x = 1 and x = 3 average to 2.
  EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-5f);
  EXPECT_EQ(a->GetComponent<engine::Collider>()->attachedRigidbody(), rb);
  // Two unit cubes of 0.5 kg, 1 m either side: 2 * (0.5/6 + 0.5 * 1) about y.
  EXPECT_NEAR(rb->inertiaTensor().y, 2 * (0.5f / 6 + 0.5f), 1e-4f);
}

TEST_F(BodiesTest, DisablingTheLastColliderKeepsMassAndCentreAndLeavesAUnitInertia) {
  auto* go = scene.CreateObject("body");
  go->SetLocalPosition(Vec3(0, 5, 0));
  auto* rb = go->AddComponent<engine::Rigidbody>();
  rb->SetMass(3);
  auto* cap = go->AddComponent<engine::CapsuleCollider>();
  cap->SetCenter(Vec3(0, 0.4f, 0));
  const Vec3 com = rb->centerOfMass(), capsule = rb->inertiaTensor();
  EXPECT_NEAR(com.y, 0.4f, 1e-5f);
  ASSERT_GT(glm::length(capsule - Vec3(1)), 0.5f) << "the capsule's own inertia must differ from the unit one";
  cap->SetEnabled(false);
  EXPECT_EQ(rb->centerOfMass(), com);
  EXPECT_EQ(rb->inertiaTensor(), Vec3(1)) << "a body with no shape has a unit inertia, whatever its mass";
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  rb->SetMass(6);
  EXPECT_EQ(rb->inertiaTensor(), Vec3(1)) << "a new mass leaves the unit inertia of a bare body";
  // The collider back: the inertia follows it again (at the new mass).
  cap->SetEnabled(true);
  // Inertia grows in proportion to mass, and the mass went from 3 to 6 while the capsule was off,
  // hence twice the recorded value.
  EXPECT_NEAR(rb->inertiaTensor().x, 2 * capsule.x, 1e-4f);
  EXPECT_NEAR(rb->inertiaTensor().y, 2 * capsule.y, 1e-4f);
  // It still falls as a body.
  cap->SetEnabled(false);
  Simulate(0.5f);
  EXPECT_LT(go->position().y, 4.0f);
}

// An off-centre push on a body whose last collider went: the turn it gives is the push's moment
// through the unit inertia, not through the inertia of the collider that was there (a slim
// capsule turns about ten times faster). An inertia set by hand stays through the change.
TEST_F(BodiesTest, AnOffCentrePushTurnsABareBodyThroughItsInertia) {
  struct Case {
    const char* name;
    bool setByHand;
    Vec3 inertia;  ///< the inertia the body turns through once bare
  };
  float x = 0;
  for (const Case& c : {Case{"automatic", false, Vec3(1)}, Case{"set by hand", true, Vec3(0.2f, 0.5f, 0.2f)}}) {
    SCOPED_TRACE(c.name);
    auto* go = scene.CreateObject(c.name);
    go->SetLocalPosition(Vec3(x += 10, 50, 0));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    // The cap lies far above the fastest turn expected here, 0.5 / 0.2 = 2.5 rad/s, so clamping
    // cannot shape the result.
    rb->SetMaxAngularVelocity(100);
    auto* cap = go->AddComponent<engine::CapsuleCollider>();
    cap->SetRadius(0.2f);
    cap->SetHeight(1.2f);
    // Set while the capsule is still on, so that disabling it is the change the hand-set value has
    // to survive.
    if (c.setByHand) rb->SetInertiaTensor(c.inertia);
    cap->SetEnabled(false);
    EXPECT_EQ(rb->inertiaTensor(), c.inertia);
    // 1 N·s sideways (z), 0.5 m above the centre: a moment of 0.5 about x.
    rb->AddForceAtPosition(Vec3(0, 0, 1), rb->worldCenterOfMass() + Vec3(0, 0.5f, 0), engine::ForceMode::Impulse);
    Step();
    EXPECT_NEAR(rb->angularVelocity().x, 0.5f / c.inertia.x, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-4f);
  }
}

TEST_F(BodiesTest, AnExplicitCentreOfMassSurvivesAColliderChange) {
  auto* go = scene.CreateObject("body");
  go->SetLocalPosition(Vec3(0, 5, 0));
  auto* rb = go->AddComponent<engine::Rigidbody>();
  go->AddComponent<engine::SphereCollider>()->SetCenter(Vec3(0, -0.5f, 0));
  auto* jump = go->AddComponent<engine::CapsuleCollider>();
  jump->SetCenter(Vec3(0, 1, 0));
  Vec3 com = rb->centerOfMass();
  // Writing back the value just read still matters: it makes the centre explicit, so losing the
  // capsule no longer moves it. After the reset the sphere alone decides, at y = -0.5.
  rb->SetCenterOfMass(com);
  jump->SetEnabled(false);
  EXPECT_EQ(rb->centerOfMass(), com);
  rb->ResetCenterOfMass();
  EXPECT_NEAR(rb->centerOfMass().y, -0.5f, 1e-5f);
}

TEST_F(BodiesTest, ReparentingAColliderChangesItsBody) {
  auto* cart = Box("cart", Vec3(0, 0.5f, 0));
  auto* rb = cart->GetComponent<engine::Rigidbody>();
  // With false as the last argument the crate gets a collider but no Rigidbody, so it starts out
  // attached to nothing.
  auto* crate = Box("crate", Vec3(0, 1.5f, 0), Vec3(1), 1, false);
  auto* col = crate->GetComponent<engine::Collider>();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  crate->SetParent(cart);
  Step();
  EXPECT_EQ(col->attachedRigidbody(), rb);
  EXPECT_EQ(rb->colliders().size(), 2u);
  crate->SetParent(nullptr);
  Step();
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  EXPECT_EQ(rb->colliders().size(), 1u);
}

TEST_F(BodiesTest, RemovingABodyLeavesItsCollidersStatic) {
  auto* box = Box("box", Vec3(0, 3, 0));
  auto* col = box->GetComponent<engine::Collider>();
  box->DestroyComponent(box->GetComponent<engine::Rigidbody>());
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  auto* ball = Ball("ball", Vec3(0, 5, 0), 0.25f);
  Simulate(2.0f);
  EXPECT_EQ(box->position(), Vec3(0, 3, 0));
  // The box's top is at 3.5 and the ball's radius is 0.25. The exact check above shows that the
  // landing did not shift the box.
  EXPECT_NEAR(ball->position().y, 3.75f, 0.05f);
}

TEST_F(BodiesTest, IgnoredLayersPassThroughEachOther) {
  floor->layer = 9;
  auto* box = Box("box", Vec3(0, 1, 0));
  box->layer = 8;
  world->IgnoreLayerCollision(8, 9);
  Simulate(1.0f);
  // Held by the floor, the box would rest at 0.5; passing through, it drops about 5 m in the
  // second.
  EXPECT_LT(box->position().y, -1.0f);
}

TEST_F(BodiesTest, ALayerChangeAtRunTimeTakesEffect) {
  auto* box = Box("box", Vec3(0, 0.5f, 0));
  world->IgnoreLayerCollision(8, 0);
  Simulate(0.5f);
  EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
  box->layer = 8;
  // The layer is set by plain assignment, so the body is woken by hand in case it has fallen
  // asleep on the floor.
  box->GetComponent<engine::Rigidbody>()->WakeUp();
  Simulate(0.5f);
  EXPECT_LT(box->position().y, -0.5f);
  world->IgnoreLayerCollision(8, 0, false);
  // Asked with the layers the other way round, since the pair has no order.
  EXPECT_FALSE(world->GetIgnoreLayerCollision(0, 8));
}

TEST_F(BodiesTest, MovingTheParentOfABodyCarriesIt) {
  auto* racer = scene.CreateObject("racer");
  auto* ch = Box("character", Vec3(0), Vec3(0.5f));
  ch->SetParent(racer);
  ch->SetLocalPosition(Vec3(0, 2, 0));
  auto* rb = ch->GetComponent<engine::Rigidbody>();
  rb->SetIsKinematic(true);
  // The racer has no body of its own; moving it takes the character's object to (5, 2, 0), and the
  // ray below shows whether the physics body followed.
  racer->SetLocalPosition(Vec3(5, 0, 0));
  Step();
  engine::RaycastHit hit;
  ASSERT_TRUE(world->Raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider->gameObject(), ch);
  // Dynamic under a parent: poses written back as local ones.
  rb->SetIsKinematic(false);
  Simulate(2.0f);
  EXPECT_NEAR(ch->position().y, 0.25f, 0.03f);
  // The parent stands at x = 5, so the local x must be 0; a world pose written as a local one
  // would leave 5 here.
  EXPECT_NEAR(ch->localPosition().x, 0.0f, 0.01f);
}

TEST_F(BodiesTest, AStaticColliderMovedByItsObjectMovesInTheWorld) {
  auto* post = Box("post", Vec3(0, 0.5f, 0), Vec3(1), 1, false);
  auto* ball = Ball("ball", Vec3(3, 3, 0), 0.25f);
  post->SetPosition(Vec3(3, 0.5f, 0));  // a prop swung into the ball's path
  Simulate(2.0f);
  // On top of the 1 m post the ball rests at 1.25; had the collider stayed at x = 0, it would lie
  // on the floor at 0.25.
  EXPECT_NEAR(ball->position().y, 1.25f, 0.05f);
}

TEST_F(BodiesTest, ABallRestsOnATriangleMeshGround) {
  // The floor's top is level with the mesh and would hold the ball up in its place.
  floor->SetActive(false);
  auto* ground = scene.CreateObject("ground");
  auto* mesh = ground->AddComponent<engine::MeshCollider>();
  // This index order makes the normals of both triangles point up by the right-hand rule.
  mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  auto* ball = Ball("ball", Vec3(0, 2, 0));
  Simulate(2.0f);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
}

// Hash of every object's transform after each frame of a tumbling pile.
uint64_t RunPile() {
  engine::Scene scene;
  auto& world = engine::PhysicsWorld::Of(scene);
  world.SetGravity(Vec3(0, -9.81f, 0));
  auto* floor = scene.CreateObject("floor");
  floor->SetLocalPosition(Vec3(0, -0.5f, 0));
  floor->AddComponent<engine::BoxCollider>()->SetSize(Vec3(50, 1, 50));
  std::vector<engine::GameObject*> objs;
  for (int i = 0; i < 12; ++i) {
    auto* go = scene.CreateObject("b" + std::to_string(i));
    // Staggered, tilted starts make the bodies land off-centre on one another, which gives the
    // solver contacts whose order could matter.
    go->SetLocalPosition(Vec3(0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)));
    go->SetLocalRotation(engine::EulerDegrees(7.0f * i, 13.0f * i, 3.0f * i));
    go->AddComponent<engine::Rigidbody>()->SetMass(1 + i % 3);
    if (i % 2) go->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    else go->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.8f, 0.5f, 0.6f));
    objs.push_back(go);
  }
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    // The raw bits are hashed, so a difference in the last place of a float counts. Xor followed
    // by a multiply also makes the result depend on the order of the values.
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (int frame = 0; frame < 240; ++frame) {
    // A push in mid-run brings outside input into the comparison: 200 N for one step on a body of
    // mass 1 + 3 % 3 = 1 adds about 3.3 m/s.
    if (frame == 30) objs[3]->GetComponent<engine::Rigidbody>()->AddForce(Vec3(200, 0, 0));
    scene.Tick(1.0f / 60.0f);
    // Walked in creation order, so the hash does not depend on where the objects lie in memory.
    for (auto* go : objs) {
      Vec3 p = go->localPosition();
      engine::Quat q = go->localRotation();
      for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(f);
    }
  }
  return h;
}

TEST(PhysicsDeterminism, TheSameRunHashesTheSame) {
  uint64_t first = RunPile();
  uint64_t second = RunPile();
  // The runs are compared with each other and not with a stored number, so a deliberate change to
  // the physics does not break the test.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The step writes each body's pose back from its parent's pose taken once: the object ends with
// exactly the locals its own SetPosition and SetRotation give, and the pose it reports, under
// turned, scaled and flattened parents alike (a flat axis leaves that coordinate at zero).
TEST(PoseWriteBack, PlacingFromTheParentsPoseMatchesTheObjectsOwnSetters) {
  using engine::physics_detail::PlaceInParent;
  using engine::physics_detail::WorldPose;
  struct Case {
    const char* what;
    Vec3 scale;
  } cases[] = {{"unit scale", Vec3(1)}, {"uneven scale", Vec3(0.5f, 2, 3)}, {"a flat axis", Vec3(1, 0, 2)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Scene scene;
    auto* root = scene.CreateObject("root");
    root->SetLocalPosition({1, 2, 3});
    root->SetLocalRotation(engine::EulerDegrees(10, 70, -20));
    root->SetLocalScale(c.scale);
    auto* mid = scene.CreateObject("mid", root);
    mid->SetLocalPosition({0.3f, -1, 2});
    mid->SetLocalRotation(engine::EulerDegrees(-35, 5, 80));
    // Two children of the same parent, one placed by its setters and one by PlaceInParent, so
    // their local values can be compared directly.
    auto* bySetters = scene.CreateObject("a", mid);
    auto* placed = scene.CreateObject("b", mid);
    const Vec3 at(4, -2, 7);
    const engine::Quat turn = glm::normalize(engine::EulerDegrees(33, -12, 140));
    bySetters->SetPosition(at);
    bySetters->SetRotation(turn);
    const auto parent = WorldPose(*mid);
    const auto pose = PlaceInParent(*placed, at, turn, &parent);
    // Compared for exact equality, so the two ways must agree to the last bit.
    EXPECT_EQ(placed->localPosition(), bySetters->localPosition());
    EXPECT_EQ(placed->localRotation(), bySetters->localRotation());
    EXPECT_TRUE(pose == WorldPose(*bySetters));
    EXPECT_EQ(pose.position, bySetters->position());
  }
}

}  // namespace
}  // namespace physics_test
