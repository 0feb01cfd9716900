#pragma once
// Reading helpers shared by the puppet's data files (skeleton, poses, animator graphs).
#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <optional>
#include <string>

namespace engine::puppet_json {

// Sets *error (when given) and returns false.
bool Fail(std::string* error, const std::string& message);
// The parsed file; none (and why, naming the path) when it cannot be opened or is not JSON.
std::optional<nlohmann::json> ReadFile(const std::string& path, std::string* error);
// False (naming `where` and the key) when `j` has a key not in `keys`.
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> keys, const std::string& where,
              std::string* error);

}  // namespace engine::puppet_json
