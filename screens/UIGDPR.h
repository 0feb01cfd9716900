#pragma once
// The privacy dialogs (the GDPR form, the plain one and the CCPA one): agreeing sets the
// player's advertising consent to 1, declining to 0; either saves the profile and closes the
// dialog, so the start-up that waits on it goes on. The question comes while the start-up's
// loading screen is up: an open dialog draws above it (and above everything else of the interface).
#include <string>

#include "engine/scene/Component.h"

class UIGDPR : public engine::Component {
 public:
  std::string context = "none";  ///< where the dialog was opened from

  void Awake() override;
  void OnEnable() override;
  void ButtonGDPRAgree();
  void ButtonGDPRDecline();

 private:
  void Answer(int consent);
};
