// The dialog openers of GameUI.
#include <cassert>

#include "content/Data.h"
#include "content/Economy.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "content/PlayerProfile.h"
#include "screens/GameUI.h"
#include "screens/LevelRules.h"
#include "screens/ScreenHost.h"
#include "screens/ShopRules.h"
#include "screens/UIPurchase.h"
#include "engine/core/Log.h"
#include "screens/UIDialogue.h"
#include "screens/UIGDPR.h"
#include "services/SoundManager.h"

namespace {

// Gives null for a null root, a missing node or a node without a Text, so callers can pass a
// screen that was never bound and test only the result.
engine::Text* TextBelow(engine::GameObject* root, const char* name) {
  engine::GameObject* o = root ? root->FindInDescendants(name) : nullptr;
  return o ? o->GetComponent<engine::Text>() : nullptr;
}

// The consent handler the privacy dialog carries (LoadGameUI puts it there).
void SetConsentContext(engine::GameObject& _dialog, const std::string& _context) {
  auto* consent = _dialog.GetComponent<UIGDPR>();
  assert(consent && "a privacy dialog without its UIGDPR");
  consent->context = _context;
}

void PlayWin(GameUI& ui) {
  SoundManager& sm = SoundManager::Current();
  sm.PlayClipAtPoint(sm.sfx_prizeMachine_win, ui.gameObject()->position(), 1.0f, 1.0f);
}

}  // namespace

// A null dialog, as an unbound screen gives, is ignored, so the openers below need no check of
// their own. A dialog with a UIDialogue must be opened and closed through it; the plain active
// flag is only for objects without one.
void GameUI::ShowDialog(engine::GameObject* _dialog) {
  if (!_dialog) return;
  if (auto* d = _dialog->GetComponent<UIDialogue>()) d->Show();
  else _dialog->SetActive(true);
}

void GameUI::CloseDialog(engine::GameObject* _dialog) {
  if (!_dialog) return;
  if (auto* d = _dialog->GetComponent<UIDialogue>()) d->Close();
  else _dialog->SetActive(false);
}

// Reads the dialog's own active flag, so a dialog under a hidden parent still counts as open.
bool GameUI::IsOpen(const ObjRef& _dialog) { return _dialog && _dialog->activeSelf(); }

// The information dialog is shared by several messages, so header, text and OK button are all set
// on each call; otherwise one message would keep parts of the one before it. Call it before the
// dialog is shown.
void GameUI::SetInfo(const std::string& _headerTerm, const std::string& _infoTerm, bool _okButton) {
  engine::GameObject* info = UIInfo.get();
  if (!info) return;
  if (auto* t = TextBelow(info, "HeaderText")) t->SetTerm(_headerTerm);
  if (auto* t = TextBelow(info, "InfoText")) {
    if (_infoTerm.empty()) t->SetText("");
    else t->SetTerm(_infoTerm);
  }
  if (auto* ok = info->FindInDescendants("ButtonOK")) ok->SetActive(_okButton);
}

void GameUI::SetInfoText(const std::string& _text) {
  if (auto* t = TextBelow(UIInfo.get(), "InfoText")) {
    // The label may still carry the term and parameters of an earlier message; they are dropped
    // first so that only the plain text belongs to it.
    t->term.clear();
    t->params.clear();
    t->SetText(_text);
  }
}

void GameUI::ShowLevelLockedDialogue() {
  SetInfo("level_locked", "land_on_target", true);
  ShowDialog(UIInfo.get());
}

void GameUI::ShowTutorialFinishedDialogue() {
  SetInfo("tutorial_complete", "tutorial_complete_description", true);
  ShowDialog(UIInfo.get());
}

// Opens with an empty text and no OK button; SetInfoText then fills in the progress while the
// dialog is up.
void GameUI::ShowGifProgressDialogue() {
  SetInfo("share_replay", "", false);
  ShowDialog(UIInfo.get());
}

void GameUI::ShowPirateWorldDialogue() { ShowDialog(UINotEnoughBones.get()); }

void GameUI::ShowNotEnoughEnergyDialogue() {
  // The refill dialog is offered until the free refill is used; after that the plain one opens.
  const bool refillUsed = profile().wasFreeRefill;
  ShowDialog(refillUsed ? UINotEnoughEnergy.get() : UINotEnoughEnergyRefill.get());
}

void GameUI::ShowNotEnoughEnergyDialogue(const std::string& _entryPoint) {
  adverts().SetRewardedEntryPoint(_entryPoint);
  ShowNotEnoughEnergyDialogue();
}

