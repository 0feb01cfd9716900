#pragma once
// The bot's purchases (`--purchases`): a coin pack and a character, bought one after the other
// through the game's purchase flow (GameState::PurchaseItem, as the shop's buttons call it) once
// the bot's plays are done, each purchase's closing dialog answered with its OK, as a player
// would. What was granted is read from the game state for the run's summary.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

class MainScene;

class AutoplayPurchases {
 public:
  static std::vector<std::string> DefaultProducts() { return {"jumbrel.iap.coins01", "jumbrel.iap.dino"}; }

  explicit AutoplayPurchases(MainScene& _game, std::vector<std::string> _products = DefaultProducts());

  // Before a frame: starts the next purchase, or closes the dialog a purchase ended with. A
  // purchase that has not ended after `kFrameLimit` frames is given up (and counted).
  void BeforeFrame();
  bool Done() const { return next_ >= products_.size() && !waiting_; }
  // {"bought": [...], "givenUp": n, "coins": n, "energy": n, "characters": [...], "granted": [...]}
  nlohmann::json Report() const;

  static constexpr int kFrameLimit = 600;

 private:
  MainScene& game_;
  std::vector<std::string> products_;
  size_t next_ = 0;
  bool waiting_ = false;
  int frames_ = 0;
  int givenUp_ = 0;
};
