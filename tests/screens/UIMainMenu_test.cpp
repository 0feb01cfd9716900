#include <gtest/gtest.h>

#include <array>

#include "content/DataRecords.h"
#include "engine/ui/Text.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "gameplay/GamePlayer.h"
#include "screens/UIGate.h"
#include "screens/UIGateTimeline.h"
#include "screens/UILevel.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"
#include "ScreensFixture.h"

namespace {

class MapTest : public screenstest::ScreensFixture {
 protected:
  // The base SetUp has to run first, since ui, and with it the map, comes from the fixture.
  void SetUp() override {
    ScreensFixture::SetUp();
    map = ui->mainMenu();
    ASSERT_NE(map, nullptr);
  }
  // Switches the game to the map and gives it two frames; the check on initialised keeps a test
  // from reading buttons that were not built yet.
  void ShowMap() {
    ui->ChangeState(gameState::MainMenu);
    Frames(2);
    ASSERT_TRUE(map->initialised);
  }
  // Counts from the records rather than from the map, so it can serve as the expected value for
  // the number of buttons.
  int ShownLevels() const {
    int n = 0;
    for (const auto& l : data->locations.items)
      if (l->showOnMap) n += static_cast<int>(l->levels.size());
    return n;
  }
  // Turns seconds into whole frames at 60 per second. The added 0.5 rounds to the nearest frame,
  // so 0.6 s gives 36 frames even if the float product lands just under 36.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  UIMainMenu* map = nullptr;
};

TEST_F(MapTest, BuildsOneButtonPerShownLevelNumberedInMapOrder) {
  ShowMap();
  ASSERT_EQ(static_cast<int>(map->levels().size()), ShownLevels());
  int shown = 0;
  for (const auto& l : data->locations.items) shown += l->showOnMap ? 1 : 0;
  EXPECT_EQ(static_cast<int>(map->gates().size()), shown);
  // The numbering runs over the bands; a band's first button is level 1 of its location.
  for (size_t g = 0; g < map->layout().bands.size(); ++g) {
    const int first = map->layout().bands[g].firstButton;
    // A band whose first index lies past the last button has no button to look at, so it is
    // skipped instead of read out of range.
    if (first >= static_cast<int>(map->levels().size())) continue;
    const auto* b = map->levels()[static_cast<size_t>(first)]->GetComponent<UILevel>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->levelNumber, 1) << g;
  }
  // The selection ends the open run and the scroller aims at it.
  ASSERT_GE(map->selectedLevelIndex, 0);
  EXPECT_EQ(map->uiScroll->selectedItemIndex, map->selectedLevelIndex);
}

TEST_F(MapTest, HiddenLocationGetsNoBandOrButtons) {
  ASSERT_GE(data->locations.Length(), 2);
  // Hidden before ShowMap, so that the build of the buttons already sees the flag. ShownLevels
  // reads the same flag and drops by this location's levels.
  data->locations[1]->showOnMap = false;
  ShowMap();
  EXPECT_EQ(static_cast<int>(map->levels().size()), ShownLevels());
  for (const auto& r : map->levels())
    if (const auto* b = r->GetComponent<UILevel>()) {
      EXPECT_NE(b->locationId, data->locations[1]->id);
    }
}

TEST_F(MapTest, ScrollingStaysInsideTheOpenPart) {
  ShowMap();
  UIScroll* s = map->uiScroll;
  EXPECT_LE(s->Min(), s->Max());
  // Far beyond the end on purpose: UpdateLevels has to pull the offset back to Max.
  s->offset = 1e6f;
  map->UpdateLevels();
  EXPECT_LE(s->offset, s->Max());
  // With every location locked there is nothing to scroll to; the range is still a real one.
  for (const auto& l : data->locations.items) l->unlocked = false;
  map->UpdateLevels();
  // An empty range is Min equal to Max, not Min above Max, so clamping an offset to it still
  // works.
  EXPECT_EQ(s->itemsCount, 0);
  EXPECT_FLOAT_EQ(s->Min(), s->Max());
}

