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
};

int RunHeadless(const RunOptions& opt);
int RunContentCheck(const RunOptions& opt);
int RunWindowed(const RunOptions& opt);
