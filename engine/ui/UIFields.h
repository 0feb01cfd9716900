#pragma once
// Reading helpers for the layout values of canvas components.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/FieldReader.h"

namespace engine {

Vec2 ReadVec2(const FieldReader& f, const std::string& field, const Vec2& fallback);
// [left, right, top, bottom]
Vec4 ReadVec4(const FieldReader& f, const std::string& field, const Vec4& fallback);
// One of `names` (its index), or `fallback` when the field is absent.
int ReadChoice(const FieldReader& f, const std::string& field, std::initializer_list<const char*> names,
               int fallback);

}  // namespace engine
