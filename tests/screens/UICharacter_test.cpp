// The character screen and the deck in the game's interface: the category opening on the first
// just-unlocked character, equip and its saved look, customise mode's arrows and its equip, the
// customise button shut by a shop character's body, back, the deck's slide and tabs, and a look
// mixed from three characters worn in the next run's play.
#include <gtest/gtest.h>

#include "content/DataRecords.h"
#include "engine/input/Input.h"
#include "engine/puppet/CharacterRig.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/CharacterDresser.h"
#include "gameplay/GamePlayer.h"
#include "screens/ScreenState.h"
#include "screens/UICharacter.h"
#include "screens/UIDeck.h"
#include "screens/UIScroll.h"
#include "ScreensFixture.h"

namespace {

// List positions of the table's first characters: 0 the rookie (id 0, owned), 1 the cat girl
// (id 7, owned), 2 the dino (74), 3 bob (75), 4 id 1, 5 id 2 (female), 6 id 3.
constexpr int kRookie = 0, kDino = 2, kId1 = 4, kId2 = 5, kId3 = 6;

// Takes null as not shown, and counts an object under an inactive parent as hidden even if it is
// active itself.
bool Shown(const engine::GameObject* _o) { return _o && _o->activeInHierarchy(); }

// A failed assertion returns from this helper only, so the calling test runs on after a button
// that was not shown.
void Tap(engine::GameObject* _button) {
  ASSERT_TRUE(Shown(_button)) << (_button ? _button->Path() : "none") << " is not shown";
  _button->GetComponent<engine::Button>()->Click();
}

// Unlocking marks parts as just unlocked, and the screen opens on the first marked card. Tests
// that need it to open elsewhere clear the marks after unlocking and before Open.
void ClearJustUnlocked(Data& _data) {
  for (auto& c : _data.characters) c->headJustUnlocked = c->bodyJustUnlocked = c->legsJustUnlocked = false;
}

class CharacterScreenTest : public screenstest::ScreensFixture {
 protected:
  // Unlocks and the worn look have to be set before this call, because the opening card is chosen
  // on entering the screen. A failed assertion ends Open alone and can leave screen null for the
  // test.
  void Open() {
    ui->ChangeState(gameState::MainMenu);
    ui->ChangeState(gameState::Character);
    Frames(2);
    screen = ui->character();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Shown(ui->UICharacter.get()));
    Settle();
  }
  // The list where it glides to, at once.
  void Settle() {
    // Writing the snap target straight into the offset spares the frames of the glide. UpdateItems
    // has to come second, since it works from the offset just set.
    screen->uiScroll->offset = screen->uiScroll->SnapTarget();
    screen->UpdateItems();
  }
  // The card number counts within the open category, not within data->characters: id 1 is at list
  // position 4 but is card 3, as the cat girl is not among the boys.
  void CentreCard(int _card) {
    screen->uiScroll->MoveTo(_card);
    Settle();
  }
  // Head, body, legs, in that order, as list positions and not character ids.
  charrules::Triple Worn() const { return {data->selectedHeadIndex, data->selectedBodyIndex, data->selectedLegsIndex}; }
  engine::GameObject* Arrow(int _part, bool _next) const {
    // The buttons lie in pairs by part, previous before next: the body's next arrow is 1 * 2 + 1 =
    // 3.
    return screen->prevNextButtons[static_cast<size_t>(_part * 2 + (_next ? 1 : 0))].get();
  }
  // Holds the key for one frame and lets it go in the next. The input object is global, so a key
  // left down would still be held at the next Press and in later tests.
  void Press(engine::Key _key) {
    engine::Input::Global().BeginFrame();
    engine::Input::Global().OnKey(_key, true);
    Frames(1);
    engine::Input::Global().BeginFrame();
    engine::Input::Global().OnKey(_key, false);
    Frames(1);
  }

  UICharacter* screen = nullptr;
};

