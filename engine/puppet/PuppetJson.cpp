#include "engine/puppet/PuppetJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace engine::puppet_json {

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

std::optional<nlohmann::json> ReadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, path + ": cannot open");
    return std::nullopt;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    Fail(error, path + ": not valid JSON");
    return std::nullopt;
  }
  return j;
}

bool OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& where,
              std::string* error) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
    if (!known) return Fail(error, where + ": unknown key \"" + it.key() + "\"");
  }
  return true;
}

}  // namespace engine::puppet_json
