#pragma once
// A text element: a literal text or a localisation term, with named parameters ("VALUE") put
// in place of their {NAME}. The shown string is made when asked (Displayed), so a language
// change shows at once.
#include <string>

#include "engine/text/Localization.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  ZD_UI_CLONEABLE(Text)
  Text() { raycastTarget = false; }

  std::string text;  ///< shown when no term is set
  std::string term;  ///< localisation term; wins over `text`
  TermParams params;
  std::string font = "DejaVuSans";
  float fontSize = 40.0f;  ///< canvas units
  TextAlign alignment = TextAlign::MiddleCenter;
  bool outline = false;
  Vec4 outlineColor{0, 0, 0, 1};
  float outlineWidth = 2.0f;  ///< canvas units
  // The texts used for terms (nullptr: Localization::Global()).
  Localization* localization = nullptr;

  void SetText(std::string s) {
    text = std::move(s);
    term.clear();
  }
  void SetTerm(std::string t) { term = std::move(t); }
  // Sets or replaces one named parameter.
  void SetParameter(const std::string& name, const std::string& value);
  const std::string* Parameter(const std::string& name) const;
  std::string Displayed() const;

  void ReadFields(const FieldReader& f) override;
};

}  // namespace engine
