/*
 * Reads vectors and named choices from layout fields, giving the fallback for an absent field and
 * calling Fail for one of the wrong shape. The readers rely on Fail not returning, since the lines
 * after each check index the value without testing it again.
 */
#include "engine/ui/UIFields.h"

namespace engine {

Vec2 ReadVec2(const FieldReader& f, const std::string& field, const Vec2& fallback) {
  const auto* v = f.Raw(field);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
    f.Fail(field, "expected [x, y]");
  return Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
}

Vec4 ReadVec4(const FieldReader& f, const std::string& field, const Vec4& fallback) {
  const auto* v = f.Raw(field);
  if (!v) return fallback;
  if (!v->is_array() || v->size() != 4) f.Fail(field, "expected four numbers");
  Vec4 out;
  for (int i = 0; i < 4; ++i) {
    if (!(*v)[i].is_number()) f.Fail(field, "expected four numbers");
    out[i] = (*v)[i].get<float>();
  }
  return out;
}

int ReadChoice(const FieldReader& f, const std::string& field, std::initializer_list<const char*> names,
               int fallback) {
  if (!f.Has(field)) return fallback;
  std::string s = f.String(field, "");
  int i = 0;
  std::string all;
  // The match is exact, including case. With names Left and Right, "Right" returns 1, while
  // "right" fails with the message listing "Left, Right".
  for (const char* n : names) {
    if (s == n) return i;
    all += (i ? ", " : "") + std::string(n);
    ++i;
  }
  f.Fail(field, "expected one of " + all);
}

}  // namespace engine
