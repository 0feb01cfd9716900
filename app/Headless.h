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
  std::string player = "pilot";  ///< autoplay: "pilot" or "human"
  int retries = 4;               ///< autoplay: plays of a level after its first, for its open challenges
  bool checkContent = false;
  std::string screenshot;
  int width = 540;  ///< window or screenshot size, px
  int height = 960;
};

class MainScene;

// Runs until the frames are done, the bot is done or a quit signal arrives; on a signal the run
// quits as usual (saving) and returns 128 + the signal's number.
int RunHeadless(const RunOptions& opt);
// Accepts the start-up's consent question when nobody is there to answer it.
void AnswerConsentDialog(MainScene& game);
int RunContentCheck(const RunOptions& opt);
int RunWindowed(const RunOptions& opt);