TEST_F(CharacterScreenTest, ACategoryOpensOnItsFirstJustUnlockedCharacterAndClearsTheCategorysMarks) {
  // UnlockPart takes a character id, whereas the k constants are list positions. The later card is
  // unlocked first on purpose: opening on card 3 then shows that category order decides, not the
  // order of unlocking.
  ASSERT_TRUE(data->UnlockPart(3, Data::kLegs));  // card 4 of the boys
  ASSERT_TRUE(data->UnlockPart(1, Data::kHead));  // card 3: first in category order
  ASSERT_TRUE(data->UnlockPart(2, Data::kHead));  // a girl
  EXPECT_TRUE(gs->newMale);
  EXPECT_TRUE(gs->newFemale);
  Open();
  EXPECT_EQ(screen->centredCard(), 3);
  EXPECT_EQ(screen->CardOf(kId1), 3);
  // Card 4 loses its mark as well, although only card 3 is centred: opening a category clears all
  // of it at once.
  for (int p : {kId1, kId3}) {
    const Data::Character& c = *data->characters[p];
    EXPECT_FALSE(c.headJustUnlocked || c.bodyJustUnlocked || c.legsJustUnlocked) << "position " << p;
  }
  EXPECT_TRUE(data->characters[kId2]->headJustUnlocked) << "the girls' marks wait for their category";
  EXPECT_FALSE(gs->newMale);
  EXPECT_TRUE(gs->newFemale);
  EXPECT_FALSE(Shown(screen->newMaleIcon->gameObject()));
  EXPECT_TRUE(Shown(screen->newFemaleIcon->gameObject()));
  EXPECT_EQ(screen->characterNameText->term, "ch1");
  EXPECT_TRUE(Shown(screen->buttonLocked.get())) << "only its head is unlocked";
  EXPECT_FALSE(Shown(screen->equipButton.get()));
}

TEST_F(CharacterScreenTest, AMixedLookShowsNoHaloAndOpensAtTheStart) {
  ASSERT_TRUE(data->UnlockCharacter(1));
  ClearJustUnlocked(*data);
  // Head and legs from the rookie and the body from id 1 match no single character, so there is no
  // card for the halo. The indices are written directly, so this look is in place before the
  // screen opens.
  data->selectedHeadIndex = kRookie;
  data->selectedBodyIndex = kId1;
  data->selectedLegsIndex = kRookie;
  Open();
  EXPECT_FALSE(Shown(screen->selectedHalo.get()));
  EXPECT_EQ(screen->centredCard(), 0);
  EXPECT_TRUE(Shown(screen->equipButton.get())) << "the rookie is not worn whole";
}

TEST_F(CharacterScreenTest, EquipWearsTheCentredCharacterAndItsHaloFollows) {
  ASSERT_TRUE(data->UnlockCharacter(1));
  ClearJustUnlocked(*data);
  Open();
  EXPECT_TRUE(Shown(screen->selectedHalo.get())) << "the rookie is worn whole";
  EXPECT_FALSE(Shown(screen->equipButton.get()));
  CentreCard(3);
  Tap(screen->equipButton.get());
  EXPECT_EQ(Worn(), (charrules::Triple{kId1, kId1, kId1}));
  EXPECT_FALSE(Shown(screen->equipButton.get()));
  auto* halo = screen->selectedHalo->GetComponent<engine::RectTransform>();
  // Cards are one button width apart starting at 0, so card 3 puts the halo at three widths.
  EXPECT_FLOAT_EQ(halo->anchoredPosition().x, screen->buttonSize.x * 3);
  CentreCard(1);
  EXPECT_TRUE(Shown(screen->buyButton.get())) << "the dino is sold in the shop";
  EXPECT_FALSE(Shown(screen->buttonLocked.get()));
}

