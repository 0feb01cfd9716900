/*
 * Drives a whole character through 1/60 s ticks and compares its physical muscle bodies with the
 * animated pose they follow. All tests but the menu one spawn the rig, set the puppet mode and the
 * motion of the root body, tick the scene, and then measure the gap, mostly with PinError. Root
 * motion, animation and puppet mode are separate inputs, so a change of pose or mode counts in
 * these checks only after the ticks that carry it to the bodies. Loops that wait for a contact or
 * for rest have a tick limit, so a failure ends the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PuppetFixture.h"

namespace puppet_test {
namespace {

using engine::MuscleGroup;
using engine::PuppetMode;

// Pins down the layout the other tests lean on: muscle 0 is the hips and has no parent, and the
// root body is a separate body that the puppet hangs on.
TEST_F(PuppetFixture, TemplateHasAMusclePerBoneWithGroupsTagsAndLayers) {
  auto* rig = Spawn(Vec3(0));
  engine::Puppet& p = *rig->pmaster;
  ASSERT_EQ(p.muscleCount(), 14);
  EXPECT_EQ(p.muscle(0).name, "Hips");
  EXPECT_EQ(p.muscle(0).parentIndex, -1);
  EXPECT_EQ(p.rootBody(), rig->rbody.get());
  EXPECT_FLOAT_EQ(rig->rbody->mass(), 1.0f);
  EXPECT_NEAR(p.TotalMass(), 10.0f, 0.05f);
  for (const auto& m : p.muscles()) {
    SCOPED_TRACE(m.name);
    EXPECT_TRUE(m.target);
    EXPECT_FLOAT_EQ(m.pinWeight, 1.0f);
    if (m.name != "Hips") {
      // Fatal, because the next line uses the value as an index and -1 would read outside the
      // muscles.
      ASSERT_GE(m.parentIndex, 0);
      // The muscle tree and the joint tree must agree: each joint ties its muscle to the body of
      // the parent muscle.
      EXPECT_EQ(p.muscle(m.parentIndex).body(), m.joint->connectedBody());
    }
    // Only feet and head have tags of their own; every other group, the hips for example, falls
    // through to "Body".
    const char* tag = m.group == MuscleGroup::Foot ? "Foot" : m.group == MuscleGroup::Head ? "Head" : "Body";
    EXPECT_EQ(m.object->tag, tag);
    EXPECT_EQ(m.object->layer, engine::kRagdollLayer);
  }
  EXPECT_EQ(p.muscle(p.FindMuscle("LeftFoot")).group, MuscleGroup::Foot);
  EXPECT_EQ(p.muscle(p.FindMuscle("Head")).group, MuscleGroup::Head);
  EXPECT_EQ(rig->leftFootPmaster.get(), p.muscle(p.FindMuscle("LeftFoot")).gameObject());
  EXPECT_EQ(rig->hips.get(), p.muscle(0).gameObject());
  // The muscles sit inside the root's space, so the two layers must ignore each other or root and
  // ragdoll would push each other apart.
  EXPECT_TRUE(world->GetIgnoreLayerCollision(engine::kCharacterRootLayer, engine::kRagdollLayer));
  for (int ground : {0, 8, 10}) EXPECT_FALSE(world->GetIgnoreLayerCollision(engine::kRagdollLayer, ground));
  EXPECT_EQ(rig->gameObject()->layer, engine::kCharacterRootLayer);
  for (const char* skin : {"HeadSkin", "BodySkin", "LegsSkin"}) {
    auto* s = rig->character->Find(skin);
    ASSERT_TRUE(s) << skin;
    ASSERT_TRUE(s->GetComponent<engine::CharacterSkin>());
    // The skin resolves a bone name to the muscle's object, not to the animated bone, so the drawn
    // mesh follows the physics.
    EXPECT_EQ(s->GetComponent<engine::CharacterSkin>()->FindBone("LeftFoot"), rig->leftFootPmaster.get());
  }
}

TEST_F(PuppetFixture, KinematicPuppetMatchesItsPoseExactlyWhileTheRootMoves) {
  auto* rig = Spawn(Vec3(0, 2, 0));
  rig->anim->Play("Tuck");
  for (int frame = 0; frame < 30; ++frame) {
    // The root is placed directly, 5 cm and 6 degrees further per frame; the last frame, 29,
    // stands at 1.45 m and 174 degrees.
    rig->gameObject()->SetPosition(Vec3(0.05f * frame, 2, 0));
    rig->gameObject()->SetRotation(engine::AngleAxis(6.0f * frame, Vec3(1, 0, 0)));
    Step();
    for (const auto& m : rig->pmaster->muscles()) {
      ASSERT_TRUE(m.body()->isKinematic());
      ASSERT_LT(glm::length(m.object->position() - m.target->position()), 1e-5f) << m.name << " frame " << frame;
      // A quaternion and its negative are the same turn, hence the absolute value. The limit of 1
      // - 1e-6 allows about 0.16 degrees.
      ASSERT_GT(std::fabs(glm::dot(m.object->rotation(), m.target->rotation())), 1.0f - 1e-6f) << m.name;
    }
  }
}

TEST_F(PuppetFixture, ActivePinnedPuppetTracksASpinningFlyingRoot) {
  auto* rig = Spawn(Vec3(0, 30, 0));
  rig->anim->SetBool(rig->anim->ResolveBool("spinning"), true);
  rig->anim->Play("Tuck");
  // One tick in the tuck while still kinematic, so the bodies start the flight from that pose and
  // not from standing.
  Step();
  // Launch caps the turn rate at |spin| + 1 = 9 rad/s, so 8 is not clipped. Without drag the root
  // ends about 22 m up after the 2 s flown here (30 + 12 - 19.6), well clear of the floor.
  Launch(rig, Vec3(0, 6, 4), Vec3(8, 0, 0));
  engine::Puppet& p = *rig->pmaster;
  Simulate(0.4f);  // the pull-in from rest to the full spin
  float worst = 0, worstAngle = 0;
  // 96 ticks are 1.6 s, about two full turns at 8 rad/s.
  for (int frame = 0; frame < 96; ++frame) {
    Step();
    float deg = 0;
    worst = std::max(worst, PinError(p, &deg));
    worstAngle = std::max(worstAngle, deg);
    // Needed besides the distance check: std::max(worst, NaN) keeps worst, so a pose that blew up
    // would otherwise pass unnoticed.
    ASSERT_FALSE(std::isnan(p.muscle(0).object->position().y));
  }
  // The root has no angular drag, so a lower rate would mean the muscles brake it through their
  // pins.
  EXPECT_NEAR(glm::length(rig->rbody->angularVelocity()), 8.0f, 0.1f);
  EXPECT_LT(worst, 0.02f) << "largest distance from the pose in m";
  EXPECT_LT(worstAngle, 12.0f);
}

TEST_F(PuppetFixture, PinWeightZeroLetsTheBodyFallAwayFromTheRoot) {
  auto* rig = Spawn(Vec3(0, 3, 0));
  rig->pmaster->SetMode(PuppetMode::Active);
  rig->pmaster->SetPinWeights(0);
  Simulate(0.5f);
  // Free fall of half a second is 1.2 m; the root stays put.
  EXPECT_LT(rig->pmaster->muscle(0).object->position().y, 3.5f - 0.9f);
  // With the pins back at full weight the fallen bodies must climb to the pose again within a
  // second.
  rig->pmaster->SetPinWeights(1);
  Simulate(1.0f);
  EXPECT_LT(PinError(*rig->pmaster), 0.03f);
}

TEST_F(PuppetFixture, FrozenPuppetDroppedOnTheFloorComesToRestWithin4Seconds) {
  auto* rig = Spawn(Vec3(0, 1.2f, 0), engine::AngleAxis(30, Vec3(0, 0, 1)));
  rig->anim->Play("Flying");
  Step();
  Launch(rig, Vec3(0, 0, 3), Vec3(5, 0, 0));
  Simulate(0.3f);
  // The root's collider is off since Launch, so it is held still here; only the limp muscles fall
  // on.
  rig->rbody->SetIsKinematic(true);
  rig->pmaster->Freeze();
  // Freezing starts with the call, while frozen is reached only once the bodies have come to rest.
  EXPECT_TRUE(rig->pmaster->isFreezing());
  EXPECT_FALSE(rig->pmaster->isFrozen());
  float t = 0;
  // Stops at the first frozen tick, or after about 240 ticks.
  while (!rig->pmaster->isFrozen() && t < 4.0f) {
    Step();
    t += 1.0f / 60.0f;
  }
  EXPECT_TRUE(rig->pmaster->isFrozen()) << "still moving after 4 s";
  for (const auto& m : rig->pmaster->muscles()) {
    EXPECT_GT(m.object->position().y, -0.03f) << m.name << " sank into the floor";
    EXPECT_EQ(m.body()->collisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
  }
  // Frozen stays frozen; going kinematic undoes the limp settings.
  Step(10);
  EXPECT_TRUE(rig->pmaster->isFrozen());
  rig->pmaster->SetMode(PuppetMode::Kinematic);
  // Leaving the limp state clears both flags, not only the finished one.
  EXPECT_FALSE(rig->pmaster->isFreezing());
  EXPECT_FALSE(rig->pmaster->isFrozen());
}

TEST_F(PuppetFixture, FootTouchingTheFloorRaisesOneMuscleCollision) {
  // Both cases share one scene, so each destroys its character before the next spawns in the same
  // place.
  for (bool continuing : {false, true}) {
    SCOPED_TRACE(continuing ? "with continuing contacts" : "enter only");
    auto* rig = Spawn(Vec3(0, 0.25f, 0), engine::AngleAxis(-8, Vec3(0, 0, 1)));  // right foot lowest
    auto* rec = rig->behaviours->AddComponent<CollisionRecorder>();
    // Adding the behaviour to an already running puppet initiates it at once, and just once.
    EXPECT_EQ(rec->initiated, 1);
    engine::Puppet& p = *rig->pmaster;
    p.reportContinuingContacts = continuing;
    p.SetMode(PuppetMode::Active);
    Step(20);  // settled on the pins, in the air
    ASSERT_TRUE(rec->events.empty());
    int frames = 0;
    // Lowers the root by 0.5 / 60 m, about 8 mm, per tick. 120 ticks make 1 m, ample for a start
    // 0.25 m up.
    while (rec->events.empty() && frames++ < 120) {
      rig->gameObject()->SetPosition(rig->gameObject()->position() - Vec3(0, 0.5f / 60.0f, 0));
      Step();
    }
    // Fatal, since events[0] is read next and the loop may have run out without a contact.
    ASSERT_EQ(rec->events.size(), 1u);
    // Refers into the vector; the next Step may add events and move them, so e must not be used
    // after it.
    const engine::MuscleCollision& e = rec->events[0];
    EXPECT_EQ(e.muscleIndex, p.FindMuscle("RightFoot"));
    EXPECT_EQ(e.collider()->gameObject(), floor);
    EXPECT_GT(e.contactsLength(), 0);
    // The band is centred on the descent speed of 0.5 m/s.
    EXPECT_NEAR(e.magnitude(), 0.5f, 0.35f);
    EXPECT_FALSE(e.isContinuing);
    // Pressed 2 cm further into the floor by its pin, it stays there: no new contact.
    rig->gameObject()->SetPosition(rig->gameObject()->position() - Vec3(0, 0.02f, 0));
    Step(10);
    size_t enters = 0, stays = 0;
    for (const auto& ev : rec->events) {
      EXPECT_EQ(ev.collider()->gameObject(), floor);
      (ev.isContinuing ? stays : enters)++;
      if (ev.isContinuing) {
        EXPECT_TRUE(p.muscle(ev.muscleIndex).group == MuscleGroup::Foot);
      }
    }
    EXPECT_LE(enters, 2u);  // the other foot may come down too
    if (continuing) {
      // Ten ticks pressed against the floor must give a continuing event on more than half of
      // them.
      EXPECT_GT(stays, 5u);
    } else {
      EXPECT_EQ(stays, 0u);
    }
    scene.Destroy(rig->gameObject());
    Step();
  }
}

TEST_F(PuppetFixture, ModeSwitchesKeepTheMotionTheAnimationGave) {
  struct Case {
    const char* name;
    PuppetMode before;
  };
  for (Case c : {Case{"from kinematic", PuppetMode::Kinematic}, Case{"from disabled", PuppetMode::Disabled}}) {
    SCOPED_TRACE(c.name);
    auto* rig = Spawn(Vec3(0, 5, 0));
    engine::Puppet& p = *rig->pmaster;
    p.SetMode(c.before);
    EXPECT_EQ(p.muscle(3).body()->IsInWorld(), c.before != PuppetMode::Disabled);
    const Vec3 v(3, 0, -1);
    // The root is moved as a kinematic body is: by physics moves.
    auto move = [&] { rig->rbody->MovePosition(rig->rbody->position() + v / 60.0f); };
    // Ten ticks at 5 cm and -1.7 cm per tick make the motion steady before the switch.
    for (int i = 0; i < 10; ++i) {
      move();
      Step();
    }
    p.SetMode(PuppetMode::Active);
    // Queued so that the root keeps its speed in the coming tick; without it the pins would pull
    // the bodies back towards a halted root.
    move();
    for (const auto& m : p.muscles()) {
      ASSERT_TRUE(m.body()->IsInWorld());
      EXPECT_FALSE(m.body()->isKinematic());
      // No tick has run since the switch, so the speed of about 3.16 m/s must come from SetMode
      // itself and not from the pins pulling the bodies along.
      EXPECT_LT(glm::length(m.body()->velocity() - v), 0.05f) << m.name;
    }
    Step();  // and no pop: still on the pose after the first simulated step
    EXPECT_LT(PinError(p), 0.01f);
    p.SetMode(PuppetMode::Disabled);
    for (const auto& m : p.muscles()) {
      EXPECT_FALSE(m.body()->IsInWorld());
      // A muscle may have no joint, as the hips have no parent to be tied to.
      if (m.joint) {
        EXPECT_FALSE(m.joint->constraint());
      }
    }
    scene.Destroy(rig->gameObject());
    Step();
  }
}

TEST_F(PuppetFixture, DisabledPuppetShowsThePoseAndComesBackWithItsJoints) {
  auto* rig = Spawn(Vec3(0, 1, 0));
  engine::Puppet& p = *rig->pmaster;
  p.SetMode(PuppetMode::Disabled);
  rig->anim->Play("Landing");
  Step(3);
  // Out of the physics world the objects are put straight on the pose, so the gap is only rounding
  // error.
  EXPECT_LT(PinError(p), 1e-5f);
  // The 14 muscle bodies have left the world; the floor has a collider but no body, so it does not
  // count.
  EXPECT_EQ(world->bodyCount(), 1u);  // only the root body
  p.SetMode(PuppetMode::Active);
  Step();
  for (const auto& m : p.muscles())
    if (m.joint) {
      // The constraints went with the bodies and have to be built anew on the way back.
      EXPECT_TRUE(m.joint->constraint()) << m.name;
    }
  Simulate(0.5f);
  EXPECT_LT(PinError(p), 0.02f);
}

TEST_F(PuppetFixture, FootIKPutsTheFootOnItsTargetWithThePuppetFollowing) {
  auto* rig = Spawn(Vec3(0));
  engine::Puppet& p = *rig->pmaster;
  auto* target = scene.CreateObject("LeftFootTarget");
  // Taken once, before any IK, so that the offsets of all cases start from the animated foot.
  const Vec3 leftFoot = rig->leftFoot->position();
  struct Case {
    const char* name;
    Vec3 offset;
    float weight;
    float expectedGap;
  };
  // A negative expectedGap marks the case in which the foot must miss its target. That offset is
  // 0.18 m long, so an unmoved foot stays beyond the 0.1 m checked.
  for (Case c : {Case{"raised and forward", {0, 0.15f, 0.1f}, 1.0f, 0.0f}, Case{"crouch", {0.02f, 0.2f, 0}, 1.0f, 0.0f},
                 Case{"weight 0", {0, 0.15f, 0.1f}, 0.0f, -1.0f}}) {
    SCOPED_TRACE(c.name);
    target->SetPosition(leftFoot + c.offset);
    rig->ik->leftFoot.target.Reset(target);
    rig->ik->leftFoot.positionWeight = c.weight;
    // One tick must do both: solve the leg and carry the kinematic muscles along.
    Step();
    Vec3 foot = p.muscle(p.FindMuscle("LeftFoot")).object->position();
    if (c.expectedGap >= 0) {
      EXPECT_LT(glm::length(foot - target->position()), 0.01f);
      EXPECT_LT(glm::length(rig->leftFoot->position() - target->position()), 0.01f);
    } else {
      EXPECT_GT(glm::length(foot - target->position()), 0.1f);
    }
  }
  // Switched off, the leg keeps its animated pose.
  rig->ik->leftFoot.positionWeight = 1;
  // The target still stands 0.18 m from the animated foot after the last case, and the weight is
  // 1, so only the disabled component can keep the foot away.
  rig->ik->SetEnabled(false);
  Step();
  EXPECT_GT(glm::length(rig->leftFoot->position() - target->position()), 0.1f);
}

TEST_F(PuppetFixture, CentreOfMassTrackerReportsTheTilt) {
  auto* rig = Spawn(Vec3(0));
  engine::CenterOfMassTracker tracker;
  // Initiate already measures, as the values below are read before the first Update.
  tracker.Initiate(*rig->pmaster, engine::LayerBit(0));
  EXPECT_TRUE(tracker.grounded());
  EXPECT_LT(tracker.angle(), 5.0f);
  EXPECT_GT(tracker.position().y, 0.4f);
  for (float deg : {30.0f, 90.0f}) {
    rig->gameObject()->SetRotation(engine::AngleAxis(deg, Vec3(1, 0, 0)));
    rig->gameObject()->SetPosition(Vec3(0, 1.5f, 0));
    Step();
    // The tracker is a local object outside the scene, so it is updated by hand, after the tick
    // has moved the muscles.
    tracker.Update();
    EXPECT_NEAR(tracker.angle(), deg, 6.0f);
    EXPECT_FALSE(tracker.grounded());
  }
}

TEST_F(PuppetFixture, MenuCharacterIsPoseOnly) {
  engine::GameObject* menu = templates.Instantiate(scene, "Prefabs/character03Menu", nullptr);
  EXPECT_TRUE(menu->GetComponentsInChildren<engine::Rigidbody>(true).empty());
  EXPECT_TRUE(menu->GetComponentsInChildren<engine::Collider>(true).empty());
  auto* anim = menu->GetComponent<engine::PoseAnimator>();
  ASSERT_TRUE(anim);
  Step();
  auto* skin = menu->Find("LegsSkin")->GetComponent<engine::CharacterSkin>();
  EXPECT_EQ(skin->partIndex, 2);
  // Fatal, because the bone is dereferenced on the next line.
  ASSERT_TRUE(skin->FindBone("LeftFoot"));
  EXPECT_NEAR(skin->FindBone("LeftFoot")->position().y, 0.06f, 0.05f);  // standing, feet near the ground
}

}  // namespace
}  // namespace puppet_test

namespace puppet_test {
namespace {

// The road of one jump: standing on the floor, aiming active with the feet on the ground, launched
// and spun in the tuck, then falling onto the floor and going limp.
TEST_F(PuppetFixture, WholeJumpStaysOnThePoseAndEndsAtRest) {
  auto* rig = Spawn(Vec3(0));
  auto* rec = rig->behaviours->AddComponent<CollisionRecorder>();
  engine::Puppet& p = *rig->pmaster;
  Step(5);
  p.SetMode(engine::PuppetMode::Active);
  rig->anim->SetTrigger(rig->anim->ResolveTrigger("aim"));
  rig->anim->SetFloat(rig->anim->ResolveFloat("trickAiming"), 0.8f);
  Simulate(0.6f);
  EXPECT_LT(PinError(p), 0.03f) << "aiming on the ground";
  // The feet stood on the floor while aiming; clearing here leaves only contacts made after
  // take-off.
  rec->events.clear();

  rig->anim->SetTrigger(rig->anim->ResolveTrigger("jump"));
  rig->jumpCollider->SetEnabled(false);
  rig->rbody->SetIsKinematic(false);
  rig->rbody->SetAngularDrag(0);
  // This cap decides the spin: 600 rad/s² over a tick would add 10 rad/s, more than the 7.8
  // allowed.
  rig->rbody->SetMaxAngularVelocity(7.8f);
  rig->rbody->AddForce(Vec3(0, 300, 150));  // the launch push
  Step(6);
  rig->anim->SetBool(rig->anim->ResolveBool("spinning"), true);
  float worst = 0;
  for (int frame = 0; frame < 50; ++frame) {
    rig->rbody->AddTorque(Vec3(600, 0, 0), engine::ForceMode::Acceleration);
    Step();
    // The first 21 ticks are left out, while the body is still pulling into the tuck.
    if (frame > 20) worst = std::max(worst, PinError(p));
  }
  EXPECT_LT(worst, 0.03f) << "tucked and spinning";
  EXPECT_GT(glm::length(rig->rbody->angularVelocity()), 7.0f);
  EXPECT_TRUE(rec->events.empty()) << "touched something in the air";

  // It comes down on the floor; the first contact ends the flight as a crash.
  int frames = 0;
  while (rec->events.empty() && frames++ < 300) Step();
  // The wait ends after 300 ticks, 5 s, even without a contact.
  ASSERT_FALSE(rec->events.empty());
  p.SetPinWeights(1);
  // With its collider off the root would drop through the floor, so it is stopped before the
  // muscles go limp.
  rig->rbody->SetIsKinematic(true);
  p.Freeze();
  float t = 0;
  while (!p.isFrozen() && t < 4.0f) {
    Step();
    t += 1.0f / 60.0f;
  }
  EXPECT_TRUE(p.isFrozen());
  for (const auto& m : p.muscles()) {
    ASSERT_FALSE(std::isnan(m.object->position().x)) << m.name;
    EXPECT_GT(m.object->position().y, -0.03f) << m.name;
  }
}

}  // namespace
}  // namespace puppet_test
