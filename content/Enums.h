#pragma once
// The game-wide enumerations. The numbers are stored and compared across the game: never renumber.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The screen the game is in.
enum class gameState : std::int32_t {
  None = 0,
  Debug = 1,
  Game = 2,
  GameOver = 3,
  MainMenu = 4,
  Character = 5,
  PrizeMachine = 6,
  Shop = 7,
  Settings = 8,
  Language = 9,
  MoreInfo = 10,
};

// Kind of level.
enum class levelType : std::int32_t {
  SingleJump = 0,
  ContinuousJump = 1,  // several jumps in a row, each from where the character landed
  PirateWorld = 2,     // one level of a pirate story
  Multiplayer = 3,     // a race; the level uses its multi-jumps instead of its jumps
};

// Kind of level goal.
enum class challengeType : std::int32_t {
  Score = 0,
  Bones = 1,
  JumpThroughArea = 2,
  LandInArea = 3,
  FrontFlips = 4,
  BackFlips = 5,
  BumpHeadArea = 6,
  LandOnTarget = 7,  // completing it opens the next level
  LimitedJumps = 8,
};

// Purpose of the rewarded advert in flight.
enum class adType : std::int32_t {
  Energy = 0,
  DoubleUp = 1,
  FreeSpin = 2,
  SaveLife = 3,
  None = 4,
};

// Camera placement of a level.
enum class cameraStyle : std::int32_t {
  Default = 0,
  Low = 1,
};

// Prize of the prize machine and of the other random prizes.
enum class prizeType : std::int32_t {
  BodyPart = 0,
  Energy = 1,
  Coins = 2,
  Bones = 3,
  Special = 4,
  Emote = 5,
};

// Reward kind of a star-road station.
enum class starRoadReward : std::int32_t {
  Coins = 0,
  Head = 1,
  Body = 2,
  Legs = 3,
  FullCharacter = 4,
  Energy = 5,
  Bones = 6,
};

// Random pitch spread of a sound.
enum class pitchVariance : std::int32_t {
  None = 0,
  Mild = 1,
  Medium = 2,
  Strong = 3,
};

// Value names, as written in content files ("ContinuousJump"); "?" for a number out of range.
std::string_view ToString(gameState v);
std::string_view ToString(levelType v);
std::string_view ToString(challengeType v);
std::string_view ToString(adType v);
std::string_view ToString(cameraStyle v);
std::string_view ToString(prizeType v);
std::string_view ToString(starRoadReward v);
std::string_view ToString(pitchVariance v);

// Reads a value name (exact, case-sensitive); none for an unknown name.
std::optional<levelType> LevelTypeFromString(std::string_view name);
std::optional<challengeType> ChallengeTypeFromString(std::string_view name);
std::optional<cameraStyle> CameraStyleFromString(std::string_view name);
