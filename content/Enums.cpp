/*
 * Converts enum values to their names and back through one table per enum, where a name's position
 * is the value's number. ToString indexes the table; the FromString functions search it and turn
 * the position back into a value. Both directions are right only while each table follows the
 * order of its enum in the header.
 */
#include "content/Enums.h"

#include <array>

namespace {

// With the four entries of kLevelTypes, 1 yields "ContinuousJump", while -1 and 4 yield "?". The
// views point at string literals, so callers may keep them.
template <typename E, size_t N>
std::string_view NameOf(E v, const std::array<std::string_view, N>& names) {
  auto i = static_cast<std::int32_t>(v);
  return i >= 0 && static_cast<size_t>(i) < N ? names[static_cast<size_t>(i)] : std::string_view("?");
}

// E cannot be deduced from the arguments, so callers name it. "Low" is found at position 1 of
// kCameraStyles and becomes cameraStyle::Low.
template <typename E, size_t N>
std::optional<E> ValueOf(std::string_view name, const std::array<std::string_view, N>& names) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// The sizes are explicit: a surplus name fails to compile, but a forgotten one leaves an empty
// name at the end, which ToString would return instead of "?".
constexpr std::array<std::string_view, 11> kGameStates = {
    "None", "Debug", "Game", "GameOver", "MainMenu", "Character", "PrizeMachine", "Shop", "Settings", "Language",
    "MoreInfo"};
constexpr std::array<std::string_view, 4> kLevelTypes = {"SingleJump", "ContinuousJump", "PirateWorld", "Multiplayer"};
constexpr std::array<std::string_view, 9> kChallengeTypes = {
    "Score",     "Bones",        "JumpThroughArea", "LandInArea",  "FrontFlips",
    "BackFlips", "BumpHeadArea", "LandOnTarget",    "LimitedJumps"};
// None comes last here because its number is 4, unlike in kGameStates.
constexpr std::array<std::string_view, 5> kAdTypes = {"Energy", "DoubleUp", "FreeSpin", "SaveLife", "None"};
constexpr std::array<std::string_view, 2> kCameraStyles = {"Default", "Low"};
constexpr std::array<std::string_view, 6> kPrizeTypes = {"BodyPart", "Energy", "Coins", "Bones", "Special", "Emote"};
constexpr std::array<std::string_view, 7> kStarRoadRewards = {"Coins",         "Head",   "Body", "Legs",
                                                              "FullCharacter", "Energy", "Bones"};
constexpr std::array<std::string_view, 4> kPitchVariances = {"None", "Mild", "Medium", "Strong"};

}  // namespace

std::string_view ToString(gameState v) { return NameOf(v, kGameStates); }
std::string_view ToString(levelType v) { return NameOf(v, kLevelTypes); }
std::string_view ToString(challengeType v) { return NameOf(v, kChallengeTypes); }
std::string_view ToString(adType v) { return NameOf(v, kAdTypes); }
std::string_view ToString(cameraStyle v) { return NameOf(v, kCameraStyles); }
std::string_view ToString(prizeType v) { return NameOf(v, kPrizeTypes); }
std::string_view ToString(starRoadReward v) { return NameOf(v, kStarRoadRewards); }
std::string_view ToString(pitchVariance v) { return NameOf(v, kPitchVariances); }

std::optional<levelType> LevelTypeFromString(std::string_view name) { return ValueOf<levelType>(name, kLevelTypes); }
std::optional<challengeType> ChallengeTypeFromString(std::string_view name) {
  return ValueOf<challengeType>(name, kChallengeTypes);
}
std::optional<cameraStyle> CameraStyleFromString(std::string_view name) {
  return ValueOf<cameraStyle>(name, kCameraStyles);
}
