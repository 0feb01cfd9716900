/*
 * Reads the layout block of a level's root object into a LevelDefinition, which the level build
 * later turns into a level. The component registers itself by name during static initialisation.
 * ReadFields passes the current members as fallbacks, so an absent field keeps its value, while a
 * malformed one ends in Fail.
 */
#include "content/LevelDefinition.h"

#include <nlohmann/json.hpp>

#include "engine/scene/FieldReader.h"
#include "engine/scene/Templates.h"

namespace {

const bool kRegistered = [] {
  engine::ComponentRegistry::Register<LevelDefinition>("LevelDefinition");
  return true;
}();

// An enumeration written as its value name or its number.
template <typename E>
E ReadEnum(const engine::FieldReader& _fields, const std::string& _field, E _fallback, int _count,
           std::optional<E> (*_fromName)(std::string_view)) {
  const nlohmann::json* v = _fields.Raw(_field);
  if (!v) return _fallback;
  if (v->is_string()) {
    if (auto e = _fromName(v->get<std::string>())) return *e;
    _fields.Fail(_field, "unknown value '" + v->get<std::string>() + "'");
  }
  // The range is checked before the cast: with a count of 4, the numbers 0 to 3 pass and 4 fails.
  // The count must grow with the enumeration.
  if (v->is_number_integer()) {
    int i = v->get<int>();
    if (i >= 0 && i < _count) return static_cast<E>(i);
    _fields.Fail(_field, "value " + std::to_string(i) + " out of range");
  }
  _fields.Fail(_field, "expected a value name or number");
}

}  // namespace

void LevelDefinition::ReadFields(const engine::FieldReader& fields) {
  type = ReadEnum<levelType>(fields, "levelType", type, 4, &LevelTypeFromString);
  maxJumps = fields.Int("maxJumps", maxJumps);
  unlocked = fields.Bool("unlocked", unlocked);
  cameraStyle = ReadEnum<::cameraStyle>(fields, "cameraStyle", cameraStyle, 2, &CameraStyleFromString);
  uniqueId = fields.String("uniqueId", uniqueId);
  const nlohmann::json* list = fields.Raw("challenges");
  if (!list) return;
  if (!list->is_array()) fields.Fail("challenges", "expected a list");
  // Both lists are cleared and filled together, so index k means the same challenge in each;
  // InitLevels pairs them that way. Without a "challenges" field neither is touched.
  challenges.clear();
  challengeAreas.clear();
  for (const auto& block : *list) {
    if (!block.is_object()) fields.Fail("challenges", "each challenge must be an object");
    engine::FieldReader c = fields.Sub(block);
    Data::Challenge ch(c.Int("id", 0), c.String("description", ""),
                       ReadEnum<challengeType>(c, "type", challengeType::Score, 9, &ChallengeTypeFromString),
                       c.Float("targetValue", 0.0f));
    ch.level_id = c.String("level_id", "");
    ch.completed = c.Bool("completed", false);
    ch.targetString = c.String("targetString", "");
    challenges.push_back(ch);
    challengeAreas.push_back({c.Object("jumpThroughArea"), c.Object("landInArea"), c.Object("bumpHeadArea")});
  }
}
