/*
 * Records the player's answer to a consent dialog. The buttons lead to Answer, which stores 1 or 0
 * in the profile, saves it and closes the dialog; each time the dialog is enabled it also moves
 * its branch of the interface to the front.
 */
#include "screens/UIGDPR.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "content/PlayerProfile.h"
#include "screens/GameUI.h"

void UIGDPR::Awake() {
  auto bind = [this](const char* name, void (UIGDPR::*handler)()) {
    // Names that the layout lacks are skipped, so dialogs with an Accept or an Agree button share
    // this class.
    if (engine::GameObject* o = gameObject()->FindInDescendants(name))
      if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this, handler] { (this->*handler)(); });
  };
  bind("ButtonAccept", &UIGDPR::ButtonGDPRAgree);
  bind("ButtonAgree", &UIGDPR::ButtonGDPRAgree);
  bind("ButtonDecline", &UIGDPR::ButtonGDPRDecline);
}

void UIGDPR::OnEnable() {
  // The branch of the interface root that holds the dialog goes last, so it draws (and takes
  // presses) above the loading screen.
  engine::GameObject* branch = gameObject();
  while (branch->parent() && !branch->parent()->GetComponent<GameUI>()) branch = branch->parent();
  // If no ancestor carries the GameUI, the walk ends at the topmost object, which has no parent,
  // and the order is left alone.
  if (branch->parent()) branch->SetSiblingIndex(static_cast<int>(branch->parent()->childCount()));
}

void UIGDPR::ButtonGDPRAgree() { Answer(1); }
void UIGDPR::ButtonGDPRDecline() { Answer(0); }

void UIGDPR::Answer(int consent) {
  PlayerProfile& profile = GameUI::Current().profile();
  profile.userConsent = consent;
  // Saved before the dialog closes, so the answer is already stored when whatever waits for the
  // closing goes on.
  profile.SaveBase();
  GameUI::CloseDialog(gameObject());
}
