// The star road: 41 stations. Variant B is the one shown and granted; A, C and D are kept in each
// record for comparison only.
#include <array>

#include "content/Data.h"

namespace {

using K = starRoadReward;

// Character pairs (X gets its parts one by one, Y comes whole).
constexpr std::array<std::array<int, 2>, 7> kPairs = {{{48, 60}, {50, 62}, {63, 64}, {65, 66}, {67, 68}, {69, 70}, {71, 72}}};
constexpr int kStationCount = 41;

struct Reward {
  K kind;
  int characterId;
};

// Variant B: a six-station cycle per pair; the last pair's cycle has no Bones station.
Reward VariantB(int _station) {
  int s = _station - 1;
  int cycle = s / 6;
  int step = s % 6;
  int x = kPairs[static_cast<size_t>(cycle)][0];
  int y = kPairs[static_cast<size_t>(cycle)][1];
  if (cycle == 6 && step >= 4) step += 1;  // 37 Coins, 38 Head, 39 Full, 40 Body, 41 Legs
  switch (step) {
    case 0: return {K::Coins, 0};
    case 1: return {K::Head, x};
    case 2: return {K::FullCharacter, y};
    case 3: return {K::Body, x};
    case 4: return {K::Bones, 0};
    default: return {K::Legs, x};
  }
}

// Variant A: a seven-station cycle per pair, ending with Energy, cut after station 41.
Reward VariantA(int _station) {
  int s = _station - 1;
  int cycle = s / 7;
  int x = kPairs[static_cast<size_t>(cycle)][0];
  int y = kPairs[static_cast<size_t>(cycle)][1];
  switch (s % 7) {
    case 0: return {K::Coins, 0};
    case 1: return {K::Head, x};
    case 2: return {K::FullCharacter, y};
    case 3: return {K::Body, x};
    case 4: return {K::Bones, 0};
    case 5: return {K::Legs, x};
    default: return {K::Energy, 0};
  }
}

Reward Replace(Reward _r, K _from, K _to) { return _r.kind == _from ? Reward{_to, _r.characterId} : _r; }

int StarCount(int _station) {
  if (_station == 1) return 10;
  if (_station == 2) return 20;
  if (_station == 3) return 40;
  return 60 + 25 * (_station - 4);
}

}  // namespace

void Data::InitStarRoadRewards() {
  for (int n = 1; n <= kStationCount; ++n) {
    Reward b = VariantB(n);
    Reward a = VariantA(n);
    Reward c = Replace(b, K::Bones, K::Energy);
    Reward d = Replace(b, K::Bones, K::Coins);
    if (a.characterId == 0 && b.characterId == 0) {
      starRoadRewards.push_back(std::make_shared<StarRoadReward>(n, StarCount(n), a.kind, b.kind, c.kind, d.kind));
    } else {
      starRoadRewards.push_back(std::make_shared<StarRoadReward>(n, StarCount(n), a.kind, a.characterId, b.kind,
                                                                 b.characterId, c.kind, c.characterId, d.kind,
                                                                 d.characterId));
    }
  }
}
