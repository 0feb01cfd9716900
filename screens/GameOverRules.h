#pragma once
// Interface-free rules of the game-over screen: the button layout, the headline, the result
// numbers, the timing of the coin flights and the pirate prize.
#include <string>

struct GameOverButtons {
  float restartX = 0.0f;
  bool nextShown = false;
  bool homeShown = false;
  float homeX = 0.0f;
};
// Where the restart, next and home buttons go for the state of the next level.
GameOverButtons GameOverButtonsFor(bool _nextNewlyUnlocked, bool _nextUnlocked);

// The headline's term: "gameover_lose" ("You lose!"), "gameover_ouch" ("Ouch!"),
// "gameover_well_done" ("Well done!") or "gameover_ok" ("OK!").
std::string GameOverHeadline(bool _crashed, int _lives, bool _targetHit);

// The result of a race: who won (the term "versus_you_win", "versus_cpu_wins" or "versus_draw",
// by whole points) and both racers' whole scores, as the big number line ("1250 - 900", the
// player's first) and as the parameters PLAYER and CPU of the term "versus_scores"
// ("You 1250 - CPU 900").
struct VersusResult {
  std::string headlineTerm, numbers, playerScore, cpuScore;
  bool playerWon = false;
};
inline constexpr const char* kVersusScoresTerm = "versus_scores";
VersusResult VersusResultFor(float _playerScore, float _cpuScore);

struct GameOverNumbers {
  std::string bones, goldScore, goldCollected, score;
  bool newBest = false;  ///< a positive score that is the level's (already raised) best
};
GameOverNumbers GameOverNumbersFor(float _jumpScore, int _bonesBroken, int _coinsPicked, int _highscore);

// Timing of the n-th just-completed challenge row (from 0).
struct CoinFlight {
  float starDelay = 0.0f;   ///< the row's star and coins pop in after this
  float flightDelay = 0.0f;  ///< the coin copy leaves after this
  std::string sound;         ///< "sfx_winScreen1" .. "sfx_winScreen5"
};
CoinFlight CoinFlightFor(int _n);

// The pirate prize is granted once per finished run. A run is known by its serial (raised each
// time a run starts); `_lastRewarded` holds the serial of the run last rewarded and is updated.
bool TakePiratePrize(int _runSerial, int& _lastRewarded);
inline constexpr int kPiratePrizeCoins = 1000;

// The info text of the GIF progress dialog: "Getting your replay\nready for sharing!\n\n" and the
// progress (0..1, clamped) as a whole percentage.
std::string GifProgressText(float _progress);
// The text of the share sheet, ending with the download link.
std::string GifShareText(const std::string& _downloadLink);
