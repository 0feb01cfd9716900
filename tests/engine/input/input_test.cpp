#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Plays a script on pointer 0: 'F' begins a frame, 'D' down, 'U' up, 'M' move (each at a
// position one pixel further right than the last event).
void Play(Input& in, const std::string& script) {
  float x = 0;
  for (char c : script) {
    x += 1;
    switch (c) {
      case 'F': in.BeginFrame(); break;
      case 'D': in.OnPointerDown(x, 10); break;
      case 'U': in.OnPointerUp(x, 10); break;
      case 'M': in.OnPointerMove(x, 10); break;
      default: FAIL() << "bad script " << script;
    }
  }
}

TEST(Input, PointerEdgesAndLevelsWithinAndAcrossFrames) {
  struct Case {
    const char* script;
    bool pressed, held, released;
  };
  const Case cases[] = {
      {"FD", true, true, false},
      {"FDF", false, true, false},       // held on, no new press
      {"FDFU", false, false, true},
      {"FDFUF", false, false, false},
      {"FDU", true, false, true},        // press and release in one frame: both seen
      {"FDFUD", true, true, true},       // release and a new press in one frame
      {"FDUD", true, true, true},
      {"FDD", true, true, false},        // a second down is a duplicate
      {"FDFD", false, true, false},
      {"FU", false, false, false},       // an up without a down
      {"FDUU", true, false, true},
      {"FM", false, false, false},
  };
  for (const Case& c : cases) {
    Input in;
    Play(in, c.script);
    EXPECT_EQ(in.PointerPressed(), c.pressed) << c.script;
    EXPECT_EQ(in.PointerHeld(), c.held) << c.script;
    EXPECT_EQ(in.PointerReleased(), c.released) << c.script;
  }
}

TEST(Input, PositionAndDeltaFollowTheFrame) {
  Input in;
  in.BeginFrame();
  in.OnPointerMove(100, 200);
  in.BeginFrame();
  in.OnPointerDown(300, 50);  // a fresh touch far away does not count as movement
  EXPECT_EQ(in.PointerPosition(), Vec2(300, 50));
  EXPECT_EQ(in.PointerDelta(), Vec2(0, 0));
  in.OnPointerMove(310, 45);
  EXPECT_EQ(in.PointerDelta(), Vec2(10, -5));

  in.BeginFrame();
  EXPECT_EQ(in.PointerDelta(), Vec2(0, 0));
  in.OnPointerMove(320, 40);
  in.OnPointerUp(330, 40);
  EXPECT_EQ(in.PointerPosition(), Vec2(330, 40));
  EXPECT_EQ(in.PointerDelta(), Vec2(20, -5));
}

TEST(Input, TouchCountCountsEachHeldPointer) {
  Input in;
  in.BeginFrame();
  in.OnPointerDown(1, 1, 0);
  in.OnPointerDown(2, 2, 1);
  in.OnPointerDown(3, 3, 1);  // duplicate
  EXPECT_EQ(in.TouchCount(), 2);
  EXPECT_TRUE(in.PointerPressed(1));
  EXPECT_EQ(in.PointerPosition(1), Vec2(3, 3));

  in.BeginFrame();
  in.OnPointerUp(1, 1, 0);
  EXPECT_EQ(in.TouchCount(), 1);
  EXPECT_TRUE(in.PointerReleased(0));
  EXPECT_TRUE(in.PointerHeld(1));

  // Ids outside the supported fingers are ignored, never out of range.
  in.OnPointerDown(5, 5, -1);
  in.OnPointerDown(5, 5, Input::kMaxPointers);
  EXPECT_EQ(in.TouchCount(), 1);
  EXPECT_FALSE(in.PointerHeld(Input::kMaxPointers));
}

TEST(Input, KeysHaveDownHeldAndUpAndIgnoreRepeats) {
  Input in;
  in.BeginFrame();
  in.OnKey(Key::Back, true);
  in.OnKey(Key::Back, true);  // auto-repeat
  EXPECT_TRUE(in.KeyDown(Key::Back));
  EXPECT_TRUE(in.KeyHeld(Key::Back));
  EXPECT_FALSE(in.KeyUp(Key::Back));
  EXPECT_FALSE(in.KeyHeld(Key::Space));

  in.BeginFrame();
  in.OnKey(Key::Back, true);
  EXPECT_FALSE(in.KeyDown(Key::Back));
  EXPECT_TRUE(in.KeyHeld(Key::Back));

  in.BeginFrame();
  in.OnKey(Key::Back, false);
  in.OnKey(Key::F11, true);
  in.OnKey(Key::F11, false);
  EXPECT_TRUE(in.KeyUp(Key::Back));
  EXPECT_FALSE(in.KeyHeld(Key::Back));
  EXPECT_TRUE(in.KeyDown(Key::F11));
  EXPECT_TRUE(in.KeyUp(Key::F11));
  EXPECT_FALSE(in.KeyHeld(Key::F11));

  in.BeginFrame();
  in.OnKey(Key::Space, false);  // up without down
  EXPECT_FALSE(in.KeyUp(Key::Space));
  EXPECT_FALSE(in.KeyDown(Key::Count));
  EXPECT_STREQ(KeyName(Key::Back), "Back");
}

TEST(Input, ReleaseAllLetsGoOfEverythingThisFrame) {
  Input in;
  in.BeginFrame();
  in.OnPointerDown(4, 4, 0);
  in.OnPointerDown(6, 6, 2);
  in.OnKey(Key::Space, true);
  in.BeginFrame();
  in.ReleaseAll();
  EXPECT_TRUE(in.PointerReleased(0));
  EXPECT_TRUE(in.PointerReleased(2));
  EXPECT_FALSE(in.PointerReleased(1));
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_TRUE(in.KeyUp(Key::Space));
  EXPECT_FALSE(in.KeyUp(Key::Back));
  EXPECT_EQ(in.PointerPosition(2), Vec2(6, 6));
}

}  // namespace
}  // namespace engine
