// The pilot's spin models against the game's body: the bot plays a standing jump and a bar's
// release, and the turn rates the body shows in flight (held a while, or let go a while) are the
// rates the models fly by. A change to the body's dynamics that leaves a model behind shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "autoplay/AutoplayBot.h"
#include "autoplay/AutoplayPilot.h"
#include "engine/input/Input.h"
#include "support/GameFixture.h"

namespace {

// Turn rates (degrees a second) of the local racer's body in flight, each frame, with how long
// the touch had then been held or let go.
struct RateSample {
  bool held;
  float since;  ///< seconds in that state
  float rate;
};

std::vector<RateSample> FlightRates(const std::string& uid) {
  auto game = zdtest::MakeGame("", 1);
  AutoplayBot::Options o;
  o.uids = {uid};
  AutoplayBot bot(*game, o);
  std::vector<RateSample> out;
  bool flying = false, held = false;
  float lastPitch = 0, since = 0;
  for (long frame = 0; frame < 60L * 60 && !bot.Done(); ++frame) {
    PlayAutoplayFrame(*game, bot);
    const PilotBody b = ReadPilotBody(*game);
    const bool nowHeld = engine::Input::Global().PointerHeld();
    if (!b.jumped || b.collided || b.crashed || b.dt <= 0) {
      flying = false;
      continue;
    }
    since = nowHeld == held ? since + b.dt : 0;
    held = nowHeld;
    if (flying) {
      float d = std::remainder(b.pitch - lastPitch, 360.0f);
      out.push_back({held, since, std::fabs(d) / b.dt});
    }
    flying = true;
    lastPitch = b.pitch;
  }
  EXPECT_TRUE(bot.Done()) << uid << ": the bot did not finish its play";
  return out;
}

// The mean rate of the samples in a state held (or let go) for at least `settled` seconds.
float SettledRate(const std::vector<RateSample>& samples, bool held, float settled, int* count) {
  float sum = 0;
  *count = 0;
  for (const RateSample& s : samples)
    if (s.held == held && s.since >= settled) sum += s.rate, ++*count;
  return *count ? sum / static_cast<float>(*count) : 0.0f;
}

TEST(SpinModelFit, TheBodyTurnsAtTheModelsRates) {
  struct Case {
    const char* uid;
    const char* what;
    SpinModel model;
  };
  for (const Case& c : {Case{"1-008", "a standing jump", SpinModel::Standing()},
                        Case{"1-006", "a bar's release", SpinModel::Rail()}}) {
    SCOPED_TRACE(std::string(c.uid) + ", " + c.what);
    const std::vector<RateSample> samples = FlightRates(c.uid);
    // Settled: the rate has had four of its time constants to get there.
    for (bool held : {true, false}) {
      SCOPED_TRACE(held ? "held" : "let go");
      const float expected = held ? c.model.holdRate : c.model.coastRate;
      int n = 0;
      const float rate = SettledRate(samples, held, 0.4f, &n);
      ASSERT_GE(n, 10) << "too short a settled stretch to measure";
      EXPECT_NEAR(rate, expected, 0.15f * expected);
    }
  }
}

}  // namespace
