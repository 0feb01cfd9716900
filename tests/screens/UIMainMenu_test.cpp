#include <gtest/gtest.h>

#include "content/DataRecords.h"
#include "engine/ui/Text.h"
#include "screens/UILevel.h"
#include "screens/UIMainMenu.h"
#include "screens/UIScroll.h"
#include "ScreensFixture.h"

namespace {

class MapTest : public screenstest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    map = ui->mainMenu();
    ASSERT_NE(map, nullptr);
  }
  void ShowMap() {
    ui->ChangeState(gameState::MainMenu);
    Frames(2);
    ASSERT_TRUE(map->initialised);
  }
  int ShownLevels() const {
    int n = 0;
    for (const auto& l : data->locations.items)
      if (l->showOnMap) n += static_cast<int>(l->levels.size());
    return n;
  }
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
  s->offset = 1e6f;
  map->UpdateLevels();
  EXPECT_LE(s->offset, s->Max());
  // With every location locked there is nothing to scroll to; the range is still a real one.
  for (const auto& l : data->locations.items) l->unlocked = false;
  map->UpdateLevels();
  EXPECT_EQ(s->itemsCount, 0);
  EXPECT_FLOAT_EQ(s->Min(), s->Max());
}

TEST_F(MapTest, PirateEntryNeedsAThousandBones) {
  gs->tutorialSpinFinished = true;
  struct Case {
    int bones;
    bool plain, ready;
  };
  for (const Case c : {Case{999, true, false}, Case{1000, false, true}, Case{1500, false, true}}) {
    gs->bonesCount = c.bones;
    map->UpdatePirateWorldButtons();
    EXPECT_EQ(map->pirateWorldButton->activeSelf(), c.plain) << c.bones;
    EXPECT_EQ(map->pirateWorldButtonReady->activeSelf(), c.ready) << c.bones;
  }
  gs->bonesCount = 999;
  map->UpdatePirateWorldButtons();
  EXPECT_EQ(map->pirateWorldBonesCount->text, "999/1000");
  gs->tutorialSpinFinished = false;
  map->UpdatePirateWorldButtons();
  EXPECT_FALSE(map->pirateWorldButton->activeSelf());
}

TEST_F(MapTest, EnteringThePirateWorldSpendsTheBonesAndStartsARun) {
  gs->bonesCount = 1500;
  const int serial = UIMainMenu::pirateRunSerial;
  map->PirateWorldButtonPlay();
  EXPECT_EQ(gs->bonesCount, 0);
  EXPECT_EQ(gs->currentPirateLevelIndex, 0);
  EXPECT_EQ(UIMainMenu::pirateRunSerial, serial + 1);
  EXPECT_EQ(data->selectedLocationId, UIMainMenu::kPirateLocationId);
}

}  // namespace

namespace {

TEST_F(MapTest, AGateOpenedWhileTheMapStartsStillLeavesASelection) {
  ASSERT_GE(data->locations.Length(), 2);
  data->locations[0]->starGateCount = 0;  // the first gate asks for nothing
  data->locations[1]->unlocked = false;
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
