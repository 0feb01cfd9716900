/*
 * Turns a JSON list of character looks into shared, read-only models keyed by address. The first
 * Load runs ReadFile, which reads the text within the engine's content limits, passes the JSON to
 * Parse and stores the map only when the whole list was accepted. Later calls are plain map
 * look-ups. After a failed read the map stays empty, so Load returns null for every address.
 */
#include "content/CharacterModel.h"

#include <fmt/format.h>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"

namespace {

// Both the JSON keys looked up in an entry and the order of the skinned children after "Armature".
const char* const kParts[] = {"head", "body", "legs"};

}  // namespace

std::optional<std::map<std::string, std::shared_ptr<const CharacterModel>>> CharacterModelLibrary::Parse(
    const nlohmann::json& _root, std::string* _error) {
  auto fail = [&](const std::string& why) {
    if (_error) *_error = why;
    return std::nullopt;
  };
  if (!_root.is_object() || !_root.contains("characters") || !_root["characters"].is_array())
    return fail("no \"characters\" list");
  std::map<std::string, std::shared_ptr<const CharacterModel>> models;
  for (const auto& entry : _root["characters"]) {
    // One bad entry rejects the whole list, including the models built before it.
    if (!entry.is_object() || !entry.contains("prefab") || !entry["prefab"].is_string())
      return fail("a character without a \"prefab\" name");
    auto model = std::make_shared<CharacterModel>();
    model->address = entry["prefab"].get<std::string>();
    int pack = 0;
    if (entry.contains("pack") && entry["pack"].is_number_integer()) {
      int p = entry["pack"].get<int>();
      if (p >= 0 && p <= 99) pack = p;
    }
    model->children.push_back({"Armature", false, ""});
    for (const char* part : kParts) {
      // Only the key's presence counts; its value is not read.
      if (!entry.contains(part)) continue;
      model->children.push_back({fmt::format("{}.{}_{:02}", model->address, part, pack), true,
                                 fmt::format("{}.{}", model->address, part)});
    }
    models.emplace(model->address, std::move(model));  // the first entry of an address wins
  }
  return models;
}

void CharacterModelLibrary::ReadFile() {
  // Set before the attempt, so a file that failed is not opened again on each Load.
  read_ = true;
  std::string why;
  std::optional<std::string> text = engine::ReadTextFile(path_, engine::kContentLimits, &why);
  if (!text) {
    engine::log::Error("Data: character looks '{}' cannot be read; models stay unloaded", path_);
    return;
  }
  std::optional<nlohmann::json> root = engine::ParseJson(*text, engine::kContentLimits, &why);
  if (!root) why = "not JSON (" + why + ")";
  auto parsed = !root ? std::nullopt : Parse(*root, &why);
  if (!parsed) {
    engine::log::Error("Data: character looks '{}': {}; models stay unloaded", path_, why);
    return;
  }
  models_ = std::move(*parsed);
}

std::shared_ptr<const CharacterModel> CharacterModelLibrary::Load(const std::string& _address) {
  if (!read_) ReadFile();
  auto it = models_.find(_address);
  if (it != models_.end()) return it->second;
  // operator[] adds the address as false on its first miss, so later misses return null without
  // logging.
  if (!reportedMissing_[_address]) {
    reportedMissing_[_address] = true;
    engine::log::Error("Data: no character model at address '{}'", _address);
  }
  return nullptr;
}
