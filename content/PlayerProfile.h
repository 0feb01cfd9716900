#pragma once
// The player profile: the part of the game state that survives restarts (currencies, energy and
// its timers, tutorial progress, settings, the player's id, country and consent, the A/B group,
// purchase and rating state), and how it is loaded from and saved to the preference store.
//
// The game's GameState derives from PlayerProfile and hands it to the layers below as a
// `PlayerProfile&` (the racers, the screens, the sound). The profile touches nothing outside itself: what it needs from the running game comes in
// through ProfileServices, and what a load asks of other subsystems comes back as
// ProfileLoadEffects for GameState to apply.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "content/BalanceLedger.h"
#include "content/EncryptedPlayerPrefs.h"

using ProfileClock = std::function<std::chrono::system_clock::time_point()>;

// A date-time as the profile stores it: an instant, counted in ticks of 100 ns since
// 0001-01-01 00:00:00 UTC, and the kind it was taken in. Instants compare and subtract
// whatever their kind; the kind only says how the value is shown and stored.
struct DateTime {
  enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  int64_t ticks = 0;  // 0: no date-time set
  Kind kind = Kind::Unspecified;

  static DateTime FromTimePoint(std::chrono::system_clock::time_point t, Kind kind);
  static DateTime UtcNow(const ProfileClock& clock) { return FromTimePoint(clock(), Kind::Utc); }
  static DateTime Now(const ProfileClock& clock) { return FromTimePoint(clock(), Kind::Local); }

  std::chrono::system_clock::time_point ToTimePoint() const;
  bool IsSet() const { return ticks != 0; }
  DateTime AddSeconds(double seconds) const;
  DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }
  // Seconds from `earlier` to this instant (negative when `earlier` is later).
  double SecondsSince(const DateTime& earlier) const;
  // Day of the month, 1 to 31, of the instant in UTC.
  int UtcDayOfMonth() const;

  // The 64-bit packed form: ticks in bits 0-61, the kind in bits 62-63 (01 UTC, 10 local).
  int64_t ToBinary() const;
  // False when the number holds no valid date-time (ticks out of range, both kind bits set).
  static bool FromBinary(int64_t packed, DateTime& out);

  friend bool operator==(const DateTime&, const DateTime&) = default;
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
};

// Why the player's progress is not being saved, for the screens and a headless run's summary.
enum class SaveTrouble {
  None,
  WrongKeys,   // the profile keys in the settings do not match the stored values
  Unwritable,  // the store can be read but not written (read-only, a full disk)
  SaveFailed,  // a save failed; its changes are kept for the next save point
};
// A sentence for the player.
const char* SaveTroubleText(SaveTrouble _trouble);

// A character of the content table, as the first run's prize-machine draw sees it.
struct ProfileCharacter {
  int id = 0;
  bool starRoad = false;
  bool special = false;
};

// What the profile needs from the running game. The store, the checksummed wrapper over it
// and the random source must outlive the profile; empty callbacks are skipped.
struct ProfileServices {
  engine::PrefStore* store = nullptr;
  EncryptedPlayerPrefs* secure = nullptr;  // over the same store
  ProfileClock clock = [] { return std::chrono::system_clock::now(); };
  engine::Random* random = nullptr;  // the first run's prize-machine draw
  // Fills the buffer with random bytes for a new player id; empty: the system's secure source.
  std::function<void(unsigned char* bytes, size_t count)> randomBytes;

  std::string applicationVersion;
  int deviceMemoryMb = 0;
  std::function<std::string()> currentLanguage;              // the localisation's current language
  std::function<std::vector<ProfileCharacter>()> characters;  // Data's character table, in order
  std::function<void()> saveContent;                          // Data's progress save, before the profile
};

// What a load asks of other subsystems; GameState applies these after LoadBase returns.
struct ProfileLoadEffects {
  // The stored language (or the current one when none is stored): make it current when the
  // localisation has it.
  std::string language;
  bool fullResolutionTextures = false;  // else half resolution (one mip level down)
  bool shadows = false;                 // hard and soft shadows, else none
  bool startCountryLookup = false;      // DetectCountryCode
  bool recordReplay = false;            // enable the replay recorder component to match
  // UpdateABTest is always run after a load, with playerGroup as loaded.
};

class PlayerProfile {
 public:
  static constexpr int baseEnergy = 25;
  static constexpr int kNoDayOfMonth = 0;

  PlayerProfile();  // energyTime from the system clock
  // Puts the stored tuning values (spin and camera modes, the speeds, the character style) back
  // to their defaults, the ones declared below.
  void ResetTuning();
  explicit PlayerProfile(const ProfileClock& clock);
  virtual ~PlayerProfile() = default;

  // Binds the store and the rest before the first LoadBase.
  void SetProfileServices(ProfileServices services);
  const ProfileServices& profileServices() const { return services_; }

