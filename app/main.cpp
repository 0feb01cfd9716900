// Zandrift: the game in a window, or headless for tests, bots and benchmarks.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#if __has_include("app/AnalyticsSelftest.h")
#include "app/AnalyticsSelftest.h"
// Guards the call in main as well as the include, so the program also builds where the header is
// absent.
#define ZD_HAVE_SELFTEST 1
#endif
#include "app/Headless.h"
#include "app/ShowScreens.h"
#include "app/LevelPictures.h"
#include "autoplay/AutoplayRecord.h"
#include "app/Landability.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/platform/QuitSignals.h"
#include "engine/scene/FieldReader.h"
#include "engine/prefs/DataDirLock.h"

namespace {

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/tmp/x gives /tmp/x/zandrift;
// with neither variable the folder is relative to the working folder.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zandrift";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zandrift";
  return ".zandrift";
}

std::string FindAssets() {
  namespace fs = std::filesystem;
  // Taken as it stands, without a look at the disk; main checks whichever folder is returned with
  // AssetsReadable.
  if (const char* env = std::getenv("ZANDRIFT_ASSETS"); env && *env) return env;
  // These are relative to the working folder, so the program finds its assets when started from
  // the project root or up to two folders below it. The path is made absolute, so it no longer
  // depends on the working folder.
  for (const char* c : {"assets", "../assets", "../../assets"})
    if (fs::is_directory(c)) return fs::absolute(c).string();
  return std::string(ZD_SOURCE_DIR) + "/assets";
}

constexpr int kMaxSidePixels = 16384;
constexpr int kMaxInt = std::numeric_limits<int>::max();

// "WxH" (e.g. 1000x700) as a width and a height of 1 to kMaxSidePixels pixels each.
bool ParseSize(const std::string& text, int* width, int* height) {
  int w = 0, h = 0;
  char x = 0, rest = 0;
  // Exactly three conversions must succeed; the fourth is there to catch trailing text. "1000x700"
  // gives 3 and passes, "1000x" gives 2, and "1000x700p" gives 4 and is refused. The outputs are
  // written only after every check, so a refused text leaves them as they were.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 1 || h < 1 ||
      w > kMaxSidePixels || h > kMaxSidePixels)
    return false;
  *width = w;
  *height = h;
  return true;
}

// CLI11 takes an empty string from a validator as acceptance and other text as the error message.
// The numbers parsed here are dropped; main parses the text again once the command line is
// accepted.
const CLI::Validator kSizeText(
    [](std::string& text) {
      int w = 0, h = 0;
      return ParseSize(text, &w, &h) ? std::string()
                                     : "expects WxH in pixels (e.g. 1000x700, each side 1 to " +
                                           std::to_string(kMaxSidePixels) + "), not '" + text + "'";
    },
    "WxH");

// An empty name has to be refused here, because an empty `opt.screenshot` means further down that
// no screenshot was asked for.
const CLI::Validator kNotEmpty(
    [](std::string& text) { return text.empty() ? std::string("needs a file name") : std::string(); }, "FILE");

}  // namespace