TEST_F(CharacterScreenTest, CustomiseArrowsPickUnlockedPartsAndEquipTheEditedLook) {
  ASSERT_TRUE(data->UnlockCharacter(1));
  ASSERT_TRUE(data->UnlockPart(3, Data::kHead));
  ClearJustUnlocked(*data);
  Open();
  Tap(screen->customiseButton.get());
  ASSERT_TRUE(screen->customising());
  for (const auto& card : screen->characters) EXPECT_FALSE(Shown(card.get()));
  EXPECT_FALSE(screen->uiScroll->enabled()) << "the list holds still";
  // Each step starts from the look the step before left, so their order matters. The first goes
  // from position 0 to 4, passing the owned cat girl at 1 too. The second passes id 2 at 5, which
  // is locked, and stops at 6. Body backwards from 0 passes 6, where only the head is unlocked,
  // and lands on 4. The equip button shows only while the edited look differs from the worn one.
  struct Step {
    int part;
    bool next;
    charrules::Triple edited;
    bool equipShown;
  } steps[] = {
      {0, true, {kId1, kRookie, kRookie}, true},    // the dino and bob are skipped
      {0, true, {kId3, kRookie, kRookie}, true},    // a head alone is enough
      {0, true, {kRookie, kRookie, kRookie}, false},  // round to the worn head: nothing to equip
      {1, false, {kRookie, kId1, kRookie}, true},   // back from the first wraps to the last unlocked body
      {2, true, {kRookie, kId1, kId1}, true},
  };
  for (const Step& s : steps) {
    Tap(Arrow(s.part, s.next));
    EXPECT_EQ(screen->edited(), s.edited) << "part " << s.part;
    EXPECT_EQ(Shown(screen->equipCustomisedButton.get()), s.equipShown) << "part " << s.part;
  }
  Tap(screen->equipCustomisedButton.get());
  // Nothing was worn until this tap; the arrows changed only the edited look. Now both are equal,
  // which hides the equip button again.
  EXPECT_EQ(Worn(), (charrules::Triple{kRookie, kId1, kId1}));
  EXPECT_FALSE(Shown(screen->equipCustomisedButton.get()));
  // Back leaves customise mode, then the screen.
  Press(engine::Key::Back);
  EXPECT_FALSE(screen->customising());
  EXPECT_TRUE(Shown(screen->characters[0].get()));
  Press(engine::Key::Back);
  EXPECT_EQ(screenstate::current, gameState::MainMenu);
  EXPECT_FALSE(Shown(ui->UICharacter.get()));
}

TEST_F(CharacterScreenTest, AShopCharactersBodyShutsCustomiseMode) {
  // 74 is the dino's id and kDino its list position. Head and legs stay the rookie's, so the body
  // alone is what shuts the button.
  ASSERT_TRUE(data->UnlockCharacter(74));
  ClearJustUnlocked(*data);
  data->selectedBodyIndex = kDino;
  Open();
  EXPECT_FALSE(screen->customiseButton->GetComponent<engine::Button>()->interactable);
  EXPECT_EQ(screen->customiseText->color, engine::Vec4(0.5f, 0.5f, 0.5f, 1.0f));
  CentreCard(0);
  // The button's state has to follow the equip at once: no frame runs between this tap and the
  // checks below.
  Tap(screen->equipButton.get());  // the rookie whole again
  EXPECT_TRUE(screen->customiseButton->GetComponent<engine::Button>()->interactable);
  EXPECT_EQ(screen->customiseText->color, engine::Vec4(1.0f));
}

TEST_F(CharacterScreenTest, TheDeckSlidesInPinsAtItsPlaceAndMarksTheTab) {
  // Four levels open and the tutorial done: the map shows the deck, and the first spin is due.
  for (int i = 0; i < 4; ++i) data->locations[0]->levels[static_cast<size_t>(i)]->unlocked = true;
  gs->tutorialFinished = true;
  gs->tutorialSpinFinished = false;
  Open();
  auto* deck = ui->UIDeck->GetComponent<UIDeck>();
  ASSERT_NE(deck, nullptr);
  ASSERT_TRUE(deck->shown);
  EXPECT_EQ(deck->currentTab, 0);
  // In the sprite pairs, index 1 is the look of the open tab and 0 that of a closed one.
  EXPECT_EQ(deck->buttonCharacters->GetComponent<engine::Image>()->sprite, deck->imageCharacterSprites[1]);
  EXPECT_EQ(deck->buttonMap->GetComponent<engine::Image>()->sprite, deck->imageMapSprites[0]);
  auto* bar = deck->deck->GetComponent<engine::RectTransform>();
  Frames(30);
  // Compared exactly, so after these 30 frames the slide must have ended on its place and not
  // merely near it.
  EXPECT_EQ(bar->anchoredPosition(), engine::Vec2(0.0f, UIDeck::kShownY));
  EXPECT_TRUE(Shown(deck->tutorialPanel.get())) << "the first spin is due: the hand points at the spin tab";
  Tap(deck->buttonMap.get());
  EXPECT_EQ(screenstate::current, gameState::MainMenu);
  EXPECT_EQ(deck->currentTab, 1);
  Tap(deck->buttonSpin.get());
  EXPECT_EQ(screenstate::current, gameState::PrizeMachine);
}

