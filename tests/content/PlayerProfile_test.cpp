// The player profile: what a fresh install loads, the round trip of every key with its store
// and kind, the load rules, and what edited or broken entries read as.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ProfileFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPrefStore.h"

namespace {

using Kind = DateTime::Kind;

// A memory store that records, in first-use order, the profile keys read and written (the
// check entries count as their key).
class RecordingStore : public engine::MemoryPrefStore {
 public:
  // Mutable because the const getters below record into it through Read.
  mutable std::vector<std::string> reads;
  std::vector<std::string> writes;

  // The comma operator records the key first and then returns the base class's answer, so a read
  // counts even when the key is absent and the default comes back.
  int GetInt(const std::string& k, int d = 0) const override { return Read(k), MemoryPrefStore::GetInt(k, d); }
  float GetFloat(const std::string& k, float d = 0) const override { return Read(k), MemoryPrefStore::GetFloat(k, d); }
  std::string GetString(const std::string& k, const std::string& d = "") const override {
    return Read(k), MemoryPrefStore::GetString(k, d);
  }
  bool HasKey(const std::string& k) const override { return Read(k), MemoryPrefStore::HasKey(k); }
  void SetInt(const std::string& k, int v) override { Note(writes, k), MemoryPrefStore::SetInt(k, v); }
  void SetFloat(const std::string& k, float v) override { Note(writes, k), MemoryPrefStore::SetFloat(k, v); }
  void SetString(const std::string& k, const std::string& v) override { Note(writes, k), MemoryPrefStore::SetString(k, v); }

