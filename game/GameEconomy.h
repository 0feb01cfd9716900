#pragma once
// The map's side of the economy over the game state's profile: the daily gift (its draw, the
// grant, the next gift time and its notification) and the starter-pack offer (its end time and
// notifications). Each grant is saved at once, so a kill right after it loses nothing. The gift
// draws from its own random source, seeded from the game's seed, so a gift does not move the
// draws of a play.
#include <cstdint>

#include "engine/core/Random.h"
#include "game/GameStateSeams.h"
#include "screens/ScreenSeams.h"

class GameState;

class GameEconomy : public MapEconomy {
 public:
  // Notifications go through the game state's notification seam.
  GameEconomy(GameState& _gameState, uint64_t _seed);

  bool ClaimDailyGift(bool& _coins, int& _value) override;
  void OfferStarterPack() override;

 private:
  NotificationService& notifications() const;

  GameState& gs_;
  engine::Random random_;
};
