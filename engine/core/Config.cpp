/*
 * Keeps settings as one JSON object addressed by dotted keys. Load starts from the defaults and
 * lays the user's file over them. The typed getters all go through GetString, which asks the
 * environment first and the tree second, and they convert its text. Set changes only the tree, so
 * an environment variable of the same key still hides the new value.
 */
#include "engine/core/Config.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Objects are merged key by key; anything else, arrays and null included, replaces the old value.
// {"a":{"x":1,"y":2}} with {"a":{"y":3}} gives {"a":{"x":1,"y":3}}. The depth limit on settings
// files bounds the recursion.
void Merge(nlohmann::json& into, const nlohmann::json& from) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->is_object() && into.contains(it.key()) && into[it.key()].is_object())
      Merge(into[it.key()], *it);
    else
      into[it.key()] = *it;
  }
}

std::optional<nlohmann::json> ReadSettingsFile(const std::string& path) {
  std::error_code ec;
  // A missing file is not logged here, because having no user file is normal; Load warns about the
  // defaults itself.
  if (!std::filesystem::exists(path, ec)) return std::nullopt;
  std::string why;
  auto j = ReadJsonFile(path, kSettingsLimits, &why);
  if (!j) {
    log::Error("config: {} is malformed ({}); ignored", path, why);
    return std::nullopt;
  }
  // Merge and Set index the root by key, which needs an object.
  if (!j->is_object()) {
    log::Error("config: {} is not a JSON object; ignored", path);
    return std::nullopt;
  }
  return j;
}
}  // namespace

Config Config::Load(const std::string& defaultsPath, const std::string& userPath) {
  Config c;
  if (auto d = ReadSettingsFile(defaultsPath)) c.root_ = *d;
  else log::Warn("config: no defaults at {}", defaultsPath);
  if (!userPath.empty())
    if (auto u = ReadSettingsFile(userPath)) Merge(c.root_, *u);
  return c;
}

std::string Config::EnvName(const std::string& key) {
  std::string out = "ZANDRIFT_";
  // Starting from a dot keeps a leading capital from getting an underscore. A split needs a
  // lower-case letter before the capital: "apiURL" ends in API_URL, but "level2Name" in
  // LEVEL2NAME.
  char prev = '.';
  for (char ch : key) {
    if (ch == '.' || ch == '-') {
      out += '_';
    } else if (std::isupper(static_cast<unsigned char>(ch)) && std::islower(static_cast<unsigned char>(prev))) {
      out += '_';
      out += ch;
    } else {
      out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    prev = ch;
  }
  return out;
}

// Goes down one object per dotted part and gives null as soon as a part is missing or the node is
// not an object, so array elements cannot be reached. The pointer leads into root_ and must not be
// kept across a change to the tree.
const nlohmann::json* Config::Find(const std::string& key) const {
  const nlohmann::json* node = &root_;
  size_t start = 0;
  while (true) {
    size_t dot = key.find('.', start);
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object() || !node->contains(part)) return nullptr;
    node = &(*node)[part];
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
}

std::optional<std::string> Config::GetString(const std::string& key) const {
  // A variable set to empty text still wins over the files.
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  const auto* n = Find(key);
  if (!n || n->is_null()) return std::nullopt;
  if (n->is_string()) return n->get<std::string>();
  // Numbers and booleans become their JSON text, 5 as "5" and true as "true", which the typed
  // getters read back.
  return n->dump();
}

std::string Config::GetString(const std::string& key, const std::string& fallback) const {
  return GetString(key).value_or(fallback);
}

int Config::GetInt(const std::string& key, int fallback) const {
  auto s = GetString(key);
  if (!s) return fallback;
  try {
    // Takes the leading number, so "12.7" gives 12. Text without one, or a value beyond int,
    // throws and ends in the fallback.
    return std::stoi(*s);
  } catch (...) {
    log::Error("config: {} is not a number: {}", key, *s);
    return fallback;
  }
}

double Config::GetDouble(const std::string& key, double fallback) const {
  auto s = GetString(key);
  if (!s) return fallback;
  try {
    return std::stod(*s);
  } catch (...) {
    log::Error("config: {} is not a number: {}", key, *s);
    return fallback;
  }
}

bool Config::GetBool(const std::string& key, bool fallback) const {
  auto s = GetString(key);
  if (!s) return fallback;
  // The match is exact: any other text, "TRUE" or "on" included, is false and does not give the
  // fallback.
  return *s == "true" || *s == "1" || *s == "yes";
}

void Config::Set(const std::string& key, const nlohmann::json& value) {
  nlohmann::json* node = &root_;
  size_t start = 0;
  while (true) {
    size_t dot = key.find('.', start);
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (dot == std::string::npos) {
      (*node)[part] = value;
      return;
    }
    // A plain value in the way is replaced by an object: setting "a.b" to 1 in {"a":5} gives
    // {"a":{"b":1}}.
    if (!(*node)[part].is_object()) (*node)[part] = nlohmann::json::object();
    node = &(*node)[part];
    start = dot + 1;
  }
}

Config& Config::Global() {
  static Config global;
  return global;
}

}  // namespace engine
