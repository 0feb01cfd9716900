/*
 * Checks the lookup of translated texts: the current language with English as fallback, the
 * filling of {NAME} parameters, loading term files from a folder, and the choice of a language
 * from the locale. One fixture fills its tables in memory, another writes files into a folder of
 * its own, and one test reads the shipped terms. LogCapture is created before the calls whose log
 * lines are counted.
 */
#include "engine/text/Localization.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // English holds two keys that German lacks, "progress" and "only_en", so a lookup in German
    // can be made to fall back.
    loc_.AddLanguage("English", "en",
                     {{"best_score", "Best: {VALUE}"}, {"progress", "Level {X} of {Y}"},
                      {"only_en", "English only"}, {"hello", "Hello"}});
    loc_.AddLanguage("German", "de", {{"best_score", "Bestwert: {VALUE}"}, {"hello", "Hallo"}});
  }
  Localization loc_;
};

TEST_F(LocalizationTest, TranslatesInTheCurrentLanguageFallingBackToEnglish) {
  EXPECT_EQ(loc_.CurrentLanguage(), "English");
  EXPECT_EQ(loc_.Translate("hello"), "Hello");
  // A language can be picked by its code or by its name; CurrentLanguage reports the name either
  // way.
  EXPECT_TRUE(loc_.SetCurrentLanguage("de"));
  EXPECT_EQ(loc_.CurrentLanguage(), "German");
  EXPECT_EQ(loc_.CurrentLanguageCode(), "de");
  EXPECT_EQ(loc_.Translate("hello"), "Hallo");
  EXPECT_EQ(loc_.Translate("only_en"), "English only");
  EXPECT_TRUE(loc_.SetCurrentLanguage("English"));
  EXPECT_EQ(loc_.Translate("hello"), "Hello");
}

TEST_F(LocalizationTest, AnUnknownLanguageIsIgnored) {
  // Revision is compared with its value after SetUp, so the test does not depend on what adding
  // languages does to it. A refused name leaves it alone and a real switch adds exactly one.
  uint64_t before = loc_.Revision();
  EXPECT_FALSE(loc_.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(loc_.CurrentLanguage(), "English");
  EXPECT_EQ(loc_.Revision(), before);
  EXPECT_TRUE(loc_.SetCurrentLanguage("German"));
  EXPECT_EQ(loc_.Revision(), before + 1);
  EXPECT_TRUE(loc_.SetCurrentLanguage("de"));  // same language: texts need no refresh
  EXPECT_EQ(loc_.Revision(), before + 1);
}

TEST_F(LocalizationTest, AMissingTermShowsItsKeyAndIsLoggedOncePerLanguage) {
  LogCapture log;
  EXPECT_EQ(loc_.Translate("no_such_term"), "no_such_term");
  EXPECT_EQ(loc_.Translate("no_such_term"), "no_such_term");
  // The variant with parameters shares the same record of missing terms: three lookups of this
  // key, one log line.
  EXPECT_EQ(loc_.Translate("no_such_term", {{"VALUE", "3"}}), "no_such_term");
  EXPECT_EQ(log.Count("missing term \"no_such_term\""), 1u);
  EXPECT_FALSE(loc_.HasTerm("no_such_term"));

  loc_.Translate("other_term");
  // One line for each of the two keys so far.
  EXPECT_EQ(log.Count("missing term"), 2u);
  loc_.SetCurrentLanguage("German");
  // The key was already reported for English, but the record is kept per language, so German
  // reports it once more.
  loc_.Translate("no_such_term");
  EXPECT_EQ(log.Count("missing term \"no_such_term\" in German"), 1u);
  loc_.Translate("only_en");  // found through the fallback: not missing
  EXPECT_EQ(log.Count("only_en"), 0u);
}

TEST_F(LocalizationTest, NamedParametersAreFilledIn) {
  EXPECT_EQ(loc_.Translate("best_score", {{"VALUE", "1200"}}), "Best: 1200");
  // Parameters are matched by name: Y is passed first, yet X still fills the first place.
  EXPECT_EQ(loc_.Translate("progress", {{"Y", "5"}, {"X", "2"}}), "Level 2 of 5");
  loc_.SetCurrentLanguage("de");
  EXPECT_EQ(loc_.Translate("best_score", {{"VALUE", "7"}}), "Bestwert: 7");
}

TEST(Localization, ParameterRules) {
  struct Case {
    const char* text;
    TermParams params;
    const char* expected;
  };
  // A placeholder is a name in capitals between braces; anything else stays as written, including
  // unknown names, lower-case names, empty braces and an unclosed brace. In "{{VALUE}}" the first
  // brace is not followed by a name and stays, "{VALUE}" becomes 3, and the last brace stays,
  // giving "{3}". A parameter with an empty value does replace its placeholder, so the result is
  // empty.
  const std::vector<Case> cases = {
      {"{VALUE}", {{"VALUE", "3"}}, "3"},
      {"{A}{A}-{B}", {{"A", "x"}, {"B", "y"}}, "xx-y"},
      {"{HOURS}:{MINUTES}:{SECONDS}", {{"HOURS", "26"}, {"MINUTES", "05"}, {"SECONDS", "09"}},
       "26:05:09"},
      {"no params here", {{"VALUE", "3"}}, "no params here"},
      {"{MISSING} stays", {{"VALUE", "3"}}, "{MISSING} stays"},
      {"{VALUE}", {{"VALUE", "{VALUE}{X}"}, {"X", "no"}}, "{VALUE}{X}"},  // values are not rescanned
      {"{value} is not a name", {{"value", "3"}}, "{value} is not a name"},
      {"{} {", {{"", "x"}}, "{} {"},
      {"{VALUE", {{"VALUE", "3"}}, "{VALUE"},
      {"{{VALUE}}", {{"VALUE", "3"}}, "{3}"},
      {"Größe {VALUE} €", {{"VALUE", "é"}}, "Größe é €"},
      {"{VALUE}", {}, "{VALUE}"},
      {"{VALUE}", {{"VALUE", ""}}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Localization::ApplyParams(c.text, c.params), c.expected) << c.text;
  }
}

class LocalizationFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name and process id keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::path(ZD_BINARY_DIR) / "test-tmp" /
           (std::string("localization_test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
            std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would add files to the count, so it is
    // emptied first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // LoadFolder reads it.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  fs::path dir_;
};

TEST_F(LocalizationFilesTest, MalformedFilesAreLoggedByNameAndSkipped) {
  // The number under "n" costs only that term: the file still loads, and "hello" is found in
  // German below.
  Write("de.json", R"({"language": "German", "code": "de", "terms": {"hello": "Hallo", "n": 3}})");
  Write("en.json", R"({"language": "English", "code": "en", "terms": {"hello": "Hello"}})");
  Write("broken.json", R"({"language": "Broken", "terms": {)");
  Write("noterms.json", R"({"language": "Empty"})");
  Write("list.json", R"(["not", "an", "object"])");
  Write("readme.txt", "not a term file");

  LogCapture log;
  Localization loc;
  // Counts the languages loaded, here de.json and en.json. The three malformed JSON files are
  // skipped and the text file adds nothing.
  EXPECT_EQ(loc.LoadFolder(dir_.string()), 2);
  EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"German", "English"}));
  EXPECT_EQ(loc.CurrentLanguage(), "English");  // the fallback wins until a language is picked
  EXPECT_EQ(loc.Translate("hello"), "Hello");
  EXPECT_TRUE(log.Contains("broken.json: not valid JSON"));
  EXPECT_TRUE(log.Contains("noterms.json: needs a \"language\" name and a \"terms\" object"));
  EXPECT_TRUE(log.Contains("list.json"));
  EXPECT_TRUE(log.Contains("de.json: term \"n\" is not a string"));
  loc.SetCurrentLanguage("German");
  EXPECT_EQ(loc.Translate("hello"), "Hallo");
}

