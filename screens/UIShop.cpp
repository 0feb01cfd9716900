/*
 * Turns the profile, the content and the energy system's state into a laid-out shop. Awake finds
 * or adds the scroller and wires the buttons, and OnEnable then refreshes the groups and prices.
 * UpdateGroups does the layout: it takes the current picture from Groups(), shows or hides the
 * parts, packs the grid and sets up the scroller, whose callback moves the content. The tab
 * buttons only change activeGroup and run that path again. ButtonBuy checks how far the list was
 * dragged before it passes a product on.
 */
#include "screens/UIShop.h"

#include "content/Data.h"
#include "content/DataRecords.h"
#include "content/PlayerProfile.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GameUI.h"
#include "screens/RequiredFields.h"
#include "screens/ScreenHost.h"
#include "screens/UIMainMenuRules.h"
#include "screens/UIScroll.h"

namespace {

void ShowShopPart(const engine::Ref<engine::GameObject>& _o, bool _on) {
  if (auto* o = _o.get()) o->SetActive(_on);
}

engine::Button* ShopButtonOf(const engine::Ref<engine::GameObject>& _o) {
  return _o ? _o->GetComponent<engine::Button>() : nullptr;
}

engine::RectTransform* ShopRectOf(const engine::Ref<engine::GameObject>& _o) {
  return _o ? _o->GetComponent<engine::RectTransform>() : nullptr;
}

// An id without a record counts as locked; the null test must come first because bodyUnlocked is
// read through the same pointer.
bool CharacterBodyLocked(const Data& _data, int _characterId) {
  const Data::Character* c = _data.GetCharacter(_characterId);
  return !c || !c->bodyUnlocked;
}

// Positive while the offer runs and negative once it is over: an end 90 seconds after the
// profile's clock gives 90.
double SecondsUntilOfferEnds(const DateTime& _when, const PlayerProfile& _profile) {
  return _when.SecondsSince(DateTime::UtcNow(_profile.profileServices().clock));
}

}  // namespace

// Labels and buttons are matched to the product ids by position alone. A short list, a null entry
// or an entry without its component leaves an empty ref, which Need records under the product's
// id.
void UIShop::ReadFields(const engine::FieldReader& f) {
  RequiredFields required(f, "UIShop");
  auto object = [&](const char* n, ObjRef& out) { required.Object(n, out); };
  object("coinsGroup", coinsGroup);
  object("energyGroup", energyGroup);
  object("buttonEnergy", buttonEnergy);
  object("buttonCoins", buttonCoins);
  object("buttonBack", buttonBack);
  object("buttonWatchAd", buttonWatchAd);
  object("layoutObject", layoutObject);
  object("starterPackRow", starterPackRow);
  object("packGrid", packGrid);
  object("dinoPack", dinoPack);
  object("bobPack", bobPack);
  object("noadsPack", noadsPack);
  required.Component("packTimerText", packTimerText);
  const size_t n = shoprules::kIapIds.size();
  const std::vector<engine::GameObject*> labels = f.Objects("priceText");
  const std::vector<engine::GameObject*> buttons = f.Objects("buyButtons");
  // Both lists get one empty ref per product first, so index i is valid in each even when the
  // layout gives fewer entries.
  priceText.assign(n, {});
  buyButtons.assign(n, {});
  for (size_t i = 0; i < n; ++i) {
    const std::string id = shoprules::kIapIds[i];
    if (i < labels.size() && labels[i]) priceText[i].Reset(labels[i]->GetComponent<engine::Text>());
    required.Need("priceText of " + id, static_cast<bool>(priceText[i]));
    if (i < buttons.size() && buttons[i] && buttons[i]->GetComponent<engine::Button>()) buyButtons[i].Reset(buttons[i]);
    required.Need("buyButtons of " + id, static_cast<bool>(buyButtons[i]));
  }
  required.Check();
}

void UIShop::Awake() {
  // Kept because the coins tab takes over this place whenever the energy tab is hidden.
  if (auto* r = ShopRectOf(buttonEnergy)) energyTabPosition_ = r->anchoredPosition();
  uiScroll = gameObject()->GetComponent<UIScroll>();
  if (!uiScroll) uiScroll = gameObject()->AddComponent<UIScroll>();
  Bind();
}

// Listeners add up, so without the bound_ guard a second call would make one press run its handler
// twice.
void UIShop::Bind() {
  if (bound_) return;
  bound_ = true;
  auto on = [](const ObjRef& _o, std::function<void()> _f) {
    if (auto* b = ShopButtonOf(_o)) b->onClick.AddListener(std::move(_f));
  };
  on(buttonCoins, [this] { ButtonCoins(); });
  on(buttonEnergy, [this] { ButtonEnergy(); });
  on(buttonBack, [this] { ButtonBack(); });
  on(buttonWatchAd, [this] { ButtonWatchAd(); });
  for (size_t i = 0; i < buyButtons.size(); ++i) {
    // Each handler captures its own copy of the id, as this string is gone when the loop turn
    // ends.
    const std::string id = shoprules::kIapIds[i];
    on(buyButtons[i], [this, id] { ButtonBuy(id); });
  }
}

void UIShop::OnEnable() {
  GameUI* ui = GameUI::Instance();
  if (!ui) return;
  PlayerProfile& p = ui->profile();
  p.shopShown = true;
  UpdateGroups();
  RefreshPrices();
}

