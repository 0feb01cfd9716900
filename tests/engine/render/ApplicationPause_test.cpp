// The application's pause as the platform reports it: any cause pauses, the last one ending
// resumes, and the listener hears each change once; a quit signal waits while a save holds it.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "engine/platform/ApplicationPause.h"
#include "engine/platform/QuitSignals.h"

namespace engine {
namespace {

// Keeps every call in order, so a repeated or missing notice shows up as a different list.
struct Recording : ApplicationPauseListener {
  std::vector<bool> heard;
  void OnApplicationPause(bool _paused) override { heard.push_back(_paused); }
};

using Cause = ApplicationPauseState::Cause;

TEST(ApplicationPauseState, EachChangeIsHeardOnce) {
  struct Step {
    Cause cause;
    bool on;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> heard;
  };
  // In the case "minimised while without focus" the first step is heard as true, minimising adds a
  // second cause and is silent, restoring leaves the focus cause and is silent, and the returning
  // focus is heard as false.
  const std::vector<Case> cases = {
      {"focus lost and back", {{Cause::FocusLost, true}, {Cause::FocusLost, false}}, {true, false}},
      {"repeated events", {{Cause::FocusLost, true}, {Cause::FocusLost, true}, {Cause::FocusLost, false},
                           {Cause::FocusLost, false}}, {true, false}},
      {"minimised while without focus",
       {{Cause::FocusLost, true}, {Cause::Minimised, true}, {Cause::Minimised, false}, {Cause::FocusLost, false}},
       {true, false}},
      {"restored before focus comes back",
       {{Cause::Minimised, true}, {Cause::FocusLost, true}, {Cause::Minimised, false}}, {true}},
      {"background and foreground", {{Cause::Background, true}, {Cause::Background, false}}, {true, false}},
      {"a resume with nothing paused", {{Cause::FocusLost, false}, {Cause::Background, false}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recording listener;
    ApplicationPauseState state;
    // The state holds a bare pointer; the listener is declared first and so outlives it.
    state.Use(&listener);
    for (const Step& s : c.steps) state.Set(s.cause, s.on);
    EXPECT_EQ(listener.heard, c.heard);
    // The state must match the last notice; with none heard it is not paused, and the test for
    // empty keeps back() off an empty list.
    EXPECT_EQ(state.paused(), !c.heard.empty() && c.heard.back());
  }
}

TEST(QuitSignals, ASignalIsRecordedAndWaitsWhileHeld) {
  // Must come before the raises, since the default action of these signals would end the test
  // process.
  QuitSignals::Install();
  QuitSignals::Clear();
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    {
      // The hold lasts for this block; its end lets the recorded signal through.
      QuitSignals::Hold hold;
      std::raise(signal);
      std::raise(signal);  // a second one during the save
      EXPECT_EQ(QuitSignals::Requested(), 0) << "held while the save runs";
    }
    EXPECT_EQ(QuitSignals::Requested(), signal) << "it arrives once the hold ends, and ends nothing";
    // Without this the next round would still see the previous signal during its hold.
    QuitSignals::Clear();
  }
  // Signal handlers belong to the whole process, so later tests get the default actions back.
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace engine
