#include "autoplay/AutoplayRecord.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

AutoplaySummary Summarize(const std::vector<AutoplayRecord>& _records, long _frames, double _wallSeconds) {
  AutoplaySummary s;
  double score = 0;
  for (const auto& r : _records) {
    ++s.plays;
    s.safeLandings += r.landed ? 1 : 0;
    score += r.score;
  }
  s.meanScore = s.plays ? score / s.plays : 0.0;
  s.frames = _frames;
  s.framesPerSecond = _wallSeconds > 0 ? _frames / _wallSeconds : 0.0;
  return s;
}

nlohmann::json ToJson(const AutoplayRecord& r) {
  return {{"location", r.location}, {"level", r.uid},        {"outcome", r.landed ? "landed" : "crashed"},
          {"zone", r.zone},         {"frontFlips", r.frontFlips}, {"backFlips", r.backFlips},
          {"score", r.score},       {"stars", r.stars},      {"bones", r.bones},
          {"frames", r.frames}};
}

nlohmann::json ToJson(const AutoplaySummary& s, bool _withTiming) {
  nlohmann::json j = {{"summary", true}, {"plays", s.plays}, {"safeLandings", s.safeLandings},
                      {"meanScore", s.meanScore}, {"frames", s.frames}};
  if (_withTiming) j["framesPerSecond"] = s.framesPerSecond;
  return j;
}

std::string ToText(const AutoplayRecord& r) {
  return fmt::format("location {} level {} {} zone {} flips {}/{} score {} stars {} bones {} frames {}", r.location, r.uid,
                     r.landed ? "landed" : "crashed", r.zone, r.frontFlips, r.backFlips, r.score, r.stars, r.bones,
                     r.frames);
}

std::string ToText(const AutoplaySummary& s) {
  return fmt::format("summary: plays {} safe landings {} mean score {:.1f} frames {} simulated frames per second {:.0f}",
                     s.plays, s.safeLandings, s.meanScore, s.frames, s.framesPerSecond);
}
