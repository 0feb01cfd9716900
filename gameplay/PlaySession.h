#pragma once
// What a racer asks of the running game: the level's moving objects back at their start poses,
// whether the touch is on the interface (and the interface is shown at all), and coins put on the balance during a play (a picked
// coin, a challenge met on a landing). Implemented by the game state.
#include "content/BalanceLedger.h"

class PlaySession {
 public:
  virtual ~PlaySession() = default;
  virtual void RestartLevel() = 0;
  virtual bool IsPointerOverUIObject() const = 0;
  virtual bool InterfaceShown() const = 0;  ///< false while the debug screen hides the game's interface
  virtual void CreditCoins(balanceReason _reason, int _coins) = 0;
};
