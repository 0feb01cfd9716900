#pragma once
// What each store product grants: one row per id prefix, matched ignoring case, the first
// matching row applies; an id no row names falls in the last row (nothing beyond the count).
#include <string>
#include <vector>

struct PurchaseRow {
  const char* prefix;           ///< "" in the last row: any id
  int coins = 0;                ///< added on a new purchase only
  int energy = 0;               ///< added on a new purchase only
  std::vector<int> characters;  ///< unlocked whole
  bool packPurchased = false;   ///< the starter pack: its flag and its notifications cancelled
  bool unlimitedEnergy = false;
  double reportedPrice = -1;  ///< sent to analytics; below 0: not reported
  const char* family = "";
  const char* info = "";       ///< the confirmation's text; "": none
  bool infoOnRestore = false;  ///< the confirmation shows on restore too (no-ads)
  bool saves = true;           ///< a new purchase saves the profile (every row but the last)
};

// The table, in matching order; its last row matches anything.
const std::vector<PurchaseRow>& PurchaseRows();
// The first row whose prefix begins `_sku`, ignoring case (ASCII).
const PurchaseRow& MatchPurchaseRow(const std::string& _sku);
// `_value` without every run of characters outside U+0000 to U+007F (bytes of 0x80 and above).
std::string RemoveNonAsciiCharacters(const std::string& _value);
