#pragma once
// The bot's purchases (`--purchases`): a coin pack and a character, bought one after the other.
// After the bot's plays they go through the screens as a player's: the shop opened from the map
// (its shop button, else the currency bar's coins), the pack's buy button pressed with a tap that
// does not move the list (a drag of the list buys nothing), the purchase dialog's OK answered,
// and the shop left by its back button. A product whose entry the shop does not show (a
// character already owned) is not bought. A run that does not go through the screens (the
// plain headless run, which is in the first level's tutorial) starts each purchase through the
// game's purchase flow (GameState::PurchaseItem) instead, once the start-up is done. What was
// granted is read from the game state for the run's summary.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "autoplay/AutoplayFinger.h"

class MainScene;
namespace engine {
class GameObject;
class Input;
}  // namespace engine

class AutoplayPurchases {
 public:
  enum class Way { Shop, PurchaseFlow };
  static std::vector<std::string> DefaultProducts() { return {"jumbrel.iap.coins01", "jumbrel.iap.dino"}; }

  AutoplayPurchases(MainScene& _game, engine::Input& _input, Way _way,
                    std::vector<std::string> _products = DefaultProducts());

  // Before a frame (after the input's BeginFrame): one step of the current purchase, or of the
  // way to or out of the shop. A purchase that has not ended after `kFrameLimit` frames is given
  // up (and counted), as is the shop when it cannot be reached.
  void BeforeFrame();
  bool Done() const { return done_; }
  // {"bought": [...], "notOffered": [...], "givenUp": n, "taps": n, "coins": n, "energy": n,
  //  "characters": [...], "granted": [...]}
  nlohmann::json Report() const;

  static constexpr int kFrameLimit = 600;
  static constexpr int kPauseFrames = 24;  ///< a player waits this long after a tap, a drag or a change of screen

 private:
  void ThroughPurchaseFlow();
  void ThroughShop();
  // The purchase dialog while a purchase runs: waits, answers its OK, or gives up.
  void OnPurchaseDialog(engine::GameObject* _dialog);
  void OnShop();
  void TowardsShop();
  // A tap where the button can be pressed; false when it cannot be reached now.
  bool Tap(engine::GameObject* _button);
  void EndPurchase(bool _ended);
  void GiveUp(const std::string& _why);

  MainScene& game_;
  AutoplayFinger finger_;
  Way way_;
  std::vector<std::string> products_;
  std::vector<std::string> bought_, notOffered_;
  size_t next_ = 0;
  bool buying_ = false;     ///< the current product's buy was pressed
  bool dialogSeen_ = false;  ///< and its purchase dialog opened since
  int frames_ = 0;          ///< frames of the current step (a purchase, the way to the shop)
  int wait_ = 0;
  int screen_ = -1;  ///< the game state and whether the purchase dialog is open, as last seen
  int givenUp_ = 0;
  int taps_ = 0;
  bool done_ = false;
};
