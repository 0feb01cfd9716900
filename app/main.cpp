// Zandrift: the game in a window, or headless for tests, bots and benchmarks.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#if __has_include("app/AnalyticsSelftest.h")
#include "app/AnalyticsSelftest.h"
#define ZD_HAVE_SELFTEST 1
#endif
#include "app/Headless.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirLock.h"

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zandrift";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zandrift";
  return ".zandrift";
}

std::string FindAssets() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("ZANDRIFT_ASSETS"); env && *env) return env;
  for (const char* c : {"assets", "../assets", "../../assets"})
    if (fs::is_directory(c)) return fs::absolute(c).string();
  return std::string(ZD_SOURCE_DIR) + "/assets";
}

// "WxH" (e.g. 1000x700) as a width and a height of at least one pixel each.
bool ParseSize(const std::string& text, int* width, int* height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 1 || h < 1)
    return false;
  *width = w;
  *height = h;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Zandrift: launch the ragdoll, spin flips, land on your feet."};
  RunOptions opt;
  bool headless = false;
  int analyticsSelftest = -1;
  std::string logLevel = "info";
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--frames", opt.frames, "Frames to run (headless or screenshot)");
  app.add_option("--data-dir", opt.dataDir, "Folder of the profile, logs and queues");
  app.add_option("--seed", opt.seed, "Seed of the random source");
  app.add_flag("--autoplay", opt.autoplay,
               "A bot plays (with --headless) as a player does: through the game-over screen, the world map "
               "and the level pop-up, every map level in map order. A first-time profile starts with the "
               "tutorial level, as the game puts a new player into it. A level the profile still has locked "
               "when its turn comes (the level before was not landed on target, or its location's star gate "
               "is shut) is opened for the bot with its location, as in a tester's profile, and the log says so");
  app.add_option("--location", opt.location,
                 "Autoplay: only this location's levels, reached through the map (opened for the bot if locked)");
  app.add_option("--levels", opt.levels, "Autoplay: number of plays, spread evenly over the chosen levels");
  app.add_flag("--json", opt.json, "Autoplay: one JSON object per line");
  app.add_flag("--check-content", opt.checkContent, "Validate every content file and print counts");
  app.add_option("--screenshot", opt.screenshot, "Render frames and write a PNG");
  std::string size;
  app.add_option("--size", size, "Window (or screenshot) size in pixels, WxH; 540x960 unless given");
  app.add_option("--analytics-selftest", analyticsSelftest, "Send N analytics events to the configured endpoint");
  app.add_option("--log-level", logLevel, "trace, debug, info, warn, error");
  CLI11_PARSE(app, argc, argv);
  if (!size.empty() && !ParseSize(size, &opt.width, &opt.height)) {
    std::fprintf(stderr, "zandrift: --size expects WxH in pixels (e.g. 1000x700), not '%s'\n", size.c_str());
    return 2;
  }

  if (opt.dataDir.empty()) opt.dataDir = DefaultDataDir();
  opt.assetsDir = FindAssets();
  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  // Before the log is opened: a second instance must not touch the first one's files.
  std::optional<engine::DataDirLock> lock;
  if (!opt.checkContent) {
    lock.emplace(opt.dataDir);
    if (lock->state() == engine::DataDirLock::State::HeldByOther) {
      std::fprintf(stderr, "zandrift: another instance of the game is using the data folder %s; exiting\n",
                   opt.dataDir.c_str());
      return kExitDataDirInUse;
    }
  }
  engine::log::Setup(logLevel, opt.dataDir + "/zandrift.log");
  engine::Config::Global() =
      engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", opt.dataDir + "/config.json");
  if (lock && lock->state() == engine::DataDirLock::State::NoLockFile)
    engine::log::Warn("data folder {}: cannot make the lock file {}; running without the one-instance lock",
                      opt.dataDir, lock->path());

#ifdef ZD_HAVE_SELFTEST
  if (analyticsSelftest >= 0) return RunAnalyticsSelftest(analyticsSelftest, opt.dataDir);
#endif
  if (opt.checkContent) return RunContentCheck(opt);
  if (headless) return RunHeadless(opt);
  if (!opt.screenshot.empty()) return RunWindowed(opt);
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "zandrift: no display found. Try: zandrift --headless --autoplay\n");
    return 2;
  }
  return RunWindowed(opt);
}
