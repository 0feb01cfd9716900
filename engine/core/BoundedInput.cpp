/*
 * Measures text against size and depth limits before a parser sees it. ReadJsonFile chains the
 * steps: ReadTextFile checks the size on disk, then ParseJson checks size and depth and parses.
 * Each failure becomes a line in the optional `error`, which is left untouched on success. The
 * depth scans only count nesting and do not validate, so malformed text may pass them and is left
 * to the parser.
 */
#include "engine/core/BoundedInput.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

// Brackets inside strings do not count: {"a":[1,"]"]} reaches 1 at the brace and 2 at the bracket,
// skips the quoted one and returns 2.
int JsonDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (ch == '\\')
        escaped = true;
      else if (ch == '"')
        inString = false;
      continue;
    }
    switch (ch) {
      case '"':
        inString = true;
        break;
      case '{':
      case '[':
        deepest = std::max(deepest, ++depth);
        break;
      case '}':
      case ']':
        // Stray closers stop at zero; a negative depth would hide the same amount of real nesting
        // after them.
        depth = std::max(0, depth - 1);
        break;
      default:
        break;
    }
  }
  return deepest;
}

// Counts open elements; a self-closing one adds no level. In <a><b/><c>t</c></a>, a makes 1, b
// nothing and c makes 2, so the result is 2.
int XmlDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Without a terminator the rest of the text is skipped, which ends the scan.
  auto skipPast = [&](std::string_view end) {
    std::size_t at = text.find(end, i);
    i = at == std::string_view::npos ? n : at + end.size();
  };
  while (i < n) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    std::string_view rest = text.substr(i);
    // Comments and CDATA are tested before the general "<!" because they start with it too, and
    // may hold a '>' that does not end them.
    if (rest.starts_with("<!--")) {
      skipPast("-->");
    } else if (rest.starts_with("<![CDATA[")) {
      skipPast("]]>");
    } else if (rest.starts_with("<?")) {
      skipPast("?>");
    } else if (rest.starts_with("<!")) {
      skipPast(">");
    } else if (rest.starts_with("</")) {
      depth = std::max(0, depth - 1);
      skipPast(">");
    } else {
      // An opening tag: find its end outside quoted attribute values; "/>" closes it at once.
      char quote = 0;
      std::size_t j = i + 1;
      for (; j < n; ++j) {
        char ch = text[j];
        if (quote) {
          if (ch == quote) quote = 0;
        } else if (ch == '"' || ch == '\'') {
          quote = ch;
        } else if (ch == '>') {
          break;
        }
      }
      // A tag cut off by the end of the text counts as opened.
      const bool selfClosing = j < n && j > i + 1 && text[j - 1] == '/';
      if (!selfClosing) deepest = std::max(deepest, ++depth);
      i = j < n ? j + 1 : n;
    }
  }
  return deepest;
}

namespace {
// The limits are inclusive: with maxDepth 32, a depth of 32 passes and 33 is refused.
std::string CheckBounds(std::string_view text, const InputLimits& limits, int depth) {
  if (text.size() > limits.maxBytes)
    return fmt::format("too large ({} bytes, at most {})", text.size(), limits.maxBytes);
  if (depth > limits.maxDepth) return fmt::format("nested deeper than {} levels", limits.maxDepth);
  return {};
}
}  // namespace

std::string CheckJsonBounds(std::string_view text, const InputLimits& limits) {
  // Oversized text is not scanned. The 0 is a filler, as CheckBounds returns the size message
  // before it looks at the depth.
  if (text.size() > limits.maxBytes) return CheckBounds(text, limits, 0);
  return CheckBounds(text, limits, JsonDepth(text));
}

std::string CheckXmlBounds(std::string_view text, const InputLimits& limits) {
  if (text.size() > limits.maxBytes) return CheckBounds(text, limits, 0);
  return CheckBounds(text, limits, XmlDepth(text));
}

std::optional<nlohmann::json> ParseJson(std::string_view text, const InputLimits& limits, std::string* error) {
  std::string why = CheckJsonBounds(text, limits);
  if (why.empty()) {
    try {
      return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
      why = e.what();
    }
  }
  if (error) *error = why;
  return std::nullopt;
}

std::optional<std::string> ReadTextFile(const std::string& path, const InputLimits& limits, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail("cannot be read (" + ec.message() + ")");
  if (size > limits.maxBytes) return fail(fmt::format("too large ({} bytes, at most {})", size, limits.maxBytes));
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  // The buffer takes the size that was checked, so a file growing meanwhile cannot exceed the
  // limit.
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the text to what was really read, so a shorter file leaves no trailing NULs.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const InputLimits& limits, std::string* error) {
  auto text = ReadTextFile(path, limits, error);
  if (!text) return std::nullopt;
  return ParseJson(*text, limits, error);
}

}  // namespace engine
