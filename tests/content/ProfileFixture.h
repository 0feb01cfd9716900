#pragma once
// A profile over a given store with a fake clock, seeded randomness and a small character table.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "content/EncryptedPlayerPrefs.h"
#include "content/PlayerProfile.h"

inline EncryptedPlayerPrefs::Keys TestProfileKeys() {
  return {"Tk7PrivateKey20Chars", {"sEcret00", "sEcret01", "sEcret02", "sEcret03", "sEcret04"}};
}

// 2026-03-14 15:09:26 UTC.
inline std::chrono::system_clock::time_point TestNow() {
  return std::chrono::system_clock::time_point(std::chrono::seconds(1773500966));
}

struct ProfileRig {
  explicit ProfileRig(engine::PrefStore& s, uint64_t seed = 7)
      : store(s), random(seed), secure(s, TestProfileKeys(), random) {}

  // A fresh profile bound to this rig, as a new run of the game would make it.
  std::unique_ptr<PlayerProfile> NewProfile() {
    auto profile = std::make_unique<PlayerProfile>(clock);
    ProfileServices services;
    services.store = &store;
    services.secure = &secure;
    services.clock = clock;
    services.random = &random;
    services.randomBytes = [this](unsigned char* bytes, size_t n) {
      for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(idCounter * 31 + i * 17);
      ++idCounter;
    };
    services.applicationVersion = version;
    services.deviceMemoryMb = memoryMb;
    services.currentLanguage = [this] { return language; };
    services.characters = [this] { return characters; };
    services.saveContent = [this] { ++contentSaves; };
    profile->SetProfileServices(services);
    return profile;
  }

  engine::PrefStore& store;
  engine::Random random;
  EncryptedPlayerPrefs secure;
  std::chrono::system_clock::time_point now = TestNow();
  ProfileClock clock = [this] { return now; };
  int idCounter = 1;
  std::string version = "1.4.2";
  int memoryMb = 4096;
  std::string language = "English";
  int contentSaves = 0;
  // Ids 0 and 7, the star-road and the special characters are never drawn.
  std::vector<ProfileCharacter> characters = {
      {0, false, false}, {1, false, false}, {2, false, false}, {3, false, false}, {7, false, false},
      {11, false, false}, {12, true, false}, {13, false, true}, {14, false, false}, {15, false, false}};
};