TEST_F(MapTest, PirateEntryNeedsAThousandBones) {
  gs->tutorialSpinFinished = true;
  struct Case {
    int bones;
    bool plain, ready;
  };
  // The price is inclusive: 999 bones show the plain button, 1000 already the ready one. The two
  // buttons exclude each other in every case.
  for (const Case c : {Case{999, true, false}, Case{1000, false, true}, Case{1500, false, true}}) {
    gs->bonesCount = c.bones;
    map->UpdatePirateWorldButtons();
    EXPECT_EQ(map->pirateWorldButton->activeSelf(), c.plain) << c.bones;
    EXPECT_EQ(map->pirateWorldButtonReady->activeSelf(), c.ready) << c.bones;
  }
  gs->bonesCount = 999;
  map->UpdatePirateWorldButtons();
  EXPECT_EQ(map->pirateWorldBonesCount->text, "999/1000");
  // With 999 bones the plain button was showing a moment ago, so hiding it now can only come from
  // the unfinished spin tutorial.
  gs->tutorialSpinFinished = false;
  map->UpdatePirateWorldButtons();
  EXPECT_FALSE(map->pirateWorldButton->activeSelf());
}

TEST_F(MapTest, EnteringThePirateWorldSpendsTheBonesAndStartsARun) {
  gs->bonesCount = 1500;
  const int serial = UIMainMenu::pirateRunSerial;
  map->PirateWorldButtonPlay();
  EXPECT_EQ(gs->bonesCount, 0);
  EXPECT_EQ(gs->play.currentPirateLevelIndex, 0);
  EXPECT_EQ(UIMainMenu::pirateRunSerial, serial + 1);
  EXPECT_EQ(data->selectedLocationId, UIMainMenu::kPirateLocationId);
}

// The stars of a button sit in an arc under it, each clear of its neighbours and of the button.
TEST_F(MapTest, AButtonsStarsDoNotOverlap) {
  ShowMap();
  const UILevel* three = nullptr;
  for (const auto& o : map->levels())
    if (const UILevel* l = o ? o->GetComponent<UILevel>() : nullptr; l && l->stars().size() == 3) {
      three = l;
      break;
    }
  ASSERT_NE(three, nullptr) << "no map level with three challenges";
  const auto box = [](const engine::GameObject* o) {
    const auto c = o->GetComponent<engine::RectTransform>()->CanvasCorners();
    return std::array<float, 4>{c[0].x, c[0].y, c[2].x, c[2].y};  // left, bottom, right, top
  };
  const auto button = box(three->gameObject());
  for (size_t i = 0; i < 3; ++i) {
    const auto s = box(three->stars()[i].get());
    EXPECT_LT(s[1], button[1]) << "star " << i << " reaches below the button";
    EXPECT_LT((s[1] + s[3]) / 2, button[1]) << "star " << i << " is centred below the button's edge";
    if (i > 0) {
      const auto prev = box(three->stars()[i - 1].get());
      EXPECT_LE(prev[2], s[0] + 0.5f) << "stars " << i - 1 << " and " << i << " overlap";
    }
  }
}

// Home in mid-flight: the map leaves no ragdoll simulating (and falling) behind it.
TEST_F(MapTest, ShowingTheMapRemovesTheRacersCharacters) {
  Frames(240);  // a first run drops into the first level, with its racer
  GamePlayer* racer = gs->play.localRacer;
  ASSERT_NE(racer, nullptr);
  ASSERT_NE(racer->characterObject(), nullptr);
  ShowMap();
  EXPECT_EQ(racer->characterObject(), nullptr);
}

// The pirate world's dialog does not stay over the pirate level, where it would take every aim.
TEST_F(MapTest, ThePirateDialogClosesWhenThePirateLevelStarts) {
  ShowMap();
  gs->tutorialSpinFinished = true;
  gs->bonesCount = 1500;
  map->PirateWorldButton();
  Frames(30);
  ASSERT_TRUE(GameUI::IsOpen(ui->UINotEnoughBones));
  map->PirateWorldButtonPlay();
  for (int i = 0; i < 600 && screenstate::current != gameState::Game; ++i) Frames(1);
  ASSERT_EQ(screenstate::current, gameState::Game);
  Frames(30);
  EXPECT_FALSE(GameUI::IsOpen(ui->UINotEnoughBones));
}

}  // namespace

namespace {

TEST_F(MapTest, AGateOpenedWhileTheMapStartsStillLeavesASelection) {
  ASSERT_GE(data->locations.Length(), 2);
  data->locations[0]->starGateCount = 0;  // the first gate asks for nothing
  // Location 1 starts locked, so finding it open below proves that the gate opened during the
  // start of the map.
  data->locations[1]->unlocked = false;
  // -1 means no selection; a value of 0 or more afterwards must have been set by the map itself.
  map->selectedLevelIndex = -1;
  ShowMap();
  EXPECT_TRUE(data->locations[1]->unlocked);
  EXPECT_GE(map->selectedLevelIndex, 0);
  EXPECT_GE(map->uiScroll->selectedItemIndex, 0);
  // The glide towards the selection stays inside the map.
  Frames(60);
  EXPECT_GE(map->uiScroll->offset, map->uiScroll->Min());
  EXPECT_LE(map->uiScroll->offset, map->uiScroll->Max());
}

}  // namespace

