/*
 * Holds a text or a term with its parameters and builds the shown string afresh at each Displayed
 * call, so nothing has to be refreshed after a change.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UIFields.h"

namespace engine {

void Text::SetParameter(const std::string& name, const std::string& value) {
  // Names stay unique here: an existing entry is overwritten in place, and a new one goes to the
  // end.
  for (auto& [k, v] : params)
    if (k == name) {
      v = value;
      return;
    }
  params.emplace_back(name, value);
}

const std::string* Text::Parameter(const std::string& name) const {
  for (auto& [k, v] : params)
    if (k == name) return &v;
  return nullptr;
}

std::string Text::Displayed() const {
  if (!term.empty()) {
    const Localization& loc = localization ? *localization : Localization::Global();
    return loc.Translate(term, params);
  }
  // Without parameters the text is returned untouched, braces included.
  return params.empty() ? text : Localization::ApplyParams(text, params);
}

void Text::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  text = f.String("text", text);
  term = f.String("term", term);
  if (const auto* p = f.Raw("params")) {
    if (!p->is_object()) f.Fail("params", "expected an object of NAME: text");
    for (auto& [k, v] : p->items()) {
      if (!v.is_string() && !v.is_number()) f.Fail("params", "parameter '" + k + "' must be text or a number");
      // A number keeps its JSON spelling, so 5 becomes "5". Parameters already set under other
      // names remain.
      SetParameter(k, v.is_string() ? v.get<std::string>() : v.dump());
    }
  }
  font = f.String("font", font);
  fontSize = f.Float("fontSize", fontSize);
  alignment = static_cast<TextAlign>(ReadChoice(f, "alignment",
                                                {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"},
                                                static_cast<int>(alignment)));
  outline = f.Bool("outline", outline);
  outlineColor = f.Color("outlineColor", outlineColor);
  outlineWidth = f.Float("outlineWidth", outlineWidth);
}

}  // namespace engine
