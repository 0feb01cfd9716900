// Dressing characters: the parts of the chosen characters drawn under the right bones of the
// racer's puppet and of the menu model, re-dressing that replaces instead of adding, a bad choice
// that falls back, and drawn parts that follow the physical body through a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/DataRecords.h"
#include "engine/core/Log.h"
#include "engine/puppet/CharacterRig.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Templates.h"
#include "gameplay/CharacterBounds.h"
#include "gameplay/CharacterDresser.h"
#include "gameplay/RacerFixture.h"

using engine::Vec3;
using zdtest::RacerFixture;

namespace {

class DresserTest : public RacerFixture {
 protected:
  void SetUp() override {
    RacerFixture::SetUp();
    looks = CharacterDresser::SharedLooks(zdtest::AssetsDir() + "/characters/looks.json");
    ASSERT_TRUE(looks);
    dresser = std::make_unique<CharacterDresser>(looks);
    gs->play.seams.dresser = dresser.get();
    MakeLevel(levelType::SingleJump, Vec3(0, 0, 0), {Vec3(0, 0, 6)});
  }

  int IdAt(int position) const { return data->characters[static_cast<size_t>(position)]->id; }

  static engine::GameObject* Skin(engine::GameObject& root, int part) {
    return root.FindInDescendants(CharacterDresser::kSkinNames[part]);
  }
  static CharacterSkinPieces* Pieces(engine::GameObject& root, int part) {
    engine::GameObject* s = Skin(root, part);
    return s ? s->GetComponent<CharacterSkinPieces>() : nullptr;
  }
  // The drawn pieces on the racer's muscles.
  static size_t Renderers(GamePlayer& p) {
    return p.character.pmaster->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true).size();
  }

  // Every piece of a part sits on the bone its primitive names, at the primitive's offset, in
  // the primitive's colour.
  void ExpectPartBuilt(engine::GameObject& root, int part, int characterId) {
    SCOPED_TRACE(CharacterLooks::PartName(part));
    CharacterSkinPieces* built = Pieces(root, part);
    ASSERT_TRUE(built);
    EXPECT_EQ(built->characterId, characterId);
    EXPECT_EQ(Skin(root, part)->GetComponent<engine::CharacterSkin>()->characterId, characterId);
    const CharacterPartLook* look = looks->Find(characterId, part);
    ASSERT_TRUE(look);
    ASSERT_EQ(built->pieces.size(), look->primitives.size());
    for (size_t i = 0; i < look->primitives.size(); ++i) {
      const LookPrimitive& prim = look->primitives[i];
      engine::GameObject* piece = built->pieces[i].get();
      ASSERT_TRUE(piece);
      ASSERT_TRUE(piece->parent());
      EXPECT_EQ(piece->parent()->name(), prim.bone);
      EXPECT_LT(glm::length(piece->localPosition() - prim.offset), 1e-6f);
      auto* mesh = piece->GetComponent<engine::MeshRenderer>();
      ASSERT_TRUE(mesh);
      EXPECT_LT(glm::length(engine::Vec3(mesh->color) - prim.color), 1e-6f);
    }
  }

  std::shared_ptr<const CharacterLooks> looks;
  std::unique_ptr<CharacterDresser> dresser;
};

TEST_F(DresserTest, RacerWearsTheChosenPartsOnThePuppetsMuscles) {
  data->selectedHeadIndex = 3;
  data->selectedBodyIndex = 17;
  data->selectedLegsIndex = 40;
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  engine::GameObject& root = *p->character.root;
  ExpectPartBuilt(root, 0, IdAt(3));
  ExpectPartBuilt(root, 1, IdAt(17));
  ExpectPartBuilt(root, 2, IdAt(40));
  // Drawn on the bodies the physics moves, not on the animated bones.
  engine::Puppet& puppet = *p->character.pmaster;
  for (int part = 0; part < 3; ++part)
    for (const auto& piece : Pieces(root, part)->pieces)
      EXPECT_GE(puppet.MuscleIndexOf(piece->parent()), 0) << piece->name();

  // The CPU racer wears the first character whole.
  GamePlayer* cpu = MakeRacer(false);
  ASSERT_TRUE(cpu && cpu->character.valid());
  for (int part = 0; part < 3; ++part) ExpectPartBuilt(*cpu->character.root, part, IdAt(0));
}

TEST_F(DresserTest, RedressingReplacesThePiecesAndTheSameChoiceKeepsThem) {
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  engine::GameObject& root = *p->character.root;
  const auto count = [&](int h, int b, int l) {
    return looks->Find(IdAt(h), 0)->primitives.size() + looks->Find(IdAt(b), 1)->primitives.size() +
           looks->Find(IdAt(l), 2)->primitives.size();
  };
  struct Choice {
    int head, body, legs;
  } choices[] = {{1, 2, 3}, {5, 2, 3}, {5, 60, 12}, {0, 0, 0}, {75, 74, 73}};
  for (const Choice& c : choices) {
    SCOPED_TRACE(testing::Message() << c.head << " " << c.body << " " << c.legs);
    dresser->Dress(root, c.head, c.body, c.legs);
    EXPECT_EQ(Renderers(*p), count(c.head, c.body, c.legs));
    ExpectPartBuilt(root, 0, IdAt(c.head));
    ExpectPartBuilt(root, 2, IdAt(c.legs));
  }
  // Dressing with the same choice again (every reset does) builds nothing new.
  engine::GameObject* firstHeadPiece = Pieces(root, 0)->pieces.front().get();
  dresser->Dress(root, 75, 74, 73);
  EXPECT_EQ(Pieces(root, 0)->pieces.front().get(), firstHeadPiece);
  EXPECT_EQ(Renderers(*p), count(75, 74, 73));
}

