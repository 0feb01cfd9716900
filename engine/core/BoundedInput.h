#pragma once
// Bounded reading of the JSON and XML the game takes in: settings, content, the saved analytics
// queue, server answers. A file or text over its size limit, or nested deeper than its depth
// limit, is refused with a clear error before any tree is built, so a hostile or broken input
// cannot exhaust the stack (tree copies, dumps and walks recurse) or the memory.
//
// The depth is counted on the raw text in one pass (brackets outside strings for JSON, open
// elements for XML), so refusing a 100 000-deep input costs one scan.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct InputLimits {
  std::size_t maxBytes = 32u << 20;  ///< bytes
  int maxDepth = 128;                ///< nested objects, arrays or elements
};

// Content trees (templates, layouts, levels) nest deeper than settings or queues.
inline constexpr InputLimits kContentLimits{32u << 20, 256};
inline constexpr InputLimits kSettingsLimits{1u << 20, 32};
inline constexpr InputLimits kQueueLimits{64u << 20, 32};  // a long offline queue is still read
inline constexpr InputLimits kAnswerLimits{8u << 20, 32};

// The deepest nesting of the JSON text, or of the XML text's elements.
int JsonDepth(std::string_view text);
int XmlDepth(std::string_view text);

// The text's size and depth against the limits; empty when within them, else why not.
std::string CheckJsonBounds(std::string_view text, const InputLimits& limits);
std::string CheckXmlBounds(std::string_view text, const InputLimits& limits);

// Parses JSON text within the limits. On failure returns nothing and sets `error` (when given)
// to one line: "too large ...", "nested deeper than N levels" or the parser's message.
std::optional<nlohmann::json> ParseJson(std::string_view text, const InputLimits& limits, std::string* error = nullptr);

// Reads a whole file within the limits (the size is checked before reading). `error` says
// "cannot be read" for a missing or unreadable file.
std::optional<std::string> ReadTextFile(const std::string& path, const InputLimits& limits,
                                        std::string* error = nullptr);

// ReadTextFile then ParseJson; the error names nothing but the fault (callers add the path).
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, const InputLimits& limits,
                                           std::string* error = nullptr);

}  // namespace engine
