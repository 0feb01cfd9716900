#pragma once
// The ways the program runs: headless frames or autoplay, the content check, the window.
#include <cstdint>
#include <string>

struct RunOptions {
  int frames = 600;
  std::string dataDir;
  std::string assetsDir;
  uint64_t seed = 1;
  bool autoplay = false;
  int location = 0;
  int levels = 0;
  bool json = false;
  bool checkContent = false;
  std::string screenshot;
  int width = 540;  ///< window or screenshot size, px
  int height = 960;
};

class MainScene;

// Exit codes beside 0 (done), 1 (failed) and 2 (a bad command line).
constexpr int kExitDataDirInUse = 3;  ///< another instance holds the data folder
constexpr int kExitNotSaved = 4;      ///< the run's progress did not reach the store

int RunHeadless(const RunOptions& opt);
// Accepts the start-up's consent question when nobody is there to answer it.
void AnswerConsentDialog(MainScene& game);
int RunContentCheck(const RunOptions& opt);
int RunWindowed(const RunOptions& opt);
