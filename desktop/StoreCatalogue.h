#pragma once
// What the desktop store sells and how it answers: the products read from the settings
// ("store.currency", "store.products": id, price, consumable, and the name the player reads:
// "title", a text, and "titleTerm", a term of the game's texts) and the scripted answers of a run
// without a player ("store.script", e.g. "approve,decline,fail,defer,delay:250").
#include <string>
#include <vector>

#include "engine/core/Config.h"
#include "engine/platform/StoreProduct.h"

struct CatalogueEntry {
  engine::StoreProduct product;
  bool consumable = true;
};

// The products of `_config`; a malformed entry is logged and left out.
std::vector<CatalogueEntry> ReadCatalogue(const engine::Config& _config);
// The store's price text of `_price` in `_currency` ("$0.99", "0,99 €", "CHF 4.99").
std::string PriceText(const std::string& _currency, double _price);

enum class ScriptedAnswer { Approve, Decline, Fail, Defer, Delay };

struct ScriptStep {
  ScriptedAnswer answer = ScriptedAnswer::Approve;
  int delayMs = 0;  ///< Delay: approved after this long
};

// Parses a script; an unknown step is logged and read as Fail (the store refuses what it does not
// understand), so a typo never buys.
std::vector<ScriptStep> ParseStoreScript(const std::string& _text);