namespace {

TEST_F(MapTest, PickingALevelOfTheSecondBandSelectsItsIndexOverTheWholeMap) {
  ShowMap();
  ASSERT_GE(map->layout().bands.size(), 2u);
  const int first = map->layout().bands[1].firstButton;
  // Button takes an index over the whole map. If band 1 starts at button 10, this is button 12,
  // the third level of its location: levelNumber 3 counted from one, mapIndex 12 counted from
  // zero.
  UILevel* third = map->Button(first + 2);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->levelNumber, 3);
  EXPECT_EQ(third->mapIndex, first + 2);
  // The first tap only moves the selection to this button; the level is played by the tap further
  // down.
  third->ButtonSelected();
  EXPECT_EQ(map->selectedLevelIndex, first + 2);
  EXPECT_EQ(map->selectedLocationId, third->locationId);
  // A tap on the scroller's own item of the second band plays that level, not one of band 0.
  Data::Level* level = data->GetLevel(third->levelId);
  ASSERT_NE(level, nullptr);
  level->unlocked = true;
  // Puts the scroller on this item with no drag, the state in which a tap means play rather than
  // select.
  map->uiScroll->selectedItemIndex = first + 2;
  map->uiScroll->dragAmount = 0;
  third->ButtonSelected();
  EXPECT_EQ(data->selectedLocationId, third->locationId);
  // Here the index counts within the location, so the third level is 2, while the map's own
  // selectedLevelIndex stays at first + 2.
  EXPECT_EQ(data->selectedLevelIndex, 2);
  EXPECT_EQ(map->MapIndexOf(third->levelId), first + 2);
  EXPECT_EQ(map->MapIndexOf("no-such-level"), -1);
}

TEST_F(MapTest, AnOpeningLevelGlidesToItsButtonOverTheMapNotItsIndexInTheGame) {
  ASSERT_GE(data->locations.Length(), 2);
  data->locations[0]->showOnMap = false;  // the map's first button is no longer the game's first level
  ShowMap();
  UILevel* b = map->Button(2);
  ASSERT_NE(b, nullptr);
  // Guards the test itself: if both indexes were 2, a mix-up between them would go unnoticed
  // below.
  ASSERT_NE(b->levelIndex, 2);
  map->PlayUnlockLevelAnimation(b->levelId);
  EXPECT_EQ(map->selectedLevelIndex, 2);
  EXPECT_EQ(map->uiScroll->selectedItemIndex, 2);
  EXPECT_TRUE(map->snapToSelected);
  map->PlayUnlockLevelAnimation("no-such-level");  // nothing happens
  EXPECT_EQ(map->selectedLevelIndex, 2);
}

TEST_F(MapTest, AnOpeningGateTakesThreeSecondsThenGivesItsGiftAndRefreshes) {
  Seconds(3.0f);  // the start routine settles first (a first run leaves the map for level one)
  ShowMap();
  ASSERT_GE(data->locations.Length(), 2);
  UIGate* gate = map->Gate(0);
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(gate->lockImage.get(), nullptr);
  ASSERT_NE(gate->gateImage.get(), nullptr);
  data->locations[1]->unlocked = false;
  gate->Reset();
  const int coins = gs->coinsCount;
  map->PlayUnlockLocationAnimation(data->locations[1]->id);
  EXPECT_TRUE(data->locations[1]->unlocked);
  EXPECT_TRUE(gate->animating());
  EXPECT_EQ(map->uiScroll->selectedItemIndex, map->layout().bands[0].levelCounter);
  EXPECT_TRUE(map->snapToSelected);
  auto doorX = [&] { return gate->gateImage->GetComponent<engine::RectTransform>()->anchoredPosition().x; };
  Seconds(1.0f);
  EXPECT_TRUE(gate->lockImage->activeSelf());  // still shaking
  EXPECT_FLOAT_EQ(doorX(), 100.0f);
  EXPECT_FALSE(GameUI::IsOpen(ui->UIGateGift));
  Seconds(1.5f);
  EXPECT_FALSE(gate->lockImage->activeSelf());  // gone at 2 s, the door on its way
  EXPECT_LT(doorX(), 100.0f);
  EXPECT_GT(doorX(), -700.0f);
  Seconds(0.6f);
  EXPECT_FALSE(gate->animating());
  EXPECT_FLOAT_EQ(doorX(), -700.0f);
  EXPECT_FLOAT_EQ(gate->lockImage->localScale().x, gate->lockIconScale());
  EXPECT_TRUE(GameUI::IsOpen(ui->UIGateGift));
  // Either a character or 500 coins per side.
  EXPECT_EQ((gs->coinsCount - coins) % 500, 0);
  gate->Reset();
  EXPECT_TRUE(gate->lockImage->activeSelf());
  EXPECT_FLOAT_EQ(doorX(), 100.0f);
}

