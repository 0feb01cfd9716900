/*
 * Keeps typed values in a preference store together with a keyed digest, and accepts a value on
 * reading only when the digest can be reproduced. The constructor first audits what is already
 * stored, and its verdict on the keys decides through CanWrite whether Set may write at all. Set
 * and Get are templates behind the typed methods; both turn the value into a check text, which
 * Digest joins with the key name, the kind and the secret keys. The kind words, check texts and
 * entry suffixes are therefore part of the stored format, and changing one makes existing values
 * fail.
 */
#include "content/EncryptedPlayerPrefs.h"

#include <openssl/evp.h>

#include <cmath>
#include <type_traits>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"

namespace {
const std::string kCheckSuffix = "_encryption_check";
const std::string kKeyIndexSuffix = "_used_key";
}  // namespace

bool EncryptedPlayerPrefs::Keys::Valid() const {
  // The count must match exactly because a stored or drawn index from 0 to 4 is used directly as a
  // subscript in Digest.
  if (privateKey.empty() || secretKeys.size() != kSecretKeyCount) return false;
  for (const auto& k : secretKeys)
    if (k.empty()) return false;
  return true;
}

EncryptedPlayerPrefs::Keys EncryptedPlayerPrefs::Keys::FromConfig(const engine::Config& config) {
  Keys keys;
  keys.privateKey = config.GetString("profile.privateKey", "");
  if (auto text = config.GetString("profile.secretKeys")) {
    // Text that does not parse becomes a null value, which is no array, and so falls through to
    // the comma-separated reading.
    auto parsed = engine::ParseJson(*text, engine::kSettingsLimits).value_or(nlohmann::json());
    if (parsed.is_array()) {
      // An item that is not a string becomes an empty key, so the list keeps its positions and
      // Valid turns it down.
      for (const auto& item : parsed)
        keys.secretKeys.push_back(item.is_string() ? item.get<std::string>() : std::string());
    } else {
      size_t start = 0;
      // The end position itself is included, so "a,b," yields "a", "b" and an empty third key
      // instead of dropping the last one. Spaces around commas stay in the keys.
      while (start <= text->size()) {
        size_t comma = text->find(',', start);
        if (comma == std::string::npos) comma = text->size();
        keys.secretKeys.push_back(text->substr(start, comma - start));
        start = comma + 1;
      }
    }
  }
  if (!keys.Valid())
    engine::log::Error(
        "profile: settings profile.privateKey and profile.secretKeys (five keys) are missing or "
        "malformed; checksummed profile values cannot be verified");
  return keys;
}

EncryptedPlayerPrefs::EncryptedPlayerPrefs(engine::PrefStore& store, Keys keys, engine::Random& random)
    : store_(store), keys_(std::move(keys)), random_(random), valid_(keys_.Valid()) {
  // Runs last because it needs the keys and valid_ already set.
  Audit();
}

std::string EncryptedPlayerPrefs::Md5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    engine::log::Error("profile: MD5 digest failed");
    return {};
  }
  // Each byte gives two digits, high half first: 0x3a becomes "3a".
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0x0f];
  }
  return out;
}

std::string EncryptedPlayerPrefs::FloatCheckText(float value) {
  // Floor goes towards minus infinity, so -1.2345 gives "-1235" and not "-1234".
  double scaled = std::floor(static_cast<double>(value * 1000.0f));
  if (scaled == 0.0) scaled = 0.0;  // no "-0"
  return fmt::format("{:.0f}", scaled);
}

// The index must be in range and the keys Valid, as nothing is tested here; CheckEncryption and
// Set both make sure of it first.
std::string EncryptedPlayerPrefs::Digest(const std::string& key, const char* kind,
                                         const std::string& valueText, int keyIndex) const {
  return Md5(key + "_" + kind + "_" + keys_.privateKey + "_" +
             keys_.secretKeys[static_cast<size_t>(keyIndex)] + "_" + valueText);
}

bool EncryptedPlayerPrefs::CheckEncryption(const std::string& key, const char* kind,
                                           const std::string& valueText) const {
  // Keys that are not Valid may hold fewer than five entries, so this must come before Digest
  // picks one.
  if (!valid_) return false;
  // A missing index entry reads as 0, so the check is then tried with the first secret key.
  int index = store_.GetInt(key + kKeyIndexSuffix, 0);
  // An index outside the five keys cannot have been written by us: the check fails.
  if (index < 0 || index >= kSecretKeyCount) return false;
  if (!store_.HasKey(key + kCheckSuffix)) return false;
  return store_.GetString(key + kCheckSuffix) == Digest(key, kind, valueText, index);
}

