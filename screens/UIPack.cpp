/*
 * Runs the starter pack's dialog: it shows the price on opening, keeps the countdown current and
 * passes a press of the buy button to the purchases service. ReadFields has to fill the references
 * first, because Awake and the later methods use them without a null test.
 */
#include "screens/UIPack.h"

#include "content/Data.h"
#include "content/PlayerProfile.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/GameUI.h"
#include "screens/RequiredFields.h"
#include "screens/ShopRules.h"
#include "screens/UIMainMenuRules.h"

void UIPack::ReadFields(const engine::FieldReader& f) {
  RequiredFields required(f, "UIPack");
  required.Component("starterPackPriceText", starterPackPriceText);
  required.Component("packTimerText", packTimerText);
  required.Object("buttonBuy", buttonBuy);
  // A missing buttonBuy passes here, since the line above already asks for the object; this test
  // concerns only an object without a Button.
  required.Need("Button on buttonBuy", !buttonBuy || buttonBuy->GetComponent<engine::Button>());
  required.Check();
}

void UIPack::Awake() {
  buttonBuy->GetComponent<engine::Button>()->onClick.AddListener([this] { ButtonBuy(); });
}

// The price is read anew each time the dialog is enabled, and left as it was while no GameUI
// exists.
void UIPack::OnEnable() {
  GameUI* ui = GameUI::Instance();
  if (!ui) return;
  starterPackPriceText->SetText(shoprules::PriceText(ui->content().localisedPrices, shoprules::kStarterPackId));
}

void UIPack::Update() {
  const PlayerProfile& p = GameUI::Current().profile();
  // The dialog opens only while the offer runs, so it counts down without asking whether it was bought.
  const double left = p.packTime.SecondsSince(DateTime::UtcNow(p.profileServices().clock));
  const maprules::PackTimer t = maprules::StarterPackTimer(true, false, left);
  // At zero the text is hidden and its parameters stay untouched.
  packTimerText->gameObject()->SetActive(t.shown);
  if (!t.shown) return;
  packTimerText->SetParameter("HOURS", t.hours);
  packTimerText->SetParameter("MINUTES", t.minutes);
  packTimerText->SetParameter("SECONDS", t.seconds);
}

void UIPack::ButtonBuy() { GameUI::Current().purchases().PurchaseItem(shoprules::kStarterPackId); }