 private:
  // Takes the key by value and cuts a matching suffix off the copy. "coinsCount_used_key" has 19
  // characters and loses 9, which leaves "coinsCount". A key that is nothing but a suffix stays
  // whole, because the size test is strict.
  static std::string Base(std::string k) {
    for (const std::string suffix : {"_encryption_check", "_used_key"})
      if (k.size() > suffix.size() && k.compare(k.size() - suffix.size(), suffix.size(), suffix) == 0)
        k.resize(k.size() - suffix.size());
    return k;
  }
  // Appends the base key only if it is not in the list yet. A checksummed key touches three
  // entries but shows up once, at the position of its first use, which is what lets the order
  // tests compare whole lists.
  static void Note(std::vector<std::string>& list, const std::string& k) {
    std::string b = Base(k);
    if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
  }
  void Read(const std::string& k) const { Note(reads, k); }
};

// Checksummed keys carry two more entries beside the value, "_encryption_check" and "_used_key";
// plain keys carry none.
enum class Store { Plain, Checksummed };
// The order matters: the enumerators are compared as numbers with PrefValue's index(), so Int,
// Float and String must stay 0, 1 and 2 in step with the alternatives held there.
enum class Type { Int, Float, String };
// One row of the expected layout. The rows' order is checked too, so a new saved key has to be
// inserted where the save writes it, not just appended.
struct StoredKey {
  const char* key;
  Store store;
  Type type;
};

// Every key the profile writes, in the order it writes them.
const StoredKey kSavedKeys[] = {
    {"energyTime", Store::Checksummed, Type::String}, {"packTime", Store::Checksummed, Type::String},
    {"playerTrial", Store::Checksummed, Type::String}, {"playerGroup", Store::Checksummed, Type::String},
    {"packPurchased", Store::Checksummed, Type::Int}, {"packEnabled", Store::Plain, Type::Int},
    {"sessionCount", Store::Plain, Type::Int}, {"musicOn", Store::Plain, Type::Int},
    {"soundOn", Store::Plain, Type::Int}, {"highDetail", Store::Plain, Type::Int},
    {"shadowsDetail", Store::Plain, Type::Int}, {"syncProgress", Store::Plain, Type::Int},
    {"userId", Store::Checksummed, Type::String}, {"userCountry", Store::Checksummed, Type::String},
    {"userConsent", Store::Checksummed, Type::Int}, {"CurrentLanguage", Store::Plain, Type::String},
    {"applicationVersion", Store::Plain, Type::String}, {"spinMode", Store::Plain, Type::Int},
    {"cameraMode", Store::Plain, Type::Int}, {"airSpinSpeed", Store::Plain, Type::Float},
    {"aimingSpeed", Store::Plain, Type::Float}, {"inertiaSpeed", Store::Plain, Type::Float},
    {"characterStyle", Store::Plain, Type::Int}, {"activeTrick", Store::Plain, Type::Int},
    {"bonesCount", Store::Checksummed, Type::Int}, {"coinsCount", Store::Checksummed, Type::Int},
    {"energyCount", Store::Checksummed, Type::Int}, {"unlimitedEnergy", Store::Checksummed, Type::Int},
    {"wasFreeRefill", Store::Checksummed, Type::Int}, {"spinCount", Store::Checksummed, Type::Int},
    {"skinSet1", Store::Checksummed, Type::Int}, {"skinSet2", Store::Checksummed, Type::Int},
    {"skinSet3", Store::Checksummed, Type::Int}, {"skinSet4", Store::Checksummed, Type::Int},
    {"skinSet", Store::Checksummed, Type::Int}, {"tutorialFinished", Store::Plain, Type::Int},
    {"tutorialSpinFinished", Store::Plain, Type::Int}, {"tutorialBackflipFinished", Store::Plain, Type::Int},
    {"tutorialContinuousJumpFinished", Store::Plain, Type::Int},
    {"tutorialPirateWorldFinished", Store::Plain, Type::Int}, {"aimAid", Store::Plain, Type::Int},
    {"recordReplay", Store::Plain, Type::Int}, {"firstRun", Store::Checksummed, Type::Int},
    {"ratingDismissedCount", Store::Plain, Type::Int}, {"rated", Store::Plain, Type::Int},
    {"ratingDate", Store::Checksummed, Type::String}, {"dailyGiftTime", Store::Checksummed, Type::String},
    {"firstLaunchTime", Store::Checksummed, Type::String}, {"iapsCount", Store::Checksummed, Type::Int},
    {"iapTransactions", Store::Checksummed, Type::String}, {"noAdsInfoShown", Store::Plain, Type::Int},
    {"level5", Store::Plain, Type::Int}, {"level10", Store::Plain, Type::Int}, {"level20", Store::Plain, Type::Int},
    {"completedPirateWorlds", Store::Plain, Type::Int}, {"freeSpinCount", Store::Plain, Type::Int},
    {"lastFreeSpinDay", Store::Plain, Type::Int}, {"freeSpinsWaiting", Store::Plain, Type::Int},
    {"interstitialShown", Store::Plain, Type::Int},
    {"shopShown", Store::Plain, Type::Int},
};

// The keys the load reads, in the order it reads them (a run that is not the first).
const std::vector<std::string> kLoadOrder = {
    "energyTime", "dailyGiftTime", "firstLaunchTime", "packTime", "packPurchased", "packEnabled",
    "sessionCount", "musicOn", "soundOn", "highDetail", "shadowsDetail", "syncProgress", "firstRun",
    "playerTrial", "playerGroup", "userId", "userCountry", "userConsent", "CurrentLanguage", "rated",
    "ratingDismissedCount", "ratingDate", "applicationVersion", "characterStyle", "activeTrick",
    "bonesCount", "coinsCount", "energyCount", "unlimitedEnergy", "wasFreeRefill", "spinCount",
    "skinSet1", "skinSet2", "skinSet3", "skinSet4", "skinSet", "tutorialFinished",
    "tutorialSpinFinished", "tutorialBackflipFinished", "tutorialContinuousJumpFinished",
    "tutorialPirateWorldFinished", "aimAid", "recordReplay", "iapsCount", "iapTransactions", "noAdsInfoShown", "level5", "level10",
    "level20", "completedPirateWorlds", "freeSpinCount", "lastFreeSpinDay", "freeSpinsWaiting",
    "interstitialShown", "shopShown"};

// Googletest builds a new fixture for each test, so the store starts empty and the clock starts at
// TestNow every time.
class ProfileTest : public ::testing::Test {
 protected:
  // Declared before the rig because members are initialised in this order and the rig binds a
  // reference to the store in its constructor.
  RecordingStore store;
  ProfileRig rig{store};

