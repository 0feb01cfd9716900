#pragma once
// What a bot's run leaves behind: one record per play and a summary of the run, in the forms the
// headless run prints (a JSON object a line, or a line of text). A run with a given seed gives
// the same records every time, so they pin how the game plays.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

// Who plays: the predictive pilot (the default) or the model of a person (AutoplayHuman).
enum class AutoplayPlayer { Pilot, Human };
const char* ToString(AutoplayPlayer _player);
// "pilot" or "human"; false for anything else.
bool ParseAutoplayPlayer(const std::string& _text, AutoplayPlayer* _player);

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
};

struct AutoplaySummary {
  AutoplayPlayer player = AutoplayPlayer::Pilot;
  int plays = 0;
  int safeLandings = 0;
  double meanScore = 0;
  long frames = 0;                ///< of the whole run
  int starRoadStations = 0;       ///< star-road stations claimed between the plays
  double framesPerSecond = 0;     ///< of wall-clock time; the one value that differs run to run
};

// The summary of `_records` over a run of `_frames` frames that took `_wallSeconds`.
AutoplaySummary Summarize(const std::vector<AutoplayRecord>& _records, long _frames, double _wallSeconds);

nlohmann::json ToJson(const AutoplayRecord& _record);
// `_withTiming` false leaves out the wall-clock rate, so two runs can be compared.
nlohmann::json ToJson(const AutoplaySummary& _summary, bool _withTiming = true);
std::string ToText(const AutoplayRecord& _record);
std::string ToText(const AutoplaySummary& _summary);
