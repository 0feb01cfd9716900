/*
 * Drives a real client on the calling thread, with a dispatcher and event bus of its own. Events
 * are queued first; Start then brings in the saved queue, and a loop runs dispatcher passes until
 * nothing is queued or in flight or the time limit ends. The final counters are read after Stop,
 * so they cover answers handled up to then.
 */
#include "sdk/TellurnSelftest.h"

#include <algorithm>
#include <random>
#include <thread>

#include "engine/core/Log.h"

namespace sdk {

TellurnSelftestResult RunTellurnSelftest(Tellurn::Options options, const Tellurn::EnvironmentProperties& environment,
                                         int count, std::chrono::milliseconds limit) {
  // Declared before the client, so it is destroyed after it.
  MainThreadDispatcherRuntime dispatcher;
  dispatcher.InitializeOnLoad();
  EventDispatcher bus;
  options.dispatcher = &dispatcher;
  options.eventBus = &bus;
  options.transmissionInterval = std::min(options.transmissionInterval, 100);

  std::random_device seed;
  std::mt19937_64 random(seed());
  std::string userId = "selftest-" + std::to_string(random());
  int64_t ticks = Tellurn::SystemNowTicks();

  TellurnSelftestResult result;
  {
    Tellurn client(options);
    client.Setup(environment);
    client.SetGlobalParameters({{"user_id", userId}, {"session_id", "session_" + std::to_string(ticks)}});
    client.SetUserId(userId);
    for (int i = 0; i < count; ++i) {
      bool queued = i % 2 == 0 ? client.Queue("session", "{\"session_length\":" + std::to_string(i) + "}")
                               : client.Queue("match", "{\"duration\":" + std::to_string(i) + "}");
      if (queued) ++result.queued;
    }
    client.Start();  // reads the saved queue of an earlier run, once
    result.loaded = client.GetStats().loaded;
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      dispatcher.DispatchPass();
      // Both counts matter: a package in flight has left the queue but may return to it after a
      // failed try.
      if (client.QueuedCount() == 0 && client.InFlightCount() == 0) {
        result.finished = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    client.Stop();
    dispatcher.DispatchPass();
    auto stats = client.GetStats();
    result.accepted = stats.accepted;
    result.requeued = stats.requeued;
    result.dropped = stats.dropped;
    // The min keeps the unsigned subtraction from wrapping. With 10 queued, 2 loaded, 9 accepted
    // and 1 dropped, 2 are left.
    result.left = result.queued + result.loaded - std::min(result.queued + result.loaded, stats.accepted + stats.dropped);
  }
  return result;
}

}  // namespace sdk