  // Saves a filled profile and returns a new one loaded from the same store.
  std::unique_ptr<PlayerProfile> SaveFilledAndReload(int counter = 21) {
    auto first = rig.NewProfile();
    // The load has to come before the fill: SaveBase returns false on a profile that was not
    // loaded, and a load after the fill would overwrite the filled fields.
    first->LoadBase();
    FillProfile(*first, counter);
    EXPECT_TRUE(first->SaveBase());
    auto second = rig.NewProfile();
    lastEffects = second->LoadBase();
    return second;
  }
  ProfileLoadEffects lastEffects;
};

TEST_F(ProfileTest, AFreshInstallLoadsTheNewPlayerDefaults) {
  engine::LogCapture capture;
  auto p = rig.NewProfile();
  ProfileLoadEffects fx = p->LoadBase();
  // Taken after the load, yet equal to the time the load saw, because the rig's clock stands still
  // until a test moves it.
  const DateTime now = DateTime::UtcNow(rig.clock);

  EXPECT_TRUE(p->baseLoaded);
  EXPECT_TRUE(p->firstRun);
  EXPECT_EQ(p->energyCount, 25);
  EXPECT_EQ(p->coinsCount, 0);
  EXPECT_EQ(p->bonesCount, 0);
  EXPECT_TRUE(p->musicOn);
  EXPECT_TRUE(p->soundOn);
  EXPECT_FALSE(p->highDetail);
  EXPECT_FALSE(p->shadowsDetail);
  EXPECT_FALSE(fx.fullResolutionTextures);
  EXPECT_FALSE(fx.shadows);
  EXPECT_EQ(p->userConsent, -1);
  EXPECT_EQ(p->userCountry, "--");
  EXPECT_TRUE(fx.startCountryLookup);
  EXPECT_EQ(p->playerTrial, "");
  EXPECT_EQ(p->playerGroup, "");
  EXPECT_EQ(fx.language, "English");
  EXPECT_EQ(p->characterStyle, 1);
  EXPECT_EQ(p->skinSet, -1);
  EXPECT_TRUE(p->recordReplay);  // 4096 MB on the rig
  EXPECT_TRUE(fx.recordReplay);
  // The UTC day of the month of the rig's clock, 2026-03-14.
  EXPECT_EQ(p->lastFreeSpinDay, 14);

  // One letter 'A' followed by the 32 hex digits of a UUID. The size is asserted first because the
  // lines below index into the string.
  ASSERT_EQ(p->userId.size(), 33u);
  EXPECT_EQ(p->userId[0], 'A');
  EXPECT_EQ(p->userId.find_first_not_of("0123456789abcdef", 1), std::string::npos);
  // The version digit is the 13th hex digit, at index 12 of the UUID, and the leading 'A' moves it
  // to 13. The variant digit moves from 16 to 17 in the same way.
  EXPECT_EQ(p->userId[13], '4') << "version-4 UUID";
  EXPECT_NE(std::string("89ab").find(p->userId[17]), std::string::npos) << "RFC 4122 variant";
  EXPECT_TRUE(capture.Contains("RANDOM: " + p->userId + " length: 33"));

  // Of the dates checked here, the energy time alone is kept in local time; the others are
  // compared with the UTC clock.
  EXPECT_EQ(p->energyTime, DateTime::Now(rig.clock));
  EXPECT_EQ(p->energyTime.kind, Kind::Local);
  EXPECT_EQ(p->dailyGiftTime, now);
  EXPECT_EQ(p->firstLaunchTime, now);
  EXPECT_EQ(p->ratingDate, now);
  EXPECT_EQ(p->packTime, now.AddHours(48));

  // Four distinct ids from the characters that may be drawn.
  std::set<int> allowed = {1, 2, 3, 11, 14, 15};
  // A set drops repeats, so a size of 4 shows that no id was drawn twice.
  std::set<int> drawn = {p->skinSet1, p->skinSet2, p->skinSet3, p->skinSet4};
  EXPECT_EQ(drawn.size(), 4u);
  for (int id : drawn) EXPECT_TRUE(allowed.count(id)) << id;
}

TEST_F(ProfileTest, TheFirstRunDrawDependsOnTheRandomSource) {
  std::set<std::vector<int>> draws;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    // A new store for each seed makes each load a first run; with a shared one, a draw saved
    // earlier could be read back instead.
    engine::MemoryPrefStore s;
    ProfileRig r(s, seed);
    auto p = r.NewProfile();
    p->LoadBase();
    draws.insert({p->skinSet1, p->skinSet2, p->skinSet3, p->skinSet4});
  }
  // The rig offers six drawable ids, so there are 6 * 5 * 4 * 3 = 360 ordered draws. Eight seeds
  // should seldom agree, and asking for at least five different results leaves room for chance
  // repeats.
  EXPECT_GT(draws.size(), 4u);
}

TEST_F(ProfileTest, TheFirstRunReplaySettingFollowsTheDeviceMemory) {
  // The limit lies between 3000 and 3001 MB: 3000 turns replays off, 3001 turns them on. Each
  // stored value is the opposite of the expected one, which proves that a first run overrides what
  // is stored.
  struct Case {
    int memoryMb;
    bool stored;
    bool expected;
  } cases[] = {{3000, true, false}, {3001, false, true}, {1024, true, false}, {8192, false, true}};
  for (const auto& c : cases) {
    engine::MemoryPrefStore s;
    s.SetInt("recordReplay", c.stored ? 1 : 0);
    ProfileRig r(s);
    // Set before NewProfile, which copies the memory size into the services; a later change would
    // not reach this profile.
    r.memoryMb = c.memoryMb;
    auto p = r.NewProfile();
    EXPECT_EQ(p->LoadBase().recordReplay, c.expected) << c.memoryMb;
    EXPECT_EQ(p->recordReplay, c.expected) << c.memoryMb;
  }
}