namespace {

// The argument only selects the overload. Since the kind enters the digest, the int 5 and the
// string "5" under one key have different checks.
const char* KindName(int) { return "int"; }
const char* KindName(float) { return "float"; }
const char* KindName(const std::string&) { return "string"; }

std::string CheckText(int value) { return std::to_string(value); }
std::string CheckText(float value) { return EncryptedPlayerPrefs::FloatCheckText(value); }
const std::string& CheckText(const std::string& value) { return value; }

// The last parameter only selects the type. The fallback is a fixed zero or empty string; the
// caller's own default is applied later, in Get.
int Read(const engine::PrefStore& store, const std::string& key, int) { return store.GetInt(key, 0); }
float Read(const engine::PrefStore& store, const std::string& key, float) { return store.GetFloat(key, 0.0f); }
std::string Read(const engine::PrefStore& store, const std::string& key, const std::string&) {
  return store.GetString(key, "");
}

// A key holds a value of kind T when two different defaults read back the same.
template <typename T>
bool HoldsKind(const engine::PrefStore& store, const std::string& key) {
  // If the key holds no int, the defaults 0 and 1 come back and differ; a stored 7 comes back as 7
  // both times.
  if constexpr (std::is_same_v<T, int>) return store.GetInt(key, 0) == store.GetInt(key, 1);
  else if constexpr (std::is_same_v<T, float>) return store.GetFloat(key, 0.0f) == store.GetFloat(key, 1.0f);
  else return store.GetString(key, "") == store.GetString(key, "-");
}

}  // namespace

// The audit knows only key names, so the kind is found by probing int, then float, with string as
// what remains. The text must match what Set used for that kind, hence the shared CheckText.
bool EncryptedPlayerPrefs::StoredText(const std::string& key, const char*& kind, std::string& text) const {
  if (!store_.HasKey(key)) return false;
  if (HoldsKind<int>(store_, key)) {
    kind = "int";
    text = CheckText(store_.GetInt(key, 0));
  } else if (HoldsKind<float>(store_, key)) {
    kind = "float";
    text = CheckText(store_.GetFloat(key, 0.0f));
  } else {
    kind = "string";
    text = store_.GetString(key, "");
  }
  return true;
}

void EncryptedPlayerPrefs::ReportRejected(const std::string& key) const {
  // The insert reports whether the key is new, so repeated reads of one bad value log it once.
  if (!reportedRejected_.insert(key).second) return;
  engine::log::Error("profile: stored value {} failed its check; it reads as its default", key);
}

// Walks the check entries, recomputes each one and counts failures in total and per secret key,
// then judges the keys from the pattern. It must finish before the first Set, since CanWrite
// relies on keysWrong.
void EncryptedPlayerPrefs::Audit() {
  std::vector<std::string> rejected;
  int checkedUnder[kSecretKeyCount] = {};
  int failedUnder[kSecretKeyCount] = {};
  for (const std::string& entry : store_.Keys()) {
    // Only check entries with a name before the suffix count: "score_encryption_check" leads to
    // the value "score".
    if (entry.size() <= kCheckSuffix.size() || !entry.ends_with(kCheckSuffix)) continue;
    const std::string key = entry.substr(0, entry.size() - kCheckSuffix.size());
    const char* kind = nullptr;
    std::string text;
    // A check entry left without its value says nothing about the keys and is not counted.
    if (!StoredText(key, kind, text)) continue;
    ++audit_.checked;
    const int index = store_.GetInt(key + kKeyIndexSuffix, 0);
    const bool known = index >= 0 && index < kSecretKeyCount;
    // An index out of range still counts as a failure below, but belongs to no secret key.
    if (known) ++checkedUnder[index];
    if (CheckEncryption(key, kind, text)) continue;
    ++audit_.failed;
    if (known) ++failedUnder[index];
    rejected.push_back(key);
  }
  if (!valid_) {
    // Here every check fails by definition, so the keys are called wrong only if there is
    // something stored to protect.
    audit_.keysWrong = audit_.checked > 0;
  } else if (audit_.failed >= 2) {
    // One edited value fails alone; wrong keys fail every value they made.
    bool oneKeyWrong = false;
    // At least three values under the same key must all fail; two failures under one key are too
    // few to blame it.
    for (int i = 0; i < kSecretKeyCount; ++i) oneKeyWrong |= checkedUnder[i] >= 3 && failedUnder[i] == checkedUnder[i];
    // Whole-number form of nine tenths: 9 failures of 10 reach it, 8 of 10 do not, and 2 of 2 do.
    audit_.keysWrong = audit_.failed * 10 >= audit_.checked * 9 || oneKeyWrong;
  }
  if (audit_.keysWrong && !valid_) {
    engine::log::Error(
        "profile: the profile keys in the settings (profile.privateKey, profile.secretKeys) are missing or malformed, "
        "so the {} checked values stored cannot be verified. They are kept as they are, and checked values are not "
        "saved until the game runs with the right keys",
        audit_.checked);
  } else if (audit_.keysWrong) {
    engine::log::Error(
        "profile: {} of {} checked values fail their checks: the profile keys in the settings (profile.privateKey, "
        "profile.secretKeys) are wrong, not the values. The stored values are kept as they are, and checked values "
        "are not saved until the game runs with the right keys",
        audit_.failed, audit_.checked);
  }
  // Individual values are reported after the summary. This also marks them as reported, so a later
  // Get stays quiet about them.
  for (const std::string& key : rejected) ReportRejected(key);
}

