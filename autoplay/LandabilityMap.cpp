/*
 * Makes the grids of hold times for a sweep and turns a swept map into counts, text and JSON. The
 * cells are one flat row-by-row list, read through At, so its length must be the grid's rows times
 * its columns. Both output forms draw their rows with the same helper, one symbol a cell.
 */
#include "autoplay/LandabilityMap.h"

#include <fmt/format.h>

#include <cassert>
#include <nlohmann/json.hpp>

LandabilityGrid LandabilityGrid::Standard(bool _fromBar) {
  LandabilityGrid g;
  // The bar's let-go is a matter of the swing's phase: finer rows, coarser spins (a spin off a
  // bar only creeps).
  g.aimSeconds = _fromBar ? Steps(0.15f, 0.15f, 27) : Steps(0.3f, 0.3f, 7);
  g.spinSeconds = _fromBar ? Steps(0.0f, 0.45f, 5) : Steps(0.0f, 0.1f, 19);
  return g;
}

std::vector<float> LandabilityGrid::Steps(float _first, float _step, int _count) {
  std::vector<float> v;
  // Each value is computed from its index, so rounding errors do not pile up: 0.15, 0.15, 27 ends
  // at 0.15 + 26 * 0.15 = 4.05.
  for (int i = 0; i < _count; ++i) v.push_back(_first + _step * static_cast<float>(i));
  return v;
}

char LandabilityCell::Symbol() const {
  switch (kind) {
    // A zone outside 0 to 9 is drawn as 9, so a cell stays one character wide and the columns line
    // up.
    case OnTarget: return static_cast<char>('0' + (zone >= 0 && zone <= 9 ? zone : 9));
    case OffTarget: return '.';
    case Crash: return 'x';
    case NoVerdict: break;
  }
  return '?';
}

const LandabilityCell& LandabilityMap::At(size_t _row, size_t _column) const {
  assert(_row < grid.aimSeconds.size() && _column < grid.spinSeconds.size());
  // On the 7 by 19 standing grid, row 2 column 3 is cell 2 * 19 + 3 = 41.
  return cells[_row * grid.spinSeconds.size() + _column];
}

int LandabilityMap::Count(LandabilityCell::Kind _kind) const {
  int n = 0;
  for (const auto& c : cells) n += c.kind == _kind ? 1 : 0;
  return n;
}

float LandabilityMap::Share() const {
  // Cells without a verdict stay in the divisor and so lower the share; an empty map gives 0
  // instead of dividing by zero.
  return cells.empty() ? 0.0f : static_cast<float>(Landable()) / static_cast<float>(cells.size());
}

namespace {
std::string Row(const LandabilityMap& m, size_t row) {
  std::string s;
  for (size_t c = 0; c < m.grid.spinSeconds.size(); ++c) s += m.At(row, c).Symbol();
  return s;
}
}  // namespace

std::string ToText(const LandabilityMap& m) {
  const size_t n = m.cells.size();
  std::string out = fmt::format("level {}: landable {}/{} ({:.0f}%), safe {}/{} ({:.0f}%)\n", m.uid, m.Landable(), n,
                                100.0f * m.Share(), m.Safe(), n, n ? 100.0f * m.Safe() / static_cast<float>(n) : 0.0f);
  const auto& spin = m.grid.spinSeconds;
  if (!spin.empty())
    out += fmt::format("  rows: aim held (s); columns: spin held (s) from the top, {:.1f} to {:.1f}\n", spin.front(),
                       spin.back());
  for (size_t r = 0; r < m.grid.aimSeconds.size(); ++r)
    out += fmt::format("  aim {:4.2f} |{}|\n", m.grid.aimSeconds[r], Row(m, r));
  out += "  0-9 landed in that zone (0 best), . landed off the target, x crash, ? no verdict\n";
  return out;
}

nlohmann::json ToJson(const LandabilityMap& m) {
  nlohmann::json rows = nlohmann::json::array();
  for (size_t r = 0; r < m.grid.aimSeconds.size(); ++r) rows.push_back(Row(m, r));
  return {{"level", m.uid},
          {"aimSeconds", m.grid.aimSeconds},
          {"spinSeconds", m.grid.spinSeconds},
          {"rows", rows},
          {"cells", m.cells.size()},
          {"landable", m.Landable()},
          {"safe", m.Safe()},
          {"crashes", m.Count(LandabilityCell::Crash)},
          {"share", m.Share()},
          {"frames", m.frames}};
}