TEST_F(ProfileTest, EveryStoredFieldSurvivesASaveAndLoad) {
  auto first = rig.NewProfile();
  first->LoadBase();
  // 1234 moves the fields away from what a fresh load gives: the coins become 1234 * 7 + 2 = 8640
  // instead of 0, the energy 1234 % 26 = 12 instead of 25. A field that is not saved or not read
  // therefore shows up as a difference.
  FillProfile(*first, 1234);
  ASSERT_TRUE(first->SaveBase());
  auto second = rig.NewProfile();
  second->LoadBase();
  // Compared as a list of names, so a failure prints exactly which fields were lost.
  EXPECT_EQ(StoredDifferences(*first, *second), std::vector<std::string>{});
}

TEST_F(ProfileTest, EveryKeyIsWrittenInOrderWithItsStoreAndKind) {
  auto p = rig.NewProfile();
  p->LoadBase();
  // Drops whatever the load may have written, so that the list holds the order of the save alone.
  store.writes.clear();
  ASSERT_TRUE(p->SaveBase());

  std::vector<std::string> expected;
  for (const auto& k : kSavedKeys) expected.push_back(k.key);
  EXPECT_EQ(store.writes, expected);

  for (const auto& k : kSavedKeys) {
    SCOPED_TRACE(k.key);
    // at() throws for a missing key, which fails the test instead of inserting an empty value.
    const engine::PrefValue& v = store.values().at(k.key);
    EXPECT_EQ(v.index(), static_cast<size_t>(k.type));
    // The check entry and the key index must come as a pair: both present for a checksummed key,
    // both absent for a plain one.
    bool checked = store.HasKey(std::string(k.key) + "_encryption_check");
    EXPECT_EQ(checked, k.store == Store::Checksummed);
    EXPECT_EQ(store.HasKey(std::string(k.key) + "_used_key"), checked);
  }
  size_t checksummed = std::count_if(std::begin(kSavedKeys), std::end(kSavedKeys),
                                     [](const StoredKey& k) { return k.store == Store::Checksummed; });
  // Each checksummed key takes three entries and each plain key one. With 60 keys, 25 of them
  // checksummed, that makes 60 + 2 * 25 = 110. An extra key written by the save breaks the sum
  // even if the loop above passes.
  EXPECT_EQ(store.values().size(), std::size(kSavedKeys) + 2 * checksummed) << "nothing else is stored";
}

TEST_F(ProfileTest, TheLoadReadsTheKeysInOrder) {
  SaveFilledAndReload();  // a stored profile, so the second load is not a first run
  store.reads.clear();
  auto p = rig.NewProfile();
  p->LoadBase();
  // The list has 55 of the 60 saved keys. spinMode, cameraMode, airSpinSpeed, aimingSpeed and
  // inertiaSpeed are written but not read by the load.
  EXPECT_EQ(store.reads, kLoadOrder);
}

// Covers two rules: a save before the load is refused without touching the content or the store,
// and a proper save calls saveContent before it writes its first own key.
TEST_F(ProfileTest, SaveBaseSavesContentFirstAndFlushesOnce) {
  auto p = rig.NewProfile();
  EXPECT_FALSE(p->SaveBase()) << "nothing is saved before the load";
  EXPECT_EQ(rig.contentSaves, 0);
  EXPECT_TRUE(store.values().empty());
  EXPECT_EQ(store.saveCount(), 0);

  p->LoadBase();
  auto services = p->profileServices();
  // A start value the callback cannot produce here, so the check for 0 below also proves that
  // saveContent was called.
  size_t writesBeforeContent = 99;
  services.saveContent = [&] {
    writesBeforeContent = store.writes.size();
    store.SetInt("content", 1);
  };
  // The services are swapped on a profile that is already loaded, so SaveBase must use the
  // callback set last and not the one from the rig.
  p->SetProfileServices(services);
  store.writes.clear();
  ASSERT_TRUE(p->SaveBase());
  EXPECT_EQ(writesBeforeContent, 0u);
  ASSERT_FALSE(store.writes.empty());
  EXPECT_EQ(store.writes.front(), "content");
  // The counter was never reset, so 1 also shows that neither the refused save nor the load
  // flushed the store.
  EXPECT_EQ(store.saveCount(), 1) << "content and profile go to disk in one flush";
}