TEST_F(DresserTest, UnknownPositionIsLoggedAndWearsTheFirstCharacter) {
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  engine::GameObject& root = *p->character.root;
  for (int bad : {-1, 76, 100000}) {
    engine::LogCapture log;
    EXPECT_EQ(dresser->Dress(root, bad, 4, bad), 3);
    EXPECT_TRUE(log.Contains("no character at position " + std::to_string(bad))) << bad;
    ExpectPartBuilt(root, 0, IdAt(0));
    ExpectPartBuilt(root, 1, IdAt(4));
    ExpectPartBuilt(root, 2, IdAt(0));
  }
  // A dresser without looks (an unreadable file) logs and builds nothing, without failing.
  engine::LogCapture log;
  CharacterDresser none(CharacterDresser::SharedLooks(zdtest::AssetsDir() + "/characters/missing.json"));
  EXPECT_EQ(none.Dress(root, 1, 1, 1), 0);
  EXPECT_TRUE(log.Contains("no character looks"));
  EXPECT_EQ(CharacterDresser::SharedLooks(zdtest::AssetsDir() + "/characters/missing.json"), nullptr);
}

TEST_F(DresserTest, MenuModelIsDressedOnItsAnimatedBones) {
  engine::GameObject* menu = dresser->SpawnMenuCharacter(scene(), nullptr, 8, 9, 10);
  ASSERT_TRUE(menu);
  ExpectPartBuilt(*menu, 0, IdAt(8));
  ExpectPartBuilt(*menu, 1, IdAt(9));
  ExpectPartBuilt(*menu, 2, IdAt(10));
  Frames(2);
  // Standing on the ground: the shoes near the floor, the head about a metre up.
  float lowest = 10, highest = -10;
  for (auto* mesh : menu->GetComponentsInChildren<engine::MeshRenderer>()) {
    lowest = std::min(lowest, mesh->gameObject()->position().y);
    highest = std::max(highest, mesh->gameObject()->position().y);
  }
  EXPECT_NEAR(lowest, 0.03f, 0.05f);
  EXPECT_NEAR(highest, 1.0f, 0.12f);
}

// A dressed racer dropped sideways crashes and tumbles limp: each frame the head's shape stays on
// the physical head body (within a few millimetres) wherever the body goes.
TEST_F(DresserTest, DrawnHeadFollowsThePhysicalHeadThroughACrash) {
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  engine::Puppet& puppet = *p->character.pmaster;
  engine::Rigidbody* head = puppet.muscle(puppet.FindMuscle("Head")).body();
  ASSERT_TRUE(head);
  CharacterSkinPieces* built = Pieces(*p->character.root, 0);
  ASSERT_TRUE(built && !built->pieces.empty());
  engine::GameObject* piece = built->pieces.back().get();
  const Vec3 offset = piece->localPosition();

  StartFlight(*p, 1.5f, 90, Vec3(0, -3, 0));
  const Vec3 start = head->position();
  float worst = 0, travelled = 0;
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    ASSERT_TRUE(piece);
    const Vec3 expected = head->position() + head->rotation() * offset;
    worst = std::max(worst, glm::length(piece->position() - expected));
    travelled = std::max(travelled, glm::length(head->position() - start));
  }
  EXPECT_TRUE(p->crashed());
  EXPECT_LT(worst, 0.005f);
  EXPECT_GT(travelled, 0.5f);  // it really fell
  EXPECT_LT(piece->position().y, 0.4f);  // and lies on the ground
}

}  // namespace

// Every character's parts drawn on the racer at rest fill a box of a person's size, boys' and
// girls' alike: a look piece placed far off its bone (or a shape of the wrong size) would make the
// cameras frame empty space around the body. Each part is worn alone on the first character, and
// measured by how far it takes the drawn box past that character's own.
TEST_F(DresserTest, EveryCharactersDrawnPartsFillABodysBox) {
  constexpr float kMaxReach = 0.5f;  // m past the plain body on any side (a hat, a tail, an umbrella)
  constexpr float kMaxSize = 1.5f;   // m along any axis
  GamePlayer* p = MakeRacer(true);
  ASSERT_TRUE(p && p->character.valid());
  engine::GameObject& root = *p->character.root;
  dresser->Dress(root, 0, 0, 0);
  const WorldBox plain = DrawnBounds(root);
  ASSERT_FALSE(plain.empty);
  float reachOfType[2] = {0, 0};
  for (int position = 0; position < static_cast<int>(data->characters.size()); ++position) {
    const CharacterLook* look = looks->Find(IdAt(position));
    ASSERT_TRUE(look) << "position " << position;
    for (int part = 0; part < 3; ++part) {
      SCOPED_TRACE(look->name + " " + CharacterLooks::PartName(part));
      int worn[3] = {0, 0, 0};
      worn[part] = position;
      dresser->Dress(root, worn[0], worn[1], worn[2]);
      const WorldBox box = DrawnBounds(root);
      const Vec3 size = box.max - box.min;
      const Vec3 below = plain.min - box.min, above = box.max - plain.max;
      const float reach = std::max({below.x, below.y, below.z, above.x, above.y, above.z});
      EXPECT_LE(reach, kMaxReach);
      EXPECT_LE(std::max({size.x, size.y, size.z}), kMaxSize);
      if (look->type == 0 || look->type == 1) reachOfType[look->type] = std::max(reachOfType[look->type], reach);
    }
  }
  // Both categories have pieces that reach out (hats, skirts, props): the bound is not vacuous.
  EXPECT_GT(reachOfType[0], 0.05f);
  EXPECT_GT(reachOfType[1], 0.05f);
}