  // Reads the whole profile, key by key in the stored order, with the first-run, player-id,
  // country, graphics and rating rules; ends by setting baseLoaded.
  ProfileLoadEffects LoadBase();
  // Saves content progress, then every profile key, then flushes the store once (only changed
  // values are written). Does nothing (returns false) before LoadBase; otherwise returns whether
  // everything reached the store: false also when the keys are wrong and checked values were
  // kept back.
  bool SaveBase();
  // Why progress is not being saved now; None while it is. Set by LoadBase (wrong keys, a store
  // that cannot be written) and by each SaveBase; the log tells the player once when it starts
  // and once when it ends.
  SaveTrouble saveTrouble() const { return saveTrouble_; }
  void WriteTimestamp(const std::string& key, const DateTime& time);
  // `defaultValue` when the key is absent, rejected or holds no valid date-time.
  DateTime ReadTimestamp(const std::string& key, const DateTime& defaultValue) const;
  // "A" and 32 lower-case hex digits of a new version-4 UUID (33 characters).
  std::string GenerateRandomUserId() const;

  // A shuffled copy: draw i in [0, n), take item i, move the last of the n into slot i.
  template <typename T>
  static std::vector<T> Randomize(const std::vector<T>& source, engine::Random& random) {
    std::vector<T> work = source;
    std::vector<T> result;
    result.reserve(work.size());
    for (int n = static_cast<int>(work.size()); n > 0;) {
      int i = random.Range(0, n);
      result.push_back(work[static_cast<size_t>(i)]);
      --n;
      work[static_cast<size_t>(i)] = work[static_cast<size_t>(n)];
    }
    return result;
  }

  // Identity, country and consent.
  std::string userId;
  std::string userCountry;
  int userConsent = 0;  // -1 never answered, 0 declined, 1 given
  bool baseLoaded = false;

  // Currencies and energy.
  int bonesCount = 0;
  int coinsCount = 0;
  int energyCount = 0;
  BalanceLedger ledger;  // why each balance changed since the load (not stored)
  bool unlimitedEnergy = false;
  bool wasFreeRefill = false;
  DateTime energyTime;  // local time: start of the current regeneration interval
  int spinCount = 0;

  // Prize machine: the four pre-chosen first-spin characters, and the current later cycle.
  int skinSet1 = 1;
  int skinSet2 = 2;
  int skinSet3 = 3;
  int skinSet4 = 4;
  int skinSet = -1;

  bool firstRun = false;
  std::string playerTrial;
  std::string playerGroup;  // "Control", "A" or "B"
  int iapsCount = 0;
  // The store transactions whose purchase was granted (stored with the grant, "iapTransactions"),
  // so a purchase the store reports again is not granted twice.
  std::vector<std::string> grantedTransactions;
  // The no-adverts confirmation has been shown on this profile ("noAdsInfoShown"): the restore at
  // each launch does not show it again, a restore the player asked for does.
  bool noAdsInfoShown = false;

  DateTime dailyGiftTime;
  DateTime firstLaunchTime;
  DateTime packTime;
  bool packPurchased = false;
  bool packEnabled = false;
  bool packShown = false;  // not stored
  bool shopShown = false;
  bool interstitialShown = false;

  bool tutorialFinished = false;
  bool tutorialSpinFinished = false;
  bool tutorialBackflipFinished = false;
  bool tutorialContinuousJumpFinished = false;
  bool tutorialPirateWorldFinished = false;
  int tutorialStep = 0;  // not stored

  // Character parts given and not yet seen on the character screen, by category (not stored).
  bool newMale = false;
  bool newFemale = false;
  bool newSpecial = false;

  // Settings.
  bool aimAid = false;
  bool recordReplay = true;
  bool musicOn = false;
  bool soundOn = true;
  bool highDetail = false;
  bool shadowsDetail = false;
  bool syncProgress = false;

  // Stored tuning values; ResetTuning sets them back to these.
  int spinMode = 1;
  int cameraMode = 1;
  float airSpinSpeed = 6.0f;
  float aimingSpeed = 0.7f;
  float inertiaSpeed = 1.0f;
  int characterStyle = 1;
  int activeTrick = 0;

  // Rating prompt.
  bool rated = false;
  bool ratingShown = false;  // not stored
  int ratingDismissedCount = 0;
  DateTime ratingDate;

  bool level5 = false;
  bool level10 = false;
  bool level20 = false;
  int completedPirateWorlds = 0;
  int freeSpinCount = 0;
  int lastFreeSpinDay = kNoDayOfMonth;  // day of the month (UTC) of the last free spin
  // Free spins won by an advert and not yet spun: kept from the grant, so a game stopped before
  // the spin keeps it; the prize machine's next spin takes one.
  int freeSpinsWaiting = 0;
  int sessionCount = 0;
  bool accountDeleted = false;  // not stored

  // Draws new prize-machine skin sets: the characters other than 0 and 7, star-road and special
  // ones shuffled, the first four into skinSet1..skinSet4. Returns the shuffled ids (the pool).
  std::vector<int> DrawPrizeMachineSet();

 private:
  void SetSaveTrouble(SaveTrouble _trouble);

  ProfileServices services_;
  SaveTrouble saveTrouble_ = SaveTrouble::None;
};