// Only a stored 1 counts as on; 2 and -1 read as off. The stored shadowsDetail never decides: {1,
// 0} gives shadows and {0, 1} gives none.
TEST_F(ProfileTest, ShadowsFollowTheDetailSetting) {
  struct Case {
    int highDetail;
    int shadowsDetail;
    bool expected;
  } cases[] = {{1, 0, true}, {0, 1, false}, {2, 1, false}, {-1, 1, false}};
  for (const auto& c : cases) {
    engine::MemoryPrefStore s;
    s.SetInt("highDetail", c.highDetail);
    s.SetInt("shadowsDetail", c.shadowsDetail);
    ProfileRig r(s);
    auto p = r.NewProfile();
    auto fx = p->LoadBase();
    EXPECT_EQ(p->highDetail, c.expected);
    EXPECT_EQ(p->shadowsDetail, c.expected);
    EXPECT_EQ(fx.fullResolutionTextures, c.expected);
    EXPECT_EQ(fx.shadows, c.expected);
  }
}

TEST_F(ProfileTest, AnApplicationUpdateResetsTheRatingState) {
  auto p = rig.NewProfile();
  p->LoadBase();
  p->rated = true;
  p->ratingDismissedCount = 2;
  // A date in the past, so that a kept date can be told from one that was reset to the current
  // time.
  p->ratingDate = DateTime::UtcNow(rig.clock).AddHours(-100);
  ASSERT_TRUE(p->SaveBase());

  // Moves the clock so that the reset date below must be the time of the updating load and not
  // that of the first one.
  rig.now += std::chrono::hours(5);
  auto same = rig.NewProfile();
  same->LoadBase();
  EXPECT_TRUE(same->rated);
  EXPECT_EQ(same->ratingDismissedCount, 2);

  // The version is copied by NewProfile, so it has to change before the next profile is made. The
  // store still holds 1.4.2 from the save, since the second profile was loaded but not saved.
  rig.version = "1.5.0";
  auto updated = rig.NewProfile();
  updated->LoadBase();
  EXPECT_FALSE(updated->rated);
  EXPECT_EQ(updated->ratingDismissedCount, 0);
  EXPECT_EQ(updated->ratingDate, DateTime::UtcNow(rig.clock));
}

