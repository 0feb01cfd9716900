// A challenge card's description fitted to its card: the width estimate against the face's
// real advances, word wrapping, and the sizes and heights chosen for short, long and very long
// texts in English and German.
#include <gtest/gtest.h>

#include "screens/UIChallengeText.h"

namespace {

using challenge_text::CardFit;
using challenge_text::CardLimits;
using challenge_text::FitCard;

TEST(UIChallengeText, WidthFollowsTheBoldFaceAndCountsLettersNotBytes) {
  // "Jump through the hoop" measures 13123 units at 1000 px in DejaVu Sans Bold.
  EXPECT_NEAR(challenge_text::TextWidth("Jump through the hoop", 1000), 13123, 13123 * 0.04);
  EXPECT_FLOAT_EQ(challenge_text::TextWidth("", 34), 0);
  // An umlaut is one letter about as wide as its base letter, not two bytes' worth.
  EXPECT_NEAR(challenge_text::TextWidth("\xC3\xBC", 100), challenge_text::TextWidth("u", 100), 0.5f);
  EXPECT_NEAR(challenge_text::TextWidth("ab", 68), 2 * challenge_text::TextWidth("ab", 34), 1e-3f);
  // A broken UTF-8 sequence still measures, without reading past the end.
  EXPECT_GT(challenge_text::TextWidth("\xE2\x82", 34), 0);
}

TEST(UIChallengeText, WrapsAtWordsWithinTheWidth) {
  const float w = challenge_text::TextWidth("Bump your head", 30) + 1;
  const auto lines = challenge_text::WrapLines("Bump your head on the sign", 30, w);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Bump your head");
  EXPECT_EQ(lines[1], "on the sign");
  EXPECT_EQ(challenge_text::WrapLines("  one   two ", 30, 10000), std::vector<std::string>{"one two"});
  EXPECT_EQ(challenge_text::WrapLines("Unbreakableword", 30, 10).size(), 1u);  // a word alone on its line
}

TEST(UIChallengeText, ShortTextsKeepTheSizeLongOnesShrinkOrTakeTwoLines) {
  const CardLimits card;  // 460 wide, 34 down to 27 on one line, 20 at least, 88 high
  struct Case {
    const char* text;
    float minSize, maxSize;
    int lines;
  };
  const Case cases[] = {
      {"Score 600 points", 34, 34, 1},
      {"Do 1 front flip", 34, 34, 1},
      {"Jump through the hoop", 34, 34, 1},
      {"Land in the paddling pool", 27, 33, 1},
      {"Springe durch: Feuerreifen", 27, 33, 1},
      {"Bump your head on the hanging sign", 20, 34, 2},
      {"Schaffe 3 Saltos r\xC3\xBC" "ckw\xC3\xA4rts", 20, 34, 1},
      {"Stoß den Kopf an: Hängeschild und noch viel mehr Text als passt", 20, 34, 2},
  };
  for (const Case& c : cases) {
    const CardFit f = FitCard(c.text, card);
    EXPECT_GE(f.fontSize, c.minSize) << c.text;
    EXPECT_LE(f.fontSize, c.maxSize) << c.text;
    if (c.lines == 1) {
      EXPECT_EQ(f.lines, 1) << c.text;
    } else {
      EXPECT_GE(f.lines, 2) << c.text;
    }
    // Every line fits the room beside the star, and the card holds the lines.
    for (const auto& line : challenge_text::WrapLines(c.text, f.fontSize, card.textWidth))
      EXPECT_LE(challenge_text::TextWidth(line, f.fontSize), card.textWidth) << c.text;
    EXPECT_GE(f.cardHeight, f.lines * challenge_text::LineHeight(f.fontSize)) << c.text;
    EXPECT_GE(f.cardHeight, card.cardHeight) << c.text;
    if (f.lines == 1) {
      EXPECT_FLOAT_EQ(f.cardHeight, card.cardHeight) << c.text;
    }
  }
  // A text that even two lines at the smallest size cannot hold takes more lines, never less
  // than the smallest size.
  const CardFit many = FitCard("Bump your head on the hanging sign, then on the balloon, then on the icicle, then on the lava bubble", card);
  EXPECT_FLOAT_EQ(many.fontSize, card.minFontSize);
  EXPECT_GE(many.lines, 3);
  EXPECT_GE(many.cardHeight, many.lines * challenge_text::LineHeight(many.fontSize));
}

}  // namespace
