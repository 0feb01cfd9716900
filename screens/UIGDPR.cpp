#include "screens/UIGDPR.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "screens/GameUI.h"

void UIGDPR::Awake() {
  auto bind = [this](const char* name, void (UIGDPR::*handler)()) {
    if (engine::GameObject* o = gameObject()->FindInDescendants(name))
      if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener([this, handler] { (this->*handler)(); });
  };
  bind("ButtonAccept", &UIGDPR::ButtonGDPRAgree);
  bind("ButtonAgree", &UIGDPR::ButtonGDPRAgree);
  bind("ButtonDecline", &UIGDPR::ButtonGDPRDecline);
}

void UIGDPR::ButtonGDPRAgree() { Answer(1); }
void UIGDPR::ButtonGDPRDecline() { Answer(0); }

void UIGDPR::Answer(int consent) {
  if (GameState* gs = GameState::Instance()) {
    gs->userConsent = consent;
    gs->SaveBase();
  }
  GameUI::CloseDialog(gameObject());
}