bool GameUI::TakePlayEnergy() {
  PlayerProfile& p = profile();
  // The spending rule works on this copy, so a refusal returns with the profile untouched. On
  // success both the energy and its time are written back.
  PlayEnergy e{p.energyCount, p.energyTime, p.unlimitedEnergy, host().UseEnergy()};
  if (!SpendPlayEnergy(e, DateTime::Now(p.profileServices().clock))) return false;
  // SetBalance is given the new total left in the copy, not the amount spent.
  SetBalance(p, currency::Energy, balanceReason::EnergySpend, e.energy);
  p.energyTime = e.energyTime;
  return true;
}

void GameUI::ButtonEnergyRefill() {
  PlayerProfile& p = profile();
  int energy = p.energyCount;
  // A refused refill returns here, before the balance, the save or the dialog is touched.
  if (!economy::FreeRefill(p.wasFreeRefill, energy)) return;
  SetBalance(p, currency::Energy, balanceReason::Refill, energy);
  RefreshCurrency();
  // Saved after SetBalance so that the stored profile holds the refilled energy.
  p.SaveBase();
  CloseDialog(UINotEnoughEnergyRefill.get());
}

void GameUI::ShowNotEnoughCoinsDialogue() {
  adverts().SetRewardedEntryPoint("rewarded-free-spin");
  PlayerProfile& p = profile();
  const int today = DateTime::UtcNow(p.profileServices().clock).UtcDayOfMonth();
  // The layout is worked out from the stored spin count, the day of the last free spin and today's
  // UTC day of the month. The count it returns goes back into the profile, and it also decides
  // whether the spin button shows and where the coins button sits.
  const FreeSpinLayout l = NotEnoughCoinsLayout(p.freeSpinCount, p.lastFreeSpinDay, today);
  p.freeSpinCount = l.freeSpinCount;
  SetActive(freeSpinButton, l.freeSpinButtonShown);
  // Only the horizontal place depends on the layout; the height stays at -70.
  if (auto* o = moreCoinsButton.get())
    if (auto* r = o->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition(engine::Vec2(l.moreCoinsX, -70.0f));
  ShowDialog(UINotEnoughCoins.get());
}

void GameUI::ShowDailyFreeGiftDialogue() {
  adverts().SetRewardedEntryPoint("rewarded-double-daily");
  ShowDialog(UIDailyFreeGift.get());
  PlayWin(*this);
}

void GameUI::ShowStarterPackDialogue() { ShowDialog(UIStarterPack.get()); }

void GameUI::ShowNoAdsDialogue() {
  // The price is read again at each opening, so the label follows the localised prices held at
  // that moment.
  if (auto* t = noAdsPriceText.get()) t->SetText(shoprules::PriceText(content().localisedPrices, shoprules::kNoAdsId));
  ShowDialog(UINoAds.get());
}

void GameUI::ShowGateGiftDialogue() {
  ShowDialog(UIGateGift.get());
  PlayWin(*this);
}

void GameUI::ShowGDPRDialogue(const std::string& _context) {
  // The context is set before the dialog opens, so the handler already has it when the question
  // appears.
  if (auto* o = UIGDPR.get()) SetConsentContext(*o, _context);
  ShowDialog(UIGDPR.get());
}

void GameUI::ShowNonGDPRDialogue(const std::string& _context) {
  if (auto* o = UINonGDPR.get()) SetConsentContext(*o, _context);
  ShowDialog(UINonGDPR.get());
}

void GameUI::ShowCCPADialogue(const std::string& _context) {
  if (auto* o = UICCPA.get()) SetConsentContext(*o, _context);
  ShowDialog(UICCPA.get());
}

void GameUI::ShowRateUsDialogue() {
  // When the rating rules refuse, nothing opens and Shown is not called, so only an allowed
  // request is reported to them.
  if (!rateUs().Allowed()) return;
  ShowDialog(UIRateUs.get());
  rateUs().Shown();
}

void GameUI::ShowDeleteAccountDialogue() {
  menus().InitDeleteAccount();
  ShowDialog(UIDeleteAccount.get());
}

void GameUI::ShowStarRoadDialogue() { ShowDialog(UIStarRoad.get()); }

void GameUI::ShowPurchaseDialogue(const std::string& _header, const std::string& _info, bool _okButton) {
  // The field UIPurchase hides the class of the same name inside GameUI, so the leading :: is
  // needed to name the component type.
  auto* dialog = UIPurchase ? UIPurchase->GetComponent<::UIPurchase>() : nullptr;
  if (!dialog) {
    engine::log::Error("GameUI: no purchase dialog (UIPurchase) to show '{}'", _header);
    return;
  }
  dialog->Show(_header, _info, _okButton);
}

void GameUI::HidePurchaseDialogue() { CloseDialog(UIPurchase.get()); }
