#pragma once
// Test doubles of the screens' seams: each records what the screens asked; the host forwards
// to the game's own host except for the calls on the local racer, which it only counts.
#include <string>
#include <vector>

#include "screens/GameUI.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenSeams.h"

namespace screenstest {

class RecordingHost : public ScreenHost {
 public:
  explicit RecordingHost(ScreenHost& _game) : game_(_game) {}

  int resetPlayers = 0;
  int playerGameOvers = 0;
  engine::Camera* camera = nullptr;  ///< the gameplay camera to report (none: the game's)

  void LoadLocation(int _l, int _s, const std::string& _id) override { game_.LoadLocation(_l, _s, _id); }
  void RestartLevel() override { game_.RestartLevel(); }
  void ResetTuning() override { game_.ResetTuning(); }
  void FadeInMusic(float _v) override { game_.FadeInMusic(_v); }
  void FadeOutMusic(float _v) override { game_.FadeOutMusic(_v); }
  engine::Camera* GameplayCamera() const override { return camera ? camera : game_.GameplayCamera(); }
  void ResetPlayer() override { ++resetPlayers; }
  void StartPlayerGameOver() override { ++playerGameOvers; }
  bool UseEnergy() const override { return game_.UseEnergy(); }
  std::string InterstitialsLogicGroup() const override { return game_.InterstitialsLogicGroup(); }
  bool GameUIOn() const override { return game_.GameUIOn(); }
  bool DebugOn() const override { return game_.DebugOn(); }
  void RestartInterstitialClock() override { game_.RestartInterstitialClock(); }

 private:
  ScreenHost& game_;
};

class RecordingRecorder : public ReplayRecorder, public RecorderPauses {
 public:
  int starts = 0, stops = 0, pauses = 0, resumes = 0;
  void StartRecording() override { ++starts; }
  void StopRecording() override { ++stops; }
  void PauseRecording() override { ++pauses; }
  void ResumeRecording() override { ++resumes; }
};

class RecordingAdverts : public AdvertFlow {
 public:
  std::string entryPoint;
  std::vector<adType> shown;
  void SetRewardedEntryPoint(const std::string& _name) override { entryPoint = _name; }
  void ShowAd(adType _type) override { shown.push_back(_type); }
  std::vector<float> preloads;
  void PreloadAds(float _waitDuration) override { preloads.push_back(_waitDuration); }
};

class FakeCurrencyBar : public CurrencyBar {
 public:
  engine::GameObject* energyIcon = nullptr;
  engine::GameObject* coinIcon = nullptr;
  int refreshes = 0;
  void Refresh() override { ++refreshes; }
  engine::GameObject* EnergyIcon() override { return energyIcon; }
  engine::GameObject* CoinIcon() override { return coinIcon; }
};

class FakeRateUs : public RateUsRules {
 public:
  bool allowed = true;
  int shown = 0;
  bool Allowed() const override { return allowed; }
  void Shown() override { ++shown; }
};

// The daily gift is due when `giftDue` is set; it then grants `coins`/`value`.
class FakeEconomy : public MapEconomy {
 public:
  bool giftDue = false;
  bool coins = true;
  int value = 0;
  int starterPackOffers = 0;
  bool ClaimDailyGift(bool& _coins, int& _value) override {
    if (!giftDue) return false;
    _coins = coins;
    _value = value;
    return true;
  }
  void OfferStarterPack() override { ++starterPackOffers; }
};

// Every purchase the screens started, in order.
class RecordingPurchases : public ShopPurchases {
 public:
  std::vector<std::string> bought;
  void PurchaseItem(const std::string& productId) override { bought.push_back(productId); }
};

// The doubles above, in place of an interface's own seams (the profile, the play and the rest
// stay as they were).
struct ScreenDoubles {
  explicit ScreenDoubles(GameUI& _ui) : host(_ui.host()) {
    ScreenSeams s = _ui.seams();
    s.host = &host;
    s.recorder = &recorder;
    s.recorderPauses = &recorder;
    s.adverts = &adverts;
    s.currency = &currency;
    s.rateUs = &rateUs;
    s.economy = &economy;
    s.purchases = &purchases;
    _ui.Connect(s);
  }
  RecordingHost host;
  RecordingRecorder recorder;
  RecordingAdverts adverts;
  FakeCurrencyBar currency;
  FakeRateUs rateUs;
  FakeEconomy economy;
  RecordingPurchases purchases;
};

}  // namespace screenstest