// An id is kept only if it passes its check and has 33 characters. An entry with no group gets the
// default trial and group, even when the id itself is rejected. With no id stored at all, the
// trial and group stay as read, so the last case ends with "t" and an empty group.
TEST_F(ProfileTest, ThePlayerIdRule) {
  struct Case {
    const char* name;
    // Writes through the checksummed store, so the entries are valid unless the case breaks them
    // itself.
    std::function<void(EncryptedPlayerPrefs&)> stored;
    bool keepsId;
    const char* trial;
    const char* group;
  } cases[] = {
      {"ValidIdAndGroup",
       [](EncryptedPlayerPrefs& s) {
         // 1 + 32 = 33 characters, the length the rule asks for. The case with 31 letters falls
         // one short and is replaced.
         s.SetString("userId", "A" + std::string(32, 'c'));
         s.SetString("playerTrial", "t");
         s.SetString("playerGroup", "B");
       },
       true, "t", "B"},
      {"IdWithoutGroupGetsTheDefaultTrial",
       [](EncryptedPlayerPrefs& s) {
         s.SetString("userId", "A" + std::string(32, 'c'));
         s.SetString("playerTrial", "t");
       },
       true, "soft_launch_economy_tweak", "A"},
      {"ThirtyTwoCharactersIsReplaced",
       [](EncryptedPlayerPrefs& s) {
         s.SetString("userId", "A" + std::string(31, 'c'));
         s.SetString("playerTrial", "t");
         s.SetString("playerGroup", "Control");
       },
       false, "t", "Control"},
      {"RejectedIdIsReplaced",
       [](EncryptedPlayerPrefs& s) {
         s.SetString("userId", "A" + std::string(32, 'c'));
         // Goes past the checksummed layer to the raw store: the value changes while the check
         // entry still belongs to the old id. The length is still right, so only the check can
         // reject it.
         s.store().SetString("userId", "A" + std::string(32, 'd'));
       },
       false, "soft_launch_economy_tweak", "A"},
      {"NoIdLeavesTheGroupAsRead",
       [](EncryptedPlayerPrefs& s) { s.SetString("playerTrial", "t"); }, false, "t", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::MemoryPrefStore s;
    ProfileRig r(s);
    c.stored(r.secure);
    auto p = r.NewProfile();
    p->LoadBase();
    // Compares two booleans, so one line covers both the kept and the replaced id.
    EXPECT_EQ(p->userId == "A" + std::string(32, 'c'), c.keepsId);
    EXPECT_EQ(p->userId.size(), 33u);
    EXPECT_EQ(p->playerTrial, c.trial);
    EXPECT_EQ(p->playerGroup, c.group);
  }
}

// "--" stands for an unknown country and asks for a lookup whether it was stored, absent or the
// result of a rejected entry. A valid stored country suppresses the lookup.
TEST_F(ProfileTest, TheCountryRule) {
  struct Case {
    const char* stored;  // nullptr: absent
    bool tamper;
    const char* country;
    bool lookup;
  } cases[] = {{nullptr, false, "--", true}, {"--", false, "--", true}, {"DE", false, "DE", false},
               {"DE", true, "--", true}};
  for (const auto& c : cases) {
    engine::MemoryPrefStore s;
    ProfileRig r(s);
    if (c.stored) r.secure.SetString("userCountry", c.stored);
    // Written to the raw store after the checksummed write, so "US" sits beside the check made for
    // "DE" and neither of the two is accepted.
    if (c.tamper) s.SetString("userCountry", "US");
    auto p = r.NewProfile();
    auto fx = p->LoadBase();
    EXPECT_EQ(p->userCountry, c.country);
    EXPECT_EQ(fx.startCountryLookup, c.lookup);
  }
}

TEST_F(ProfileTest, TheStoredLanguageIsHandedToTheGame) {
  store.SetString("CurrentLanguage", "German");
  auto p = rig.NewProfile();
  EXPECT_EQ(p->LoadBase().language, "German");
  // Reaches the existing profile because the service is a callback reading the rig's member,
  // unlike the version, which is copied. The save stores the game's current language and not the
  // one that was loaded.
  rig.language = "French";
  ASSERT_TRUE(p->SaveBase());
  EXPECT_EQ(store.GetString("CurrentLanguage"), "French");
}

// Hand edits of checksummed entries: each reads the key's default and the rest loads normally.
struct ProfileTamper {
  // Also becomes the test's name through the generator at the end of the suite, so it must be
  // unique and hold only letters and digits.
  const char* name;
  std::function<void(engine::PrefStore&)> edit;
  std::function<void(const PlayerProfile&)> expect;
};
// Googletest finds this by argument lookup, so it has to stay in the namespace of ProfileTamper.
// It makes failures show the name instead of raw bytes.
void PrintTo(const ProfileTamper& p, std::ostream* os) { *os << p.name; }

class ProfileTamperTest : public ::testing::TestWithParam<ProfileTamper> {};

TEST_P(ProfileTamperTest, ReadsTheDefault) {
  engine::MemoryPrefStore s;
  ProfileRig rig(s);
  auto first = rig.NewProfile();
  first->LoadBase();
  FillProfile(*first, 77);
  // The fixed values keep each edit visible. Counter 77 would give energy 77 % 26 = 25, the same
  // as full energy, and consent 77 % 3 - 1 = 1, the very value the consent case writes, so its
  // check would still match.
  first->coinsCount = 900;
  first->energyCount = 12;
  first->userConsent = 0;
  ASSERT_TRUE(first->SaveBase());
  // Applied to the raw store after the save, so the check entries still describe the saved values.
  GetParam().edit(s);
  auto p = rig.NewProfile();
  p->LoadBase();
  GetParam().expect(*p);
  // 77 * 3 + 1 = 232 in every case, which shows that one rejected entry does not spoil the others.
  EXPECT_EQ(p->bonesCount, first->bonesCount) << "untouched keys load as saved";
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ProfileTamperTest,
    ::testing::Values(
        ProfileTamper{"CoinsChangedByHand", [](engine::PrefStore& s) { s.SetInt("coinsCount", 99999); },
                      [](const PlayerProfile& p) { EXPECT_EQ(p.coinsCount, 0); }},
        ProfileTamper{"CoinsCheckRemoved", [](engine::PrefStore& s) { s.DeleteKey("coinsCount_encryption_check"); },
                      [](const PlayerProfile& p) { EXPECT_EQ(p.coinsCount, 0); }},
        ProfileTamper{"CoinsKeyIndexChanged",
                      [](engine::PrefStore& s) {
                        // The rig has five keys, indexes 0 to 4. Adding 2 modulo 5 always gives a
                        // different index that is still in range, for example 4 becomes 1, so the
                        // mismatch itself is tested and not the range.
                        s.SetInt("coinsCount_used_key", (s.GetInt("coinsCount_used_key") + 2) % 5);
                      },
                      [](const PlayerProfile& p) { EXPECT_EQ(p.coinsCount, 0); }},
        ProfileTamper{"CoinsKeyIndexSeven", [](engine::PrefStore& s) { s.SetInt("coinsCount_used_key", 7); },
                      [](const PlayerProfile& p) { EXPECT_EQ(p.coinsCount, 0); }},
        ProfileTamper{"FirstRunRejectedAppliesTheFirstRunRules",
                      [](engine::PrefStore& s) { s.DeleteKey("firstRun_encryption_check"); },
                      [](const PlayerProfile& p) {
                        EXPECT_TRUE(p.firstRun);
                        EXPECT_EQ(p.energyCount, 12) << "the stored energy is still valid";
                        std::set<int> allowed = {1, 2, 3, 11, 14, 15};
                        // The saved ids were 77 % 90 + 1 = 78 and 77 % 93 + 4 = 81, neither of
                        // which can be drawn, so finding allowed ids proves that a new draw took
                        // place.
                        EXPECT_TRUE(allowed.count(p.skinSet1) && allowed.count(p.skinSet4));
                      }},
        ProfileTamper{"FirstRunAndEnergyRejectedGiveFullEnergy",
                      [](engine::PrefStore& s) {
                        // Outside the five key indexes, so firstRun reads as its default, true.
                        // Together with the rejected energy this gives the full 25, while the same
                        // energy edit on a later run gives 0.
                        s.SetInt("firstRun_used_key", 9);
                        s.SetInt("energyCount", 500);
                      },
                      [](const PlayerProfile& p) { EXPECT_EQ(p.energyCount, 25); }},
        ProfileTamper{"EnergyRejectedOnALaterRunGivesNone", [](engine::PrefStore& s) { s.SetInt("energyCount", 500); },
                      [](const PlayerProfile& p) { EXPECT_EQ(p.energyCount, 0); }},
        ProfileTamper{"ConsentRejectedReadsNeverAnswered", [](engine::PrefStore& s) { s.SetInt("userConsent", 1); },
                      [](const PlayerProfile& p) { EXPECT_EQ(p.userConsent, -1); }},
        ProfileTamper{"DateRejectedReadsItsDefault",
                      [](engine::PrefStore& s) { s.SetString("packTime", "5242508834427387904"); },
                      [](const PlayerProfile& p) {
                        // The text written by the edit is a well-formed date, 2000-01-01 UTC in
                        // the packed form, so it is turned down by the check and not by the
                        // parser. The default is 48 hours after the rig's fixed time.
                        EXPECT_EQ(p.packTime, DateTime::UtcNow([] { return TestNow(); }).AddHours(48));
                      }},
        ProfileTamper{"PlainKeysAreTakenAsStored", [](engine::PrefStore& s) { s.SetInt("sessionCount", 4242); },
                      [](const PlayerProfile& p) { EXPECT_EQ(p.sessionCount, 4242); }}),
    [](const ::testing::TestParamInfo<ProfileTamper>& p) { return p.param.name; });

TEST(DateTimeEncoding, PacksTicksAndKind) {
  // 2000-01-01 00:00:00 UTC is 630822816000000000 ticks.
  const int64_t y2k = 630822816000000000;
  // Ticks take the low 62 bits and the kind the top two: UTC sets bit 62, local sets bit 63,
  // unspecified sets neither.
  DateTime utc{y2k, Kind::Utc};
  EXPECT_EQ(utc.ToBinary(), y2k | (int64_t{1} << 62));
  DateTime local{y2k, Kind::Local};
  EXPECT_LT(local.ToBinary(), 0) << "the local kind sets the top bit";
  EXPECT_EQ(static_cast<uint64_t>(local.ToBinary()), static_cast<uint64_t>(y2k) | (uint64_t{1} << 63));
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((DateTime{y2k, Kind::Unspecified}.ToBinary()), y2k);

  auto from = [](std::chrono::seconds sinceEpoch) {
    return DateTime::FromTimePoint(std::chrono::system_clock::time_point(sinceEpoch), Kind::Utc).ticks;
  };
  // 946684800 seconds at ten million ticks each, added to the ticks of the Unix epoch, give the
  // same 2000-01-01 value.
  EXPECT_EQ(from(std::chrono::seconds(946684800)), y2k);
  EXPECT_EQ(from(std::chrono::seconds(0)), DateTime::kUnixEpochTicks);

  for (const DateTime& d : {utc, local, DateTime{y2k, Kind::Unspecified}, DateTime{DateTime::kMaxTicks, Kind::Utc}}) {
    DateTime back;
    ASSERT_TRUE(DateTime::FromBinary(d.ToBinary(), back));
    EXPECT_EQ(back, d);
  }
  DateTime unused;
  // The shift binds tighter than the or, so this is bits 63 and 62 with 5 ticks. No kind has both
  // bits, so decoding must fail even though the ticks are in range.
  EXPECT_FALSE(DateTime::FromBinary(static_cast<int64_t>(uint64_t{3} << 62 | 5), unused)) << "both kind bits";
  EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1, unused));
}

