#pragma once
// The seams of the screens: to the game they run in, to the content tables, to the player's
// profile and the play, and
// to the screens and services written elsewhere (character deck, settings screens, rating rules,
// currency bar, advert flow, replay recorder, the map's economy, purchases). The screens define them; the
// game implements them (a stand-in logs what it would do where its subsystem is not written
// yet) and hands them to GameUI once, where the scene is built (MainScene).
#include <string>

#include "content/Enums.h"
#include "gameplay/ReplayRecorder.h"

namespace engine {
class GameObject;
}
class Data;
class PlayerProfile;
struct PlayContext;
class ScreenHost;

// The deck's own show and hide (UIDeck.Show / Hide), called by the screen machine as a menu
// screen is shown and by the prize machine around a spin.
class CharacterDeck {
 public:
  virtual ~CharacterDeck() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// The settings' screens: UILanguage.Show, UIMoreInfo.Show, UIDeleteAccount.Init.
class MenuScreens {
 public:
  virtual ~MenuScreens() = default;
  virtual void ShowLanguage() = 0;
  virtual void ShowMoreInfo() = 0;
  virtual void InitDeleteAccount() = 0;
};

// When the rating dialog may open, and that it did (it is not asked again in this run).
class RateUsRules {
 public:
  virtual ~RateUsRules() = default;
  virtual bool Allowed() const = 0;
  virtual void Shown() = 0;
};

// The currency bar (UICurrency): its refresh and the icons that flying coins and energy land on
// (none: the screen flies to its own stand-in icon).
class CurrencyBar {
 public:
  virtual ~CurrencyBar() = default;
  virtual void Refresh() = 0;
  virtual engine::GameObject* EnergyIcon() = 0;
  virtual engine::GameObject* CoinIcon() = 0;
};

// The advert flow: where the next rewarded advert is offered from ("rewarded-popup-map", ...),
// a rewarded advert of a kind shown (the game-over screen's save-life advert of a pirate run, the
// out-of-energy dialogs' video), and the adverts loaded ahead (the world map shown).
class AdvertFlow {
 public:
  virtual ~AdvertFlow() = default;
  virtual void SetRewardedEntryPoint(const std::string& _name) = 0;
  virtual void ShowAd(adType _type) = 0;
  virtual void PreloadAds(float _waitDuration) = 0;  ///< s
};

// The tutorial's hold on the replay recorder: paused while its hints show.
class RecorderPauses {
 public:
  virtual ~RecorderPauses() = default;
  virtual void PauseRecording() = 0;
  virtual void ResumeRecording() = 0;
};

// What the world map needs from the economy (balances, timers, store).
class MapEconomy {
 public:
  virtual ~MapEconomy() = default;
  // The daily-gift rule: when the gift is due, grants it (coins or energy, the next gift time,
  // the spin marker, the notification) and returns true with what it gave; false when not due.
  virtual bool ClaimDailyGift(bool& _coins, int& _value) = 0;
  // Switches the starter-pack offer on (its end time and its notifications).
  virtual void OfferStarterPack() = 0;
};

// The one way the screens buy: starts the store's purchase of a product ("jumbrel.iap.coins01",
// ...). The purchase flow answers through GameUI's purchase dialog and grants what was bought.
class ShopPurchases {
 public:
  virtual ~ShopPurchases() = default;
  virtual void PurchaseItem(const std::string& productId) = 0;
};

// Every seam GameUI is handed; each one is required.
struct ScreenSeams {
  ScreenHost* host = nullptr;
  Data* content = nullptr;  ///< the content tables: locations, levels, characters, progress
  PlayerProfile* profile = nullptr;
  PlayContext* play = nullptr;
  CharacterDeck* deck = nullptr;  ///< the interface's own UIDeck unless the caller brings one
  MenuScreens* menus = nullptr;
  RateUsRules* rateUs = nullptr;
  CurrencyBar* currency = nullptr;
  AdvertFlow* adverts = nullptr;
  ReplayRecorder* recorder = nullptr;  ///< the play's (the HUD's pause stops and starts it)
  RecorderPauses* recorderPauses = nullptr;
  MapEconomy* economy = nullptr;
  ShopPurchases* purchases = nullptr;
};
