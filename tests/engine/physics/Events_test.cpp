#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using EventsTest = PhysicsFixture;

TEST_F(EventsTest, ContactEnterComesOncePerPairWithPreSolverSpeed) {
  auto* box = Box("box", Vec3(0, 1.5f, 0));
  auto* rec = box->AddComponent<EventRecorder>();
  auto* floorRec = floor->AddComponent<EventRecorder>();
  Simulate(3.0f);  // lands, settles and falls asleep on the floor
  ASSERT_EQ(rec->collisions, std::vector<std::string>{"Floor"});
  ASSERT_EQ(floorRec->collisions, std::vector<std::string>{"box"});
  const engine::Collision& c = rec->collisionData[0];
  EXPECT_EQ(c.collider, floorCollider);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_GT(c.contactCount, 0);
  EXPECT_EQ(c.contactCount, int(c.contacts.size()));
  // Falling 1 m: sqrt(2 g h) = 4.43 m/s, give or take the step.
  EXPECT_NEAR(glm::length(c.relativeVelocity), 4.43f, 0.25f);
  EXPECT_GT(c.relativeVelocity.y, 0);  // the floor is "moving up" seen from the box
  for (const auto& p : c.contacts) EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);  // from the floor towards the box
  EXPECT_EQ(floorRec->collisionData[0].rigidbody, box->GetComponent<engine::Rigidbody>());
  EXPECT_LT(floorRec->collisionData[0].contacts[0].normal.y, -0.999f);
}

TEST_F(EventsTest, EachColliderOfACompoundIsItsOwnPair) {
  auto* root = scene.CreateObject("root");
  root->SetLocalPosition(Vec3(0, 1, 0));
  root->AddComponent<engine::Rigidbody>();
  auto* rec = root->AddComponent<EventRecorder>();
  for (float x : {-1.0f, 1.0f}) {
    auto* foot = scene.CreateObject(x < 0 ? "left" : "right", root);
    foot->SetLocalPosition(Vec3(x, 0, 0));
    foot->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
  }
  Simulate(3.0f);
  // Delivered to the body's object for each of its colliders, once each.
  ASSERT_EQ(rec->collisions.size(), 2u);
  EXPECT_NE(rec->collisionData[0].thisCollider, rec->collisionData[1].thisCollider);
}

TEST_F(EventsTest, ABounceStartsANewContact) {
  auto* ball = Ball("ball", Vec3(0, 2, 0));
  ball->GetComponent<engine::SphereCollider>()->SetMaterial({0.6f, 1.0f});
  floorCollider->SetMaterial({0.6f, 1.0f});
  auto* rec = ball->AddComponent<EventRecorder>();
  Simulate(2.0f);
  EXPECT_GE(rec->collisions.size(), 2u);
}

TEST_F(EventsTest, DisablingAColliderEndsItsPairsSilently) {
  auto* zone = Box("zone", Vec3(0, 2, 0), Vec3(2), 1, false);
  zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
  auto* zoneRec = zone->AddComponent<EventRecorder>();
  auto* ball = Ball("ball", Vec3(0, 2, 0), 0.25f);
  ball->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* ballCol = ball->GetComponent<engine::Collider>();
  Step(2);
  ASSERT_EQ(zoneRec->triggerEnters.size(), 1u);

  ballCol->SetEnabled(false);
  Step(5);
  EXPECT_TRUE(zoneRec->triggerExits.empty());
  // Back on inside the trigger: a fresh enter.
  ballCol->SetEnabled(true);
  Step(2);
  EXPECT_EQ(zoneRec->triggerEnters.size(), 2u);

  // Removing the body (destroying the object) sends nothing either.
  scene.Destroy(ball);
  Step(3);
  EXPECT_TRUE(zoneRec->triggerExits.empty());
}

TEST_F(EventsTest, DisablingACollidingColliderSendsNoContactAndReenablingEntersAgain) {
  auto* box = Box("box", Vec3(0, 0.5f, 0));
  auto* rec = box->AddComponent<EventRecorder>();
  Simulate(0.5f);
  ASSERT_EQ(rec->collisions.size(), 1u);
  auto* col = box->GetComponent<engine::Collider>();
  col->SetEnabled(false);
  box->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  Step(5);
  col->SetEnabled(true);
  box->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
  Simulate(0.5f);
  EXPECT_EQ(rec->collisions.size(), 2u);
}

TEST_F(EventsTest, TriggerEnterAndExitReachBothSides) {
  auto* zone = Box("zone", Vec3(0, 5, 0), Vec3(4, 1, 4), 1, false);
  zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
  auto* zoneRec = zone->AddComponent<EventRecorder>();
  auto* ball = Ball("ball", Vec3(0, 8, 0), 0.3f);
  auto* ballRec = ball->AddComponent<EventRecorder>();
  Simulate(2.0f);  // falls through the sensor onto the floor
  EXPECT_EQ(zoneRec->triggerEnters, std::vector<std::string>{"ball"});
  EXPECT_EQ(zoneRec->triggerExits, std::vector<std::string>{"ball"});
  EXPECT_EQ(ballRec->triggerEnters, std::vector<std::string>{"zone"});
  EXPECT_EQ(ballRec->triggerExits, std::vector<std::string>{"zone"});
  // A trigger is no obstacle.
  EXPECT_NEAR(ball->position().y, 0.3f, 0.03f);
}

TEST_F(EventsTest, ATriggerOnABodyChildReportsToTheBodyAndMovesWithIt) {
  auto* ball = Ball("ball", Vec3(0, 6, 0), 0.3f);
  auto* ballRec = ball->AddComponent<EventRecorder>();
  auto* sensor = scene.CreateObject("sensor", ball);
  sensor->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
  sensor->GetComponent<engine::SphereCollider>()->SetRadius(0.6f);
  EXPECT_EQ(sensor->GetComponent<engine::Collider>()->attachedRigidbody(), ball->GetComponent<engine::Rigidbody>());
  auto* marker = Box("marker", Vec3(0, 1, 0), Vec3(0.2f), 1, false);  // static, in the fall path
  marker->GetComponent<engine::Collider>()->SetIsTrigger(false);
  Simulate(2.0f);
  // The sensor swept past the static marker while riding on the ball.
  EXPECT_FALSE(ballRec->triggerEnters.empty());
}

TEST_F(EventsTest, StaticTriggersIgnoreStaticColliders) {
  auto* zone = Box("zone", Vec3(0, 0, 0), Vec3(2), 1, false);
  zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
  auto* rec = zone->AddComponent<EventRecorder>();
  Simulate(0.5f);
  EXPECT_TRUE(rec->triggerEnters.empty());  // overlaps the floor, but nothing moves
}

TEST_F(EventsTest, AHandlerThatDisablesTheOtherColliderStopsLaterEvents) {
  struct Eater : engine::Component {
    int eaten = 0;
    void OnTriggerEnter(engine::Collider& other) override {
      ++eaten;
      other.SetEnabled(false);
    }
  };
  auto* zone = Box("zone", Vec3(0, 3, 0), Vec3(3), 1, false);
  zone->GetComponent<engine::Collider>()->SetIsTrigger(true);
  auto* eater = zone->AddComponent<Eater>();
  // Two colliders on one body enter in the same step.
  auto* body = Ball("body", Vec3(0, 3, 0), 0.2f);
  body->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  auto* extra = scene.CreateObject("extra", body);
  extra->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
  Step(3);
  EXPECT_EQ(eater->eaten, 2);  // one per collider pair, each then silenced
  Step(3);
  EXPECT_EQ(eater->eaten, 2);
}

}  // namespace
}  // namespace physics_test
