#pragma once
// The starter-pack dialog: the pack's localised price ("N/A" until the store delivered it) and
// the offer's countdown; its buy button starts the pack's purchase.
//
// Layout block: {"type": "UIPack", "starterPackPriceText": "...", "packTimerText": "...",
//   "buttonBuy": "..."}; each is required and a missing one is named at load.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Text;
}

class UIPack : public engine::Component {
 public:
  engine::Ref<engine::Text> starterPackPriceText;
  engine::Ref<engine::Text> packTimerText;  ///< "HOURS", "MINUTES", "SECONDS"
  engine::Ref<engine::GameObject> buttonBuy;

  void ButtonBuy();

  void ReadFields(const engine::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;
};
