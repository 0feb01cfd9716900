/*
 * Keeps the player's profile (balances, settings, tutorial flags, prize sets, timestamps) in
 * memory and moves it to and from two stores, a plain one and a secure one. SetProfileServices
 * hands over the stores, clock and callbacks; LoadBase then fills the fields and returns the
 * effects for the caller to apply. SaveBase refuses to write until LoadBase has finished, so
 * defaults can't replace a saved profile. DateTime supplies the timestamps, which are stored as
 * one packed integer in text form. Both load and save report through SetSaveTrouble whether
 * progress can be kept.
 */
#include "content/PlayerProfile.h"

#include <openssl/rand.h>

#include <charconv>
#include <ctime>
#include <random>

#include "engine/core/Log.h"

// ---- DateTime ----

namespace {
// The packed form keeps the kind in the two highest bits and the ticks in the 62 below, which
// kTicksMask selects.
constexpr uint64_t kKindUtcBit = uint64_t{1} << 62;
constexpr uint64_t kKindLocalBit = uint64_t{1} << 63;
constexpr uint64_t kTicksMask = kKindUtcBit - 1;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;

// Granted transaction ids, comma-separated; the oldest go past this many (a store reports again
// only what it delivered lately).
constexpr size_t kKeptTransactions = 256;

// Empty pieces are dropped, so "a,,b" gives a and b, and an empty text gives an empty list.
std::vector<std::string> SplitTransactionIds(const std::string& _text) {
  std::vector<std::string> ids;
  size_t start = 0;
  while (start < _text.size()) {
    size_t end = _text.find(',', start);
    if (end == std::string::npos) end = _text.size();
    if (end > start) ids.push_back(_text.substr(start, end - start));
    start = end + 1;
  }
  return ids;
}

std::string JoinTransactionIds(const std::vector<std::string>& _ids) {
  std::string text;
  // The oldest ids stand at the front. Of 300 ids the first 44 are left out and 256 written.
  const size_t first = _ids.size() > kKeptTransactions ? _ids.size() - kKeptTransactions : 0;
  for (size_t i = first; i < _ids.size(); ++i) text += (text.empty() ? "" : ",") + _ids[i];
  return text;
}
}  // namespace

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point t, Kind kind) {
  int64_t sinceEpoch = std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count();
  return DateTime{kUnixEpochTicks + sinceEpoch, kind};
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
  // Rounded to the resolution of the system clock, so a conversion there and back can lose the
  // finest ticks where that clock is coarser.
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(ticks - kUnixEpochTicks)));
}

DateTime DateTime::AddSeconds(double seconds) const {
  // The cast cuts off any fraction of a tick. Negative seconds move back in time, and the kind is
  // kept.
  return DateTime{ticks + static_cast<int64_t>(seconds * static_cast<double>(kTicksPerSecond)), kind};
}

double DateTime::SecondsSince(const DateTime& earlier) const {
  // Compares raw ticks and ignores the kind, so both times should be of the same kind. The result
  // is negative when the argument is the later one.
  return static_cast<double>(ticks - earlier.ticks) / static_cast<double>(kTicksPerSecond);
}

int DateTime::UtcDayOfMonth() const {
  int64_t secs = (ticks - kUnixEpochTicks) / kTicksPerSecond;
  // Integer division rounds towards zero, which before 1970 would give the following second. Half
  // a second before the epoch divides to 0 and is corrected to -1, so the day is 31 and not 1.
  if (ticks < kUnixEpochTicks && (ticks - kUnixEpochTicks) % kTicksPerSecond != 0) --secs;
  std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return tm.tm_mday;
}

int64_t DateTime::ToBinary() const {
  // Ticks must fit in 62 bits and not be negative, since the mask cuts off the rest. An
  // unspecified kind sets neither bit.
  uint64_t packed = static_cast<uint64_t>(ticks) & kTicksMask;
  if (kind == Kind::Utc) packed |= kKindUtcBit;
  if (kind == Kind::Local) packed |= kKindLocalBit;
  return static_cast<int64_t>(packed);
}

bool DateTime::FromBinary(int64_t packed, DateTime& out) {
  uint64_t bits = static_cast<uint64_t>(packed);
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  // The mask lets through larger numbers than a valid date has, so the range is checked
  // separately. On false, out is left untouched.
  if (ticks > kMaxTicks) return false;
  switch (bits >> 62) {
    case 0: out = DateTime{ticks, Kind::Unspecified}; return true;
    case 1: out = DateTime{ticks, Kind::Utc}; return true;
    case 2: out = DateTime{ticks, Kind::Local}; return true;
    // Both kind bits set is a pattern ToBinary doesn't produce.
    default: return false;
  }
}

