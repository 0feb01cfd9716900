/*
 * Turns the raw outcome of a run into what the game-over screen shows: button places, headline
 * terms, number texts, coin timings and share texts. The functions are independent of each other,
 * and the only state touched is the caller's last rewarded serial.
 */
#include "screens/GameOverRules.h"

#include <algorithm>
#include <cmath>

GameOverButtons GameOverButtonsFor(bool _nextNewlyUnlocked, bool _nextUnlocked) {
  // Tested first, because a newly unlocked level must offer the next button even when
  // _nextUnlocked is also true.
  if (_nextNewlyUnlocked) return {-130.0f, true, false, 130.0f};
  if (_nextUnlocked) return {130.0f, false, true, -130.0f};
  return {0.0f, false, false, 0.0f};
}

std::string GameOverHeadline(bool _crashed, int _lives, bool _targetHit) {
  if (_crashed) return _lives < 1 ? "gameover_lose" : "gameover_ouch";
  return _targetHit ? "gameover_well_done" : "gameover_ok";
}

VersusResult VersusResultFor(float _playerScore, float _cpuScore) {
  // Both scores are floored before comparing, so the verdict agrees with the printed numbers:
  // 1250.9 against 1250.2 is a draw.
  const long player = static_cast<long>(std::floor(_playerScore));
  const long cpu = static_cast<long>(std::floor(_cpuScore));
  VersusResult r;
  r.playerWon = player > cpu;
  r.headlineTerm = player > cpu ? "versus_you_win" : player < cpu ? "versus_cpu_wins" : "versus_draw";
  r.playerScore = std::to_string(player);
  r.cpuScore = std::to_string(cpu);
  r.numbers = r.playerScore + " - " + r.cpuScore;
  return r;
}

GameOverNumbers GameOverNumbersFor(float _jumpScore, int _bonesBroken, int _coinsPicked, int _highscore) {
  const long score = static_cast<long>(std::floor(_jumpScore));
  GameOverNumbers n;
  n.bones = std::to_string(_bonesBroken);
  // One gold per full hundred points: a score of 1250 gives "+12".
  n.goldScore = "+" + std::to_string(static_cast<long>(std::floor(_jumpScore / 100.0f)));
  n.goldCollected = "+" + std::to_string(_coinsPicked);
  n.score = std::to_string(score);
  // A play that scored nothing sets no record, though it equals a best of 0.
  n.newBest = score > 0 && score == _highscore;
  return n;
}

CoinFlight CoinFlightFor(int _n) {
  static const char* const kSounds[] = {"sfx_winScreen1", "sfx_winScreen2", "sfx_winScreen3", "sfx_winScreen4",
                                        "sfx_winScreen5"};
  const int n = _n < 0 ? 0 : _n;
  // Row 2 gets 1.1 and 1.4. Rows from 5 on fall back to the first sound, keeping the index inside
  // the table.
  return {n * 0.4f + 0.3f, n * 0.4f + 0.6f, kSounds[n < 5 ? n : 0]};
}

bool TakePiratePrize(int _runSerial, int& _lastRewarded) {
  if (_runSerial == _lastRewarded) return false;
  _lastRewarded = _runSerial;
  return true;
}

std::string GifProgressText(float _progress) {
  // NaN is caught first, since clamp would pass it through to the rounding.
  const float p = std::isnan(_progress) ? 0.0f : std::clamp(_progress, 0.0f, 1.0f);
  return "Getting your replay\nready for sharing!\n\n" + std::to_string(std::lround(p * 100.0f)) + "%";
}

std::string GifShareText(const std::string& _downloadLink) {
  return "This game is cool! Give it a try and we can compare scores! Download it here " + _downloadLink;
}
