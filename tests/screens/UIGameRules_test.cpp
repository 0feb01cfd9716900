// The HUD's rules by table: multiplier colours (with zones past the list), texts, challenge
// cards, pirate progress, what shows when the HUD opens, and the off-screen target arrow.
#include <gtest/gtest.h>

#include <cmath>

#include "screens/UIGameRules.h"

namespace {

using engine::Vec2;
using engine::Vec4;

// A zone from 0 to 3 picks its own colour. Anything outside, -1 as well as 1000, takes the last
// one, so no index can leave the list.
TEST(UIGameRules, MultiplierColourPerZoneAndTheLastForAnyZoneBeyond) {
  const std::vector<Vec4> colors = {Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1), Vec4(0.5f, 0.5f, 0.5f, 1)};
  struct Case {
    int zone;
    Vec4 expected;
  };
  for (const Case& c : {Case{0, colors[0]}, Case{2, colors[2]}, Case{3, colors[3]}, Case{4, colors[3]},
                        Case{10, colors[3]}, Case{-1, colors[3]}, Case{1000, colors[3]}})
    EXPECT_EQ(hud::MultiplierColor(colors, c.zone), c.expected) << "zone " << c.zone;
  // An empty list has no last colour to fall back on, so the result is white with full alpha.
  EXPECT_EQ(hud::MultiplierColor({}, 10), Vec4(1));  // a layout without colours
  // With a single colour zone 10 gets that colour, black here, and not the white kept for an empty
  // list.
  EXPECT_EQ(hud::MultiplierColor({Vec4(0, 0, 0, 1)}, 10), Vec4(0, 0, 0, 1));
}

// Multipliers keep one decimal even when it is zero, while whole numbers are cut and not rounded:
// 1234.99 gives 1234.
TEST(UIGameRules, MultiplierAndNumberTexts) {
  EXPECT_EQ(hud::MultiplierText(2.0f), "2.0x");
  EXPECT_EQ(hud::MultiplierText(1.5f), "1.5x");
  EXPECT_EQ(hud::MultiplierText(1.2f), "1.2x");
  EXPECT_EQ(hud::WholeNumber(1234.99f), "1234");
  EXPECT_EQ(hud::WholeNumber(0.0f), "0");
  // Converting a NaN to an integer is undefined in C++, so it needs an answer of its own.
  EXPECT_EQ(hud::WholeNumber(std::numeric_limits<float>::quiet_NaN()), "0");
}

TEST(UIGameRules, AreaNamesAreLowerCasedLeavingOtherBytes) {
  EXPECT_EQ(hud::Lower("Swimming POOL"), "swimming pool");
  // Bytes outside ASCII pass through unchanged. The literals are split after the escape because
  // the next letter is a hex digit and would otherwise be read as part of it.
  EXPECT_EQ(hud::Lower("GRO\xC3\x9F" "E Glocke"), "gro\xC3\x9F" "e glocke");
  struct Case {
    const char *name, *language, *shown;
  };
  // German nouns keep their capitals on the card. English is lower-cased, and so is a name when no
  // language is set.
  for (const Case& c : {Case{"Hoop of fire", "en", "hoop of fire"}, Case{"Reifen", "de", "Reifen"},
                        Case{"Hoop", "", "hoop"}, Case{"Feuerreifen", "de", "Feuerreifen"}})
    EXPECT_EQ(hud::AreaNameOnCard(c.name, c.language), c.shown) << c.name << " in " << c.language;
}

