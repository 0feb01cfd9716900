/*
 * Turns plain numbers and flags into what the map's side buttons and gate gift show, keeping no
 * state between calls.
 */
#include "screens/UIMainMenuRules.h"

#include <fmt/format.h>

#include <cmath>

namespace maprules {

StarRoadButton StarRoadButtonFor(int _stars, const std::vector<Station>& _stations) {
  for (const Station& s : _stations) {
    const bool reached = _stars >= s.starCount;
    // With stations at 10 (collected) and 20 (not), 25 stars make 20 claimable, while 15 stars
    // make it the next goal.
    if (reached && s.collected) continue;
    return {reached, s.reward};
  }
  return {false, starRoadReward::Coins};
}

std::string CountdownText(long long _seconds) {
  const long long s = _seconds > 0 ? _seconds : 0;
  return fmt::format("{:02}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

PackTimer StarterPackTimer(bool _enabled, bool _purchased, double _secondsLeft) {
  PackTimer t;
  // Written as a negated comparison so that a NaN time also hides the button.
  if (_purchased || !_enabled || !(_secondsLeft > 0)) return t;
  t.shown = true;
  const long long s = static_cast<long long>(std::floor(_secondsLeft));
  t.hours = fmt::format("{:02}", s / 3600);
  t.minutes = fmt::format("{:02}", (s / 60) % 60);
  t.seconds = fmt::format("{:02}", s % 60);
  return t;
}

GatePrize GateGiftCharacters(bool _unlocked3, bool _unlocked4, bool _unlocked5, bool _unlocked6) {
  // The first closed location decides, whatever the later flags say.
  if (!_unlocked3) return {10, 13};
  if (!_unlocked4) return {3, 53};
  if (!_unlocked5) return {15, 65};
  if (!_unlocked6) return {6, 62};
  return {49, 14};
}

}  // namespace maprules
