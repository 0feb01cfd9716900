// The gate gift dialog's two sides: a dressed model of each character given, or the coins for a
// character the player had whole already; a new showing replaces the models and closing the
// dialog removes them.
#include <gtest/gtest.h>

#include "content/DataRecords.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/Text.h"
#include "gameplay/CharacterDresser.h"
#include "screens/UIDialogue.h"
#include "screens/UIGateGiftDisplay.h"
#include "screens/UIMainMenu.h"
#include "ScreensFixture.h"

namespace {

class GateGiftTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    map = ui->mainMenu();
    ASSERT_NE(map, nullptr);
    dialog = ui->UIGateGift.get();
    ASSERT_NE(dialog, nullptr);
  }
  // Opens the map up to (not including) location `firstLocked` of ids 3..6 (7: all open).
  void OpenMapUpTo(int firstLocked) {
    for (int id = 3; id <= 6; ++id)
      if (Data::Location* l = data->GetLocation(id)) l->unlocked = id < firstLocked;
  }
  void SetWhole(int id, bool whole) {
    Data::Character* c = data->GetCharacter(id);
    ASSERT_NE(c, nullptr) << id;
    c->headUnlocked = c->bodyUnlocked = c->legsUnlocked = whole;
  }
  engine::GameObject* Part(const char* prefix, int side) const {
    return dialog->FindInDescendants(prefix + std::to_string(side));
  }
  UIGateGiftDisplay* display() const { return dialog->GetComponent<UIGateGiftDisplay>(); }
  engine::GameObject* View(int side) const {
    engine::GameObject* character = Part("Character", side);
    auto* view = character ? character->GetComponentInChildren<engine::ModelView>(true) : nullptr;
    return view ? view->gameObject() : nullptr;
  }
  // The menu models standing in a side's view.
  int ModelsIn(int side) const {
    int n = 0;
    if (engine::GameObject* view = View(side))
      for (auto* c : view->children()) n += c->FindInDescendants("HeadSkin") ? 1 : 0;
    return n;
  }
  // The character each skin of a model wears: head, body and legs must all be `id`.
  static void ExpectWears(engine::GameObject* model, int id) {
    ASSERT_NE(model, nullptr);
    for (const char* skin : CharacterDresser::kSkinNames) {
      engine::GameObject* s = model->FindInDescendants(skin);
      ASSERT_NE(s, nullptr) << skin;
      auto* built = s->GetComponent<CharacterSkinPieces>();
      ASSERT_NE(built, nullptr) << skin;
      EXPECT_EQ(built->characterId, id) << skin;
      EXPECT_FALSE(built->pieces.empty()) << skin;
    }
  }
  UIMainMenu* map = nullptr;
  engine::GameObject* dialog = nullptr;
};