// ---- PlayerProfile ----

const char* SaveTroubleText(SaveTrouble _trouble) {
  switch (_trouble) {
    case SaveTrouble::None: return "progress is being saved";
    case SaveTrouble::WrongKeys:
      return "progress is not being saved: the profile keys in the settings do not match the saved profile, "
             "which is kept as it is";
    case SaveTrouble::Unwritable:
      return "progress is not being saved: the profile store cannot be written (read-only or a full disk)";
    case SaveTrouble::SaveFailed: return "progress is not being saved: saving failed; it is tried again at the next save";
  }
  return "unknown";
}

void PlayerProfile::SetSaveTrouble(SaveTrouble _trouble) {
  // Logs on a change only, so a trouble that lasts over many saves gives one line, and its end
  // gives another.
  if (_trouble == saveTrouble_) return;
  if (_trouble == SaveTrouble::None) engine::log::Info("profile: progress is being saved again");
  else engine::log::Error("profile: {}", SaveTroubleText(_trouble));
  saveTrouble_ = _trouble;
}

PlayerProfile::PlayerProfile() : PlayerProfile(ProfileServices{}.clock) {}

PlayerProfile::PlayerProfile(const ProfileClock& clock) : energyTime(DateTime::Now(clock)) {
  services_.clock = clock;
}

// Puts the tuning values back to their declared defaults; balances and progress are left alone.
// The reference profile is built once, at the first call, with a fixed clock because its time
// isn't used.
void PlayerProfile::ResetTuning() {
  // A fresh profile holds the declared defaults; only its tuning values are read.
  static const PlayerProfile kDefaults([] { return std::chrono::system_clock::time_point{}; });
  spinMode = kDefaults.spinMode;
  cameraMode = kDefaults.cameraMode;
  airSpinSpeed = kDefaults.airSpinSpeed;
  aimingSpeed = kDefaults.aimingSpeed;
  inertiaSpeed = kDefaults.inertiaSpeed;
  characterStyle = kDefaults.characterStyle;
}

void PlayerProfile::SetProfileServices(ProfileServices services) {
  // An empty clock is replaced by the default one, since LoadBase and DrawPrizeMachineSet call the
  // clock without testing it.
  if (!services.clock) services.clock = ProfileServices{}.clock;
  services_ = std::move(services);
}

void PlayerProfile::WriteTimestamp(const std::string& key, const DateTime& time) {
  if (!services_.secure) return;
  services_.secure->SetString(key, std::to_string(time.ToBinary()));
}

// A missing key reads as "0" and quietly gives the default, while text that is no number or no
// valid date gives the default with an error.
DateTime PlayerProfile::ReadTimestamp(const std::string& key, const DateTime& defaultValue) const {
  if (!services_.secure) return defaultValue;
  std::string text = services_.secure->GetString(key, "0");
  int64_t packed = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), packed);
  // The whole text must be consumed, so "12x" is rejected although from_chars reads 12 from it.
  if (ec != std::errc() || end != text.data() + text.size()) {
    engine::log::Error("profile: {} holds no date-time ({}); using the default", key, text);
    return defaultValue;
  }
  if (packed == 0) return defaultValue;
  DateTime out;
  if (!DateTime::FromBinary(packed, out)) {
    engine::log::Error("profile: {} holds no valid date-time ({}); using the default", key, text);
    return defaultValue;
  }
  return out;
}

// Takes 16 bytes from the supplied source, else from OpenSSL, else from std::random_device if
// OpenSSL fails. The id is "A" plus 32 hex digits, 33 characters in all; LoadBase relies on that
// length.
std::string PlayerProfile::GenerateRandomUserId() const {
  unsigned char bytes[16];
  if (services_.randomBytes) {
    services_.randomBytes(bytes, sizeof bytes);
  } else if (RAND_bytes(bytes, sizeof bytes) != 1) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static const char* hex = "0123456789abcdef";
  std::string id = "A";
  for (unsigned char b : bytes) {
    // High half first: the byte 0x4f becomes "4f".
    id += hex[b >> 4];
    id += hex[b & 0x0f];
  }
  engine::log::Debug("RANDOM: {} length: {}", id, id.size());
  return id;
}

