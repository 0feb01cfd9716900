#pragma once
// Number and vector text of the ragdoll description: always read and written with a decimal
// point, whatever locale the process runs in.
#include "engine/core/Math.h"

#include <optional>
#include <string>

class MathHelper {
 public:
  // "(0.1, 0, -0.25)", "0.1,0,-0.25" or "( 0.1 , 0 , -0.25 )": spaces and parentheses are
  // dropped, the rest is split at each comma and the first three parts are read as x, y, z
  // (parts after the third are ignored). None when fewer than three parts or a part that is not
  // a number.
  static std::optional<engine::Vec3> FromString(const std::string& _value);

  // The inverse of FromString: "(x, y, z)" with each number as FormatFloat writes it.
  static std::string ToString(const engine::Vec3& _value);

  // One float in the C locale. Surrounding white space is allowed; anything else around the
  // number is not. "INF", "-INF" and "NaN" are read as the XML number forms.
  static std::optional<float> ParseFloat(const std::string& _text);
  static std::optional<int> ParseInt(const std::string& _text);

  // Shortest text that reads back to exactly the same float ("0.1", "225", "-1.5e-05").
  static std::string FormatFloat(float _value);
};
