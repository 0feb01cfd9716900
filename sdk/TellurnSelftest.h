#pragma once
// A round trip through the real client: queue events, let the client send them, and count what
// became of them. Used by the command line's analytics self-test.
#include <chrono>
#include <cstdint>

#include "sdk/Tellurn.h"

namespace sdk {

struct TellurnSelftestResult {
  uint64_t queued = 0;    ///< events queued by the test
  uint64_t loaded = 0;    ///< events of an earlier run read from the saved queue
  uint64_t accepted = 0;
  uint64_t requeued = 0;
  uint64_t dropped = 0;
  uint64_t left = 0;      ///< still queued or in flight at the end (saved again)
  bool finished = false;  ///< the queue emptied before the time limit
  bool AllAccepted() const { return finished && dropped == 0 && left == 0 && accepted == queued + loaded; }
};

// Queues `count` events ("session" and "match" in turn) with global parameters holding a fresh
// "user_id", runs the client (on this thread as the main thread) until its queue is empty or
// `limit` passed, then stops it (saving what is left in options.dataDirectory).
TellurnSelftestResult RunTellurnSelftest(Tellurn::Options options, const Tellurn::EnvironmentProperties& environment,
                                         int count, std::chrono::milliseconds limit);

}  // namespace sdk