// Shuffles the ids of the characters that qualify and puts the first four into the skin sets. The
// whole shuffled list is returned, not just those four.
std::vector<int> PlayerProfile::DrawPrizeMachineSet() {
  std::vector<int> ids;
  if (services_.characters)
    for (const auto& c : services_.characters())
      if (c.id != 0 && c.id != 7 && !c.starRoad && !c.special) ids.push_back(c.id);
  // Used only when no random source was supplied.
  engine::Random clockSeeded(static_cast<uint64_t>(services_.clock().time_since_epoch().count()));
  std::vector<int> shuffled = Randomize(ids, services_.random ? *services_.random : clockSeeded);
  int* sets[] = {&skinSet1, &skinSet2, &skinSet3, &skinSet4};
  if (shuffled.size() < 4)
    engine::log::Error("profile: only {} characters can be drawn for the prize machine; the rest keep {}",
                       shuffled.size(), "their values");
  // With three ids the first three sets change and skinSet4 keeps its value.
  for (size_t i = 0; i < 4 && i < shuffled.size(); ++i) *sets[i] = shuffled[i];
  return shuffled;
}

// Fills the profile from both stores. The order matters in places: firstRun decides the starting
// energy, the prize sets and replay recording, so it is read before them. Without both stores
// nothing is read and baseLoaded stays unset.
ProfileLoadEffects PlayerProfile::LoadBase() {
  ProfileLoadEffects effects;
  if (!services_.store || !services_.secure) {
    engine::log::Error("profile: LoadBase without a preference store; the profile stays unloaded");
    return effects;
  }
  engine::PrefStore& prefs = *services_.store;
  EncryptedPlayerPrefs& secure = *services_.secure;
  const ProfileClock& clock = services_.clock;
  // Only a stored 1 counts as on. A default of -1 therefore reads as off, just like 0.
  auto flag = [&](const char* key, int defaultValue) { return prefs.GetInt(key, defaultValue) == 1; };
  auto secureFlag = [&](const char* key, int defaultValue) { return secure.GetInt(key, defaultValue) == 1; };

  energyTime = ReadTimestamp("energyTime", DateTime::Now(clock));
  dailyGiftTime = ReadTimestamp("dailyGiftTime", DateTime::UtcNow(clock));
  firstLaunchTime = ReadTimestamp("firstLaunchTime", DateTime::UtcNow(clock));
  // Without a stored time the pack time is set 48 hours from now.
  packTime = ReadTimestamp("packTime", DateTime::UtcNow(clock).AddHours(48));
  packPurchased = secureFlag("packPurchased", 0);
  packEnabled = flag("packEnabled", 0);
  sessionCount = prefs.GetInt("sessionCount", 0);
  musicOn = flag("musicOn", 1);
  soundOn = flag("soundOn", 1);

  highDetail = flag("highDetail", -1);
  shadowsDetail = flag("shadowsDetail", 0);
  shadowsDetail = highDetail;  // shadows follow the detail setting, whatever was stored
  effects.fullResolutionTextures = highDetail;
  effects.shadows = shadowsDetail;
  engine::log::Debug("Device memory: {} MB", services_.deviceMemoryMb);

  syncProgress = flag("syncProgress", 0);
  firstRun = secureFlag("firstRun", 1);
  playerTrial = secure.HasKey("playerTrial") ? secure.GetString("playerTrial", "") : "";
  playerGroup = secure.HasKey("playerGroup") ? secure.GetString("playerGroup", "") : "";

  if (secure.HasKey("userId")) {
    userId = secure.GetString("userId", "");
    // A generated id has 33 characters, so anything of 32 or fewer is replaced with a new one.
    if (userId.size() <= 32) userId = GenerateRandomUserId();
    // Applies to a profile that already had a user id but lacks one of the two values; both are
    // then set together. A new profile keeps them empty here.
    if (playerTrial.empty() || playerGroup.empty()) {
      playerTrial = "soft_launch_economy_tweak";
      playerGroup = "A";
    }
  } else {
    userId = GenerateRandomUserId();
  }

  if (secure.HasKey("userCountry")) {
    userCountry = secure.GetString("userCountry", "--");
    // "--" stands for an unknown country, so the look-up is asked for at each load until another
    // value has been stored.
    effects.startCountryLookup = userCountry == "--";
  } else {
    userCountry = "--";
    effects.startCountryLookup = true;
  }
  userConsent = secure.HasKey("userConsent") ? secure.GetInt("userConsent", -1) : -1;

  const std::string current = services_.currentLanguage ? services_.currentLanguage() : "";
  effects.language = prefs.GetString("CurrentLanguage", current);

  rated = flag("rated", 0);
  ratingDismissedCount = prefs.GetInt("ratingDismissedCount", 0);
  ratingDate = ReadTimestamp("ratingDate", DateTime::UtcNow(clock));
  // A changed application version starts the rating prompt afresh. SaveBase stores the current
  // version, so the reset isn't repeated at the next load.
  if (prefs.GetString("applicationVersion", "") != services_.applicationVersion) {
    rated = false;
    ratingDismissedCount = 0;
    ratingDate = DateTime::UtcNow(clock);
  }
  // The current member is the fallback here, so a missing key leaves the value as it is.
  characterStyle = prefs.GetInt("characterStyle", characterStyle);
  activeTrick = prefs.GetInt("activeTrick", activeTrick);

  bonesCount = secure.GetInt("bonesCount", 0);
  coinsCount = secure.GetInt("coinsCount", 0);
  // Without a stored count the first run starts with baseEnergy and a later one with 0.
  energyCount = secure.GetInt("energyCount", firstRun ? baseEnergy : 0);
  // Must follow the three reads above, since it takes these balances as its starting amounts.
  ledger.Open(coinsCount, bonesCount, energyCount);
  unlimitedEnergy = secureFlag("unlimitedEnergy", 0);
  wasFreeRefill = secureFlag("wasFreeRefill", 0);
  spinCount = secure.GetInt("spinCount", 0);
  // The first run draws the sets; later runs read back what SaveBase stored.
  if (firstRun) {
    DrawPrizeMachineSet();
  } else {
    skinSet1 = secure.GetInt("skinSet1", 1);
    skinSet2 = secure.GetInt("skinSet2", 2);
    skinSet3 = secure.GetInt("skinSet3", 3);
    skinSet4 = secure.GetInt("skinSet4", 4);
  }
  skinSet = secure.GetInt("skinSet", -1);

  tutorialFinished = flag("tutorialFinished", 0);
  // An unfinished tutorial starts again from its first step.
  if (!tutorialFinished) tutorialStep = 0;
  tutorialSpinFinished = flag("tutorialSpinFinished", 0);
  tutorialBackflipFinished = flag("tutorialBackflipFinished", 0);
  tutorialContinuousJumpFinished = flag("tutorialContinuousJumpFinished", 0);
  tutorialPirateWorldFinished = flag("tutorialPirateWorldFinished", 0);
  aimAid = flag("aimAid", 0);
  recordReplay = flag("recordReplay", 1);
  // The first run overrides the value just read by device memory: 3000 MB leaves recording off,
  // 3001 turns it on.
  if (firstRun) recordReplay = services_.deviceMemoryMb > 3000;

  iapsCount = secure.GetInt("iapsCount", 0);
  grantedTransactions = SplitTransactionIds(secure.GetString("iapTransactions", ""));
  noAdsInfoShown = flag("noAdsInfoShown", 0);
  level5 = flag("level5", 0);
  level10 = flag("level10", 0);
  level20 = flag("level20", 0);
  completedPirateWorlds = prefs.GetInt("completedPirateWorlds", 0);
  freeSpinCount = prefs.GetInt("freeSpinCount", 0);
  // Without a stored day, today counts as the last free spin day. It is a day of the month, so the
  // same number comes round again in a later month.
  lastFreeSpinDay = prefs.GetInt("lastFreeSpinDay", DateTime::UtcNow(clock).UtcDayOfMonth());
  // A negative stored count is raised to 0.
  freeSpinsWaiting = std::max(0, prefs.GetInt("freeSpinsWaiting", 0));
  interstitialShown = flag("interstitialShown", 0);
  shopShown = flag("shopShown", 0);

  effects.recordReplay = recordReplay;
  // Wrong keys are reported ahead of an unwritable store. With neither, the trouble state stays as
  // it was; a successful SaveBase clears it.
  if (!secure.CanWrite()) SetSaveTrouble(SaveTrouble::WrongKeys);
  else if (!prefs.Writable()) SetSaveTrouble(SaveTrouble::Unwritable);
  baseLoaded = true;
  return effects;
}

