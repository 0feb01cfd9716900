// The star road dialog in the game's interface: the track built from the table, the claim button
// on the one claimable station, claims of coins and character parts with their dialog, the
// refusal of a claim out of order, and the saved claim.
#include <gtest/gtest.h>

#include "content/DataRecords.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gameplay/CharacterDresser.h"
#include "screens/UIReward.h"
#include "screens/UIScroll.h"
#include "screens/UIStarRoad.h"
#include "ScreensFixture.h"

namespace {

using SrState = starroad::StationState;

// Opens the star road on a chosen number of stars and claims, then works it through its own
// buttons. Stations are indexed from 0 here, so the table's station 3 is Station(2).
class StarRoadTest : public screenstest::ScreensFixture {
 protected:
  // Opens the star road with `stars` stars and stations 1..`claimed` claimed.
  void Open(int stars, int claimed = 0) {
    // Stars and claims are set before the dialog is shown, because showing it is what brings the
    // stations up to date. Flags from `claimed` on are reset as well: Open(40, 2) leaves stations
    // 0 and 1 collected and 2 as the next to claim.
    zdtest::SetStars(*data, stars);
    for (size_t i = 0; i < data->starRoadRewards.size(); ++i)
      data->starRoadRewards[i]->collected = static_cast<int>(i) < claimed;
    ui->ShowStarRoadDialogue();
    Frames(2);
    road = ui->UIStarRoad->GetComponent<UIStarRoad>();
    ASSERT_NE(road, nullptr);
    // Where the track glides to, at once.
    road->uiScroll->offset = road->uiScroll->SnapTarget();
    // Applies the new offset to the stations. Those out of view are inactive, so without the jump
    // Shown() could report false for a station the track had not yet reached.
    road->UpdateItems();
  }
  UIReward& Station(int i) const {
    UIReward* r = road->station(i);
    // A non-fatal check, because gtest's fatal ones need a function that returns void. The index
    // must be one of a built station.
    EXPECT_NE(r, nullptr) << i;
    return *r;
  }
  // Looks at the whole chain of parents, so an active icon in a hidden station counts as not
  // shown; null counts as not shown too.
  static bool Shown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
  void TapClaim(int i) {
    engine::GameObject* b = Station(i).claimButton.get();
    // The click goes straight to the component, so the test itself has to make sure the player
    // could see the button.
    ASSERT_TRUE(Shown(b)) << "station " << i << " offers no claim";
    b->GetComponent<engine::Button>()->Click();
    Frames(2);
  }
  void TapCollect() {
    road->collectButton->GetComponent<engine::Button>()->Click();
    Frames(2);
  }
  bool ClaimOpen() const { return Shown(road->UIClaimDialogue.get()); }

