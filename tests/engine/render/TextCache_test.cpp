// Text textures are kept while they are used: a text that changes every frame (a score counting
// up) stays within the cache's budget, while the texts drawn every frame keep their textures.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Offscreen.h"
#include "engine/render/TextCache.h"

namespace {

using namespace engine;

struct TextCacheTest : ::testing::Test {
  std::unique_ptr<OffscreenRenderer> context;  // the textures need one
  void SetUp() override {
    std::string error;
    context = OffscreenRenderer::Create(16, 16, &error);
    if (!context) GTEST_SKIP() << "no display for OpenGL: " << error;
  }
  TextCache& texts() { return context->renderer().canvasRenderer().texts(); }
};

TEST_F(TextCacheTest, ACountingTextStaysWithinTheBudgetAndTheSteadyOnesStay) {
  TextCache& cache = texts();
  const size_t budget = 1u << 20;  // a dozen of the values; the 120 frames would keep ten times that
  const TextImage title = cache.Get("DejaVuSans-Bold", 60, "Game over", 0, TextAlign::MiddleCenter);
  ASSERT_NE(title.texture, nullptr);
  size_t most = 0;
  for (int frame = 0; frame < 400; ++frame) {
    EXPECT_EQ(cache.Get("DejaVuSans-Bold", 60, "Game over", 0, TextAlign::MiddleCenter).texture, title.texture)
        << "frame " << frame << ": a text drawn every frame was made again";
    ASSERT_NE(cache.Get("DejaVuSans", 90, std::to_string(1000 + frame * 7), 0, TextAlign::MiddleCenter).texture, nullptr);
    cache.EndFrame(120, budget);
    most = std::max(most, cache.textureBytes());
  }
  EXPECT_LE(most, budget) << "the values counted through are kept";
  EXPECT_GT(cache.textureCount(), 2u) << "under the budget the last values stay, for a text that goes back";
}

TEST_F(TextCacheTest, ATextNotDrawnGoesAfterItsFrames) {
  TextCache& cache = texts();
  ASSERT_NE(cache.Get("DejaVuSans", 30, "Level 1", 0, TextAlign::UpperLeft).texture, nullptr);
  ASSERT_EQ(cache.textureCount(), 1u);
  for (int frame = 0; frame < 200; ++frame) cache.EndFrame(120);
  EXPECT_EQ(cache.textureCount(), 0u);
  EXPECT_EQ(cache.textureBytes(), 0u);
}

// An outlined text's edge breaks its lines where its body does: a word that just fits its box
// does not leave its edge on a line of its own under the text.
TEST_F(TextCacheTest, TheOutlineBreaksItsLinesWhereTheBodyDoes) {
  TextCache& cache = texts();
  const float outline = 4;
  for (const char* text : {"M\xc3\xbcnzen", "NOCHMAL", "Land on the target", "Stern"}) {
    const TextImage oneLine = cache.Get("DejaVuSans-Bold", 40, text, 0, TextAlign::MiddleCenter);
    ASSERT_NE(oneLine.texture, nullptr) << text;
    // Boxes from just wider than the body to a little narrower than body and edge together.
    for (float box = oneLine.size.x + 1; box > oneLine.size.x - 2 * outline; box -= 1) {
      const TextImage body = cache.Get("DejaVuSans-Bold", 40, text, box, TextAlign::MiddleCenter);
      const TextImage edge = cache.Get("DejaVuSans-Bold", 40, text, box, TextAlign::MiddleCenter, outline);
      ASSERT_NE(edge.texture, nullptr) << text;
      EXPECT_NEAR(edge.size.y, body.size.y + 2 * outline, 1.5f) << text << " in a box of " << box;
    }
  }
}

// One face serves every size of a font: it is set to the size of each text as it is made, so
// a text made after others of other sizes comes out as it did the first time.
TEST_F(TextCacheTest, OneFaceServesEverySizeAndEachTextKeepsItsSize) {
  TextCache& cache = texts();
  const TextImage first = cache.Get("DejaVuSans", 30, "Level 7", 0, TextAlign::UpperLeft);
  ASSERT_NE(first.texture, nullptr);
  const Vec2 firstSize = first.size;
  for (float size : {14.0f, 22.0f, 48.0f, 90.0f, 130.0f}) {
    const TextImage score = cache.Get("DejaVuSans", size, "Score", 0, TextAlign::UpperLeft);
    ASSERT_NE(score.texture, nullptr);
    EXPECT_NEAR(score.size.y / size, firstSize.y / 30.0f, 0.15f * firstSize.y / 30.0f)
        << "a text at " << size << " px is drawn at another size";
    ASSERT_NE(cache.Get("DejaVuSans", size, "Score", 0, TextAlign::UpperLeft, 3).texture, nullptr);
  }
  EXPECT_EQ(cache.faceCount(), 2u) << "a face per font and outline, whatever the sizes";
  for (int frame = 0; frame < 200; ++frame) cache.EndFrame(120);
  ASSERT_EQ(cache.textureCount(), 0u);
  const TextImage again = cache.Get("DejaVuSans", 30, "Level 7", 0, TextAlign::UpperLeft);
  ASSERT_NE(again.texture, nullptr);
  EXPECT_EQ(again.size.x, firstSize.x);
  EXPECT_EQ(again.size.y, firstSize.y);
}

}  // namespace