bool PlayerProfile::SaveBase() {
  if (!baseLoaded) return false;
  if (!services_.store || !services_.secure) return false;
  // Runs before the flush at the end, so whatever it sets in the same store is written out along
  // with the profile.
  if (services_.saveContent) services_.saveContent();
  engine::PrefStore& prefs = *services_.store;
  EncryptedPlayerPrefs& secure = *services_.secure;
  auto setFlag = [&](const char* key, bool value) { prefs.SetInt(key, value ? 1 : 0); };
  auto setSecureFlag = [&](const char* key, bool value) { secure.SetInt(key, value ? 1 : 0); };

  WriteTimestamp("energyTime", energyTime);
  WriteTimestamp("packTime", packTime);

  secure.SetString("playerTrial", playerTrial);
  secure.SetString("playerGroup", playerGroup);
  setSecureFlag("packPurchased", packPurchased);
  setFlag("packEnabled", packEnabled);
  prefs.SetInt("sessionCount", sessionCount);
  setFlag("musicOn", musicOn);
  setFlag("soundOn", soundOn);
  setFlag("highDetail", highDetail);
  setFlag("shadowsDetail", shadowsDetail);
  setFlag("syncProgress", syncProgress);
  secure.SetString("userId", userId);
  secure.SetString("userCountry", userCountry);
  secure.SetInt("userConsent", userConsent);

  if (services_.currentLanguage) prefs.SetString("CurrentLanguage", services_.currentLanguage());
  prefs.SetString("applicationVersion", services_.applicationVersion);

  prefs.SetInt("spinMode", spinMode);
  prefs.SetInt("cameraMode", cameraMode);
  prefs.SetFloat("airSpinSpeed", airSpinSpeed);
  prefs.SetFloat("aimingSpeed", aimingSpeed);
  prefs.SetFloat("inertiaSpeed", inertiaSpeed);
  prefs.SetInt("characterStyle", characterStyle);
  prefs.SetInt("activeTrick", activeTrick);

  secure.SetInt("bonesCount", bonesCount);
  secure.SetInt("coinsCount", coinsCount);
  secure.SetInt("energyCount", energyCount);
  setSecureFlag("unlimitedEnergy", unlimitedEnergy);
  setSecureFlag("wasFreeRefill", wasFreeRefill);
  secure.SetInt("spinCount", spinCount);
  secure.SetInt("skinSet1", skinSet1);
  secure.SetInt("skinSet2", skinSet2);
  secure.SetInt("skinSet3", skinSet3);
  secure.SetInt("skinSet4", skinSet4);
  secure.SetInt("skinSet", skinSet);

  setFlag("tutorialFinished", tutorialFinished);
  setFlag("tutorialSpinFinished", tutorialSpinFinished);
  setFlag("tutorialBackflipFinished", tutorialBackflipFinished);
  setFlag("tutorialContinuousJumpFinished", tutorialContinuousJumpFinished);
  setFlag("tutorialPirateWorldFinished", tutorialPirateWorldFinished);
  setFlag("aimAid", aimAid);
  setFlag("recordReplay", recordReplay);
  setSecureFlag("firstRun", firstRun);
  prefs.SetInt("ratingDismissedCount", ratingDismissedCount);
  setFlag("rated", rated);

  WriteTimestamp("ratingDate", ratingDate);
  WriteTimestamp("dailyGiftTime", dailyGiftTime);
  WriteTimestamp("firstLaunchTime", firstLaunchTime);

  secure.SetInt("iapsCount", iapsCount);
  // The cap applies to the stored text; the list in memory keeps all its ids until the next load.
  secure.SetString("iapTransactions", JoinTransactionIds(grantedTransactions));
  setFlag("noAdsInfoShown", noAdsInfoShown);
  setFlag("level5", level5);
  setFlag("level10", level10);
  setFlag("level20", level20);
  prefs.SetInt("completedPirateWorlds", completedPirateWorlds);
  prefs.SetInt("freeSpinCount", freeSpinCount);
  prefs.SetInt("lastFreeSpinDay", lastFreeSpinDay);
  prefs.SetInt("freeSpinsWaiting", freeSpinsWaiting);
  setFlag("interstitialShown", interstitialShown);
  setFlag("shopShown", shopShown);

  // The calls above set values, and this one writes the store out. Its result is kept because the
  // trouble state and the return value both depend on it.
  const bool flushed = prefs.Save();
  if (!secure.CanWrite()) SetSaveTrouble(SaveTrouble::WrongKeys);
  else if (!flushed) SetSaveTrouble(prefs.Writable() ? SaveTrouble::SaveFailed : SaveTrouble::Unwritable);
  else SetSaveTrouble(SaveTrouble::None);
  // With the wrong keys this is false even if the flush succeeded, because the secure values were
  // not saved.
  return flushed && secure.CanWrite();
}
