#pragma once
// A level's landability map: for each pair of a player's two choices (how long the aim is held,
// how long the spin is held) what the play came to: a landing in a zone, a safe landing off the
// target, a crash, or no verdict. Rows are aim times, columns spin times. Its text (one character
// a cell) and JSON forms are what `zandrift --landability` prints.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

struct LandabilityGrid {
  std::vector<float> aimSeconds;   ///< rows: s the aim (or the bar) is held before the let-go
  std::vector<float> spinSeconds;  ///< columns: s the spin is held from the top of the flight (0: no spin)
  // The grid the maps are made on: the aim's whole swing up (5° to 45°, 0.3 to 2.1 s) and spins
  // up to 1.8 s (two turns); 133 cells. Off a bar the first hold is the time on the swinging bar,
  // up to 4 s in finer steps (its phase matters), with coarser spins; 135 cells.
  static LandabilityGrid Standard(bool _fromBar = false);
  // `_count` values from `_first` in steps of `_step`.
  static std::vector<float> Steps(float _first, float _step, int _count);
};

struct LandabilityCell {
  enum Kind { OnTarget, OffTarget, Crash, NoVerdict };
  Kind kind = NoVerdict;
  int zone = 10;  ///< the landing's zone (0 best), OnTarget only
  // One character: the zone's digit, '.' off the target, 'x' a crash, '?' no verdict.
  char Symbol() const;
};

struct LandabilityMap {
  std::string uid;
  LandabilityGrid grid;
  std::vector<LandabilityCell> cells;  ///< row by row: aimSeconds.size() rows of spinSeconds.size()
  long frames = 0;                     ///< simulated frames the sweep took

  const LandabilityCell& At(size_t _row, size_t _column) const;
  int Count(LandabilityCell::Kind _kind) const;
  // Cells that land safely on the target (any zone), and their share of all cells.
  int Landable() const { return Count(LandabilityCell::OnTarget); }
  float Share() const;
  // Cells that land on the feet anywhere (on the target or off it).
  int Safe() const { return Landable() + Count(LandabilityCell::OffTarget); }
};

// The map as a readable grid with its shares and a legend.
std::string ToText(const LandabilityMap& _map);
nlohmann::json ToJson(const LandabilityMap& _map);
