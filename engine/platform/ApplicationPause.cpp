/*
 * Keeps one bit per cause, so losing focus while already minimised notifies nobody, and resuming
 * waits for the last bit.
 */
#include "engine/platform/ApplicationPause.h"

namespace engine {

void ApplicationPauseState::Set(Cause _cause, bool _on) {
  const bool was = paused();
  const auto bit = static_cast<uint8_t>(1u << static_cast<unsigned>(_cause));
  causes_ = _on ? static_cast<uint8_t>(causes_ | bit) : static_cast<uint8_t>(causes_ & ~bit);
  if (paused() != was && listener_) listener_->OnApplicationPause(paused());
}

}  // namespace engine
