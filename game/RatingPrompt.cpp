/*
 * Decides from the game state's counters and flags whether the rating prompt may open, and records
 * that it has.
 */
#include "game/RatingPrompt.h"

#include "engine/core/Log.h"
#include "game/GameState.h"

bool RatingPromptAllowed(const GameState& _gameState) {
  engine::log::Info("ShowRateUsDialogue GameState.Instance.sessionCount: {} GameState.Instance.levelsPlayed: {} "
                    "GameState.Instance.rated: {}",
                    _gameState.sessionCount, _gameState.levelsPlayed, _gameState.rated ? "True" : "False");
  if (_gameState.sessionCount < 2) return false;
  // Two dismissals still allow the prompt; a third blocks it until LoadBase zeroes the count.
  if (_gameState.rated || _gameState.ratingDismissedCount > 2 || _gameState.ratingShown) return false;
  return _gameState.levelsPlayed > 1;
}

void MarkRatingPromptShown(GameState& _gameState) { _gameState.ratingShown = true; }