// The order matters: options, folders, the data folder's lock, the log, the settings, the assets
// check, and then the one mode that runs.
int main(int argc, char** argv) {
  // A signal to stop takes the quit path (which saves), headless or in a window.
  engine::QuitSignals::Install();
  CLI::App app{"Zandrift: launch the ragdoll, spin flips, land on your feet."};
  RunOptions opt;
  bool headless = false;
  // -1 means not given; the option's range starts at 1, so a value of 0 or more can only come from
  // the command line.
  int analyticsSelftest = -1;
  std::string logLevel = "info";
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--frames", opt.frames, "Frames to run (headless or screenshot)")->check(CLI::Range(0, kMaxInt));
  app.add_option("--data-dir", opt.dataDir, "Folder of the profile, logs and queues");
  app.add_option("--clock-offset", opt.clockOffset,
                 "Seconds added to the clock of energy, the daily gift and the offers (negative: back), for testing them");
  // Kept apart from `opt.seed` so that `--seed 0` can be told from no seed at all: the option's
  // count decides, not the value.
  uint64_t seed = 0;
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "Seed of the random source; without it a new one is drawn and logged");
  app.add_flag("--autoplay", opt.autoplay,
               "A bot plays (with --headless) as a player does: through the game-over screen, the world map "
               "and the level pop-up, every map level in map order. A first-time profile starts with the "
               "tutorial level, as the game puts a new player into it. A level the profile still has locked "
               "when its turn comes (the level before was not landed on target, or its location's star gate "
               "is shut) is opened for the bot with its location, as in a tester's profile, and the log says so");
  app.add_option("--location", opt.location,
                 "Autoplay: only this location's levels, reached through the map (opened for the bot if locked)");
  app.add_option("--levels", opt.levels, "Autoplay: number of plays, spread evenly over the chosen levels")
      ->check(CLI::Range(1, kMaxInt));
  app.add_flag("--json", opt.json, "Autoplay: one JSON object per line");
  app.add_flag("--purchases", opt.purchases,
               "Headless: buy a coin pack and a character through the game's purchase flow (with --autoplay: "
               "after the plays) from the desktop store, answered by its script (store.script in the settings, "
               "ZANDRIFT_STORE_SCRIPT: approve, decline, fail, defer, delay:MS), and report what was granted");
  app.add_option("--retries", opt.retries,
                 "Autoplay: plays of a level after its first (through the game-over screen's Restart), each "
                 "going for a challenge still open")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--player", opt.player,
                 "Autoplay: who plays the jumps, 'pilot' (the predictive bot, the default) or 'human' (a model "
                 "of a person: acts on what is on screen, a reaction time late; its reactions drawn from --seed)");
  app.add_flag("--check-content", opt.checkContent, "Validate every content file and print counts");
  app.add_option("--landability", opt.landability,
                 "Sweep a map level's aim and spin hold times and print which land (with --json: as JSON)");
  CLI::Option* screenshotOption =
      app.add_option("--screenshot", opt.screenshot, "Render frames and write a PNG")->check(kNotEmpty);
  // Looks the name up in the same table that opens the screens, so a name accepted here is sure to
  // have an entry when the screenshot run asks for it.
  const CLI::Validator kScreenName(
      [](std::string& name) {
        if (FindShowScreen(name)) return std::string();
        std::string list;
        for (const std::string& n : ShowScreenNames()) list += (list.empty() ? "" : ", ") + n;
        return "no screen '" + name + "' to show; the screens are: " + list;
      },
      "SCREEN");
  // Depends on --screenshot: given alone, it is a usage error.
  app.add_option("--show", opt.show,
                 "Screenshot: start on the profile, open this screen and draw it (" +
                     [] {
                       // The lambda is called on the spot, so the help text lists whatever the
                       // table holds.
                       std::string list;
                       for (const std::string& n : ShowScreenNames()) list += (list.empty() ? "" : ", ") + n;
                       return list;
                     }() +
                     ")")
      ->check(kScreenName)
      ->needs(screenshotOption);
  std::string size;
  std::string levelPictures;
  app.add_option("--render-level-pictures", levelPictures,
                 "Draw the level pop-up's picture of every map level into DIR (assets/sprites)");
  app.add_option("--size", size, "Window (or screenshot) size in pixels, WxH; 540x960 unless given")->check(kSizeText);
  app.add_option("--analytics-selftest", analyticsSelftest, "Send N analytics events to the configured endpoint")
      ->check(CLI::Range(1, kMaxInt));
  app.add_option("--log-level", logLevel, "trace, debug, info, warn, error, off")
      ->check(CLI::IsMember(engine::log::LevelNames()));
  // CLI11 throws for --help too, as a ParseError whose exit code is 0. `app.exit` prints the help
  // or the message, and its various error codes are folded into 2, apart from the program's own
  // codes 3 to 6.
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A value out of range or unknown is a usage error: the message and exit code 2. Help is 0.
    return app.exit(e) == 0 ? 0 : 2;
  }
  if (!size.empty()) ParseSize(size, &opt.width, &opt.height);  // checked while parsing

  // The --player option has no validator, so the name is checked here; the headless bot run later
  // asserts that it parses.
  if (AutoplayPlayer player; !ParseAutoplayPlayer(opt.player, &player)) {
    std::fprintf(stderr, "zandrift: --player expects 'pilot' or 'human', not '%s'\n", opt.player.c_str());
    return 2;
  }

  if (seedOption->count() > 0) opt.seed = seed;
  if (opt.dataDir.empty()) opt.dataDir = DefaultDataDir();
  opt.assetsDir = FindAssets();
  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  // Before the log is opened: a second instance must not touch the first one's files.
  std::optional<engine::DataDirLock> lock;
  // The content check takes no lock, so it can run while a game is open on the same folder. For
  // the other modes the lock object lives in main's scope and is held until main returns.
  if (!opt.checkContent) {
    lock.emplace(opt.dataDir);
    if (lock->state() == engine::DataDirLock::State::HeldByOther) {
      std::fprintf(stderr, "zandrift: another instance of the game is using the data folder %s; exiting\n",
                   opt.dataDir.c_str());
      return kExitDataDirInUse;
    }
  }
  engine::log::Setup(logLevel, opt.dataDir + "/zandrift.log");
  // Must come before the modes run: the headless and windowed runs build their store from this
  // global configuration.
  engine::Config::Global() =
      engine::Config::Load(std::string(ZD_SOURCE_DIR) + "/config/default.json", opt.dataDir + "/config.json");
  // The lock was taken before the log existed, so this warning has to wait until the log is set
  // up. The run goes on without a lock; only a folder held by another instance stops it.
  if (lock && lock->state() == engine::DataDirLock::State::NoLockFile)
    engine::log::Warn("data folder {}: cannot make the lock file {}; running without the one-instance lock",
                      opt.dataDir, lock->path());

