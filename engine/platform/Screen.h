#pragma once
// Device and screen facts the game reads and the few settings it changes. The window (or a
// headless run, or a test) fills them in.
#include <string>

namespace engine {

struct Screen {
  int width = 540;    ///< px
  int height = 960;   ///< px
  bool fullScreen = false;
  int refreshRate = 60;  ///< Hz
  int targetFrameRate = -1;
  bool neverSleep = false;
  // Set by SetResolution; the window applies it.
  int requestedWidth = 0;
  int requestedHeight = 0;

  void SetResolution(int w, int h, bool full, int hz) {
    requestedWidth = width = w;
    requestedHeight = height = h;
    fullScreen = full;
    refreshRate = hz;
  }
  static Screen& Current();
};

struct DeviceInfo {
  int systemMemoryMB = 8192;
  std::string platform = "Linux";
  bool isEditor = false;
  std::string applicationVersion = "1.0.0";
  int iconBadgeNumber = 0;
  static DeviceInfo& Current();
};

}  // namespace engine