template <typename T>
void EncryptedPlayerPrefs::Set(const std::string& key, const T& value, const char* kind, const std::string& valueText) {
  // Refusing comes before any store access, so a run with wrong keys cannot replace a value that
  // the right keys could still verify. The error is logged for the first refused key only.
  if (!CanWrite()) {
    if (!reportedNoWrites_)
      engine::log::Error("profile: the profile keys are {}; {} and the other checked values are not saved",
                         valid_ ? "wrong" : "missing", key);
    reportedNoWrites_ = true;
    return;
  }
  // The value it holds, with a good check: the entry and its key index stay as they are.
  if (store_.HasKey(key) && HoldsKind<T>(store_, key) && Read(store_, key, value) == value &&
      CheckEncryption(key, kind, valueText))
    return;
  if constexpr (std::is_same_v<T, int>) store_.SetInt(key, value);
  else if constexpr (std::is_same_v<T, float>) store_.SetFloat(key, value);
  else store_.SetString(key, value);
  // The upper bound is exclusive, giving 0 to 4. The digest and the stored index must come from
  // this same draw, or the next read fails.
  int index = random_.Range(0, kSecretKeyCount);
  store_.SetString(key + kCheckSuffix, Digest(key, kind, valueText, index));
  store_.SetInt(key + kKeyIndexSuffix, index);
  // The value is good again, so a later failure of this key is logged anew.
  reportedRejected_.erase(key);
}

template <typename T>
T EncryptedPlayerPrefs::Get(const std::string& key, const T& defaultValue, const char* kind) const {
  // A missing key reads as zero or empty here; without a check entry it fails below and the
  // caller's default is returned.
  T value = Read(store_, key, defaultValue);
  if (CheckEncryption(key, kind, CheckText(value))) return value;
  // A key that was never stored is an ordinary case and is not logged.
  if (store_.HasKey(key)) ReportRejected(key);
  return defaultValue;
}

void EncryptedPlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value, KindName(value), CheckText(value)); }

void EncryptedPlayerPrefs::SetFloat(const std::string& key, float value) {
  Set(key, value, KindName(value), CheckText(value));
}

// A string is its own check text, so it is passed twice.
void EncryptedPlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Set(key, value, KindName(value), value);
}

// The kind word must equal the one KindName gives for the type when saving, or no stored int would
// pass its check.
int EncryptedPlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
  return Get(key, defaultValue, "int");
}

float EncryptedPlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
  return Get(key, defaultValue, "float");
}

std::string EncryptedPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  return Get(key, defaultValue, "string");
}

bool EncryptedPlayerPrefs::HasKey(const std::string& key) const { return store_.HasKey(key); }

// Does not ask CanWrite, so deleting works even while checked writes are refused.
void EncryptedPlayerPrefs::DeleteKey(const std::string& key) {
  store_.DeleteKey(key);
  store_.DeleteKey(key + kCheckSuffix);
  store_.DeleteKey(key + kKeyIndexSuffix);
}