TEST(UIGameRules, PirateProgressAndCaptions) {
  // Two of five fills 2 / 5 = 0.4 of the bar; an index of -1 is held at zero and does not give a
  // negative fill.
  hud::Progress p = hud::PirateProgress(2, 5);
  EXPECT_FLOAT_EQ(p.fill, 0.4f);
  EXPECT_EQ(p.text, "2/5");
  EXPECT_FLOAT_EQ(hud::PirateProgress(5, 5).fill, 1.0f);
  EXPECT_FLOAT_EQ(hud::PirateProgress(-1, 5).fill, 0.0f);  // before a run starts
  // With a total of zero there is nothing to divide by, and the text stays empty.
  EXPECT_TRUE(hud::PirateProgress(0, 0).text.empty());

  EXPECT_EQ(hud::PauseCaptionTerm(levelType::PirateWorld), "Pirate World");
  EXPECT_EQ(hud::PauseCaptionTerm(levelType::SingleJump), "singlejump_level");
  EXPECT_EQ(hud::PauseCaptionTerm(levelType::ContinuousJump), "multijump_level");
  // Multiplayer shares the pause caption of continuous jumps but has its own level label below.
  EXPECT_EQ(hud::PauseCaptionTerm(levelType::Multiplayer), "multijump_level");
  for (levelType t : {levelType::SingleJump, levelType::ContinuousJump, levelType::PirateWorld})
    EXPECT_EQ(hud::LevelLabelTerm(t), "level_number") << static_cast<int>(t);
  EXPECT_EQ(hud::LevelLabelTerm(levelType::Multiplayer), "multiplayer");
  EXPECT_EQ(hud::LevelTypeSpriteIndex(levelType::SingleJump), 0);
  EXPECT_EQ(hud::LevelTypeSpriteIndex(levelType::Multiplayer), 1);
}

