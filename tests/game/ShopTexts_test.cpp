// What the shop and the purchase dialog say: each entry gives what its purchase grants, and every
// message of a purchase is a term in each language.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/PurchaseTable.h"
#include "support/GameFixture.h"

namespace {

// The first node called `_name` at or below `_node`.
const nlohmann::json* FindNode(const nlohmann::json& _node, const std::string& _name) {
  // Depth first, the node itself before its children. A node without a name counts as "", so it is
  // passed over and its children are still searched.
  if (_node.value("name", "") == _name) return &_node;
  if (_node.contains("children"))
    for (const auto& child : _node["children"])
      if (const nlohmann::json* found = FindNode(child, _name)) return found;
  return nullptr;
}

// Problems come back as text instead of a failure, so the caller's comparison fails and prints
// what was absent from the layout.
std::string AmountText(const nlohmann::json& _layout, const std::string& _entry) {
  const nlohmann::json* entry = FindNode(_layout, _entry);
  if (!entry) return "no entry " + _entry;
  // Searched below the entry only, so another pack's Amount cannot be picked up.
  const nlohmann::json* amount = FindNode(*entry, "Amount");
  if (!amount) return "no Amount in " + _entry;
  // The text may sit on the node itself or in one of its components; the node's own wins.
  if (amount->contains("text")) return (*amount)["text"].get<std::string>();
  for (const auto& c : amount->value("components", nlohmann::json::array()))
    if (c.contains("text")) return c["text"].get<std::string>();
  return "no text in " + _entry;
}

TEST(ShopTexts, EachPackSaysWhatItsPurchaseGrants) {
  std::ifstream in(zdtest::AssetsDir() + "/ui/Shop.json");
  ASSERT_TRUE(in) << "no shop layout";
  const nlohmann::json layout = nlohmann::json::parse(in);
  struct Entry {
    const char* node;
    const char* product;
  } entries[] = {{"Coins01", "jumbrel.iap.coins01"}, {"Coins02", "jumbrel.iap.coins02"},
                 {"Coins03", "jumbrel.iap.coins03"}, {"Coins04", "jumbrel.iap.coins04"},
                 {"Energy03", "jumbrel.iap.energy03"}, {"Energy04", "jumbrel.iap.energy04"},
                 {"Energy05", "jumbrel.iap.energy05"}};
  for (const Entry& e : entries) {
    const PurchaseRow& row = MatchPurchaseRow(e.product);
    const std::string said = AmountText(layout, e.node);
    // Unlimited is asked first: energy05 has 0 energy and 0 coins and would otherwise be expected
    // to say "0". Energy carries a plus sign, "+150" for energy03, and coins do not, "300" for
    // coins01.
    const std::string granted = row.unlimitedEnergy ? "∞"
                                : row.energy > 0    ? "+" + std::to_string(row.energy)
                                                    : std::to_string(row.coins);
    EXPECT_EQ(said, granted) << e.node << " (" << e.product << ")";
  }
}

TEST(ShopTexts, EveryPurchaseMessageIsATermInEachLanguage) {
  for (const char* language : {"en", "de"}) {
    std::ifstream in(zdtest::AssetsDir() + "/terms/" + language + ".json");
    ASSERT_TRUE(in) << language;
    const nlohmann::json terms = nlohmann::json::parse(in)["terms"];
    for (const PurchaseRow& row : PurchaseRows()) {
      // Rows without a confirmation have an empty text, which needs no term.
      if (*row.info) {
        EXPECT_TRUE(terms.contains(row.info)) << language << ": \"" << row.info << "\"";
      }
    }
    // These belong to the dialog itself and do not come from the purchase table, so they are
    // listed by hand.
    for (const char* text : {"purchase_complete", "purchase_failed", "connecting", "Please wait", "Purchase was cancelled."})
      EXPECT_TRUE(terms.contains(text)) << language << ": \"" << text << "\"";
  }
}

}  // namespace
