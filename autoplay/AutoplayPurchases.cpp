#include "autoplay/AutoplayPurchases.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "game/MainScene.h"

AutoplayPurchases::AutoplayPurchases(MainScene& _game, std::vector<std::string> _products)
    : game_(_game), products_(std::move(_products)) {}

void AutoplayPurchases::BeforeFrame() {
  if (Done()) return;
  GameState& gs = *game_.gameState;
  if (!waiting_) {
    engine::log::Info("autoplay: buys {}", products_[next_]);
    gs.PurchaseItem(products_[next_]);
    waiting_ = true;
    frames_ = 0;
    return;
  }
  // The purchase has ended when its dialog offers OK (done or failed) or is gone (deferred).
  engine::GameObject* dialog = game_.scene().Find("UIPurchase");
  engine::GameObject* ok = dialog ? dialog->FindInDescendants("ButtonOK") : nullptr;
  const bool ended = !dialog || (ok && ok->activeInHierarchy());
  if (ended || ++frames_ > kFrameLimit) {
    if (!ended) {
      engine::log::Warn("autoplay: the purchase of {} did not end in {} frames", products_[next_], kFrameLimit);
      ++givenUp_;
    }
    if (ok && ok->activeInHierarchy())
      if (auto* button = ok->GetComponent<engine::Button>()) button->Click();
    waiting_ = false;
    ++next_;
  }
}

nlohmann::json AutoplayPurchases::Report() const {
  const GameState::PurchaseGrants& g = game_.gameState->purchaseGrants;
  return {{"bought", std::vector<std::string>(products_.begin(), products_.begin() + static_cast<long>(next_))},
          {"givenUp", givenUp_},
          {"coins", g.coins},
          {"energy", g.energy},
          {"characters", g.characters},
          {"granted", g.products}};
}
