#pragma once
// Which levels the bot plays, in which order, and how it gets past a lock.
//
// The plan walks the map in order: every level of every location shown on the map, or of one
// location; then a pirate run and a versus race, as the map's own buttons start them. A player's profile opens levels one by
// one (a level opens when the one before is landed on target) and locations by stars at the
// gates. The bot means to play each planned level once, whatever its own landings were: a
// planned level that the profile still has locked when its turn comes is opened for the bot
// (with its location), as in a tester's profile, and a log line names it.
#include <string>
#include <vector>

#include "content/Data.h"

struct AutoplayTarget {
  int location = 0;  ///< location id
  std::string uid;   ///< level uid; empty for a pirate run (its levels are the game's draw)
};

// A pirate run, reached through the map's pirate-world button; a versus race, through its
// multiplayer button.
bool IsPirateRun(const AutoplayTarget& _target);
bool IsRace(const AutoplayTarget& _target);
// Whether the level on now is a play of the target.
bool Plays(const AutoplayTarget& _target, const Data::Level& _level);

// `_location` 0: every map location in turn, then a pirate run and a versus race (when the game
// has them); the pirate world's or the arena's id: that run or race alone. `_levels` > 0: that
// many plays, spread evenly over the map's levels (every n-th, then wrapping), and no run or race.
std::vector<AutoplayTarget> BuildAutoplayPlan(const Data& _data, int _location, int _levels);

// The level the game-over screen calls the next one after `_uid`: the next of its location, else
// the first of the location after it when that one is on the map and not the pirate world.
Data::Level* NextLevelAfter(const Data& _data, const std::string& _uid);

// Whether the map's next visit opens `_next`, the level after `_current`: the current level's
// land-on-target goal is met, and the next level's location is open or the stars now open its
// gate (the map's level and gate rules, read without changing anything).
bool OpensOnNextMapVisit(const Data& _data, const Data::Level& _current, const Data::Level& _next);

// Opens a level the profile has locked, and its location; false when it was open already (or
// there is no such level).
bool OpenForAutoplay(Data& _data, const std::string& _uid);
