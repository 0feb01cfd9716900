/*
 * Works out what a level button and the level pop-up show, and what starting a play costs. The
 * functions keep no state of their own: star poses come from index and counts alone, and a
 * challenge row takes its value from FormatTargetValue or from the area name. SpendPlayEnergy
 * alone changes its argument, and its result tells the caller whether the play may start.
 */
#include "screens/LevelRules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "content/Balance.h"

StarPose StarPoseOf(int _i, int _n, int _completed) {
  StarPose p;
  // Angle 0 is the middle of the row, so the arc stays centred for odd and even counts. With three
  // stars, star 0 is at -25 degrees, about (-25.4, -54.4).
  const float theta = (static_cast<float>(_i) - static_cast<float>(_n - 1) / 2.0f) * 0.43633232f;
  p.position = engine::Vec2(60.0f * std::sin(theta), -60.0f * std::cos(theta));
  p.full = _i < _completed;
  p.scale = p.full ? 1.0f : 0.8f;
  return p;
}

std::string FormatTargetValue(float _value) {
  // The shortest text that reads back as the same float.
  for (int digits = 1; digits <= 9; ++digits) {
    // For 1500, two digits give "1.5e+03", which reads back equal but holds an exponent, so the
    // plain format below is used instead.
    std::string s = fmt::format("{:.{}g}", _value, digits);
    if (std::strtof(s.c_str(), nullptr) == _value) {
      if (s.find('e') == std::string::npos) return s;
      break;
    }
  }
  return fmt::format("{}", _value);
}

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

ChallengeText ChallengeTextOf(const Data::Challenge& _challenge,
                              const std::function<std::string(const std::string&)>& _translate) {
  const std::string number = FormatTargetValue(_challenge.targetValue);
  auto area = [&] { return _translate ? _translate(Lower(_challenge.targetString)) : Lower(_challenge.targetString); };
  switch (_challenge.type) {
    case challengeType::Score: return {"challenge_score", number};
    case challengeType::Bones: return {"challenge_bones", number};
    case challengeType::JumpThroughArea: return {"challenge_jumpThrough", area()};
    case challengeType::LandInArea: return {"challenge_landIn", area()};
    case challengeType::FrontFlips:
      return {_challenge.targetValue > 1 ? "challenge_frontflips" : "challenge_frontflip", number};
    case challengeType::BackFlips:
      return {_challenge.targetValue > 1 ? "challenge_backflips" : "challenge_backflip", number};
    case challengeType::BumpHeadArea: return {"challenge_bumpHead", area()};
    case challengeType::LandOnTarget: return {"challenge_target", std::nullopt};
    case challengeType::LimitedJumps: return {"challenge_limitedJumps", number};
  }
  return {"challenge_score", number};
}

bool SpendPlayEnergy(PlayEnergy& _e, const DateTime& _now, int _baseEnergy) {
  if (_e.energy <= 0 && !_e.unlimitedEnergy && _e.useEnergy) return false;
  // Has to compare before the energy drops. A play from a partly filled stock leaves the running
  // refill time alone.
  if (_e.energy == _baseEnergy) _e.energyTime = _now;
  _e.energy = std::max(AddToBalance(_e.energy, -1), 0);
  return true;
}