// Only gathers facts and changes nothing; the choice of what to show is left to
// shoprules::GroupsFor.
shoprules::ShopGroups UIShop::Groups() const {
  GameUI& ui = GameUI::Current();
  const PlayerProfile& p = ui.profile();
  const Data& data = ui.content();
  shoprules::ShopFacts facts;
  facts.packPurchased = p.packPurchased;
  facts.packSecondsLeft = SecondsUntilOfferEnds(p.packTime, p);
  facts.dinoBodyLocked = CharacterBodyLocked(data, shoprules::kDinoId);
  facts.bobBodyLocked = CharacterBodyLocked(data, shoprules::kBobId);
  facts.iapsCount = p.iapsCount;
  facts.useEnergy = ui.host().UseEnergy();
  facts.unlimitedEnergy = p.unlimitedEnergy;
  facts.activeGroup = activeGroup;
  return shoprules::GroupsFor(facts);
}

// Can be repeated after any change: positions come from the current groups and constants, never as
// a step from the last position. The packs are switched before the grid is laid, because that pass
// reads activeSelf.
void UIShop::UpdateGroups() {
  // A purchase may change the groups before the shop was ever opened: it lays itself out when
  // it first wakes.
  if (!uiScroll) return;
  const shoprules::ShopGroups g = Groups();
  ShowShopPart(starterPackRow, g.starterPackRow);
  ShowShopPart(dinoPack, g.dinoPack);
  ShowShopPart(bobPack, g.bobPack);
  ShowShopPart(noadsPack, g.noadsPack);
  if (auto* r = ShopRectOf(packGrid))
    r->SetAnchoredPosition({r->anchoredPosition().x, g.starterPackRow ? -kRowHeight : 0.0f});
  // Counts only the active entries, so a hidden one takes no cell. Three shown entries land at
  // (-245, 0), (245, 0) and (-245, -420).
  int shown = 0;
  for (engine::GameObject* entry : packGrid->children()) {
    auto* r = entry->GetComponent<engine::RectTransform>();
    if (!r || !entry->activeSelf()) continue;
    r->SetAnchoredPosition({shown % 2 == 0 ? -kColumnX : kColumnX, -kRowHeight * static_cast<float>(shown / 2)});
    ++shown;
  }
  // Vertical, without snapping or items; the range comes from the last argument. Init may pull the
  // offset into the new range, so UpdateItems runs straight after it to place the content.
  uiScroll->Init(false, false, 0, {300.0f, 400.0f}, [this] { UpdateItems(); }, {kScrollStart, g.scrollHeight});
  UpdateItems();
  ShowShopPart(buttonEnergy, g.energyTab);
  if (auto* r = ShopRectOf(buttonCoins)) r->SetAnchoredPosition(g.energyTab ? kCoinsTabPosition : energyTabPosition_);
  if (auto* b = ShopButtonOf(buttonCoins)) {
    b->interactable = g.coinsTabClickable;
    b->tintTransition = g.coinsTabClickable;  // alone, it reads as the title of the one tab, not as switched off
  }
  ShowShopPart(coinsGroup, g.coinsGroup);
  ShowShopPart(energyGroup, g.energyGroup);
  // The tab not shown is dimmed.
  if (auto* b = ShopButtonOf(buttonCoins)) b->normalColor = g.coinsGroup ? kChosenTab : kOtherTab;
  if (auto* b = ShopButtonOf(buttonEnergy)) b->normalColor = g.energyGroup ? kChosenTab : kOtherTab;
}

void UIShop::RefreshPrices() {
  const Data& data = GameUI::Current().content();
  for (size_t i = 0; i < priceText.size(); ++i)
    if (auto* t = priceText[i].get()) t->SetText(shoprules::PriceText(data.localisedPrices, shoprules::kIapIds[i]));
}

// The scroll offset is shifted so that the start means no displacement: offset 600 gives y 0,
// offset 750 gives y 150.
void UIShop::UpdateItems() {
  auto* r = ShopRectOf(layoutObject);
  if (!r || !uiScroll) return;
  r->SetAnchoredPosition({r->anchoredPosition().x, uiScroll->offset - kScrollStart});
}

// The countdown is worked out anew from the profile's end time each frame, so no remaining time is
// stored that could drift.
void UIShop::Update() {
  auto* t = packTimerText.get();
  if (!t) return;
  const PlayerProfile& p = GameUI::Current().profile();
  const maprules::PackTimer timer =
      maprules::StarterPackTimer(true, p.packPurchased, SecondsUntilOfferEnds(p.packTime, p));
  t->gameObject()->SetActive(timer.shown);
  if (!timer.shown) return;
  t->SetParameter("HOURS", timer.hours);
  t->SetParameter("MINUTES", timer.minutes);
  t->SetParameter("SECONDS", timer.seconds);
}

// activeGroup must change before UpdateGroups, since Groups() hands it to the rules.
void UIShop::ButtonCoins() {
  activeGroup = 0;
  UpdateGroups();
}

void UIShop::ButtonEnergy() {
  activeGroup = 1;
  UpdateGroups();
}

// The entry point is set before ShowAd, so it is already in place when the advert is asked for.
void UIShop::ButtonWatchAd() {
  GameUI& ui = GameUI::Current();
  ui.adverts().SetRewardedEntryPoint(shoprules::kRewardedEntryPoint);
  ui.adverts().ShowAd(adType::Energy);
}

// A drag that ends on a button can still arrive as a click, so the scroller's dragAmount decides
// whether it was a tap. Without a scroller there is nothing to drag and the purchase goes ahead.
void UIShop::ButtonBuy(const std::string& _iapId) {
  if (uiScroll && !shoprules::IsTap(uiScroll->dragAmount)) {
    engine::log::Debug("shop: the press on {} moved the list {} px; no purchase", _iapId, uiScroll->dragAmount);
    return;
  }
  GameUI::Current().purchases().PurchaseItem(_iapId);
}

void UIShop::ButtonBack() { GameUI::Current().ChangeState(gameState::MainMenu); }
