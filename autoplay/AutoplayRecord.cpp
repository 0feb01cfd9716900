/*
 * Turns the records of a bot's plays into a run summary, and writes records and summaries as JSON
 * or as one line of text. Summarize works out what the records alone can tell: plays, landings,
 * mean score and stars, plus the frame rate from the caller's timing. The summary's other fields
 * keep their defaults until the caller sets them, so that has to happen before ToJson or ToText.
 * The functions share no state, and the player's name is spelled in one place for parsing and both
 * outputs.
 */
#include "autoplay/AutoplayRecord.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <map>
#include <utility>

const char* ToString(AutoplayPlayer _player) { return _player == AutoplayPlayer::Human ? "human" : "pilot"; }

// Compares against ToString's own words, so reading and writing cannot drift apart. The match is
// exact and case-sensitive, and on failure `*_player` keeps its value.
bool ParseAutoplayPlayer(const std::string& _text, AutoplayPlayer* _player) {
  for (AutoplayPlayer p : {AutoplayPlayer::Pilot, AutoplayPlayer::Human})
    if (_text == ToString(p)) {
      *_player = p;
      return true;
    }
  return false;
}

AutoplaySummary Summarize(const std::vector<AutoplayRecord>& _records, long _frames, double _wallSeconds) {
  AutoplaySummary s;
  double score = 0;
  for (const auto& r : _records) {
    ++s.plays;
    s.safeLandings += r.landed ? 1 : 0;
    score += r.score;
  }
  // The sum is a double, so the mean keeps its fraction; a run without plays gives 0 instead of
  // dividing by zero.
  s.meanScore = s.plays ? score / s.plays : 0.0;
  // The profile keeps what a level earned: its last play says it all, in the order first played.
  std::vector<std::string> order;
  // Points into `_records`, which must not change while the map is in use.
  std::map<std::string, const AutoplayRecord*> last;
  for (const auto& r : _records) {
    // The test has to come before the assignment below, which adds the uid. Plays of A, B, A give
    // the order A, B, and A's stars are then read from the third record.
    if (!last.count(r.uid)) order.push_back(r.uid);
    last[r.uid] = &r;
  }
  for (const auto& uid : order)
    for (const auto& c : last[uid]->challenges) {
      ++s.starsAvailable;
      if (c.earned) ++s.starsEarned;
      else s.missed.push_back(uid + " " + c.kind);
    }
  s.frames = _frames;
  // An unmeasured run (0 seconds) reports a rate of 0.
  s.framesPerSecond = _wallSeconds > 0 ? _frames / _wallSeconds : 0.0;
  return s;
}

nlohmann::json ToJson(const AutoplayRecord& r) {
  nlohmann::json j = {{"location", r.location}, {"level", r.uid},        {"outcome", r.landed ? "landed" : "crashed"},
          {"zone", r.zone},         {"frontFlips", r.frontFlips}, {"backFlips", r.backFlips},
          {"score", r.score},       {"stars", r.stars},      {"bones", r.bones},
          {"frames", r.frames}};
  if (r.player != AutoplayPlayer::Pilot) j["player"] = ToString(r.player);
  if (!r.aim.empty()) j["aim"] = r.aim;
  // The run's length marks a pirate run, so one that landed no level is still written, with
  // "levels" 0.
  if (r.pirateRunLength > 0) j["pirate"] = {{"levels", r.pirateLevels}, {"of", r.pirateRunLength}, {"lives", r.lives}, {"coins", r.coins}};
  if (r.race != RaceOutcome::None) j["race"] = r.race == RaceOutcome::Won ? "won" : "lost";
  // A level with challenges gets both arrays, even when one is empty; a play without any gets
  // neither key.
  if (!r.challenges.empty()) {
    nlohmann::json earned = nlohmann::json::array(), open = nlohmann::json::array();
    for (const auto& c : r.challenges) (c.earned ? earned : open).push_back(c.kind);
    j["earned"] = earned;
    j["open"] = open;
  }
  return j;
}