TEST(Localization, ShippedTermsCoverTheGamesTextsInEveryLanguage) {
  Localization loc;
  // An assertion rather than an expectation: without the term files every check below would fail
  // for the same reason.
  ASSERT_GE(loc.LoadFolder(std::string(ZD_SOURCE_DIR) + "/assets/terms"), 2);
  EXPECT_TRUE(loc.HasLanguage("en"));
  EXPECT_TRUE(loc.HasLanguage("German"));
  for (const char* term : {"landing_great01", "landing_fail02", "landing_crash04", "challenge_score",
                           "challenge_limitedJumps", "best_score", "new_best_score", "level_locked",
                           "purchase_failed", "reward_Torso", "notification_gift_04", "ch0", "ch75",
                           "Head", "Pirate World", "tutorial_text"}) {
    EXPECT_TRUE(loc.HasTerm(term)) << term;
  }
  EXPECT_EQ(loc.Translate("best_score", {{"VALUE", "99"}}), "Best: 99");
  loc.SetCurrentLanguage("de");
  EXPECT_EQ(loc.Translate("best_score", {{"VALUE", "99"}}), "Bestwert: 99");
  EXPECT_EQ(loc.Translate("ch0"), "Rookie");  // character names are not translated: from the fallback
}

TEST(Localization, TheSystemLanguageComesFromTheLocaleWhenItHasTerms) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  };
  // The first variable that is not empty decides, in the order LC_ALL, LC_MESSAGES, LANG. In the
  // third case en_GB wins over de_DE; in the fourth, de_AT@euro is cut down to "de" and wins over
  // fr_FR. French has no terms here, and C and POSIX name no language, so these give English.
  const Case cases[] = {
      {"", "", "de_DE.UTF-8", "German"},      {"", "", "de", "German"},
      {"en_GB.UTF-8", "", "de_DE", "English"}, {"", "de_AT@euro", "fr_FR", "German"},
      {"", "", "fr_FR.UTF-8", "English"},     {"", "", "C.UTF-8", "English"},
      {"", "", "POSIX", "English"},           {"", "", "", "English"},
  };
  Localization loc;
  loc.AddLanguage("English", "en", {{"hello", "Hello"}});
  loc.AddLanguage("German", "de", {{"hello", "Hallo"}});
  // In the same order as the values array below, since both are indexed together.
  const char* variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(variables[i]);
    // Kept apart from the text because an unset variable and an empty one both save as "", but
    // must be restored differently.
    had[i] = v != nullptr;
    saved[i] = v ? v : "";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcMessages + "|" + c.lang);
    const char* values[] = {c.lcAll, c.lcMessages, c.lang};
    // The environment is read at each SystemLanguage call, so a single Localization serves all
    // cases.
    for (int i = 0; i < 3; ++i) setenv(variables[i], values[i], 1);
    EXPECT_EQ(loc.SystemLanguage(), c.expected);
  }
  // The environment belongs to the whole process, so later tests would see the last case's values
  // if these were not put back.
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(variables[i], saved[i].c_str(), 1);
    else unsetenv(variables[i]);
  }
  // Works on the string alone: "pt" comes out although no Portuguese was added.
  EXPECT_EQ(Localization::LanguageCodeOfLocale("pt_BR.UTF-8"), "pt");
  EXPECT_EQ(Localization::LanguageCodeOfLocale("C"), "");
}

}  // namespace
}  // namespace engine
