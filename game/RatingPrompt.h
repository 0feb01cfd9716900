#pragma once
// When the game asks the player to rate it: from the second session on, after more than one
// level played, at most once per run, and never once rated or dismissed three times.
class GameState;

bool RatingPromptAllowed(const GameState& _gameState);
// The prompt is up: it is not asked again in this run.
void MarkRatingPromptShown(GameState& _gameState);