// Sets every stored profile field from one counter, so that a profile mixed from two saves is
// told apart from any single one. Stays clear of the load's own rules: not a first run, a
// 33-character id, a trial and group set, shadows following the detail setting.
inline void FillProfile(PlayerProfile& p, int c) {
  auto bit = [c](int i) { return ((c >> i) & 1) == 1; };
  const int64_t base = DateTime::kUnixEpochTicks + int64_t{1'773'000'000} * DateTime::kTicksPerSecond;
  const int64_t second = DateTime::kTicksPerSecond;
  p.userId = fmt::format("A{:016x}{:016x}", static_cast<uint64_t>(c) * 0x9e3779b97f4a7c15ull, static_cast<uint64_t>(c));
  p.userCountry = std::string{static_cast<char>('A' + c % 26), static_cast<char>('A' + (c / 26) % 26)};
  p.userConsent = c % 3 - 1;
  p.bonesCount = c * 3 + 1;
  p.coinsCount = c * 7 + 2;
  p.energyCount = c % 26;
  p.unlimitedEnergy = bit(0);
  p.wasFreeRefill = bit(1);
  p.energyTime = DateTime{base + c * second, DateTime::Kind::Local};
  p.spinCount = c % 50;
  p.skinSet1 = c % 90 + 1;
  p.skinSet2 = c % 91 + 2;
  p.skinSet3 = c % 92 + 3;
  p.skinSet4 = c % 93 + 4;
  p.skinSet = c % 90 - 1;
  p.firstRun = false;
  p.playerTrial = "trial" + std::to_string(c);
  const char* groups[] = {"Control", "A", "B"};
  p.playerGroup = groups[c % 3];
  p.iapsCount = c % 5;
  p.dailyGiftTime = DateTime{base + c * 60 * second, DateTime::Kind::Utc};
  p.firstLaunchTime = DateTime{base - c * second, DateTime::Kind::Utc};
  p.packTime = DateTime{base + c * 3600 * second, DateTime::Kind::Utc};
  p.packPurchased = bit(2);
  p.packEnabled = bit(3);
  p.shopShown = bit(4);
  p.interstitialShown = bit(5);
  p.tutorialFinished = bit(6);
  p.tutorialSpinFinished = bit(7);
  p.tutorialBackflipFinished = bit(8);
  p.tutorialContinuousJumpFinished = bit(9);
  p.tutorialPirateWorldFinished = bit(10);
  p.aimAid = bit(11);
  p.recordReplay = bit(12);
  p.musicOn = bit(0) != bit(3);
  p.soundOn = bit(1) != bit(4);
  p.highDetail = bit(2) != bit(5);
  p.shadowsDetail = p.highDetail;
  p.syncProgress = bit(3) != bit(6);
  p.characterStyle = c % 4;
  p.activeTrick = c % 6;
  p.rated = bit(4) != bit(7);
  p.ratingDismissedCount = c % 4;
  p.ratingDate = DateTime{base + c * 2 * second, DateTime::Kind::Utc};
  p.level5 = bit(5) != bit(8);
  p.level10 = bit(6) != bit(9);
  p.level20 = bit(7) != bit(10);
  p.completedPirateWorlds = c;
  p.freeSpinCount = c % 3;
  p.lastFreeSpinDay = c % 31 + 1;
  p.freeSpinsWaiting = c % 2;
  p.sessionCount = c;
}

// A store as an earlier run left it: a profile filled from `c`, saved.
inline bool SaveFilledProfile(engine::PrefStore& store, int c) {
  ProfileRig rig(store);
  auto p = rig.NewProfile();
  p->LoadBase();
  FillProfile(*p, c);
  return p->SaveBase();
}

// The counter FillProfile was given, read back from the coins.
inline int ProfileCounter(const PlayerProfile& p) { return (p.coinsCount - 2) / 7; }

// Names of the stored-and-read fields in which two profiles differ.
inline std::vector<std::string> StoredDifferences(const PlayerProfile& a, const PlayerProfile& b) {
  std::vector<std::string> out;
#define ZD_SAME(field) \
  if (!(a.field == b.field)) out.push_back(#field)
  ZD_SAME(userId); ZD_SAME(userCountry); ZD_SAME(userConsent); ZD_SAME(bonesCount); ZD_SAME(coinsCount);
  ZD_SAME(energyCount); ZD_SAME(unlimitedEnergy); ZD_SAME(wasFreeRefill); ZD_SAME(energyTime);
  ZD_SAME(spinCount); ZD_SAME(skinSet1); ZD_SAME(skinSet2); ZD_SAME(skinSet3); ZD_SAME(skinSet4);
  ZD_SAME(skinSet); ZD_SAME(firstRun); ZD_SAME(playerTrial); ZD_SAME(playerGroup); ZD_SAME(iapsCount);
  ZD_SAME(dailyGiftTime); ZD_SAME(firstLaunchTime); ZD_SAME(packTime); ZD_SAME(packPurchased);
  ZD_SAME(packEnabled); ZD_SAME(shopShown); ZD_SAME(interstitialShown); ZD_SAME(tutorialFinished);
  ZD_SAME(tutorialSpinFinished); ZD_SAME(tutorialBackflipFinished); ZD_SAME(tutorialContinuousJumpFinished);
  ZD_SAME(tutorialPirateWorldFinished); ZD_SAME(aimAid); ZD_SAME(recordReplay); ZD_SAME(musicOn);
  ZD_SAME(soundOn); ZD_SAME(highDetail); ZD_SAME(shadowsDetail); ZD_SAME(syncProgress);
  ZD_SAME(characterStyle); ZD_SAME(activeTrick); ZD_SAME(rated); ZD_SAME(ratingDismissedCount);
  ZD_SAME(ratingDate); ZD_SAME(level5); ZD_SAME(level10); ZD_SAME(level20); ZD_SAME(completedPirateWorlds);
  ZD_SAME(freeSpinCount); ZD_SAME(lastFreeSpinDay); ZD_SAME(freeSpinsWaiting); ZD_SAME(sessionCount);
#undef ZD_SAME
  return out;
}
