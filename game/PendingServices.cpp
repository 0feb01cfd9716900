/*
 * Answers the game's service calls with a debug log line or a fixed reply, without reaching any
 * real service. Calls return at once and can come in any order. The store alone keeps state:
 * Initialize remembers a listener, RestorePurchases answers through it, and Unsubscribe forgets
 * it.
 */
#include "game/PendingServices.h"

#include "engine/core/Log.h"
#include "content/Data.h"
#include "engine/ui/Graphic.h"
#include "game/GameState.h"
#include "game/PlaySettlement.h"
#include "screens/GameUI.h"

void LoggedReplayRecorder::StartRecording() { engine::log::Debug("replay: would start recording"); }
void LoggedReplayRecorder::StopRecording() { engine::log::Debug("replay: would stop recording and keep the clip"); }

// The achievements go into the log as a count, not as their JSON content.
void LoggedMatchReport::SendMatch(const MatchFacts& _facts) {
  engine::log::Debug("analytics: would send match: duration {} s, level {}, world {}, {} achievements, target {}, "
                     "energy {}",
                     _facts.duration, _facts.levelId, _facts.worldId, _facts.achievements.size(),
                     _facts.landedOnTarget, _facts.energy);
}

// The listener is stored before it is called back, so it can already restore or unsubscribe from
// inside the callback. The failure arrives before Initialize returns, with an empty product list.
void LoggedStore::Initialize(engine::StoreListener& _listener) {
  listener_ = &_listener;
  _listener.OnInitializeStoreComplete({}, "no store in this run");
}
// Only the listener currently held is dropped; a call from an earlier, replaced one changes
// nothing. The pointer is not owned, so a listener must unsubscribe before it is destroyed.
void LoggedStore::Unsubscribe(engine::StoreListener& _listener) {
  if (listener_ == &_listener) listener_ = nullptr;
}
// The refusal is the return value alone: the listener hears nothing, and the quantity is ignored.
bool LoggedStore::Buy(const std::string& _productId, int) {
  engine::log::Debug("store: no store in this run to buy {} from", _productId);
  return false;
}
// Replies within the call with an empty list and a message. With no listener held it does nothing.
void LoggedStore::RestorePurchases() {
  if (listener_) listener_->OnRestorePurchasesComplete({}, "no store in this run");
}
// Nothing to finish, since Buy never opens a transaction.
void LoggedStore::FinishTransaction(const std::string&) {}

void LoggedPurchaseReport::StartAnalytics() { engine::log::Debug("analytics: would start the service"); }
// The value is rounded to two decimals in the log, so 2.5 reads 2.50.
void LoggedPurchaseReport::SendInAppPurchase(const InAppPurchase& _p) {
  engine::log::Debug("analytics: would report the purchase {} ({}, {:.2f}, {} {})", _p.productId, _p.productFamily,
                     _p.value, _p.localPrice, _p.localCurrency);
}

void LoggedNotifications::CheckNotification() { engine::log::Debug("notifications: would subscribe and check the launch"); }
void LoggedNotifications::ScheduleNotification(int _type, int _minutes) {
  engine::log::Debug("notifications: would schedule type {} in {} minutes", _type, _minutes);
}
void LoggedNotifications::CancelNotification(const std::string& _name) {
  engine::log::Debug("notifications: would cancel '{}'", _name);
}
void LoggedNotifications::ClearBadge() { engine::log::Debug("notifications: would clear the badge"); }

void LoggedMobileServices::Init() { engine::log::Debug("mobile services: would start the runtime"); }
void LoggedMobileServices::PauseRecording() { engine::log::Debug("replay recorder: would pause"); }
void LoggedMobileServices::ResumeRecording() { engine::log::Debug("replay recorder: would resume"); }


void LoggedMenuScreens::ShowLanguage() { engine::log::Debug("settings: the language screen would fill its list"); }
void LoggedMenuScreens::ShowMoreInfo() { engine::log::Debug("settings: the more-information screen would fill in"); }
void LoggedMenuScreens::InitDeleteAccount() { engine::log::Debug("settings: the account deletion would set up"); }
