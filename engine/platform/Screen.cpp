/*
 * Hands out one shared instance of each struct, built on first use.
 */
#include "engine/platform/Screen.h"

namespace engine {

Screen& Screen::Current() {
  static Screen s;
  return s;
}

DeviceInfo& DeviceInfo::Current() {
  static DeviceInfo d;
  return d;
}

}  // namespace engine
