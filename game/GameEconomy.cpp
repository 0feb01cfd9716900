/*
 * Grants the daily gift and opens the starter-pack offer on the game state's profile. Both methods
 * first check whether there is anything to do, then change the profile, schedule notifications and
 * save. The notification seam must be connected before either gets that far.
 */
#include "game/GameEconomy.h"
#include "content/BalanceLedger.h"

#include <cassert>

#include "content/Economy.h"
#include "engine/core/Log.h"
#include "game/GameState.h"

namespace {
// Starter-pack reminders: type and minutes from the offer (a debug build: minutes 10 to 13).
constexpr int kPackNotifications[][3] = {{7, 720, 10}, {8, 1440, 11}, {9, 2160, 12}, {10, 2760, 13}};
constexpr uint64_t kGiftStream = 0x6769667473ULL;  // keeps the gift's draws apart from the game's
}  // namespace

GameEconomy::GameEconomy(GameState& _gameState, uint64_t _seed) : gs_(_gameState), random_(_seed ^ kGiftStream) {}

NotificationService& GameEconomy::notifications() const {
  NotificationService* n = gs_.seams().notifications;
  assert(n && "the economy schedules through the game state's seams, connected where the scene is built");
  return *n;
}

// While the next gift time is still ahead this returns false and leaves both outputs untouched.
bool GameEconomy::ClaimDailyGift(bool& _coins, int& _value) {
  const DateTime now = DateTime::UtcNow(gs_.profileServices().clock);
  if (economy::SecondsUntil(gs_.dailyGiftTime, now) > 0) return false;
  const economy::GiftDraw gift = economy::DrawDailyGift(gs_.useEnergy, gs_.unlimitedEnergy, random_);
  gs_.freeGiftValue = gift.value;
  ChangeBalance(gs_, gift.coins ? currency::Coins : currency::Energy, balanceReason::DailyGift, gift.value);
  // The same number of minutes sets the next gift time and its notification, so the two fall due
  // together.
  const int minutes = GameState::isDebugBuild ? 1 : economy::kGiftMinutes;
  gs_.dailyGiftTime = now.AddSeconds(minutes * 60.0);
  notifications().CancelNotification(economy::kDailyGiftNotificationName);
  notifications().ScheduleNotification(economy::kDailyGiftNotification, minutes);
  gs_.SaveBase();
  engine::log::Info("economy: daily gift of {} {}", gift.value, gift.coins ? "coins" : "energy");
  _coins = gift.coins;
  _value = gift.value;
  return true;
}

void GameEconomy::OfferStarterPack() {
  // A pack already on offer or bought makes the call do nothing, so repeated calls cannot push the
  // end time back.
  if (gs_.packEnabled || gs_.packPurchased) return;
  gs_.packEnabled = true;
  gs_.packTime = DateTime::UtcNow(gs_.profileServices().clock).AddHours(economy::kStarterPackHours);
  for (const auto& n : kPackNotifications) notifications().ScheduleNotification(n[0], GameState::isDebugBuild ? n[2] : n[1]);
  gs_.SaveBase();
}