// The map is a band as wide as the portrait screen; a wider window shows a margin beside it.
// An open gate's door slides aside past the band's edge, and whatever of it lies beyond the
// band is cut there, so at any window shape the door stays on the band.
TEST_F(MapTest, AnOpenGatesDoorStaysOnTheBandAtAnyWindowShape) {
  Seconds(3.0f);  // the start routine settles first
  ASSERT_GE(data->locations.Length(), 2);
  data->locations[1]->unlocked = true;  // the first gate is open
  auto* canvas = root->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  for (engine::Vec2 window : {engine::Vec2(540, 960), engine::Vec2(1000, 700), engine::Vec2(1920, 1080)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + "x" + std::to_string(static_cast<int>(window.y)));
    canvas->SetScreenSize(window);
    ShowMap();
    UIGate* gate = map->Gate(0);
    ASSERT_NE(gate, nullptr);
    ASSERT_FLOAT_EQ(gate->gateImage->GetComponent<engine::RectTransform>()->anchoredPosition().x,
                    gatetime::kDoorOpenX);
    // The band's and the door's drawn extents across the canvas.
    float bandMin = 0, bandMax = 0, doorMin = 0, doorMax = 0;
    bool band = false, door = false;
    engine::WalkCanvas(*canvas, [&](const engine::CanvasElement& e) {
      if (!e.rect) return;
      const auto q = e.CanvasQuad();
      float lo = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), hi = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
      if (e.clipped) lo = std::max(lo, e.clip.min.x), hi = std::min(hi, e.clip.max().x);
      if (!band && e.object->name() == "Background" && e.object->parent() == map->levelsHolder.get())
        band = true, bandMin = lo, bandMax = hi;
      if (e.object == gate->gateImage.get()) door = true, doorMin = lo, doorMax = hi;
    });
    ASSERT_TRUE(band && door);
    EXPECT_GT(doorMax, bandMin + 100.0f) << "a strip of the open door shows on the band";
    EXPECT_GE(doorMin, bandMin - 0.5f) << "the door's left edge beyond the band, in the margin";
    EXPECT_LE(doorMax, bandMax + 0.5f);
  }
}

TEST_F(MapTest, PathLinesRunThroughTheOpenAndTheLockedButtons) {
  ShowMap();
  ASSERT_NE(map->unlockedLineRenderer.get(), nullptr);
  ASSERT_NE(map->lockedLineRenderer.get(), nullptr);
  // Locks every level first, so that exactly the two opened below make up the open run, whatever
  // the profile holds.
  for (auto& l : data->locations.items)
    for (auto& lv : l->levels) lv->unlocked = false;
  const auto& buttons = map->layout().buttons;
  ASSERT_GE(buttons.size(), 4u);
  data->locations[0]->levels[0]->unlocked = true;
  data->locations[0]->levels[1]->unlocked = true;
  map->UpdateLevels();
  const auto& open = map->unlockedLineRenderer->points;
  const auto& locked = map->lockedLineRenderer->points;
  ASSERT_GE(open.size(), 2u);
  EXPECT_EQ(open.front(), buttons[0]);
  // Button 1 closes the open line and starts the locked one; sharing this point keeps the path
  // free of a gap.
  EXPECT_EQ(open.back(), buttons[1]);
  ASSERT_GE(locked.size(), 2u);
  EXPECT_EQ(locked.front(), buttons[1]);  // from the last open button on
  EXPECT_EQ(locked.back(), buttons.back());
}

