#pragma once
// Settings: config/default.json in the tree, overridden by <data dir>/config.json, overridden by
// environment variables ZANDRIFT_<KEY> (dots become underscores, camel case splits:
// "analytics.apiKey" -> ZANDRIFT_ANALYTICS_API_KEY). Keys, identifiers and endpoints live here.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {

class Config {
 public:
  Config() = default;
  explicit Config(nlohmann::json root) : root_(std::move(root)) {}

  // Loads the defaults file and the user's overrides; a missing or malformed file is logged
  // and skipped.
  static Config Load(const std::string& defaultsPath, const std::string& userPath);

  // Values by dotted path; the environment wins over the files.
  std::optional<std::string> GetString(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback) const;
  int GetInt(const std::string& key, int fallback) const;
  bool GetBool(const std::string& key, bool fallback) const;
  double GetDouble(const std::string& key, double fallback) const;

  void Set(const std::string& key, const nlohmann::json& value);
  const nlohmann::json& Root() const { return root_; }

  static std::string EnvName(const std::string& key);

  // The settings of the running game (set once by the app; tests may replace them).
  static Config& Global();

 private:
  const nlohmann::json* Find(const std::string& key) const;
  nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace engine