TEST_F(GateGiftTest, EachSideShowsItsCharacterModelOrTheCoins) {
  struct Case {
    int firstLocked;
    int id1, id2;
    bool whole1, whole2;
  } cases[] = {
      {3, 10, 13, false, false},  // both new: two models
      {4, 3, 53, true, false},    // the first already whole: its coins and the second's model
      {5, 15, 65, false, true},
      {7, 49, 14, true, true},    // both whole: coins on both sides, no model
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "map open before location " << c.firstLocked);
    OpenMapUpTo(c.firstLocked);
    SetWhole(c.id1, c.whole1);
    SetWhole(c.id2, c.whole2);
    const int coins = gs->coinsCount;
    map->ShowGateGiftDialogue();
    ASSERT_TRUE(GameUI::IsOpen(ui->UIGateGift));
    ASSERT_NE(display(), nullptr);
    ASSERT_NE(map->gateGiftParticleSystem.get(), nullptr);
    EXPECT_TRUE(map->gateGiftParticleSystem->IsPlaying()) << "the gift bursts out";
    EXPECT_EQ(gs->coinsCount - coins, 500 * ((c.whole1 ? 1 : 0) + (c.whole2 ? 1 : 0)));
    const int ids[] = {c.id1, c.id2};
    const bool whole[] = {c.whole1, c.whole2};
    for (int side = 1; side <= 2; ++side) {
      SCOPED_TRACE(::testing::Message() << "side " << side);
      const int id = ids[side - 1];
      ASSERT_NE(Part("Coins", side), nullptr);
      ASSERT_NE(Part("Character", side), nullptr);
      EXPECT_EQ(Part("Coins", side)->activeSelf(), whole[side - 1]);
      EXPECT_EQ(Part("Character", side)->activeSelf(), !whole[side - 1]);
      if (whole[side - 1]) {
        EXPECT_EQ(display()->model(side), nullptr);
        EXPECT_EQ(ModelsIn(side), 0);
        continue;
      }
      ASSERT_NE(View(side), nullptr);
      EXPECT_EQ(display()->characterId(side), id);
      EXPECT_EQ(ModelsIn(side), 1);
      ASSERT_NE(display()->model(side), nullptr);
      EXPECT_EQ(display()->model(side)->parent(), View(side));
      ExpectWears(display()->model(side), id);
      auto* name = Part("CharacterName", side)->GetComponent<engine::Text>();
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->term, "ch" + std::to_string(id));
    }
    ui->UIGateGift->GetComponent<UIDialogue>()->Close();
  }
}

TEST_F(GateGiftTest, ANewShowingReplacesTheModelsAndClosingRemovesThem) {
  OpenMapUpTo(3);
  SetWhole(10, false);
  SetWhole(13, false);
  map->ShowGateGiftDialogue();
  engine::Ref<engine::GameObject> first1(display()->model(1)), first2(display()->model(2));
  ASSERT_TRUE(first1.get() && first2.get());
  Frames(3);  // the models sway while the dialog is open
  EXPECT_NE(first1->localRotation(), first2->localRotation());

  // Shown again while open, for the next gate: new characters, still one model a side.
  OpenMapUpTo(4);
  SetWhole(3, false);
  SetWhole(53, false);
  map->ShowGateGiftDialogue();
  EXPECT_EQ(first1.get(), nullptr) << "the old models are gone at once";
  EXPECT_EQ(first2.get(), nullptr);
  EXPECT_EQ(ModelsIn(1), 1);
  EXPECT_EQ(ModelsIn(2), 1);
  ExpectWears(display()->model(1), 3);
  ExpectWears(display()->model(2), 53);
  Frames(2);
  EXPECT_EQ(ModelsIn(1), 1);
  EXPECT_EQ(ModelsIn(2), 1);

  // The close button closes the dialog and takes the models with it.
  engine::Ref<engine::GameObject> second1(display()->model(1));
  auto* close = dialog->FindInDescendants("ButtonClose");
  ASSERT_NE(close, nullptr);
  close->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(GameUI::IsOpen(ui->UIGateGift));
  EXPECT_EQ(second1.get(), nullptr);
  EXPECT_EQ(display()->model(1), nullptr);
  EXPECT_EQ(display()->model(2), nullptr);
  Frames(2);
  EXPECT_EQ(ModelsIn(1), 0);
  EXPECT_EQ(ModelsIn(2), 0);
}

TEST_F(GateGiftTest, TheFirstGiftRequestsEveryCharacterModelOnce) {
  data->charactersLoaded = false;
  OpenMapUpTo(3);
  SetWhole(10, false);
  SetWhole(13, true);
  map->ShowGateGiftDialogue();
  EXPECT_TRUE(data->charactersLoaded);
  const Data::Character* given = data->GetCharacter(10);
  EXPECT_TRUE(!given->headMesh.empty() || !given->bodyMesh.empty()) << "the given character's model is loaded";
  // A model finishing its load while the dialog is open redresses its side, keeping the model.
  engine::GameObject* model = display()->model(1);
  display()->UpdateCharacter(data->GetCharacterIndex(10));
  EXPECT_EQ(display()->model(1), model);
  ExpectWears(model, 10);
}

}  // namespace