namespace {
// Per currency: the start balance, the sources and sinks by reason (only those that moved it) and
// the final balance.
nlohmann::json BalancesJson(const AutoplaySummary& s) {
  nlohmann::json j = nlohmann::json::object();
  // The final balances come from the summary's own fields and are not computed from the ledger's
  // books.
  const std::pair<currency, int> finals[] = {
      {currency::Coins, s.coins}, {currency::Bones, s.bones}, {currency::Energy, s.energy}};
  for (const auto& [c, final] : finals) {
    const BalanceLedger::Book& book = s.ledger.book(c);
    nlohmann::json sources = nlohmann::json::object(), sinks = nlohmann::json::object();
    // Each reason's number is also its index in the book, so the enum's values must run from 0
    // without gaps.
    for (std::size_t r = 0; r < kBalanceReasonCount; ++r) {
      const char* reason = ToString(static_cast<balanceReason>(r));
      if (book.sources[r]) sources[reason] = book.sources[r];
      if (book.sinks[r]) sinks[reason] = book.sinks[r];
    }
    j[ToString(c)] = {{"start", book.start}, {"sources", sources}, {"sinks", sinks}, {"final", final}};
  }
  return j;
}
}  // namespace

// The "summary" key tells this object from the play records printed beside it.
nlohmann::json ToJson(const AutoplaySummary& s, bool _withTiming) {
  nlohmann::json j = {{"summary", true}, {"plays", s.plays}, {"safeLandings", s.safeLandings},
                      {"meanScore", s.meanScore}, {"frames", s.frames}, {"dailyGifts", s.dailyGifts},
                      {"coins", s.coins}, {"bones", s.bones}, {"starsEarned", s.starsEarned},
                      {"starsAvailable", s.starsAvailable}, {"missed", s.missed},
                      {"starRoadStations", s.starRoadStations},
                      {"spins", {{"BodyPart", s.spinsBodyPart}, {"Energy", s.spinsEnergy}, {"Coins", s.spinsCoins}, {"free", s.spinsFree}}},
                      {"partsUnlocked", s.partsUnlocked}, {"equips", s.equips}, {"mixesOfThree", s.mixesOfThree},
                      {"adverts",
                       {{"rewardedAsked", s.rewardedAsked}, {"rewardedShown", s.rewardedShown},
                        {"rewardsGranted", s.rewardsGranted}, {"interstitialsShown", s.interstitialsShown}}}};

  // The energy balance at the end appears only in here, as energy's "final"; coins and bones are
  // also top-level keys.
  j["balances"] = BalancesJson(s);
  if (s.player != AutoplayPlayer::Pilot) j["player"] = ToString(s.player);
  if (_withTiming) j["framesPerSecond"] = s.framesPerSecond;
  return j;
}

namespace {
std::string PlayerPrefix(AutoplayPlayer _player) {
  return _player == AutoplayPlayer::Pilot ? std::string() : fmt::format("{}: ", ToString(_player));
}
}  // namespace

// Shorter than the JSON form: the aim, pirate run, race and challenges are left out.
std::string ToText(const AutoplayRecord& r) {
  return PlayerPrefix(r.player) + fmt::format("location {} level {} {} zone {} flips {}/{} score {} stars {} bones {} frames {}", r.location, r.uid,
                     r.landed ? "landed" : "crashed", r.zone, r.frontFlips, r.backFlips, r.score, r.stars, r.bones,
                     r.frames);
}

// The frame rate is always printed here, so the texts of two equal runs can differ at the end;
// ToJson can leave it out. The missed challenges, the energy balance and the ledger are not in the
// text. The arguments must follow the order of the placeholders.
std::string ToText(const AutoplaySummary& s) {
  return PlayerPrefix(s.player) +
         fmt::format("summary: plays {} safe landings {} mean score {:.1f} stars {} of {} frames {} daily gifts {} "
                     "star-road stations {} spins (parts {} energy {} coins {}; {} free) parts unlocked {} equips {} ({} of "
                     "three characters) coins {} bones {} adverts: rewarded {} asked {} shown {} granted, "
                     "interstitials {} shown; simulated frames per second {:.0f}",
                     s.plays, s.safeLandings, s.meanScore, s.starsEarned, s.starsAvailable, s.frames, s.dailyGifts,
                     s.starRoadStations, s.spinsBodyPart, s.spinsEnergy, s.spinsCoins, s.spinsFree, s.partsUnlocked, s.equips,
                     s.mixesOfThree, s.coins, s.bones, s.rewardedAsked, s.rewardedShown, s.rewardsGranted,
                     s.interstitialsShown, s.framesPerSecond);
}
