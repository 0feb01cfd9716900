#pragma once
// When the game asks the player to rate it: from the second session on, after more than one
// level played, at most once per run, and never once rated or dismissed three times.
#include "screens/ScreenSeams.h"

class GameState;

bool RatingPromptAllowed(const GameState& _gameState);
// The prompt is up: it is not asked again in this run.
void MarkRatingPromptShown(GameState& _gameState);

// The rating rules as the screens ask them.
class GameRateUsRules : public RateUsRules {
 public:
  explicit GameRateUsRules(GameState& _gameState) : gs_(_gameState) {}
  bool Allowed() const override { return RatingPromptAllowed(gs_); }
  void Shown() override { MarkRatingPromptShown(gs_); }

 private:
  GameState& gs_;
};
