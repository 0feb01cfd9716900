// No word of a layout's text is wider than its box, in any language: a word that does not fit
// is broken inside it ("SPIELE" over "N" on a button). Nor does a text run out of its box
// below: a title one line high holds its text on that line. The widths are the bold face's (the
// wider of the game's two faces); boxes stretched by their anchors take their parent's size
// and are left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "screens/UIChallengeText.h"
#include "ScreensFixture.h"

namespace {

nlohmann::json ReadJson(const std::string& _path) {
  std::ifstream in(_path);
  return nlohmann::json::parse(in);
}

const nlohmann::json* ComponentOf(const nlohmann::json& _node, const char* _type) {
  if (auto it = _node.find("components"); it != _node.end())
    for (const auto& c : *it)
      if (c.value("type", "") == _type) return &c;
  return nullptr;
}

// Texts whose terms the code sets in place of the layout's own.
const std::map<std::string, std::vector<std::string>> kCodeTerms = {
    {"Purchase.json/UIPurchase/Panel/Title/HeaderText", {"connecting", "purchase_complete", "purchase_failed"}},
    {"StoreConfirm.json/UIStoreConfirm/Panel/ProductText",
     {"starter_pack_title", "energy_pack_small", "energy_pack_medium", "energy_pack_unlimited", "no_ads_title",
      "coins_pack_small", "coins_pack_medium", "coins_pack_large", "coins_pack_huge", "ch74", "ch75"}},
};

struct Checker {
  const nlohmann::json& terms;  // language → term → text
  std::string file;
  std::set<std::string>& codeTermsFound;

  void Node(const nlohmann::json& _node, const std::string& _path) {
    const std::string path = _path + "/" + _node.value("name", "");
    const nlohmann::json* rect = ComponentOf(_node, "RectTransform");
    const nlohmann::json* text = ComponentOf(_node, "Text");
    if (rect && text && !rect->contains("anchorMin")) {
      std::vector<std::string> shownTerms;
      if (!text->value("term", "").empty()) shownTerms.push_back(text->value("term", ""));
      if (auto it = kCodeTerms.find(file + path); it != kCodeTerms.end()) {
        codeTermsFound.insert(it->first);
        shownTerms.insert(shownTerms.end(), it->second.begin(), it->second.end());
      }
      for (const std::string& term : shownTerms) Term(*rect, *text, term, path);
    }
    if (auto it = _node.find("children"); it != _node.end())
      for (const auto& child : *it) Node(child, path);
  }
  void Term(const nlohmann::json& _rect, const nlohmann::json& _text, const std::string& _term, const std::string& _path) {
    const float box = _rect.value("sizeDelta", std::vector<float>{0, 0})[0];
    const float fontSize = _text.value("fontSize", 14.0f);
    for (const auto& [language, texts] : terms.items()) {
      auto it = texts.find(_term);
      if (it == texts.end() || box <= 0) continue;
      const std::string shown = it->get<std::string>();
      const std::string where = language + " " + file + _path;
      Words(shown, fontSize, box, where);
      // The lines it breaks into stand within the box's height (a line's leading may overhang).
      const float height = _rect.value("sizeDelta", std::vector<float>{0, 0})[1];
      if (shown.find('{') == std::string::npos && shown.find('\n') == std::string::npos) {
        const auto lines = challenge_text::WrapLines(shown, fontSize, box);
        EXPECT_LE(lines.size() * challenge_text::LineHeight(fontSize), height * 1.1f)
            << where << ": '" << shown << "' on " << lines.size() << " lines";
      }
    }
  }
  static void Words(const std::string& _text, float _fontSize, float _box, const std::string& _where) {
    size_t i = 0;
    while (i < _text.size()) {
      const size_t end = std::min(_text.find(' ', i), _text.find('\n', i));
      const std::string word = _text.substr(i, end == std::string::npos ? std::string::npos : end - i);
      if (!word.empty() && word.find('{') == std::string::npos) {
        EXPECT_LE(challenge_text::TextWidth(word, _fontSize), _box) << _where << ": '" << word << "' of '" << _text << "'";
      }
      if (end == std::string::npos) break;
      i = end + 1;
    }
  }
};

TEST(LabelFit, NoWordIsWiderThanItsBox) {
  nlohmann::json terms;
  for (const char* language : {"en", "de"})
    terms[language] = ReadJson(zdtest::AssetsDir() + "/terms/" + language + ".json").at("terms");
  std::set<std::string> codeTermsFound;
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(zdtest::AssetsDir() + "/ui"))
    if (e.path().extension() == ".json") {
      Checker{terms, e.path().filename().string(), codeTermsFound}.Node(ReadJson(e.path().string()), "");
      ++files;
    }
  EXPECT_GT(files, 10);
  for (const auto& [where, shown] : kCodeTerms) EXPECT_TRUE(codeTermsFound.count(where)) << "no text " << where;
}

}  // namespace