TEST(DateTimeEncoding, UtcDayOfMonth) {
  EXPECT_EQ(DateTime::UtcNow([] { return TestNow(); }).UtcDayOfMonth(), 14);
  // One tick before midnight must still count as the old day; rounding up would give 1.
  EXPECT_EQ((DateTime{630822816000000000 - 1, Kind::Utc}.UtcDayOfMonth()), 31) << "1999-12-31 23:59:59.9999999";
}

TEST_F(ProfileTest, TimestampsRoundTripThroughTheChecksummedStore) {
  auto p = rig.NewProfile();
  // The quarter second is 2,500,000 ticks, so a store that kept whole seconds would fail the
  // comparison.
  const DateTime utc = DateTime::UtcNow(rig.clock).AddSeconds(0.25);
  const DateTime local = DateTime::Now(rig.clock).AddHours(-3);
  p->WriteTimestamp("a", utc);
  // A local date packs to a negative number, so this also covers reading text with a minus sign.
  p->WriteTimestamp("b", local);
  EXPECT_EQ(store.GetString("a"), std::to_string(utc.ToBinary()));
  EXPECT_TRUE(store.HasKey("a_encryption_check"));
  const DateTime fallback{12345, Kind::Utc};
  EXPECT_EQ(p->ReadTimestamp("a", fallback), utc);
  EXPECT_EQ(p->ReadTimestamp("b", fallback), local);
  EXPECT_EQ(p->ReadTimestamp("b", fallback).kind, Kind::Local);
  EXPECT_EQ(p->ReadTimestamp("missing", fallback), fallback);
}