#ifdef ZD_HAVE_SELFTEST
  // Comes before the assets check, so the selftest runs without an assets folder.
  if (analyticsSelftest >= 0) return RunAnalyticsSelftest(analyticsSelftest, opt.dataDir);
#endif
  if (std::string why; !AssetsReadable(opt.assetsDir, &why)) {
    engine::log::Error("assets: {}: {}", opt.assetsDir, why);
    std::fprintf(stderr, "zandrift: the assets folder '%s' %s (ZANDRIFT_ASSETS names the game's assets folder)\n",
                 opt.assetsDir.c_str(), why.c_str());
    return kExitNoAssets;
  }
  // Broken content is skipped where it is read; what the game cannot start without ends here,
  // named, instead of an abort.
  try {
    // The first mode that matches wins, and the others are ignored: --check-content with
    // --headless only checks the content, and --headless goes before --render-level-pictures and
    // --screenshot.
    if (opt.checkContent) return RunContentCheck(opt);
    if (!opt.landability.empty()) return RunLandability(opt);
    if (headless) return RunHeadless(opt);
    if (!levelPictures.empty()) return RunLevelPictures(opt, levelPictures);
    // Placed before the display test because a screenshot is rendered off screen: RunWindowed
    // hands it on to RunScreenshot before it opens a window.
    if (!opt.screenshot.empty()) return RunWindowed(opt);
    // Without either variable there is no X11 or Wayland session to open a window in, so the run
    // ends with a hint.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
      std::fprintf(stderr, "zandrift: no display found. Try: zandrift --headless --autoplay\n");
      return 2;
    }
    return RunWindowed(opt);
  } catch (const engine::ContentError& e) {
    // Written to the log and to stderr, so the reason is seen in a terminal whatever the log
    // level.
    engine::log::Error("content: {}", e.what());
    std::fprintf(stderr, "zandrift: the game cannot start: %s\n", e.what());
    return kExitContentError;
  }
}
