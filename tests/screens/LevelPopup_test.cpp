/*
 * Follows a level button on the map through its press, the pop-up it opens and the start or close
 * of that pop-up. MakeButton builds a button around a level record; pressing it opens the pop-up,
 * opens the locked dialog, or does nothing after a drag. From the pop-up, ButtonPlay either starts
 * loading the level or gives way to the energy dialog, and ButtonClose clears the challenge rows
 * and lets the map scroll again. The tests steer these paths by editing the level, the profile's
 * energy fields and the scroller's drag amount before the call, so the order of edits and presses
 * matters.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gameplay/CameraPreview.h"
#include "gameplay/Jump.h"
#include "engine/text/Localization.h"
#include "screens/UIChallenge.h"
#include "screens/UIChallengeText.h"
#include "screens/UILevel.h"
#include "screens/UILevelPopup.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"
#include "ScreensFixture.h"

namespace {

// Holds the pop-up and the first level for the tests. Both are borrowed pointers, looked up again
// for each test.
class LevelPopupTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    // Has to come first: the interface and the data read below are set up by the base fixture.
    ScreensFixture::SetUp();
    popup = ui->levelPopup();
    ASSERT_NE(popup, nullptr);
    level = FirstLevel();
    ASSERT_NE(level, nullptr);
    // A locked level would open the locked dialog instead of the pop-up, and most tests here would
    // fail for the wrong reason.
    ASSERT_TRUE(level->unlocked);
    // The buttons read the map's scroller.
    UIMainMenu* map = ui->mainMenu();
    ASSERT_NE(map, nullptr);
    // Filled in only when the map has not already found its scroller.
    if (!map->uiScroll) map->uiScroll = ui->UIMainMenu->GetComponent<UIScroll>();
  }
  // A level button for `lvl` on the map, with a star template.
  UILevel* MakeButton(Data::Level& lvl) {
    auto* obj = scene().CreateObject("Level", ui->UIMainMenu->Find("LevelsHolder"));
    obj->AddComponent<engine::RectTransform>();
    obj->AddComponent<engine::Image>();
    obj->AddComponent<engine::Button>();
    auto* holder = scene().CreateObject("Stars", obj);
    holder->AddComponent<engine::RectTransform>();
    auto* starObj = scene().CreateObject("Star", holder);
    starObj->AddComponent<engine::RectTransform>();
    starObj->AddComponent<engine::Image>();
    // The image and the button are already on the object when UILevel joins them.
    auto* b = obj->AddComponent<UILevel>();
    // The holder and the star are bound by hand, as no layout describes this button. The star is a
    // template: SetStars makes its stars from it and the template itself stays under the holder.
    b->starHolder.Reset(holder);
    b->star.Reset(starObj);
    // The ids are copied from the level record, so a press leads back to the same record that the
    // test edits.
    b->levelId = lvl.uid;
    b->levelIndex = lvl.index;
    b->locationId = lvl.location_id;
    b->sublocationId = lvl.sublocationId;
    b->levelNumber = 1;
    return b;
  }
  UIScroll* scroll() { return ui->UIMainMenu->GetComponent<UIScroll>(); }

  UILevelPopup* popup = nullptr;
  Data::Level* level = nullptr;
};

TEST_F(LevelPopupTest, ButtonStarsAndTheirFill) {
  UILevel* b = MakeButton(*level);
  // Three stars with one earned: the first is full, and the others are empty and drawn at 0.8 of
  // the size.
  b->SetStars(3, 1);
  ASSERT_EQ(b->stars().size(), 3u);
  EXPECT_EQ(b->stars()[0]->GetComponent<engine::Image>()->sprite, b->starFull);
  EXPECT_EQ(b->stars()[1]->GetComponent<engine::Image>()->sprite, b->starEmpty);
  EXPECT_FLOAT_EQ(b->stars()[1]->localScale().x, 0.8f);
  EXPECT_TRUE(b->stars()[2]->activeSelf());
  // Setting them again replaces them.
  b->SetStars(1, 1);
  // The children are counted after a frame, by which time the three earlier stars must be gone
  // from the holder.
  Frames(1);
  EXPECT_EQ(b->stars().size(), 1u);
  EXPECT_EQ(ui->UIMainMenu->FindInDescendants("Stars")->childCount(), 2u);  // template + one star
}

TEST_F(LevelPopupTest, PressAfterADragDoesNotOpen) {
  UILevel* b = MakeButton(*level);
  // A drag amount of 11 marks the press as the end of a scroll, so it is ignored; the same press
  // with 0 is a tap and opens the pop-up.
  scroll()->dragAmount = 11;
  b->ButtonPressed();
  EXPECT_FALSE(ui->UILevelPopup->activeSelf());
  scroll()->dragAmount = 0;
  b->ButtonPressed();
  EXPECT_TRUE(ui->UILevelPopup->activeSelf());
  EXPECT_FALSE(scroll()->canScroll);
}

TEST_F(LevelPopupTest, LockedLevelShowsTheLockedDialog) {
  Data::Level* locked = nullptr;
  // There is no break, so this ends on the last locked level of the first location. Any locked one
  // would do.
  for (auto& l : data->locations[0]->levels)
    if (!l->unlocked) locked = l.get();
  ASSERT_NE(locked, nullptr);
  MakeButton(*locked)->ButtonPressed();
  EXPECT_FALSE(ui->UILevelPopup->activeSelf());
  EXPECT_TRUE(ui->UIInfo->activeSelf());
}

TEST_F(LevelPopupTest, RowsFollowTheChallenges) {
  level->challenges.clear();
  auto add = [&](challengeType t, float v, bool done) {
    // The id is the list's size before the add, so the three challenges get 0, 1 and 2.
    auto c = std::make_shared<Data::Challenge>(static_cast<int>(level->challenges.size()), "", t, v);
    c->completed = done;
    level->AddChallenge(c);
  };
  add(challengeType::Score, 1500, true);
  add(challengeType::FrontFlips, 1, false);
  add(challengeType::LandOnTarget, 0, false);
  UILevel* b = MakeButton(*level);
  b->ButtonPressed();
  ASSERT_EQ(popup->challenges.size(), 3u);
  // Rows stand in the order the challenges were added, so an index here is also the challenge's
  // index.
  auto row = [&](size_t i) { return popup->challenges[i]->GetComponent<UIChallenge>(); };
  EXPECT_EQ(row(0)->descriptionText->term, "challenge_score");
  // The float 1500 is shown as a whole number, with no decimals.
  EXPECT_EQ(*row(0)->descriptionText->Parameter("VALUE"), "1500");
  // A completed challenge takes the button's first star image, an open one the second.
  EXPECT_EQ(row(0)->starImage->sprite, b->starImages[0]);
  EXPECT_EQ(row(1)->descriptionText->term, "challenge_frontflip");
  EXPECT_EQ(row(1)->starImage->sprite, b->starImages[1]);
  EXPECT_EQ(row(2)->descriptionText->term, "challenge_target");
  // Landing on the target has no amount to show, so its text is given no VALUE at all rather than
  // a zero.
  EXPECT_EQ(row(2)->descriptionText->Parameter("VALUE"), nullptr);
  // Level indices count from 0 and the player sees them from 1.
  EXPECT_EQ(popup->numberText->Displayed(), "Level " + std::to_string(level->index + 1));
  // A second press rebuilds the rows rather than adding to them.
  popup->ButtonClose();
  EXPECT_TRUE(popup->challenges.empty());
  EXPECT_FALSE(ui->UILevelPopup->activeSelf());
  EXPECT_TRUE(scroll()->canScroll);
  b->ButtonPressed();
  EXPECT_EQ(popup->challenges.size(), 3u);
}

TEST_F(LevelPopupTest, PlayWithoutEnergyOpensTheEnergyDialogAndSpendsNothing) {
  MakeButton(*level)->ButtonPressed();
  gs->useEnergy = true;
  gs->unlimitedEnergy = false;
  gs->energyCount = 0;
  // With the free refill still unused, the refill variant of the energy dialog is the one to
  // expect.
  gs->wasFreeRefill = false;
  popup->ButtonPlay();
  EXPECT_EQ(gs->energyCount, 0);
  EXPECT_EQ(doubles->adverts.entryPoint, "rewarded-popup-map");
  EXPECT_FALSE(ui->UILevelPopup->activeSelf());
  EXPECT_TRUE(ui->UINotEnoughEnergyRefill->activeSelf());
  // The pop-up closes on this path as well, and takes its rows with it.
  EXPECT_TRUE(popup->challenges.empty());
}

TEST_F(LevelPopupTest, PlayWithEnergyNotInUseStartsAtOnce) {
  MakeButton(*level)->ButtonPressed();
  gs->useEnergy = false;
  gs->energyCount = 3;
  popup->ButtonPlay();
  // The count still drops from 3 to 2 with useEnergy off; the difference is that loading starts
  // with no icon flight before it.
  EXPECT_EQ(gs->energyCount, 2);
  EXPECT_EQ(data->selectedLocationId, level->location_id);
  EXPECT_EQ(data->selectedLevelIndex, 0);
  // MapIndexOf gives a negative number when the map has no button of its own for the level; the
  // level's index is expected in that case.
  const int onMap = ui->mainMenu()->MapIndexOf(level->uid);
  EXPECT_EQ(ui->mainMenu()->selectedLevelIndex, onMap >= 0 ? onMap : level->index) << "the map counts over its own buttons";
  // Play is disabled once pressed, so a second press cannot start the level again.
  EXPECT_FALSE(popup->buttonPlay->GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(popup->textLoading->activeSelf());
  EXPECT_TRUE(gs->loadLocationCoroutineRunning);
}

TEST_F(LevelPopupTest, PlayWithFullEnergyFliesTheIconAndStartsTheRefillClock) {
  auto* icon = scene().CreateObject("EnergyIcon", root);
  icon->AddComponent<engine::RectTransform>();
  icon->AddComponent<engine::Image>();
  // The currency double hands out this icon, which the flight needs.
  doubles->currency.energyIcon = icon;
  MakeButton(*level)->ButtonPressed();
  gs->useEnergy = true;
  gs->energyCount = PlayerProfile::baseEnergy;
  // An unset time shows that it is this play, taking the count below full, that starts the refill
  // clock.
  gs->energyTime = DateTime{};
  popup->ButtonPlay();
  EXPECT_EQ(gs->energyCount, PlayerProfile::baseEnergy - 1);
  EXPECT_TRUE(gs->energyTime.IsSet());
  ASSERT_TRUE(popup->energyIcon());
  // Loading text waits for the icon to land. At 60 frames a second, the 50 frames below last about
  // 0.83 s, longer than the flight.
  EXPECT_FALSE(popup->textLoading->activeSelf());
  Frames(50);  // 0.7 s flight, then the completion
  EXPECT_FALSE(popup->energyIcon());
  EXPECT_TRUE(popup->textLoading->activeSelf());
}

TEST_F(LevelPopupTest, BackKeyClosesWhilePlayIsInteractable) {
  engine::Input input;
  popup->input = &input;
  MakeButton(*level)->ButtonPressed();
  // A new input frame is opened before the key goes down, so the press counts as made in the frame
  // the pop-up reads.
  input.BeginFrame();
  input.OnKey(engine::Key::Back, true);
  Frames(1);
  EXPECT_FALSE(ui->UILevelPopup->activeSelf());

  MakeButton(*level)->ButtonPressed();
  // A disabled play button means that the level is already starting, and Back must then leave the
  // pop-up open.
  popup->buttonPlay->GetComponent<engine::Button>()->interactable = false;
  // The key is still held from the first half. It is released in one input frame and pressed in
  // the next, so that this is a new press and not a held key.
  input.BeginFrame();
  input.OnKey(engine::Key::Back, false);
  input.BeginFrame();
  input.OnKey(engine::Key::Back, true);
  Frames(1);
  EXPECT_TRUE(ui->UILevelPopup->activeSelf());
}

TEST_F(LevelPopupTest, ShownPopupTakesTheKindLookAndAPreviewThatExists) {
  // The layout's picture and tint are read before any press can replace them.
  const std::string layoutPicture = popup->previewImage->sprite;
  const engine::Vec4 layoutTint = popup->previewImage->color;
  // A level off the map has no picture of its own.
  Data::Level* offMap = nullptr;
  // Takes the first level of the first location that is off the map and has levels; empty slots
  // are skipped, and the loop ends once one is found.
  for (int p = 0; p < data->locations.Length() && !offMap; ++p)
    if (Data::Location* loc = data->locations[p]; loc && !loc->showOnMap && !loc->levels.empty())
      offMap = loc->levels[0].get();
  ASSERT_NE(offMap, nullptr);
  struct Case {
    const char* name;
    Data::Level* level;
    bool ownPicture;
  } cases[] = {{"a map level shows its picture untinted", level, true},
               {"a level without one keeps the layout's picture and tint", offMap, false}};
  // The map level goes first on purpose: the second case then also shows that its picture and
  // white tint do not linger on a level without a picture.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MakeButton(*c.level)->ButtonPressed();
    ASSERT_TRUE(ui->UILevelPopup->activeSelf());
    const std::string own = UILevelPopup::PreviewSprite(c.level->location_id, c.level->sublocationId, c.level->uid);
    // The name of the level's own picture is recorded even when that picture does not exist and
    // the image keeps the layout's.
    EXPECT_EQ(popup->previewImageSprite, own);
    EXPECT_EQ(popup->previewImage->sprite, c.ownPicture ? own : layoutPicture);
    EXPECT_EQ(popup->previewImage->color, c.ownPicture ? engine::Vec4(1) : layoutTint);
    popup->ButtonClose();
  }
  UILevel* b = MakeButton(*level);
  b->ButtonPressed();
  ASSERT_TRUE(ui->UILevelPopup->activeSelf());
  // Picks the sprite slot: 0 for a single jump, 1 for any other type.
  const size_t kind = level->type == levelType::SingleJump ? 0 : 1;
  EXPECT_EQ(popup->levelTypeBg->sprite, popup->levelTypeBgSprites[kind]);
  EXPECT_EQ(popup->multiJumpText->term, kind == 0 ? "singlejump_level" : "multijump_level");
  // Energy in use: the play label moves aside for the cost.
  popup->ButtonClose();
  // The pop-up is closed and pressed open again after each change of useEnergy, so that it lays
  // out the play label anew: at -37 beside the cost, at 0 without it.
  gs->useEnergy = true;
  b->ButtonPressed();
  EXPECT_EQ(popup->playText->GetComponent<engine::RectTransform>()->anchoredPosition().x, -37.0f);
  EXPECT_TRUE(popup->energyImage->activeSelf());
  popup->ButtonClose();
  gs->useEnergy = false;
  b->ButtonPressed();
  EXPECT_EQ(popup->playText->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0.0f);
  EXPECT_FALSE(popup->energyImage->activeSelf());
}

// After a play the location's content stays loaded: the pop-up of a level there films it live.
TEST_F(LevelPopupTest, LevelOfTheLoadedLocationIsPreviewedLive) {
  Frames(240);  // a first run drops into the first level, loading its location
  ASSERT_TRUE(data->currentLocation3DObject);
  ui->ChangeState(gameState::MainMenu);
  data->currentLocation3DObject->SetActive(false);  // as the way home leaves it
  // The live preview depends on the loaded location being the level's own, so this is settled
  // before the press.
  ASSERT_EQ(data->currentLocation3DObject_locationId, level->location_id);
  UILevel* b = MakeButton(*level);
  b->ButtonPressed();
  ASSERT_TRUE(ui->UILevelPopup->activeSelf());
  // The content was switched off above, so it is the press that turned it on for the camera to
  // film.
  EXPECT_TRUE(data->currentLocation3DObject->activeSelf());
  ASSERT_TRUE(ui->levelLight);
  EXPECT_TRUE(ui->levelLight->activeSelf()) << "the live preview is not lit";
  ASSERT_TRUE(popup->cameraPreview);
  EXPECT_TRUE(popup->cameraPreview->activeSelf());
  auto* camera = popup->cameraPreview->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  // The camera draws into the same texture that the pop-up's image displays; two different
  // textures would leave the preview without the view.
  EXPECT_EQ(popup->cameraImage->GetComponent<engine::RawImage>()->texture, camera->targetTexture);
  EXPECT_TRUE(popup->cameraImage->activeSelf());
  EXPECT_FALSE(popup->previewImage->gameObject()->activeSelf());
  ASSERT_FALSE(level->jumps.empty());
  // The preview camera looks at the start of the level's first jump, which is why the level must
  // have one.
  EXPECT_EQ(popup->cameraPreview->GetComponent<CameraPreview>()->target.get(), level->jumps[0]->start);
  // Closing puts the content, the light and the camera away.
  popup->ButtonClose();
  EXPECT_FALSE(data->currentLocation3DObject->activeSelf());
  EXPECT_FALSE(popup->cameraPreview->activeSelf());
  EXPECT_FALSE(ui->levelLight->activeSelf());
}

// Pressed without first running the frames that load a location, unlike the test above, so the
// preview falls back to the picture and both the camera and its image stay off.
TEST_F(LevelPopupTest, LevelElsewhereShowsItsPictureNotTheCamera) {
  UILevel* b = MakeButton(*level);
  b->ButtonPressed();
  EXPECT_FALSE(popup->cameraPreview->activeSelf());
  EXPECT_FALSE(popup->cameraImage->activeSelf());
  EXPECT_TRUE(popup->previewImage->gameObject()->activeSelf());
}

}  // namespace

// The longest challenge texts, in English and German, stay in their box between the star and
// the coin: the box clears both icons and every line at the fitted size fits the box.
TEST_F(LevelPopupTest, LongChallengeTextsStayBetweenTheStarAndTheCoin) {
  level->challenges.clear();
  auto add = [&](challengeType t, const char* area) {
    auto c = std::make_shared<Data::Challenge>(static_cast<int>(level->challenges.size()), "", t, 1);
    // The area named here goes into the challenge's text and makes it longer.
    c->targetString = area;
    level->AddChallenge(c);
  };
  add(challengeType::JumpThroughArea, "life_ring");
  add(challengeType::BumpHeadArea, "hanging_sign");
  add(challengeType::LandOnTarget, "");
  engine::Localization& terms = engine::Localization::Global();
  // The language is global to the process, so it is remembered here and put back at the end for
  // the tests that follow.
  const std::string was = terms.CurrentLanguage();
  UILevel* b = MakeButton(*level);
  // Left and right edges on the x axis, from the centre and half the width: a centre of 10 and a
  // width of 40 give -10 and 30. Comparing them works while the star, the text and the coin are
  // placed from the same origin.
  auto span = [](const engine::GameObject* o) {
    const auto* r = o->GetComponent<engine::RectTransform>();
    return std::pair<float, float>(r->anchoredPosition().x - r->sizeDelta().x * 0.5f,
                                   r->anchoredPosition().x + r->sizeDelta().x * 0.5f);
  };
  for (const char* language : {"en", "de"}) {
    ASSERT_TRUE(terms.SetCurrentLanguage(language));
    // The press comes after the change of language, so the rows are built with that language's
    // texts.
    b->ButtonPressed();
    ASSERT_EQ(popup->challenges.size(), 3u);
    for (const auto& r : popup->challenges) {
      UIChallenge* row = r->GetComponent<UIChallenge>();
      engine::Text* text = row->descriptionText.get();
      const std::string shown = text->Displayed();
      const auto box = span(text->gameObject());
      EXPECT_LE(span(row->starImage->gameObject()).second, box.first) << language << ": " << shown;
      EXPECT_GE(span(row->coinsHolder.get()).first, box.second) << language << ": " << shown;
      const float width = box.second - box.first;
      // Wraps the displayed text, with its parameters filled in, at the size the row settled on
      // and not at the layout's size.
      const auto lines = challenge_text::WrapLines(shown, text->fontSize, width);
      for (const auto& line : lines)
        EXPECT_LE(challenge_text::TextWidth(line, text->fontSize), width) << language << ": " << shown;
      // The lines are stacked at the face's line height and must fit within the row: three lines
      // need a row at least three line heights tall.
      EXPECT_LE(lines.size() * challenge_text::LineHeight(text->fontSize),
                r->GetComponent<engine::RectTransform>()->sizeDelta().y)
          << language << ": " << shown;
    }
    // Closing clears the rows, so the next language starts from an empty list.
    popup->ButtonClose();
  }
  terms.SetCurrentLanguage(was);
}