// Each row gives the level's facts, the tutorials already finished, the jump number and whether
// the HUD is on, followed by the four parts expected to show.
TEST(UIGameRules, WhatShowsWhenTheHudOpens) {
  struct Case {
    const char* name;
    hud::LevelFacts level;
    hud::TutorialFlags flags;
    int jumps;
    bool gameUIOn;
    bool trick, hint, overlay, score;
  };
  // Each level sets at most one fact, so a row shows the effect of that fact alone.
  const hud::LevelFacts plain{}, first{true, false, false, false}, backflip{false, true, false, false},
      continuous{false, false, true, false}, pirate{false, false, false, true};
  const hud::TutorialFlags none{}, done{true, true, true};
  // The trick button normally needs the back-flip tutorial done and the first jump. The unfinished
  // back-flip tutorial is the exception and shows it even at jump 5. Pirate levels hide the score,
  // and a HUD switched off hides all four parts.
  const Case cases[] = {
      {"first tutorial level", first, done, 1, true, false, false, true, true},
      {"plain level before the back-flip tutorial", plain, none, 1, true, false, false, false, true},
      {"plain level after it", plain, done, 1, true, true, false, false, true},
      {"plain level, second jump", plain, done, 2, true, false, false, false, true},
      {"back-flip tutorial, first time", backflip, none, 5, true, true, true, false, true},
      {"back-flip tutorial, done", backflip, done, 1, true, true, false, false, true},
      {"back-flip tutorial done, later jump", backflip, done, 2, true, false, false, false, true},
      {"continuous tutorial", continuous, none, 1, true, false, false, true, true},
      {"pirate world, first time", pirate, none, 1, true, false, false, true, false},
      {"pirate world", pirate, done, 1, true, true, false, false, false},
      {"clean capture", plain, done, 1, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const hud::ShowPlan p = hud::PlanOnShow(c.level, c.flags, c.jumps, c.gameUIOn);
    EXPECT_EQ(p.trickButton, c.trick) << c.name;
    EXPECT_EQ(p.backflipHint, c.hint) << c.name;
    EXPECT_EQ(p.tutorialOverlay, c.overlay) << c.name;
    EXPECT_EQ(p.scoreHolder, c.score) << c.name;
  }
}

// The arrow appears only when the target lies more than 50 pixels outside, at scale 1, and is then
// held inside the screen by 55 pixels at the sides and 45 at top and bottom.
TEST(UIGameRules, TargetArrowOnlyBeyondFiftyPixelsAndClampedInside) {
  const Vec2 screen(1080, 1920);
  struct Case {
    Vec2 projected;
    float scale;
    bool shown;
    Vec2 at;
  };
  // At scale 1 the far corner gives 1080 - 55 = 1025 and 1920 - 45 = 1875. At scale 1.5 the insets
  // become 82.5 and 67.5, and at scale 2 the top one is 90. A coordinate already inside, such as
  // 540, is kept.
  const Case cases[] = {
      {{540, 960}, 1, false, {}},       // on screen
      {{-49, 960}, 1, false, {}},       // just outside, within the margin
      {{1129, 1969}, 1, false, {}},     // the far corner, within the margin
      {{-51, 960}, 1, true, {55, 960}},
      {{2000, 3000}, 1, true, {1025, 1875}},
      {{540, -400}, 2, true, {540, 90}},  // margins grow with the screen scale
      {{-500, -500}, 1.5f, true, {82.5f, 67.5f}},
  };
  for (const Case& c : cases) {
    const hud::ArrowPlacement a = hud::PlaceTargetArrow(c.projected, screen, c.scale);
    EXPECT_EQ(a.shown, c.shown) << c.projected.x << "," << c.projected.y;
    // A hidden arrow has no position worth comparing.
    if (c.shown) {
      EXPECT_FLOAT_EQ(a.screen.x, c.at.x);
      EXPECT_FLOAT_EQ(a.screen.y, c.at.y);
    }
  }
  // An infinite projection hides the arrow and is not clamped to an edge.
  EXPECT_FALSE(hud::PlaceTargetArrow(Vec2(std::numeric_limits<float>::infinity(), 0), screen, 1).shown);
  EXPECT_NEAR(hud::ArrowWobble(0.0), 0.0f, 1e-6f);
  // Zero at 0 and 5 at pi / 20 fit 5 * sin(10 t), where the sine reaches its peak at this point.
  EXPECT_NEAR(hud::ArrowWobble(engine::kPi / 20), 5.0f, 1e-4f);
}

TEST(UIGameRules, ArrowTargetBehindTheCameraAndTheArrowsTurn) {
  const Vec2 screen(1080, 1920);
  // In front: the projection as it is.
  EXPECT_EQ(hud::ArrowTargetOnScreen(engine::Vec3(300, 200, 5), screen), Vec2(300, 200));
  // Behind: mirrored through the centre, so turned back and pushed off screen on the other side.
  const Vec2 back = hud::ArrowTargetOnScreen(engine::Vec3(300, 960, -5), screen);
  // Mirrored about the centre at 540, x = 300 becomes 780, which is still on screen. It has to be
  // pushed past the right edge and the margin, or no arrow would show.
  EXPECT_GT(back.x, screen.x + hud::kArrowMargin);
  EXPECT_FLOAT_EQ(back.y, 960);
  // A target exactly behind the centre mirrors onto itself and gives no direction, yet an arrow
  // must still appear.
  EXPECT_TRUE(hud::PlaceTargetArrow(hud::ArrowTargetOnScreen(engine::Vec3(540, 960, -5), screen), screen, 1).shown);

  struct Case {
    Vec2 at, target;
    float degrees;
  };
  // The sprite points down at 0 degrees and positive angles turn it towards the right. When arrow
  // and target coincide there is no direction, and the angle stays 0.
  const Case cases[] = {
      {{540, 1875}, {540, 3000}, 0},   // below: the sprite's own way, down
      {{1025, 960}, {2000, 960}, 90},  // right
      {{55, 960}, {-500, 960}, -90},   // left
      {{540, 45}, {540, -400}, 180},   // above
      {{540, 960}, {540, 960}, 0},     // on the spot
  };
  // The remainder by 360 treats equal turns as equal: an answer of -180 where 180 is expected
  // differs by -360, which leaves 0.
  for (const Case& c : cases)
    EXPECT_NEAR(std::remainder(hud::ArrowAngle(c.at, c.target) - c.degrees, 360.0f), 0.0f, 1e-3f)
        << c.target.x << "," << c.target.y;
}

}  // namespace