TEST_F(MapTest, StarRoadButtonShowsTheNextRewardOrTheClaim) {
  ShowMap();
  ASSERT_NE(map->starRoadButton.get(), nullptr);
  ASSERT_NE(map->starRoadClaimButton.get(), nullptr);
  gs->tutorialSpinFinished = false;
  map->UpdateStarRoadButtons();
  EXPECT_FALSE(map->starRoadButton->activeSelf());
  EXPECT_FALSE(map->starRoadClaimButton->activeSelf());
  gs->tutorialSpinFinished = true;
  // With nothing collected, the first reward is the next one, which is why the expected state is
  // worked out from entry 0.
  for (auto& r : data->starRoadRewards) r->collected = false;
  map->UpdateStarRoadButtons();
  const int stars = data->GetUnlockedStarsCount();
  ASSERT_FALSE(data->starRoadRewards.empty());
  // Computed instead of fixed, so the test holds for both outcomes: exactly one of the two buttons
  // shows.
  const bool reached = stars >= data->starRoadRewards[0]->starCount;
  EXPECT_EQ(map->starRoadClaimButton->activeSelf(), reached);
  EXPECT_EQ(map->starRoadButton->activeSelf(), !reached);
  EXPECT_EQ(map->starRoadCountText->text,
            std::to_string(stars) + "/" + std::to_string(data->GetNextStarRoadStarCount()));
  // Every station reached and collected: the plain button with the coins icon alone.
  for (auto& r : data->starRoadRewards) {
    r->collected = true;
    // A station at 0 stars is reached with any star count, so no real progress is needed to get to
    // the end of the road.
    r->starCount = 0;
  }
  map->UpdateStarRoadButtons();
  EXPECT_TRUE(map->starRoadButton->activeSelf());
  for (int i = 0; i < UIMainMenu::kRewardKinds; ++i)
    if (auto* o = map->srImages[static_cast<size_t>(i)].get()) {
      EXPECT_EQ(o->activeSelf(), i == static_cast<int>(starRoadReward::Coins)) << i;
    }
  // The button opens the star road.
  map->StarRoadButton();
  EXPECT_TRUE(GameUI::IsOpen(ui->UIStarRoad));
}

TEST_F(MapTest, GiftAndStarterPackButtonsFollowTheirTimers) {
  gs->tutorialBackflipFinished = true;
  ShowMap();
  ASSERT_NE(map->freeGift.get(), nullptr);
  ASSERT_NE(map->starterPackButton.get(), nullptr);
  map->freeGift->SetActive(true);
  const DateTime now = DateTime::UtcNow(gs->profileServices().clock);
  gs->dailyGiftTime = now.AddSeconds(3725.5);
  Frames(1);
  ASSERT_NE(map->freeGiftTimerText.get(), nullptr);
  EXPECT_TRUE(map->freeGiftTimerText->gameObject()->activeSelf());
  EXPECT_EQ(map->freeGiftTimerText->text.substr(0, 5), "01:02");
  EXPECT_FALSE(map->freeGiftReadyImage->activeSelf());
  gs->dailyGiftTime = now.AddSeconds(-1);
  Frames(1);
  EXPECT_FALSE(map->freeGiftTimerText->gameObject()->activeSelf());
  EXPECT_TRUE(map->freeGiftReadyImage->activeSelf());
  // The gift itself comes from the economy: without it the button does nothing; with it the
  // dialog opens showing what was given.
  map->FreeGiftButton();
  EXPECT_FALSE(GameUI::IsOpen(ui->UIDailyFreeGift));
  doubles->economy.giftDue = true;
  doubles->economy.coins = true;
  doubles->economy.value = 77;
  map->FreeGiftButton();
  EXPECT_TRUE(GameUI::IsOpen(ui->UIDailyFreeGift));
  ASSERT_NE(map->giftValueText.get(), nullptr);
  EXPECT_EQ(map->giftValueText->text, "77");
  ASSERT_NE(map->giftParticleSystem.get(), nullptr);
  EXPECT_TRUE(map->giftParticleSystem->IsPlaying());

  gs->packEnabled = true;
  gs->packPurchased = false;
  gs->packTime = now.AddHours(30);
  Frames(1);
  EXPECT_TRUE(map->starterPackButton->activeSelf());
  ASSERT_NE(map->packTimerText.get(), nullptr);
  ASSERT_NE(map->packTimerText->Parameter("HOURS"), nullptr);
  EXPECT_EQ(*map->packTimerText->Parameter("HOURS"), "29");
  gs->packPurchased = true;
  Frames(1);
  EXPECT_FALSE(map->starterPackButton->activeSelf());
  gs->packPurchased = false;
  gs->packTime = now.AddSeconds(-10);
  Frames(1);
  EXPECT_FALSE(map->starterPackButton->activeSelf());
}

}  // namespace
