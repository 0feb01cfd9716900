#pragma once
// What an ad network shows while an advert is up, for a platform where the game draws the
// advert's frame itself (the desktop): whether one is up, its seconds left, whether the player may
// close it now, and the player's close.
namespace engine {

class AdScreen {
 public:
  struct Shown {
    bool showing = false;
    bool rewarded = false;
    double secondsLeft = 0;  ///< s until the advert has played
    bool closable = false;   ///< the close button is offered
  };
  virtual ~AdScreen() = default;
  virtual Shown OnScreen() const = 0;
  // The player closes the advert: a rewarded video closed before its end gives no reward.
  virtual void CloseShownAd() = 0;
};

}  // namespace engine
