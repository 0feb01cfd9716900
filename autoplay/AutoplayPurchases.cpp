#include "autoplay/AutoplayPurchases.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "game/MainScene.h"
#include "screens/GameUI.h"
#include "screens/ShopRules.h"
#include "screens/UIMainMenu.h"
#include "screens/UIShop.h"

namespace {

bool Shown(const engine::GameObject* _o) { return _o && _o->activeInHierarchy(); }

bool Below(const engine::GameObject* _o, const engine::GameObject* _root) {
  for (; _o; _o = _o->parent())
    if (_o == _root) return true;
  return false;
}

GameUI& TheInterface() {
  GameUI* ui = GameUI::Instance();
  assert(ui && "the bot buys in a scene that has its interface");
  return *ui;
}

}  // namespace

AutoplayPurchases::AutoplayPurchases(MainScene& _game, engine::Input& _input, Way _way,
                                     std::vector<std::string> _products)
    : game_(_game), finger_(_game.scene(), _input), way_(_way), products_(std::move(_products)) {}

void AutoplayPurchases::BeforeFrame() {
  if (done_) return;
  if (way_ == Way::PurchaseFlow) {
    ThroughPurchaseFlow();
    return;
  }
  // A screen or dialog that just came up is let settle (pop-ins, slides) before a tap.
  const int screen = static_cast<int>(GameState::currentGameState) * 2 + (GameUI::IsOpen(TheInterface().UIPurchase) ? 1 : 0);
  if (screen != screen_) {
    screen_ = screen;
    wait_ = std::max(wait_, kPauseFrames);
  }
  if (!finger_.Busy()) {
    if (wait_ > 0) --wait_;
    else ThroughShop();
  }
  const bool wasBusy = finger_.Busy();
  finger_.Step();
  if (wasBusy && !finger_.Busy()) wait_ = kPauseFrames;
}

void AutoplayPurchases::ThroughPurchaseFlow() {
  GameUI& ui = TheInterface();
  if (!buying_) {
    if (next_ >= products_.size()) {
      done_ = true;
      return;
    }
    engine::log::Info("autoplay: buys {}", products_[next_]);
    game_.gameState->PurchaseItem(products_[next_]);
    bought_.push_back(products_[next_]);
    buying_ = true;
    frames_ = 0;
    return;
  }
  // The purchase has ended when its dialog offers OK (done or failed) or is gone (deferred).
  engine::GameObject* ok = ui.UIPurchase ? ui.UIPurchase->FindInDescendants("ButtonOK") : nullptr;
  const bool open = GameUI::IsOpen(ui.UIPurchase);
  const bool ended = !open || Shown(ok);
  if (!ended && ++frames_ <= kFrameLimit) return;
  if (!ended) GiveUp("the purchase of " + products_[next_] + " did not end");
  if (Shown(ok))
    if (auto* button = ok->GetComponent<engine::Button>()) button->Click();
  EndPurchase(ended);
}

bool AutoplayPurchases::Tap(engine::GameObject* _button) {
  const auto at = finger_.Reach(_button);
  if (!at) return false;
  finger_.Tap(*at);
  ++taps_;
  engine::log::Debug("autoplay: taps {}", _button->name());
  return true;
}

void AutoplayPurchases::EndPurchase(bool _ended) {
  if (!_ended) ++givenUp_;
  buying_ = false;
  dialogSeen_ = false;
  frames_ = 0;
  ++next_;
}

void AutoplayPurchases::GiveUp(const std::string& _why) {
  engine::log::Warn("autoplay: {} in {} frames; given up", _why, kFrameLimit);
}

void AutoplayPurchases::ThroughShop() {
  GameUI& ui = TheInterface();
  if (GameUI::IsOpen(ui.UIPurchase)) {
    OnPurchaseDialog(ui.UIPurchase.get());
    return;
  }
  if (buying_) {
    // The dialog closed by itself (a deferred payment): the purchase has ended. A press that
    // opened no dialog bought nothing (the list moved under it): the buy is pressed again.
    if (dialogSeen_) {
      EndPurchase(true);
    } else if (++frames_ > kPauseFrames) {
      engine::log::Info("autoplay: the buy of {} opened no purchase; pressed again", products_[next_]);
      buying_ = false;
      frames_ = 0;
    }
    return;
  }
  UIShop* shop = ui.shop();
  if (GameState::currentGameState == gameState::Shop && shop && Shown(shop->gameObject())) {
    OnShop();
    return;
  }
  if (next_ >= products_.size()) {
    done_ = true;  // out of the shop again
    return;
  }
  TowardsShop();
}

