#pragma once
// What a bot's run leaves behind: one record per play and a summary of the run, in the forms the
// headless run prints (a JSON object a line, or a line of text). A run with a given seed gives
// the same records every time, so they pin how the game plays.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

#include "autoplay/AutoplayChallenges.h"
#include "content/BalanceLedger.h"

// Who plays: the predictive pilot (the default) or the model of a person (AutoplayHuman).
enum class AutoplayPlayer { Pilot, Human };
const char* ToString(AutoplayPlayer _player);
// "pilot" or "human"; false for anything else.
bool ParseAutoplayPlayer(const std::string& _text, AutoplayPlayer* _player);

enum class RaceOutcome { None, Won, Lost };

// A record names its player only when it is not the pilot: the pilot's records keep the form
// they had before there was a choice.
struct AutoplayRecord {
  AutoplayPlayer player = AutoplayPlayer::Pilot;
  int location = 0;
  std::string uid;
  bool landed = false;
  int zone = 10;
  int frontFlips = 0;
  int backFlips = 0;
  int score = 0;
  int stars = 0;
  int bones = 0;
  long frames = 0;  ///< of the play, from its start to its game-over screen
  std::string aim;  ///< the challenge the play went for; empty for a level's plain play
  // A pirate run: its levels landed out of its length, the lives left, and the coins it brought
  // (its pickups and a finished run's prize).
  int pirateLevels = 0, pirateRunLength = 0, lives = 0, coins = 0;
  RaceOutcome race = RaceOutcome::None;  ///< a versus race: against the best CPU racer's score
  std::vector<ChallengeState> challenges;  ///< the level's, and whether the profile has each after the play
};

struct AutoplaySummary {
  AutoplayPlayer player = AutoplayPlayer::Pilot;
  int plays = 0;
  int safeLandings = 0;
  double meanScore = 0;
  long frames = 0;                ///< of the whole run
  int dailyGifts = 0;             ///< gifts claimed through the map's button
  int coins = 0, bones = 0;       ///< balances at the end
  int energy = 0;                 ///< balance at the end
  BalanceLedger ledger;           ///< the profile's: start balances and every source and sink by reason
  // Over the levels played, as the last play of each left them: stars (challenges) earned out of
  // those the levels have, and the ones no play earned ("uid kind").
  int starsEarned = 0;
  int starsAvailable = 0;
  std::vector<std::string> missed;
  int starRoadStations = 0;       ///< star-road stations claimed between the plays
  // Prizes claimed from the prize machine between the plays, by kind.
  int spinsBodyPart = 0, spinsEnergy = 0, spinsCoins = 0;
  int spinsFree = 0;              ///< of those spins, the free ones (a free-spin advert's reward)
  int partsUnlocked = 0;          ///< character parts (head, body, legs) the run unlocked
  int equips = 0;                 ///< looks equipped on the character screen (whole or mixed)
  int mixesOfThree = 0;           ///< of those, looks of three characters' parts
  // Adverts: rewarded videos the bot asked for where a player would (a pirate run's lost life,
  // out of energy), those shown and those that granted their reward; interstitials of the ad
  // breaks shown.
  int rewardedAsked = 0, rewardedShown = 0, rewardsGranted = 0, interstitialsShown = 0;
  double framesPerSecond = 0;     ///< of wall-clock time; the one value that differs run to run
};

// The summary of `_records` over a run of `_frames` frames that took `_wallSeconds`.
AutoplaySummary Summarize(const std::vector<AutoplayRecord>& _records, long _frames, double _wallSeconds);

nlohmann::json ToJson(const AutoplayRecord& _record);
// `_withTiming` false leaves out the wall-clock rate, so two runs can be compared.
nlohmann::json ToJson(const AutoplaySummary& _summary, bool _withTiming = true);
std::string ToText(const AutoplayRecord& _record);
std::string ToText(const AutoplaySummary& _summary);
