#pragma once
// The privacy dialogs (the GDPR form, the plain one and the CCPA one): agreeing sets the
// player's advertising consent to 1, declining to 0; either saves the profile and closes the
// dialog, so the start-up that waits on it goes on.
#include <string>

#include "engine/scene/Component.h"

class UIGDPR : public engine::Component {
 public:
  std::string context = "none";  ///< where the dialog was opened from

  void Awake() override;
  void ButtonGDPRAgree();
  void ButtonGDPRDecline();

 private:
  void Answer(int consent);
};