void AutoplayPurchases::OnPurchaseDialog(engine::GameObject* _dialog) {
  engine::GameObject* ok = _dialog->FindInDescendants("ButtonOK");
  if (!buying_) {
    // Not one of the bot's purchases (a restore's confirmation): read and closed.
    Tap(Shown(ok) ? ok : _dialog->FindInDescendants("ButtonClose"));
    return;
  }
  dialogSeen_ = true;
  if (Shown(ok)) {
    if (Tap(ok)) EndPurchase(true);
    return;
  }
  if (++frames_ <= kFrameLimit) return;  // "connecting": the store works
  GiveUp("the purchase of " + products_[next_] + " did not end");
  if (Tap(_dialog->FindInDescendants("ButtonClose"))) EndPurchase(false);
}

void AutoplayPurchases::OnShop() {
  UIShop& shop = *TheInterface().shop();
  if (next_ >= products_.size()) {
    if (!Tap(shop.buttonBack.get()) && ++frames_ > kFrameLimit) {
      GiveUp("the shop's back button could not be pressed");
      ++givenUp_;
      done_ = true;
    }
    return;
  }
  const std::string& id = products_[next_];
  const auto* known = std::find(shoprules::kIapIds.begin(), shoprules::kIapIds.end(), id);
  engine::GameObject* button =
      known == shoprules::kIapIds.end() ? nullptr : shop.buyButtons[static_cast<size_t>(known - shoprules::kIapIds.begin())].get();
  // The product's tab first; an entry its tab does not show is not for sale to this player.
  const int group = button && Below(button, shop.energyGroup.get()) ? 1 : 0;
  if (button && shop.activeGroup != group) {
    if (Tap(group == 1 ? shop.buttonEnergy.get() : shop.buttonCoins.get())) return;
    button = nullptr;
  }
  if (!Shown(button)) {
    engine::log::Info("autoplay: the shop does not offer {}", id);
    notOffered_.push_back(id);
    EndPurchase(true);
    return;
  }
  if (Tap(button)) {
    engine::log::Info("autoplay: buys {} through the shop", id);
    if (bought_.empty() || bought_.back() != id) bought_.push_back(id);
    buying_ = true;
    dialogSeen_ = false;
    frames_ = 0;
    return;
  }
  // Out of reach: the list is dragged towards it, between the columns, and the drag's release
  // (a drag, not a tap) buys nothing.
  const auto centre = finger_.Centre(button);
  if (!centre || ++frames_ > kFrameLimit / kPauseFrames) {
    GiveUp("the buy button of " + id + " could not be reached");
    EndPurchase(false);
    return;
  }
  const engine::Vec2 size = finger_.ScreenSize();
  const float x = size.x * 0.5f;
  const bool below = centre->y > size.y * 0.5f;
  finger_.Drag({x, size.y * (below ? 0.7f : 0.4f)}, {x, size.y * (below ? 0.4f : 0.7f)}, 12);
}

void AutoplayPurchases::TowardsShop() {
  GameUI& ui = TheInterface();
  // The map's shop button, else the coins of the currency bar (on the map and the other menus).
  UIMainMenu* map = ui.mainMenu();
  if (map && Tap(map->shopButton.get())) {
    engine::log::Info("autoplay: opens the shop by the map's shop button");
    return;
  }
  if (ui.UICurrency && Tap(ui.UICurrency->FindInDescendants("ButtonCoins"))) {
    engine::log::Info("autoplay: opens the shop by the currency bar's coins");
    return;
  }
  if (++frames_ <= kFrameLimit) return;
  GiveUp("the shop could not be opened");
  givenUp_ += static_cast<int>(products_.size() - next_);
  done_ = true;
}

nlohmann::json AutoplayPurchases::Report() const {
  const GameState::PurchaseGrants& g = game_.gameState->purchaseGrants;
  return {{"bought", bought_},         {"notOffered", notOffered_},  {"givenUp", givenUp_},
          {"taps", taps_},             {"coins", g.coins},           {"energy", g.energy},
          {"characters", g.characters}, {"granted", g.products}};
}
