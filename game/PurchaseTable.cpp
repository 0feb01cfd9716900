/*
 * Builds the catalogue of store products once and looks a store id up in it by prefix. The small
 * row builders fill in what a product grants, BuildRows lists the rows in matching order, and
 * MatchPurchaseRow walks them from the top until one fits. Order therefore carries meaning: a
 * specific prefix has to stand before a shorter one that also begins it.
 */
#include "game/PurchaseTable.h"

#include <cctype>

namespace {

constexpr int kDino = 74, kBob = 75;
constexpr const char* kEnergyInfo = "Energy was added to your balance.";
constexpr const char* kCoinsInfo = "Coins were added to your balance.";
constexpr const char* kCharacterInfo = "Character was purchased.";

// Keeps the pointer rather than a copy of the text, so a prefix must outlive the table, as string
// literals do. The price stays at -1, so a bare row reports none.
PurchaseRow Row(const char* _prefix) {
  PurchaseRow r;
  r.prefix = _prefix;
  return r;
}
PurchaseRow Amount(const char* _prefix, int _coins, int _energy, double _price, const char* _family,
                   const char* _info) {
  PurchaseRow r = Row(_prefix);
  r.coins = _coins;
  r.energy = _energy;
  r.reportedPrice = _price;
  r.family = _family;
  r.info = _info;
  return r;
}
PurchaseRow Character(const char* _prefix, int _id, const char* _family) {
  PurchaseRow r = Amount(_prefix, 0, 0, 3.99, _family, kCharacterInfo);
  r.characters = {_id};
  return r;
}

std::vector<PurchaseRow> BuildRows() {
  std::vector<PurchaseRow> rows;
  PurchaseRow pack = Amount("jumbrel.iap.starterpack", 1000, 0, 7.99, "starterpack", "Starter Pack was purchased.");
  pack.characters = {19, 41};
  pack.packPurchased = true;
  rows.push_back(pack);
  rows.push_back(Amount("jumbrel.iap.energy01", 0, 60, 0.99, "energy", kEnergyInfo));
  rows.push_back(Amount("jumbrel.iap.energy02", 0, 150, 4.99, "energy", kEnergyInfo));
  rows.push_back(Amount("jumbrel.iap.energy03", 0, 150, 0.99, "energy", kEnergyInfo));
  rows.push_back(Amount("jumbrel.iap.energy04", 0, 1000, 1.99, "energy", kEnergyInfo));
  PurchaseRow unlimited = Amount("jumbrel.iap.energy05", 0, 0, 7.99, "energy", "");
  unlimited.unlimitedEnergy = true;
  rows.push_back(unlimited);
  // Catches energy ids not listed above: "jumbrel.iap.energy06" lands here, grants nothing and
  // still saves. Placed any higher, it would swallow the numbered rows below it.
  rows.push_back(Row("jumbrel.iap.energy"));
  PurchaseRow noAds = Amount("jumbrel.iap.noads", 0, 0, 1.99, "noads", "Your game will be ads free forever.");
  noAds.infoOnRestore = true;
  rows.push_back(noAds);
  rows.push_back(Amount("jumbrel.iap.coins01", 300, 0, 1.99, "coin", kCoinsInfo));
  rows.push_back(Amount("jumbrel.iap.coins02", 1500, 0, 4.99, "coin", kCoinsInfo));
  rows.push_back(Amount("jumbrel.iap.coins03", 3000, 0, 9.99, "coin", kCoinsInfo));
  rows.push_back(Amount("jumbrel.iap.coins04", 15000, 0, 19.99, "coin", kCoinsInfo));
  rows.push_back(Row("jumbrel.iap.coins"));
  rows.push_back(Character("jumbrel.iap.dino", kDino, "dino"));
  rows.push_back(Character("jumbrel.iap.bob", kBob, "bob"));
  PurchaseRow other = Row("");
  other.saves = false;
  rows.push_back(other);
  return rows;
}

bool StartsWithIgnoringCase(const std::string& _text, const char* _prefix) {
  size_t i = 0;
  for (; _prefix[i] != '\0'; ++i) {
    if (i >= _text.size()) return false;
    // std::tolower is undefined for negative values other than EOF, which a plain char of 0x80 or
    // above can become; hence the unsigned casts.
    const auto a = static_cast<unsigned char>(_text[i]), b = static_cast<unsigned char>(_prefix[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

}  // namespace

const std::vector<PurchaseRow>& PurchaseRows() {
  // Built on the first call and kept for the rest of the run, so references to rows stay valid.
  static const std::vector<PurchaseRow> rows = BuildRows();
  return rows;
}

const PurchaseRow& MatchPurchaseRow(const std::string& _sku) {
  for (const PurchaseRow& row : PurchaseRows())
    if (StartsWithIgnoringCase(_sku, row.prefix)) return row;
  return PurchaseRows().back();  // the last row's empty prefix matches anything
}

// Works byte by byte on UTF-8: a multi-byte character has only bytes of 0x80 and above, so it goes
// whole. "5,99 €" becomes "5,99 " with its space kept.
std::string RemoveNonAsciiCharacters(const std::string& _value) {
  std::string kept;
  kept.reserve(_value.size());
  for (char c : _value)
    if (static_cast<unsigned char>(c) < 0x80) kept.push_back(c);
  return kept;
}
