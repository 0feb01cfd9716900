/*
 * Logs what each subsystem would do and keeps no state, so no call affects a later one. The game
 * is steered only by the fixed results: false for mediation, the overlay and the daily gift, and
 * null for the icons.
 */
#include "game/PendingSubsystems.h"

#include "engine/core/Log.h"



void PendingStore::InitStore() { engine::log::Debug("store: would register its callbacks and initialise"); }

void PendingAds::SetupAdService() { engine::log::Debug("ads: would set up logging, the user id and event reporting"); }
// False tells the caller that no mediation was set up, although the request itself was logged.
bool PendingAds::SetupMediation() {
  engine::log::Debug("ads: would set up the mediation");
  return false;
}
void PendingAds::CreatePlacements() { engine::log::Debug("ads: would create the placements"); }
// Stays false whatever was called before, so a caller waiting for the overlay to close goes on at
// once.
bool PendingAds::IsOverlayActive() const { return false; }
void PendingAds::HideOverlay() { engine::log::Debug("ads: would hide the advert overlay"); }
// The name is logged and not kept, so it has no effect on a later advert.
void PendingAds::SetRewardedEntryPoint(const std::string& _name) {
  engine::log::Debug("ads: the next rewarded advert would be offered from '{}'", _name);
}

void PendingNotifications::CheckNotification() { engine::log::Debug("notifications: would subscribe and check the launch"); }
// No timer is started: the type and the delay in minutes appear in the log and nowhere else.
void PendingNotifications::ScheduleNotification(int _type, int _minutes) {
  engine::log::Debug("notifications: would schedule type {} in {} minutes", _type, _minutes);
}
void PendingNotifications::ClearBadge() { engine::log::Debug("notifications: would clear the badge"); }

void PendingMobileServices::Init() { engine::log::Debug("mobile services: would start the runtime"); }
void PendingMobileServices::PauseRecording() { engine::log::Debug("replay recorder: would pause"); }
void PendingMobileServices::ResumeRecording() { engine::log::Debug("replay recorder: would resume"); }

void PendingDeck::Show() { engine::log::Debug("deck: would show its cards"); }
void PendingDeck::Hide() { engine::log::Debug("deck: would hide its cards"); }
void PendingDeck::CustomiseFinished() { engine::log::Debug("deck: the character screen would save its choice"); }

void PendingMenuScreens::ShowLanguage() { engine::log::Debug("settings: the language screen would fill its list"); }
void PendingMenuScreens::ShowMoreInfo() { engine::log::Debug("settings: the more-information screen would fill in"); }
void PendingMenuScreens::InitDeleteAccount() { engine::log::Debug("settings: the account deletion would set up"); }

void PendingCurrencyBar::Refresh() { engine::log::Debug("currency bar: would refresh"); }
// Null means there is no icon object, so callers must check the result before using it, here and
// for the coin icon.
engine::GameObject* PendingCurrencyBar::EnergyIcon() { return nullptr; }
engine::GameObject* PendingCurrencyBar::CoinIcon() { return nullptr; }

// Both reference parameters are left unwritten and keep what the caller put in them. They carry a
// gift only when the result is true, which it never is here.
bool PendingEconomy::ClaimDailyGift(bool&, int&) {
  engine::log::Debug("economy: the daily gift would be claimed");
  return false;
}
// Nothing is returned or called back, so the caller cannot tell from this call whether an offer
// was shown. The same holds for BuyNoAds.
void PendingEconomy::OfferStarterPack() { engine::log::Debug("economy: the starter pack would be offered"); }
void PendingEconomy::BuyNoAds() { engine::log::Debug("economy: the no-ads purchase would start"); }