  UIStarRoad* road = nullptr;
};

TEST_F(StarRoadTest, BuildsEveryStationFromTheTable) {
  Open(0);
  ASSERT_EQ(road->stationCount(), 41);
  EXPECT_FALSE(Shown(road->reward.get())) << "the template stays hidden";
  const UIReward& first = Station(0);
  EXPECT_EQ(first.starCountText->text, "10");
  EXPECT_EQ(first.rewardValueText->text, "x100");
  EXPECT_TRUE(Shown(first.coinsImage.get()));
  EXPECT_FALSE(Shown(first.headImage.get()));
  // Compares the localisation term and not the displayed text, so the check holds in any language.
  EXPECT_EQ(Station(2).rewardNameText->term, "reward_Body") << "station 3 gives a whole character";
  EXPECT_TRUE(Shown(Station(2).fullBodyImage.get()));
  EXPECT_EQ(Station(40).starCountText->text, "985");
  // Uses activeSelf() because Shown() would be false for a station outside the view, whatever its
  // icon.
  EXPECT_TRUE(Station(40).legsImage->activeSelf()) << "the top station, out of view, has its icon set";
  // With no stars nothing is claimable, the fill is empty and the track sits at the bottom.
  for (int i = 0; i < 41; ++i) EXPECT_EQ(Station(i).state(), SrState::Ahead) << i;
  EXPECT_FLOAT_EQ(road->roadFillImage->fillAmount, 0.0f);
  EXPECT_EQ(road->uiScroll->selectedItemIndex, -1);
  EXPECT_EQ(road->unlockedStarsText->text, "0");
}

// 20 stars reach the first two stations, at 10 and at 20, so the limit itself counts as reached.
// The second still waits for the first to be claimed.
TEST_F(StarRoadTest, OnlyTheFirstReachedStationOffersItsClaim) {
  Open(20);
  EXPECT_EQ(Station(0).state(), SrState::Claimable);
  EXPECT_TRUE(Shown(Station(0).claimButton.get()));
  EXPECT_TRUE(Shown(Station(0).claimArrow.get()));
  EXPECT_EQ(Station(1).state(), SrState::Reached);
  EXPECT_FALSE(Shown(Station(1).claimButton.get())) << "claims happen in order";
  EXPECT_TRUE(Shown(Station(1).starCountUnlockedText->gameObject()));
  EXPECT_FALSE(Shown(Station(1).starCountText->gameObject()));

  // The capture has to exist before the call whose message it counts.
  engine::LogCapture log;
  const int coins = gs->coinsCount;
  // Calls Claim() directly, since station 1 shows no button to tap. A refused claim has to leave
  // the collected flag, the character, the coins and the dialog untouched.
  road->Claim(1);
  EXPECT_EQ(log.Count("cannot be claimed now"), 1u);
  EXPECT_FALSE(data->starRoadRewards[1]->collected);
  EXPECT_FALSE(data->GetCharacter(48)->headUnlocked);
  EXPECT_EQ(gs->coinsCount, coins);
  EXPECT_FALSE(ClaimOpen());
}

TEST_F(StarRoadTest, ACoinClaimPaysShowsItsDialogAndMovesOn) {
  Open(25);
  const int coins = gs->coinsCount;
  // A baseline, because opening the dialog may already have refreshed the currency display.
  const int refreshes = doubles->currency.refreshes;
  TapClaim(0);
  EXPECT_EQ(gs->coinsCount, coins + 100);
  EXPECT_GT(doubles->currency.refreshes, refreshes);
  EXPECT_TRUE(data->starRoadRewards[0]->collected);
  ASSERT_TRUE(ClaimOpen());
  EXPECT_TRUE(Shown(road->coinImage.get()));
  EXPECT_FALSE(Shown(road->bonesImage.get()));
  EXPECT_EQ(road->giftValueText->text, "100");
  EXPECT_FALSE(Shown(road->prizeBodyPartCharacter.get()));
  EXPECT_FALSE(road->uiScroll->canScroll) << "the track holds still under the claim dialog";
  EXPECT_EQ(Station(0).state(), SrState::Collected);
  EXPECT_TRUE(Shown(Station(0).collectedCheckImage.get()));
  EXPECT_EQ(Station(1).state(), SrState::Claimable);

  TapCollect();
  EXPECT_FALSE(ClaimOpen());
  EXPECT_TRUE(road->uiScroll->canScroll);
  EXPECT_TRUE(Shown(ui->UIStarRoad.get())) << "collecting closes only the claim dialog";
  // Shown again: 25 stars with the first claimed, interval [20, 40).
  ui->UIStarRoad->SetActive(false);
  ui->ShowStarRoadDialogue();
  Frames(1);
  EXPECT_NEAR(road->roadFillImage->fillAmount, 0.0228f, 1e-5f);
}

// One row of the part-claim test. claimedBefore serves both as the number of stations already
// claimed and, counting from 0, as the index of the one to tap. head, body and legs give the parts
// expected to unlock and also the only ones the display may show.
struct PartClaim {
  const char* name;
  int claimedBefore;  ///< the station claimed is the next one
  int stars;
  int characterId;
  bool head, body, legs;
  const char* text;
};
// gtest finds this by argument-dependent lookup and prints the name in failure messages instead of
// the raw bytes, so it has to stay in the namespace of PartClaim.
void PrintTo(const PartClaim& c, std::ostream* os) { *os << c.name; }

class StarRoadPartClaim : public StarRoadTest, public ::testing::WithParamInterface<PartClaim> {};

TEST_P(StarRoadPartClaim, UnlocksThePartsWithTheirNewFlagsAndShowsThem) {
  const PartClaim& c = GetParam();
  Open(c.stars, c.claimedBefore);
  Data::Character* ch = data->GetCharacter(c.characterId);
  ASSERT_NE(ch, nullptr);
  // All parts start locked and both flags cleared, so whatever is set afterwards comes from this
  // claim. Open() only marks earlier stations as collected; it does not hand out their rewards.
  ch->headUnlocked = ch->bodyUnlocked = ch->legsUnlocked = false;
  gs->newMale = gs->newFemale = false;
  TapClaim(c.claimedBefore);
  EXPECT_EQ(ch->headUnlocked, c.head);
  EXPECT_EQ(ch->headJustUnlocked, c.head);
  EXPECT_EQ(ch->bodyUnlocked, c.body);
  EXPECT_EQ(ch->bodyJustUnlocked, c.body);
  EXPECT_EQ(ch->legsUnlocked, c.legs);
  EXPECT_EQ(ch->legsJustUnlocked, c.legs);
  // Only the flag of the character's own type may be set; the other has to stay false.
  EXPECT_EQ(gs->newMale, ch->type == Data::kMale);
  EXPECT_EQ(gs->newFemale, ch->type == Data::kFemale);
  // The deck's new-item indicator, where the layout has one.
  if (auto* badge = ui->newCharacterDeckImage.get()) {
    EXPECT_TRUE(badge->enabled());
  }
  ASSERT_TRUE(ClaimOpen());
  EXPECT_EQ(road->characterText->text, c.text);
  EXPECT_FALSE(Shown(road->giftValueText->gameObject()));
  ASSERT_TRUE(Shown(road->prizeBodyPartCharacter.get()));
  engine::GameObject* model = road->displayModel();
  ASSERT_NE(model, nullptr) << "the claimed character stands in the dialog";
  // Same order as kSkinNames: head, body, legs. The loop uses one index for both.
  const bool parts[3] = {c.head, c.body, c.legs};
  for (int k = 0; k < 3; ++k) {
    engine::GameObject* skin = model->FindInDescendants(CharacterDresser::kSkinNames[k]);
    ASSERT_NE(skin, nullptr);
    auto* pieces = skin->GetComponent<CharacterSkinPieces>();
    ASSERT_NE(pieces, nullptr) << CharacterDresser::kSkinNames[k];
    // Without this an empty list would let the loop below pass without checking a single piece.
    ASSERT_FALSE(pieces->pieces.empty());
    for (const auto& piece : pieces->pieces)
      EXPECT_EQ(piece->activeInHierarchy(), parts[k]) << CharacterDresser::kSkinNames[k];
  }
  TapCollect();
  EXPECT_EQ(road->displayModel(), nullptr) << "the display goes with its dialog";
}

// Each row has enough stars for the station it taps: LegsOf48 marks stations 0 to 4 as collected
// and taps 5 with 110 stars. The names become part of the test names, so they must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StarRoadPartClaim,
    ::testing::Values(PartClaim{"HeadOf48", 1, 20, 48, true, false, false, "Astronaut Head"},
                      PartClaim{"WholeCharacter60", 2, 40, 60, true, true, true, "Prince Charming"},
                      PartClaim{"BodyOf48", 3, 60, 48, false, true, false, "Astronaut Body"},
                      PartClaim{"LegsOf48", 5, 110, 48, false, false, true, "Astronaut Legs"}),
    [](const ::testing::TestParamInfo<PartClaim>& p) { return std::string(p.param.name); });

}  // namespace
