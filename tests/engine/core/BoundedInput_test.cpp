/*
 * Checks that oversized or deeply nested input is turned down with a readable message instead of
 * being parsed. The JSON and XML tests work on strings, and the file tests carry the same limits
 * through reading from disk and up to Config::Load. Inputs nested a hundred thousand deep stand
 * for text that could exhaust the stack of a recursive parser, so the depth has to be judged
 * without such recursion.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/BoundedInput.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

// Repeats open and close the same number of times around inner: depth 4 with brackets gives
// "[[[[]]]]". With "{\"a\":" as open, inner must be a value, or the innermost object would be
// invalid JSON for a reason other than depth.
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& inner = "") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

struct JsonCase {
  const char* name;
  std::string text;
  engine::InputLimits limits;
  const char* error;  ///< a fragment of the error; nullptr: the text parses
};

TEST(BoundedInputTest, JsonWithinItsLimitsParsesAndBeyondThemIsRefusedClearly) {
  // At most 64 bytes and 4 levels, small enough to hit both edges with short texts.
  const engine::InputLimits small{64, 4};
  // The cases sit on both sides of each limit: 4 levels pass and 5 fail, and 1 + 100 + 1 = 102
  // bytes exceed 64. In the string case the escaped quote must not end the string, or the brackets
  // after it would count as nesting.
  const JsonCase cases[] = {
      {"flat object", R"({"a": [1, 2, {"b": 3}]})", small, nullptr},
      {"brackets inside strings do not count", R"({"a": "[[[[[[[[{{{{{\"[[["})", small, nullptr},
      {"at the depth limit", Nested(4, "[", "]"), small, nullptr},
      {"one past the depth limit", Nested(5, "[", "]"), small, "nested deeper than 4 levels"},
      {"a hundred thousand arrays deep", Nested(100000, "[", "]"), engine::kSettingsLimits, "nested deeper than 32"},
      {"a hundred thousand objects deep", Nested(100000, "{\"a\":", "}", "1"), engine::kContentLimits,
       "nested deeper than 256"},
      {"over the size limit", "[" + std::string(100, ' ') + "]", small, "too large (102 bytes, at most 64)"},
      {"empty", "", small, "parse error"},
      {"truncated", R"({"a": [1, )", small, "parse error"},
      {"NaN", R"({"a": NaN})", small, "parse error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    auto parsed = engine::ParseJson(c.text, c.limits, &error);
    if (!c.error) {
      EXPECT_TRUE(parsed.has_value()) << error;
    } else {
      EXPECT_FALSE(parsed.has_value());
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST(BoundedInputTest, XmlDepthCountsOpenElementsOnly) {
  // The deepest point is j inside R, which gives 2. The declaration, the comment, the "<x>" in the
  // attribute and the self-closed elements add nothing; counting k would give 3.
  EXPECT_EQ(engine::XmlDepth(R"(<?xml version="1.0"?><!-- <a><b><c> --><R a="<x>"><j/><j><k/></j></R>)"), 2);
  // Tags inside CDATA are plain text, so only a counts.
  EXPECT_EQ(engine::XmlDepth("<a><![CDATA[<b><c>]]></a>"), 1);
  const std::string deep = Nested(100000, "<a>", "</a>");
  EXPECT_EQ(engine::XmlDepth(deep), 100000);
  EXPECT_NE(engine::CheckXmlBounds(deep, engine::kContentLimits).find("nested deeper than 256"), std::string::npos);
  // An empty string means the text is within its limits.
  EXPECT_EQ(engine::CheckXmlBounds("<a><b/></a>", engine::kContentLimits), "");
}

class BoundedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(ZD_BINARY_DIR) / "test-tmp" /
           ("bounded-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Returns the full path, so a call can stand directly as the argument of a read. The temporary
  // stream closes before the return, so the file is complete by then.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

TEST_F(BoundedFileTest, AFileIsReadWholeOrRefusedBeforeReading) {
  std::string error;
  EXPECT_EQ(engine::ReadTextFile(Write("a.txt", "hello"), {16, 4}, &error).value_or("?"), "hello");
  // 17 bytes against 16: one byte over is already refused, and the message gives both numbers.
  EXPECT_FALSE(engine::ReadTextFile(Write("b.txt", std::string(17, 'x')), {16, 4}, &error));
  EXPECT_NE(error.find("too large (17 bytes, at most 16)"), std::string::npos) << error;
  // This file was never written; a failed read must be told apart from a size or syntax error.
  EXPECT_FALSE(engine::ReadJsonFile((dir_ / "missing.json").string(), {16, 4}, &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(BoundedFileTest, DeepSettingsAreLoggedAndIgnored) {
  const std::string defaults = Write("default.json", R"({"game": {"name": "zd"}})");
  // Valid JSON apart from its depth, so depth alone can be the reason for the refusal.
  const std::string user = Write("config.json", Nested(100000, "{\"a\":", "}", "1"));
  engine::LogCapture log;
  engine::Config c = engine::Config::Load(defaults, user);
  // The refused user file leaves the value from the defaults in place.
  EXPECT_EQ(c.GetString("game.name", ""), "zd");
  EXPECT_TRUE(log.Contains("config.json is malformed (nested deeper than 32 levels); ignored"));
}

}  // namespace
