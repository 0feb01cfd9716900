#pragma once
// Checksummed values over the preference store. Beside each value K it keeps
// K + "_encryption_check", the MD5 (32 lower-case hex digits) of
// K + "_" + kind + "_" + privateKey + "_" + secretKey + "_" + value-as-text, and K + "_used_key",
// the index of the secret key drawn for that write. A value whose check is missing or does not
// match reads as the caller's default, so edits to the store by hand fall back to defaults.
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

  // Without Valid keys no check can be made or verified: every checksummed read gives its
  // default and writes store the value alone (logged once).
  EncryptedPlayerPrefs(engine::PrefStore& store, Keys keys, engine::Random& random);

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
  void SaveEncryption(const std::string& key, const char* kind, const std::string& valueText);
  bool CheckEncryption(const std::string& key, const char* kind, const std::string& valueText) const;
  // CheckEncryption, with a log line (once per key) for a stored value that fails it.
  bool Checked(const std::string& key, const char* kind, const std::string& valueText) const;
  std::string Digest(const std::string& key, const char* kind, const std::string& valueText, int keyIndex) const;

  engine::PrefStore& store_;
  Keys keys_;
  mutable std::set<std::string> reportedFailures_;
  engine::Random& random_;
  bool valid_;
  mutable bool reportedInvalid_ = false;
};
