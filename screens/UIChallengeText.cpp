#include "screens/UIChallengeText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace challenge_text {

namespace {

// Advances of DejaVu Sans Bold for ' ' to '~', in thousandths of the font size.
constexpr std::array<unsigned short, 95> kAscii = {
    348, 456, 521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415, 380, 365,  //
    696, 696, 696, 696, 696, 696,  696, 696, 696, 696, 400, 400, 838, 838, 838, 580,  //
    1000, 774, 762, 734, 830, 683, 683, 821, 837, 372, 372, 775, 637, 995, 837, 850,  //
    733, 850, 770, 720, 682, 812, 774, 1103, 771, 724, 725, 457, 365, 457, 838, 500,  //
    500, 675, 716, 593, 716, 678, 435, 716, 712, 343, 343, 665, 343, 1042, 712, 687,  //
    716, 716, 493, 595, 478, 712, 652, 924, 645, 652, 582, 712, 365, 712, 838};
constexpr float kWide = 850;        // a letter outside the table (accented capitals and the like)
constexpr float kLineSkip = 1.165f;  // line height of the face, in font sizes
// Kerning and hinting make a rendered line up to about 1 % wider than the sum of its advances.
constexpr float kSafety = 1.03f;

// The code point starting at `_i` (advancing `_i`); a broken sequence reads as one byte.
unsigned NextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  unsigned cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
  size_t j = i + 1;
  for (; extra > 0 && j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80; --extra, ++j)
    cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3Fu);
  i = j;
  return cp;
}

float Advance(unsigned cp) {
  if (cp >= 32 && cp < 127) return kAscii[cp - 32];
  switch (cp) {  // the German letters by their base letters' width
    case 0xE4: return 675;  // ä
    case 0xF6: return 687;  // ö
    case 0xFC: return 712;  // ü
    case 0xDF: return 719;  // ß
    case 0xC4: return 774;  // Ä
    case 0xD6: return 850;  // Ö
    case 0xDC: return 812;  // Ü
    default: return kWide;
  }
}

}  // namespace

float TextWidth(std::string_view _text, float _fontSize) {
  float sum = 0;
  for (size_t i = 0; i < _text.size();) sum += Advance(NextCodePoint(_text, i));
  return sum * 0.001f * _fontSize * kSafety;
}

float LineHeight(float _fontSize) { return kLineSkip * _fontSize; }

std::vector<std::string> WrapLines(std::string_view _text, float _fontSize, float _width) {
  std::vector<std::string> lines;
  std::string line;
  size_t i = 0;
  while (i < _text.size()) {
    while (i < _text.size() && _text[i] == ' ') ++i;
    size_t end = _text.find(' ', i);
    if (end == std::string_view::npos) end = _text.size();
    if (end == i) break;
    const std::string_view word = _text.substr(i, end - i);
    const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (!line.empty() && TextWidth(joined, _fontSize) > _width) {
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = joined;
    }
    i = end;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

CardFit FitCard(std::string_view _text, const CardLimits& l) {
  auto fits = [&](float size) { return TextWidth(_text, size) <= l.textWidth; };
  auto twoLinesFit = [&](float size) {
    const auto lines = WrapLines(_text, size, l.textWidth);
    if (lines.size() > 2) return false;
    for (const auto& line : lines)
      if (TextWidth(line, size) > l.textWidth) return false;
    return true;
  };
  CardFit f;
  f.cardHeight = l.cardHeight;
  // Whole sizes, from the card's own down.
  for (float size = std::floor(l.maxFontSize); size >= l.minOneLine; size -= 1)
    if (fits(size)) {
      f.fontSize = size;
      return f;
    }
  f.fontSize = l.minFontSize;
  for (float size = std::floor(l.maxFontSize); size >= l.minFontSize; size -= 1)
    if (twoLinesFit(size)) {
      f.fontSize = size;
      break;
    }
  f.lines = std::max(1, static_cast<int>(WrapLines(_text, f.fontSize, l.textWidth).size()));
  if (f.lines > 1) f.cardHeight = std::max(l.cardHeight, static_cast<float>(f.lines) * LineHeight(f.fontSize) + 2 * l.padding);
  return f;
}

}  // namespace challenge_text
