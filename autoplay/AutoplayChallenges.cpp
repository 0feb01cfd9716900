#include "autoplay/AutoplayChallenges.h"

#include <algorithm>

#include "autoplay/AutoplayPilot.h"
#include "content/DataRecords.h"
#include "engine/scene/GameObject.h"
#include "gameplay/BumpHeadArea.h"
#include "gameplay/JumpThroughArea.h"
#include "gameplay/LandInArea.h"

namespace {

// The middle of an area's sensors (the area's own place when it has none yet).
template <class Area>
engine::Vec3 Middle(Area& _area) {
  _area.EnsureSensors();
  engine::Vec3 sum(0);
  int n = 0;
  for (const auto& s : _area.sensors)
    if (s.gObject) {
      sum += s.gObject->position();
      ++n;
    }
  return n ? sum / static_cast<float>(n) : _area.gameObject()->position();
}

// The racer's root passes this far under a head-bump area, so the head meets it, metres (the
// head is that far over the root in a flight without spin).
constexpr float kHeadAboveRoot = 0.6f;
// Degrees a careful spin keeps in hand (half a turn: one turn fewer than the hold could reach).
constexpr float kCarefulMargin = 180.0f;

// The `_n`-th way to a challenge (0 first), or none when the bot knows no more (or the area is
// not in the scene).
std::optional<AutoplayAttempt> WayTo(const Data::Challenge& _c, int _n) {
  AutoplayAttempt a{_c.type};
  switch (_c.type) {
    case challengeType::BackFlips:
      if (_n > 1) return std::nullopt;
      // The back flip's turns are the less sure: the second go keeps a turn more in hand.
      a.trick = 1;
      if (_n == 1) a.turnMargin = kCarefulMargin;
      return a;
    case challengeType::FrontFlips:
    case challengeType::Score:
      if (_n > 0) return std::nullopt;
      a.turnMargin = 0;
      return a;
    case challengeType::Bones:
      // Head first from the plain aim; then the spin held all the way.
      if (_n > 1) return std::nullopt;
      (_n == 0 ? a.headFirst : a.spinOut) = true;
      return a;
    case challengeType::LandInArea:
      if (!_c.landInArea || _n > 0) return std::nullopt;
      a.landIn = true;
      a.area = Middle(*_c.landInArea);
      return a;
    case challengeType::JumpThroughArea:
      if (!_c.jumpThroughArea || _n > 0) return std::nullopt;
      a.through = true;
      a.area = Middle(*_c.jumpThroughArea);
      return a;
    case challengeType::BumpHeadArea:
      // The head through the area without spin; then the root through it, turning head first
      // (the head sweeps round the body).
      if (!_c.bumpHeadArea || _n > 1) return std::nullopt;
      a.through = a.anyLanding = true;
      a.area = Middle(*_c.bumpHeadArea);
      if (_n == 0) {
        a.area.y -= kHeadAboveRoot;
        a.noSpin = true;
      } else {
        a.headFirst = true;
      }
      return a;
    // The plain play again: the goal the plain play missed (a crash, or too many jumps).
    case challengeType::LandOnTarget:
    case challengeType::LimitedJumps:
      if (_n > 1) return std::nullopt;
      return a;
  }
  return std::nullopt;
}

}  // namespace

const char* ChallengeKindName(challengeType _type) {
  switch (_type) {
    case challengeType::Score: return "score";
    case challengeType::Bones: return "bones";
    case challengeType::JumpThroughArea: return "jump_through";
    case challengeType::LandInArea: return "land_in";
    case challengeType::FrontFlips: return "front_flips";
    case challengeType::BackFlips: return "back_flips";
    case challengeType::BumpHeadArea: return "bump_head";
    case challengeType::LandOnTarget: return "land_on_target";
    case challengeType::LimitedJumps: return "limited_jumps";
  }
  return "?";
}

std::optional<AutoplayAttempt> NextAttempt(const Data::Level& _level, const std::vector<challengeType>& _tried) {
  for (const auto& c : _level.challenges) {
    if (!c || c->completed) continue;
    const auto n = std::count(_tried.begin(), _tried.end(), c->type);
    if (auto a = WayTo(*c, static_cast<int>(n))) return a;
  }
  return std::nullopt;
}

void AimFor(const AutoplayAttempt& _a, PilotJump& _j) {
  _j.turnMargin = _a.turnMargin;
  _j.spinOut = _a.spinOut;
  _j.headFirst = _a.headFirst;
  _j.noSpin = _a.noSpin;
  _j.anyLanding = _a.anyLanding || _a.spinOut || _a.headFirst || _a.noSpin;
  if (_a.landIn) {
    _j.target = _a.area;
    _j.hasZone = true;
    _j.targetIsArea = true;
  }
  _j.throughPoint = _a.through;
  _j.via = _a.area;
}

std::vector<ChallengeState> ReadChallenges(const Data::Level& _level) {
  std::vector<ChallengeState> out;
  for (const auto& c : _level.challenges)
    if (c) out.push_back({ChallengeKindName(c->type), c->completed});
  return out;
}
