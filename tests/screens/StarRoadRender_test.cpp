// The shipped star road drawn off screen over the map: the track with its stations, fill, marker
// and the one claim button; and the claim dialog of a head with the character's head alone in its
// view. Frames go to <build>/screenshots (star-road.png, star-road-claim.png) for a look. Skipped
// without a display.
#include <gtest/gtest.h>

#include "gameplay/GamePlayer.h"  // before the fixture, which reads the racer
#include "app/ShotFixture.h"
#include "content/DataRecords.h"
#include "engine/ui/Button.h"
#include "screens/UIReward.h"
#include "screens/UIStarRoad.h"

namespace {

class StarRoadRenderTest : public shots::ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    if (IsSkipped()) return;
    StartOnTheMapOverTheFirstLevel(30);
    if (HasFatalFailure()) return;
    // 45 stars with the first station claimed: the head of station 2 is offered, 3 waits.
    zdtest::SetStars(*game->data, 45);
    game->data->starRoadRewards[0]->collected = true;
    ui()->ShowStarRoadDialogue();
    zdtest::RunFrames(*game, 90);  // popped in, the track glided to the offered station
    dialog = ui()->UIStarRoad.get();
    road = dialog->GetComponent<UIStarRoad>();
    ASSERT_NE(road, nullptr);
  }
  shots::Image Without(engine::GameObject* o) {
    o->SetActive(false);
    shots::Image img = Render();
    o->SetActive(true);
    return img;
  }
  engine::GameObject* dialog = nullptr;
  UIStarRoad* road = nullptr;
};

TEST_F(StarRoadRenderTest, TheTrackShowsItsStationsAndTheOfferedClaim) {
  const shots::Image img = Capture("star-road");
  engine::GameObject* claim = road->station(1)->claimButton.get();
  ASSERT_TRUE(claim->activeInHierarchy());
  const shots::PixelRect r = shots::ScreenRectOf(claim);
  EXPECT_GE(r.y0, 0) << "the offered claim is in view";
  EXPECT_LE(r.y1, shots::kH);
  ExpectImagesDrawn(road->station(1)->gameObject(), img, Without(road->station(1)->gameObject()));
  ExpectTextsLegible(dialog, img);
  EXPECT_GT(shots::Stats(img, img.Bounds()).distinct, 20);
  // The marker stands on the track between station 2 and 3, above the fill's start.
  const shots::PixelRect marker = shots::ScreenRectOf(road->progressMarker->FindInDescendants("Star"));
  const shots::PixelRect second = shots::ScreenRectOf(road->station(1)->gameObject());
  EXPECT_LT(marker.y1, second.y1) << "the marker is above station 2 (screen y grows downwards)";
}

TEST_F(StarRoadRenderTest, AHeadClaimShowsTheHeadAlone) {
  road->station(1)->claimButton->GetComponent<engine::Button>()->Click();
  zdtest::RunFrames(*game, 40);
  const shots::Image img = Capture("star-road-claim");
  engine::GameObject* model = road->displayModel();
  ASSERT_NE(model, nullptr);
  engine::GameObject* view = model->parent();
  const double share = shots::ChangedShare(img, Without(model), shots::ScreenRectOf(view));
  EXPECT_GT(share, 0.05) << "the head fills a fair part of its view";
  ExpectTextsLegible(road->UIClaimDialogue.get(), img);
}

}  // namespace