TEST_F(ProfileTest, BrokenTimestampsReadTheDefault) {
  auto p = rig.NewProfile();
  const DateTime fallback{12345, Kind::Utc};
  // "12x" starts like a number but must not be read as 12, and the row of nines overflows 64 bits.
  // The negative text is the value with both kind bits and 5 ticks, and the last one lies a tick
  // above the highest date.
  for (const std::string& text : std::vector<std::string>{"0", "", "abc", "12x", "99999999999999999999", "-4611686018427387899",
                                 std::to_string(DateTime::kMaxTicks + 1)}) {
    engine::LogCapture capture;
    // Written through the checksummed store, so the check matches and the default can only come
    // from the parsing.
    rig.secure.SetString("t", text);
    EXPECT_EQ(p->ReadTimestamp("t", fallback), fallback) << text;
  }
}

TEST_F(ProfileTest, TooFewCharactersForTheFirstDrawIsLoggedNotFatal) {
  // Only 5 can be drawn: ids 0 and 7 are left out, and 9 is flagged like the rig's star-road
  // character. The first slot gets it, while the second reads 2, an id that is not even in this
  // table.
  rig.characters = {{0, false, false}, {5, false, false}, {7, false, false}, {9, true, false}};
  engine::LogCapture capture;
  auto p = rig.NewProfile();
  p->LoadBase();
  EXPECT_EQ(p->skinSet1, 5);
  EXPECT_EQ(p->skinSet2, 2);
  EXPECT_TRUE(capture.Contains("prize machine"));
}

TEST(Randomize, IsAShuffledCopy) {
  engine::Random random(3);
  const std::vector<int> source = {1, 2, 3, 4, 5, 6, 7, 8};
  std::set<std::vector<int>> seen;
  for (int i = 0; i < 20; ++i) {
    auto out = PlayerProfile::Randomize(source, random);
    auto sorted = out;
    std::sort(sorted.begin(), sorted.end());
    // Sorting the copy back to the source shows that no element was lost, doubled or changed.
    EXPECT_EQ(sorted, source);
    seen.insert(out);
  }
  // Eight elements have 40320 orders, so 20 shuffles should hardly ever repeat; asking for at
  // least 16 different ones leaves some slack.
  EXPECT_GT(seen.size(), 15u);
  EXPECT_TRUE(PlayerProfile::Randomize(std::vector<int>{}, random).empty());
}

}  // namespace
