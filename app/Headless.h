#pragma once
// The ways the program runs: headless frames or autoplay, the content check, the window.
#include <cstdint>
#include <optional>
#include <string>

struct RunOptions {
  int frames = 600;
  std::string dataDir;
  std::string assetsDir;
  std::optional<uint64_t> seed;  ///< none: from the system's entropy
  bool autoplay = false;
  int location = 0;
  int levels = 0;
  bool json = false;
  bool purchases = false;  ///< headless: buy a coin pack and a character (after the plays, with --autoplay)
  std::string player = "pilot";  ///< autoplay: "pilot" or "human"
  int retries = 4;               ///< autoplay: plays of a level after its first, for its open challenges
  bool checkContent = false;
  std::string landability;  ///< a level uid: sweep its landability map
  std::string screenshot;
  std::string show;  ///< screenshot: the screen to open first (ShowScreens), none: the frames as they run
  int width = 540;  ///< window or screenshot size, px
  int height = 960;
  long long clockOffset = 0;  ///< s added to the clock of the profile's timers (testing them)
};

// Exit codes beside 0 (done), 1 (the run failed) and 2 (a wrong command line).
inline constexpr int kExitNoAssets = 3;      ///< the assets folder is missing or unreadable
inline constexpr int kExitContentError = 4;  ///< content the game cannot start without is broken
inline constexpr int kExitDataDirInUse = 5;  ///< another instance holds the data folder
inline constexpr int kExitNotSaved = 6;      ///< the run's progress did not reach the store

// Whether `assetsDir` is a folder the game can read its content from (it lists, and holds
// templates/); else `why` says what is wrong.
bool AssetsReadable(const std::string& assetsDir, std::string* why);

class MainScene;

// Runs until the frames are done, the bot is done or a quit signal arrives; on a signal the run
// quits as usual (saving) and returns 128 + the signal's number.
int RunHeadless(const RunOptions& opt);
// Accepts the start-up's consent question when nobody is there to answer it.
void AnswerConsentDialog(MainScene& game);
int RunContentCheck(const RunOptions& opt);
int RunWindowed(const RunOptions& opt);
