// The out-of-bounds volume ends the jump of the racer whose character falls in: only for the
// character's tagged colliders, only for the play's local racer, and never for a body that
// belongs to no racer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "gameplay/RacerFixture.h"

using engine::Vec3;
using zdtest::RacerFixture;

namespace {

const Vec3 kVolume(10, 4, 0);  // 3 m across, 2 m high, well above the ground

class OutOfBoundsTest : public RacerFixture {
 protected:
  void SetUp() override {
    RacerFixture::SetUp();
    MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
    AddBox("OutOfBounds", kVolume, Vec3(3, 2, 3), level_layers::kTriggers, true)->AddComponent<OutOfBoundsArea>();
  }

  // Leaves the character tag `keep` on the racer's colliders ("" none): the others are untagged.
  static void KeepOnlyTag(GamePlayer& racer, const std::string& keep) {
    for (engine::Collider* c : racer.character.root->GetComponentsInChildren<engine::Collider>(true)) {
      std::string& tag = c->gameObject()->tag;
      if ((tag == level_tags::kBody || tag == level_tags::kFoot || tag == level_tags::kHead) && tag != keep)
        tag = "Untagged";
    }
  }

  // Drops the racer's character, in flight, through the volume.
  void DropIn(GamePlayer& racer) {
    StartFlight(racer, kVolume.y + 3, 0);
    racer.characterObject()->SetPosition(Vec3(kVolume.x, kVolume.y + 3, kVolume.z));
  }
};

TEST_F(OutOfBoundsTest, TheLocalRacerCrashesForEachCharacterTagAtTheTimeItFellIn) {
  struct Case {
    const char* keep;
    bool crash;
  } cases[] = {{"Body", true}, {"Foot", true}, {"Head", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("tagged: ") + c.keep);
    GamePlayer* p = MakeRacer(true);
    ASSERT_TRUE(p && p->character.valid());
    KeepOnlyTag(*p, c.keep);
    DropIn(*p);
    const bool crashed = RunUntil([&] { return p->crashed(); }, 60);
    EXPECT_EQ(crashed, c.crash);
    EXPECT_LT(p->characterObject()->position().y, kVolume.y + 1) << "the character reached the volume";
    if (crashed) {
      EXPECT_TRUE(p->collided());
      EXPECT_NEAR(p->collisionTime(), scene().time().unscaledTime, engine::Time::kFixedStep * 1.5);
    } else {
      EXPECT_FALSE(p->collided());
    }
    p->DeletePlayer();
    scene().Destroy(p->gameObject());
    Frames(1);
  }
}

TEST_F(OutOfBoundsTest, ABodyOfNoRacerFallsThroughAndTheRacerGoesOn) {
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  StartFlight(*p, 30, 0);  // high above, clear of the volume
  engine::GameObject* prop = scene().CreateObject("Loose body");
  prop->tag = level_tags::kBody;
  prop->layer = level_layers::kPlayer;
  prop->SetPosition(kVolume + Vec3(0, 2, 0));
  prop->AddComponent<engine::Rigidbody>();
  prop->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
  Frames(60);
  EXPECT_LT(prop->position().y, kVolume.y + 1) << "the body reached the volume";
  EXPECT_FALSE(p->crashed());
}

}  // namespace
