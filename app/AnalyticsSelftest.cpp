/*
 * Checks the event count and the analytics settings, has the sdk send the events, and turns the
 * result into an exit code. The settings come from the global config, so main must load it first.
 * Code 2 means the run was refused before it began, 1 that it took place but not every event was
 * accepted.
 */
#include "app/AnalyticsSelftest.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Config.h"
#include "sdk/TellurnSelftest.h"

int RunAnalyticsSelftest(int n, const std::string& dataDir) {
  const engine::Config& config = engine::Config::Global();
  sdk::Tellurn::Options options = sdk::Tellurn::OptionsFromConfig(config, dataDir);
  sdk::Tellurn::EnvironmentProperties environment = sdk::Tellurn::EnvironmentFromConfig(config);
  if (n < 1) {
    std::fprintf(stderr, "analytics selftest: the event count must be at least 1\n");
    return 2;
  }
  if (options.uri.empty()) {
    std::fprintf(stderr, "analytics selftest: no endpoint configured (analytics.url)\n");
    return 2;
  }
  // One missing key is enough to stop here, before the sdk run starts.
  if (environment.ApiKey.empty() || environment.HmacKey.empty()) {
    std::fprintf(stderr, "analytics selftest: analytics.apiKey and analytics.hmacKey must be set\n");
    return 2;
  }
  std::printf("analytics selftest: %d events to %s\n", n, options.uri.c_str());
  sdk::TellurnSelftestResult r = sdk::RunTellurnSelftest(options, environment, n, std::chrono::seconds(15));
  // The casts make each count match %llu, whatever integer type the result uses.
  std::printf("analytics selftest: queued %llu, loaded from an earlier run %llu, accepted %llu, requeued %llu, "
              "dropped %llu, left %llu%s\n",
              static_cast<unsigned long long>(r.queued), static_cast<unsigned long long>(r.loaded),
              static_cast<unsigned long long>(r.accepted), static_cast<unsigned long long>(r.requeued),
              static_cast<unsigned long long>(r.dropped), static_cast<unsigned long long>(r.left),
              r.finished ? "" : " (time limit reached; what is left is saved for the next run)");
  std::fflush(stdout);
  return r.AllAccepted() ? 0 : 1;
}
