#pragma once
// Checksummed values over the preference store. Beside each value K it keeps
// K + "_encryption_check", the MD5 (32 lower-case hex digits) of
// K + "_" + kind + "_" + privateKey + "_" + secretKey + "_" + value-as-text, and K + "_used_key",
// the index of the secret key drawn for that write. A value whose check is missing or does not
// match reads as the caller's default, so edits to the store by hand fall back to defaults;
// each such value is logged by key. A write of the value a key already holds, with a good
// check, changes nothing (the key index stays), so unchanged values are never written again.
//
// When the stored values fail their checks together (all or nearly all, or all of those under
// one secret key), the keys are wrong, not the values: this is logged as one clear error, and
// no checked value is written with those keys, so the stored ones stay as they are for a run
// with the right keys. Without Valid keys, likewise nothing checked is written.
//
// The private key and the five secret keys are settings ("profile.privateKey",
// "profile.secretKeys"), the same in every build that shares stored data.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"

class EncryptedPlayerPrefs {
 public:
  static constexpr int kSecretKeyCount = 5;

  struct Keys {
    std::string privateKey;
    std::vector<std::string> secretKeys;

    // A private key and exactly five secret keys, none empty.
    bool Valid() const;
    // Reads "profile.privateKey" and "profile.secretKeys" (a JSON array of strings, or the
    // same as a comma-separated list in the environment). Logs an error when they are missing
    // or malformed; the keys returned are then not Valid.
    static Keys FromConfig(const engine::Config& config);
  };

  // What the checked values in the store said of the keys, judged when the wrapper is made.
  struct KeyAudit {
    int checked = 0;  // values stored with a check
    int failed = 0;   // of those, values whose check does not match
    bool keysWrong = false;
  };

  // Judges the keys against the values already in the store (see above). Without Valid keys
  // no check can be made or verified: every checksummed read gives its default.
  EncryptedPlayerPrefs(engine::PrefStore& store, Keys keys, engine::Random& random);

  const KeyAudit& audit() const { return audit_; }
  // False when checked values are not written: the keys are missing or wrong.
  bool CanWrite() const { return valid_ && !audit_.keysWrong; }

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  // The plain entry alone; the check entries are not consulted.
  bool HasKey(const std::string& key) const;
  // The value and both check entries.
  void DeleteKey(const std::string& key);

  static std::string Md5(const std::string& text);
  // The text a float's check is made over: floor(value * 1000) in decimal (1.5 -> "1500").
  static std::string FloatCheckText(float value);

  engine::PrefStore& store() const { return store_; }

 private:
  template <typename T>
  void Set(const std::string& key, const T& value, const char* kind, const std::string& valueText);
  template <typename T>
  T Get(const std::string& key, const T& defaultValue, const char* kind) const;
  bool CheckEncryption(const std::string& key, const char* kind, const std::string& valueText) const;
  // The stored value's kind and check text; false when the key holds no value.
  bool StoredText(const std::string& key, const char*& kind, std::string& text) const;
  void Audit();
  void ReportRejected(const std::string& key) const;
  std::string Digest(const std::string& key, const char* kind, const std::string& valueText, int keyIndex) const;

  engine::PrefStore& store_;
  Keys keys_;
  engine::Random& random_;
  bool valid_;
  KeyAudit audit_;
  mutable bool reportedNoWrites_ = false;
  mutable std::set<std::string> reportedRejected_;
};
