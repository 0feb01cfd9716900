// What a save point costs the frame it happens in: the player's store on disk (a few hundred
// keys, as a profile after some play), one balance changed, Save. The disk sync is not in it:
// the store's checkpoint thread does that after the save returns.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

void BM_SaveOneChangedBalance(benchmark::State& state) {
  spdlog::set_level(spdlog::level::err);
  // Beside the build, not in a memory-backed /tmp: the sync must meet a real disk.
  const fs::path dir = fs::current_path() / ("zd-bench-save-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    engine::SqlitePrefStore store((dir / "prefs.db").string());
    for (int i = 0; i < 400; ++i) store.SetString("level_" + std::to_string(i), "0,1,1,0,2");
    store.Save();
    int coins = 0;
    for (auto _ : state) {
      store.SetInt("CoinsCount", ++coins);
      if (!store.Save()) state.SkipWithError("the save failed");
    }
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SaveOneChangedBalance)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
