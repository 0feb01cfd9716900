#pragma once
// Reading the comma-separated values of stored progress.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

// Every piece between separators, empty ones included: "a,b," gives {"a", "b", ""} and ""
// gives {""}.
inline std::vector<std::string> Split(const std::string& _text, char _separator = ',') {
  std::vector<std::string> fields;
  size_t begin = 0;
  for (;;) {
    size_t end = _text.find(_separator, begin);
    if (end == std::string::npos) {
      fields.push_back(_text.substr(begin));
      return fields;
    }
    fields.push_back(_text.substr(begin, end - begin));
    begin = end + 1;
  }
}

// A decimal int with optional blanks around it; none for anything else (empty, letters, a
// number out of range).
inline std::optional<int> ParseInt(std::string_view _text) {
  while (!_text.empty() && _text.front() == ' ') _text.remove_prefix(1);
  while (!_text.empty() && _text.back() == ' ') _text.remove_suffix(1);
  if (_text.empty()) return std::nullopt;
  int value = 0;
  const char* end = _text.data() + _text.size();
  auto [ptr, ec] = std::from_chars(_text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace progress
