/*
 * Reads the JSON files behind a puppet and rejects object keys that are not expected. The helpers
 * report failure through an optional error string, and `Fail` returns false so that a check can
 * set the message and leave in one statement.
 */
#include "engine/puppet/PuppetJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/BoundedInput.h"

namespace engine::puppet_json {

bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

std::optional<nlohmann::json> ReadFile(const std::string& path, std::string* error) {
  std::string why;
  std::optional<std::string> text = ReadTextFile(path, kContentLimits, &why);
  if (!text) {
    Fail(error, path + ": cannot open");
    return std::nullopt;
  }
  std::optional<nlohmann::json> j = ParseJson(*text, kContentLimits, &why);
  if (!j) Fail(error, path + ": not valid JSON (" + why + ")");
  return j;
}

// Expects an object, as iterators over a JSON array have no `key()`. The first unknown key ends
// the search; an empty object passes.
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& where,
              std::string* error) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
    if (!known) return Fail(error, where + ": unknown key \"" + it.key() + "\"");
  }
  return true;
}

}  // namespace engine::puppet_json
