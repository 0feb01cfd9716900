#pragma once
// How a challenge card's description fits its card: the text's width estimated from the
// advances of the HUD's bold face (no renderer needed, so the rule runs headless), then the
// largest font size that keeps it on one line, else on two lines at a size the card can still
// hold, with the card growing to the lines' height. Texts are UTF-8; a character outside the
// table counts as a wide letter.
#include <string>
#include <string_view>
#include <vector>

namespace challenge_text {

// Width of `_text` in canvas units at `_fontSize`, on one line.
float TextWidth(std::string_view _text, float _fontSize);
// Height of one line at `_fontSize` (the face's line skip).
float LineHeight(float _fontSize);
// The lines `_text` breaks into at word boundaries within `_width` (a word wider than the
// width stands on a line of its own).
std::vector<std::string> WrapLines(std::string_view _text, float _fontSize, float _width);

struct CardLimits {
  float textWidth = 460;   ///< room for the text beside the star, canvas units
  float maxFontSize = 34;  ///< the card's own size
  float minOneLine = 27;   ///< below this a long text goes on two lines instead
  float minFontSize = 20;  ///< never smaller
  float cardHeight = 88;   ///< the card's height for one line
  float padding = 14;      ///< above and below the lines of a taller card
};
struct CardFit {
  float fontSize = 0;
  int lines = 1;
  float cardHeight = 0;
};
CardFit FitCard(std::string_view _text, const CardLimits& _limits = {});

}  // namespace challenge_text
