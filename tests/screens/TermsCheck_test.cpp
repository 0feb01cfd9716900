// Every term the screens ask for has an English text: the terms named in the interface layouts,
// the location names the map's gates show, the area names of the level challenges and the store
// products' names. German
// terms match the English ones (a German-only key would be a typo, a missing one an English
// line in a German game).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "content/DataRecords.h"
#include "ScreensFixture.h"

namespace {

nlohmann::json ReadJson(const std::string& _path) {
  std::ifstream in(_path);
  return nlohmann::json::parse(in);
}

std::set<std::string> TermKeys(const std::string& _language) {
  std::set<std::string> keys;
  const nlohmann::json j = ReadJson(zdtest::AssetsDir() + "/terms/" + _language + ".json");
  for (const auto& [k, v] : j.at("terms").items()) keys.insert(k);
  return keys;
}

// Every "term" field of every node's components in a layout tree.
void CollectLayoutTerms(const nlohmann::json& _node, const std::string& _file, std::set<std::string>& _out) {
  if (_node.is_object()) {
    if (auto it = _node.find("term"); it != _node.end() && it->is_string() && !it->get<std::string>().empty())
      _out.insert(it->get<std::string>() + " (" + _file + ")");
    for (const auto& [k, v] : _node.items()) CollectLayoutTerms(v, _file, _out);
  } else if (_node.is_array()) {
    for (const auto& v : _node) CollectLayoutTerms(v, _file, _out);
  }
}

std::string KeyOf(const std::string& _entry) { return _entry.substr(0, _entry.rfind(" (")); }

TEST(TermsCheck, EveryLayoutTermHasAnEnglishText) {
  const std::set<std::string> en = TermKeys("en");
  std::set<std::string> used;
  for (const auto& e : std::filesystem::directory_iterator(zdtest::AssetsDir() + "/ui"))
    if (e.path().extension() == ".json") CollectLayoutTerms(ReadJson(e.path().string()), e.path().filename().string(), used);
  ASSERT_FALSE(used.empty());
  for (const std::string& u : used) EXPECT_TRUE(en.count(KeyOf(u))) << "missing term " << u;
}

// Every Text of a layout that shows words names its term, so a German game shows no English
// line. The game's name on the loading screen and the "N/A" a price shows until the store
// answers read the same in every language.
void CollectUntranslatedTexts(const nlohmann::json& _node, const std::string& _file, std::set<std::string>& _out) {
  if (_node.is_object()) {
    if (_node.value("type", "") == "Text") {
      const std::string text = _node.value("text", "");
      const bool words = std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); }) > 1;
      if (words && _node.value("term", "").empty() && text != "ZANDRIFT" && text != "N/A") _out.insert("'" + text + "' (" + _file + ")");
    }
    for (const auto& [k, v] : _node.items()) CollectUntranslatedTexts(v, _file, _out);
  } else if (_node.is_array()) {
    for (const auto& v : _node) CollectUntranslatedTexts(v, _file, _out);
  }
}

TEST(TermsCheck, EveryLayoutTextWithWordsHasATerm) {
  std::set<std::string> untranslated;
  for (const auto& e : std::filesystem::directory_iterator(zdtest::AssetsDir() + "/ui"))
    if (e.path().extension() == ".json")
      CollectUntranslatedTexts(ReadJson(e.path().string()), e.path().filename().string(), untranslated);
  for (const std::string& u : untranslated) ADD_FAILURE() << "text without a term: " << u;
}

// The shop's products in the settings each have a name for the store's question: a title, and
// the term that translates it where the game has one.
TEST(TermsCheck, EveryStoreProductHasATitleAndItsTermHasAnEnglishText) {
  const std::set<std::string> en = TermKeys("en");
  const nlohmann::json config = ReadJson(std::string(ZD_SOURCE_DIR) + "/config/default.json");
  const nlohmann::json& products = config.at("store").at("products");
  ASSERT_FALSE(products.empty());
  for (const auto& p : products) {
    const std::string id = p.value("id", "(no id)");
    EXPECT_FALSE(p.value("title", "").empty()) << id << " has no title";
    if (p.contains("titleTerm")) {
      EXPECT_TRUE(en.count(p.value("titleTerm", ""))) << id << ": no such term";
    }
  }
}

TEST(TermsCheck, GermanTermsAreEnglishTermsToo) {
  const std::set<std::string> en = TermKeys("en");
  for (const std::string& k : TermKeys("de")) EXPECT_TRUE(en.count(k)) << "German-only term " << k;
}

// Character names ("ch0".."ch75") are names and read the same in every language.
TEST(TermsCheck, GermanTranslatesEveryEnglishTextButTheCharacterNames) {
  const std::set<std::string> de = TermKeys("de");
  for (const std::string& k : TermKeys("en")) {
    const bool characterName = k.size() > 2 && k.compare(0, 2, "ch") == 0 &&
                               k.find_first_not_of("0123456789", 2) == std::string::npos;
    if (!characterName) {
      EXPECT_TRUE(de.count(k)) << "no German text for " << k;
    }
  }
}

class ContentTermsTest : public screenstest::ScreensFixture {};

TEST_F(ContentTermsTest, LocationAndAreaNamesHaveTexts) {
  const std::set<std::string> en = TermKeys("en");
  for (const auto& loc : data->locations.items) {
    if (loc->showOnMap) {
      EXPECT_TRUE(en.count(loc->name)) << "location " << loc->name;
    }
    for (const auto& level : loc->levels)
      for (const auto& c : level->challenges)
        if (c && !c->targetString.empty()) {
          EXPECT_TRUE(en.count(c->targetString)) << "area " << c->targetString;
        }
  }
}

}  // namespace
