#pragma once
// The numeric rules the game relies on in its content trees (templates, layouts) and its location
// list, checked on the raw JSON so each fault names the file, the node path and the field:
// - every number is finite and fits a float;
// - node layers are whole numbers 0-31 (a layer mask has 32 bits), and so are the layers of the
//   racer's masks;
// - node positions and collider centres lie within kWorldExtent of the origin (a start, zone or
//   out-of-bounds volume far beyond it never comes into play);
// - collider radii and box sizes are above zero, box sizes at most twice kWorldExtent, capsule
//   heights not negative; a body's mass is above zero, its drag and spin limit not negative; a
//   cannon's interval is above zero;
// - a level's `maxJumps` is not negative;
// - locations have unique ids and a star gate that is a whole number, not negative.
#include <nlohmann/json.hpp>

#include <string>

#include "game/ContentReport.h"

namespace content_rules {

inline constexpr double kWorldExtent = 10000.0;  ///< m

// A template or layout tree, its root named by `file`.
void CheckTree(const nlohmann::json& tree, const std::string& file, ContentReport& report);
// The location list (content/locations.json).
void CheckLocations(const nlohmann::json& root, const std::string& file, ContentReport& report);

}  // namespace content_rules