// A look mixed from three characters, equipped in customise mode, is what the next run's racer
// wears.
TEST(CharacterScreenRuns, AMixedLookIsSavedAndWornInTheNextRunsPlay) {
  // Both runs use this directory, which is how the second finds the look the first one saved.
  // Declared before the games, it outlives them both.
  zdtest::TempDir dir("character-mix");
  // Started and nothing loading for `_still` frames; in a level too when `_inLevel`.
  auto settle = [](MainScene& _game, bool _inLevel, int _still = 1) {
    // Counts settled frames in a row; one unsettled frame sets it back to 0. After 1500 frames the
    // loop gives up and the lambda returns false, so a game that hangs fails the test instead of
    // blocking it.
    int still = 0;
    for (int i = 0; i < 1500 && still < _still; ++i) {
      zdtest::RunFrames(_game, 1);
      const GameState& gs = *_game.gameState;
      const GameUI* ui = GameUI::Instance();
      const bool settled = gs.startGameFinished && !gs.loadLocationCoroutineRunning && ui &&
                           !Shown(ui->UILoadingScreen.get());
      const bool inLevel = screenstate::current == gameState::Game && _game.data->currentLocation3DObject.get();
      still = settled && (!_inLevel || inLevel) ? still + 1 : 0;
    }
    return still >= _still;
  };
  {
    // The block ends the first game before the second is made, so the two never exist together and
    // the second can only know the look from the directory.
    auto game = zdtest::MakeGame(dir.path());
    ASSERT_TRUE(settle(*game, true)) << "the first run did not reach its level";
    GameUI& ui = GameUI::Current();
    ASSERT_TRUE(game->data->UnlockCharacter(1));
    ASSERT_TRUE(game->data->UnlockCharacter(3));
    ui.HideTutorial();
    ui.ChangeState(gameState::MainMenu);
    ui.ChangeState(gameState::Character);
    zdtest::RunFrames(*game, 2);
    UICharacter* screen = ui.character();
    ASSERT_NE(screen, nullptr);
    Tap(screen->customiseButton.get());
    Tap(screen->prevNextButtons[1].get());  // head: id 1
    Tap(screen->prevNextButtons[3].get());  // body: id 1
    Tap(screen->prevNextButtons[3].get());  // body: id 3
    // Two taps on the body's next arrow go from position 0 to 4 and on to 6, past the locked id 2
    // at 5. The legs were not touched and stay the rookie's.
    ASSERT_EQ(screen->edited(), (charrules::Triple{kId1, kId3, kRookie}));
    Tap(screen->equipCustomisedButton.get());
  }
  auto game = zdtest::MakeGame(dir.path());
  // No level is required here, only 60 settled frames in a row, so a short pause between two loads
  // is not taken for the end of the start.
  ASSERT_TRUE(settle(*game, false, 60)) << "the second run did not start";
  EXPECT_EQ(game->data->selectedHeadIndex, kId1);
  EXPECT_EQ(game->data->selectedBodyIndex, kId3);
  EXPECT_EQ(game->data->selectedLegsIndex, kRookie);
  Data::Level* level = game->data->locations[0]->levels[0].get();
  // The selection is set to the same level that LoadLocation is given, so the two agree when play
  // starts.
  game->data->selectedLocationId = level->location_id;
  game->data->selectedSublocationId = level->sublocationId;
  game->data->selectedLevelIndex = 0;
  game->gameState->LoadLocation(level->location_id, level->sublocationId, "", false, false);
  ASSERT_TRUE(settle(*game, true)) << "the second run's play did not start";
  engine::GameObject* racer = game->gameState->play.localRacer->characterObject();
  // Skins carry character ids, not list positions: positions 4, 6 and 0 are ids 1, 3 and 0, in the
  // order head, body, legs.
  const int ids[3] = {1, 3, 0};
  for (int part = 0; part < 3; ++part) {
    engine::GameObject* skin = racer->FindInDescendants(CharacterDresser::kSkinNames[part]);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetComponent<engine::CharacterSkin>()->characterId, ids[part]) << CharacterDresser::kSkinNames[part];
  }
}

}  // namespace
