#include "content/EncryptedPlayerPrefs.h"

#include <openssl/evp.h>

#include <cmath>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"

namespace {
const std::string kCheckSuffix = "_encryption_check";
const std::string kKeyIndexSuffix = "_used_key";
}  // namespace

bool EncryptedPlayerPrefs::Keys::Valid() const {
  if (privateKey.empty() || secretKeys.size() != kSecretKeyCount) return false;
  for (const auto& k : secretKeys)
    if (k.empty()) return false;
  return true;
}

EncryptedPlayerPrefs::Keys EncryptedPlayerPrefs::Keys::FromConfig(const engine::Config& config) {
  Keys keys;
  keys.privateKey = config.GetString("profile.privateKey", "");
  if (auto text = config.GetString("profile.secretKeys")) {
    auto parsed = engine::ParseJson(*text, engine::kSettingsLimits).value_or(nlohmann::json());
    if (parsed.is_array()) {
      for (const auto& item : parsed)
        keys.secretKeys.push_back(item.is_string() ? item.get<std::string>() : std::string());
    } else {
      size_t start = 0;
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
    : store_(store), keys_(std::move(keys)), random_(random), valid_(keys_.Valid()) {}

std::string EncryptedPlayerPrefs::Md5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    engine::log::Error("profile: MD5 digest failed");
    return {};
  }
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
  double scaled = std::floor(static_cast<double>(value * 1000.0f));
  if (scaled == 0.0) scaled = 0.0;  // no "-0"
  return fmt::format("{:.0f}", scaled);
}

std::string EncryptedPlayerPrefs::Digest(const std::string& key, const char* kind,
                                         const std::string& valueText, int keyIndex) const {
  return Md5(key + "_" + kind + "_" + keys_.privateKey + "_" +
             keys_.secretKeys[static_cast<size_t>(keyIndex)] + "_" + valueText);
}

void EncryptedPlayerPrefs::SaveEncryption(const std::string& key, const char* kind,
                                          const std::string& valueText) {
  if (!valid_) {
    if (!reportedInvalid_) engine::log::Error("profile: no profile keys; {} stored without its check", key);
    reportedInvalid_ = true;
    return;
  }
  int index = random_.Range(0, kSecretKeyCount);
  store_.SetString(key + kCheckSuffix, Digest(key, kind, valueText, index));
  store_.SetInt(key + kKeyIndexSuffix, index);
}

bool EncryptedPlayerPrefs::CheckEncryption(const std::string& key, const char* kind,
                                           const std::string& valueText) const {
  if (!valid_) return false;
  int index = store_.GetInt(key + kKeyIndexSuffix, 0);
  // An index outside the five keys cannot have been written by us: the check fails.
  if (index < 0 || index >= kSecretKeyCount) return false;
  if (!store_.HasKey(key + kCheckSuffix)) return false;
  return store_.GetString(key + kCheckSuffix) == Digest(key, kind, valueText, index);
}

void EncryptedPlayerPrefs::SetInt(const std::string& key, int value) {
  store_.SetInt(key, value);
  SaveEncryption(key, "int", std::to_string(value));
}

void EncryptedPlayerPrefs::SetFloat(const std::string& key, float value) {
  store_.SetFloat(key, value);
  SaveEncryption(key, "float", FloatCheckText(value));
}

void EncryptedPlayerPrefs::SetString(const std::string& key, const std::string& value) {
  store_.SetString(key, value);
  SaveEncryption(key, "string", value);
}

bool EncryptedPlayerPrefs::Checked(const std::string& key, const char* kind, const std::string& valueText) const {
  if (CheckEncryption(key, kind, valueText)) return true;
  // A stored value that fails its check reads as its default; without keys every value would, and
  // that is said once where the keys are read.
  if (valid_ && store_.HasKey(key) && reportedFailures_.insert(key).second)
    engine::log::Warn("profile: stored value '{}' fails its check; it reads as its default", key);
  return false;
}

int EncryptedPlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
  int value = store_.GetInt(key, 0);
  return Checked(key, "int", std::to_string(value)) ? value : defaultValue;
}

float EncryptedPlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
  float value = store_.GetFloat(key, 0.0f);
  return Checked(key, "float", FloatCheckText(value)) ? value : defaultValue;
}

std::string EncryptedPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
  std::string value = store_.GetString(key, "");
  return Checked(key, "string", value) ? value : defaultValue;
}

bool EncryptedPlayerPrefs::HasKey(const std::string& key) const { return store_.HasKey(key); }

void EncryptedPlayerPrefs::DeleteKey(const std::string& key) {
  store_.DeleteKey(key);
  store_.DeleteKey(key + kCheckSuffix);
  store_.DeleteKey(key + kKeyIndexSuffix);
}
