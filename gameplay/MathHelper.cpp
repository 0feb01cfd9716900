/*
 * Converts floats, integers and three-part vectors to and from text independently of the process
 * locale. Parsing trims the text, filters its characters and then goes through ParseWhole, which
 * accepts only text that is used up completely. FromString builds on ParseFloat, and FormatFloat
 * uses ParseWhole to check that what it wrote reads back to the same value.
 */
#include "gameplay/MathHelper.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsXmlSpace(s[b])) ++b;
  while (e > b && IsXmlSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Reads a whole number of type T through a stream in the classic locale, so the process
// locale (a comma-decimal one, say) never changes what is read.
template <typename T>
std::optional<T> ParseWhole(const std::string& text) {
  std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  std::istringstream in(t);
  in.imbue(std::locale::classic());
  T value{};
  in >> value;
  // Covers text that is no number as well as a value too large for T.
  if (in.fail()) return std::nullopt;
  // Peeking sets the end flag when nothing is left. For "1.5x" it sees the x, so the text is
  // refused.
  in.peek();
  if (!in.eof()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<engine::Vec3> MathHelper::FromString(const std::string& _value) {
  std::string s;
  s.reserve(_value.size());
  for (char c : _value) {
    if (IsXmlSpace(c) || c == '(' || c == ')') continue;
    s.push_back(c);
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    // Empty parts are kept, so "1,,3" still has three parts and fails in ParseFloat instead of
    // shifting the 3 into y.
    parts.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() < 3) return std::nullopt;
  engine::Vec3 v;
  for (int i = 0; i < 3; ++i) {
    std::optional<float> f = ParseFloat(parts[static_cast<size_t>(i)]);
    if (!f) return std::nullopt;
    v[i] = *f;
  }
  return v;
}

std::string MathHelper::ToString(const engine::Vec3& _value) {
  return "(" + FormatFloat(_value.x) + ", " + FormatFloat(_value.y) + ", " +
         FormatFloat(_value.z) + ")";
}

std::optional<float> MathHelper::ParseFloat(const std::string& _text) {
  std::string t = Trim(_text);
  // The special words must be matched before the character filter below, which would refuse their
  // letters.
  if (t == "INF") return std::numeric_limits<float>::infinity();
  if (t == "-INF") return -std::numeric_limits<float>::infinity();
  if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
  // The stream would take "nan" or "inf" in other spellings on some libraries: refuse them.
  for (char c : t) {
    bool numeric = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' ||
                   c == 'E';
    if (!numeric) return std::nullopt;
  }
  return ParseWhole<float>(t);
}

std::optional<int> MathHelper::ParseInt(const std::string& _text) {
  std::string t = Trim(_text);
  // Refusing '.' and 'e' here means "1.5" gives no value rather than a truncated 1.
  for (char c : t) {
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+')) return std::nullopt;
  }
  return ParseWhole<int>(t);
}

std::string MathHelper::FormatFloat(float _value) {
  if (std::isnan(_value)) return "NaN";
  if (std::isinf(_value)) return _value > 0 ? "INF" : "-INF";
  std::string text;
  // Tries the fewest digits first. For 50, one digit gives "5e+01", which reads back but is
  // rejected as exponent form, and two digits give "50". For 225 the third digit is the first to
  // read back exactly.
  for (int precision = 1; precision <= std::numeric_limits<float>::max_digits10; ++precision) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << _value;
    text = out.str();
    std::optional<float> back = ParseWhole<float>(text);
    // Exponent form only where plain digits would be long ("1.5e-05", "1e+30"), not "5e+01".
    bool plain = text.find('e') == std::string::npos;
    float magnitude = std::fabs(_value);
    if (back && *back == _value && (plain || magnitude < 1e-4f || magnitude >= 1e7f)) break;
  }
  return text;
}
