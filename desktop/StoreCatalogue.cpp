/*
 * Turns the store settings into catalogue entries and a comma-separated text into scripted
 * answers. ReadCatalogue reads one currency for the whole list and lets PriceText build each label
 * from it, so the label and the numeric price come from the same values. A malformed product is
 * dropped with a log line, while an unknown script step keeps its place as a refusal.
 */
#include "desktop/StoreCatalogue.h"

#include <fmt/format.h>

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"

std::vector<CatalogueEntry> ReadCatalogue(const engine::Config& _config) {
  std::vector<CatalogueEntry> entries;
  const std::string currency = _config.GetString("store.currency", "USD");
  const auto store = _config.Root().find("store");
  // Settings without a store object give an empty catalogue silently; a store object without a
  // product array is logged below.
  if (store == _config.Root().end() || !store->is_object()) return entries;
  const auto products = store->find("products");
  if (products == store->end() || !products->is_array()) {
    engine::log::Warn("store: the settings hold no product list (store.products)");
    return entries;
  }
  for (const auto& p : *products) {
    // On a const JSON object operator[] needs the key to exist, so each contains test must come
    // before the read. A price of 0 is accepted.
    if (!p.is_object() || !p.contains("id") || !p["id"].is_string() || !p.contains("price") ||
        !p["price"].is_number() || !std::isfinite(p["price"].get<double>()) || p["price"].get<double>() < 0) {
      engine::log::Warn("store: a product without a text id and a price is left out: {}", p.dump());
      continue;
    }
    CatalogueEntry e;
    e.product.id = p["id"].get<std::string>();
    e.product.currencyCode = currency;
    e.product.price = p["price"].get<double>();
    e.product.localizedPrice = PriceText(currency, e.product.price);
    e.consumable = p.value("consumable", true);
    // Each key is paired with the address of the field it fills. A value of the wrong type leaves
    // that field as it was, and the product is still listed.
    for (auto [key, field] : {std::pair{"title", &e.product.title}, std::pair{"titleTerm", &e.product.titleTerm}}) {
      const auto it = p.find(key);
      if (it == p.end()) continue;
      if (it->is_string()) *field = it->get<std::string>();
      else engine::log::Warn("store: the {} of {} is no text and is left out", key, e.product.id);
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::string PriceText(const std::string& _currency, double _price) {
  if (_currency == "USD") return fmt::format("${:.2f}", _price);
  if (_currency == "GBP") return fmt::format("\u00a3{:.2f}", _price);
  if (_currency == "EUR") {
    std::string text = fmt::format("{:.2f}", _price);
    // No thousands separators are written, so the decimal point is the only one to replace: 1234.5
    // becomes "1234,50 €".
    for (char& c : text)
      if (c == '.') c = ',';
    return text + " \u20ac";
  }
  return fmt::format("{} {:.2f}", _currency, _price);
}

std::vector<ScriptStep> ParseStoreScript(const std::string& _text) {
  std::vector<ScriptStep> steps;
  std::stringstream in(_text);
  std::string word;
  while (std::getline(in, word, ',')) {
    while (!word.empty() && word.front() == ' ') word.erase(word.begin());
    while (!word.empty() && word.back() == ' ') word.pop_back();
    // Empty steps take no place in the script: "approve,,fail" gives two steps.
    if (word.empty()) continue;
    ScriptStep step;
    if (word == "approve")
      step.answer = ScriptedAnswer::Approve;
    else if (word == "decline")
      step.answer = ScriptedAnswer::Decline;
    else if (word == "fail")
      step.answer = ScriptedAnswer::Fail;
    else if (word == "defer")
      step.answer = ScriptedAnswer::Defer;
    else if (word.rfind("delay:", 0) == 0 && word.size() > 6 && word.size() < 12 &&
             word.find_first_not_of("0123456789", 6) == std::string::npos) {
      // The length test admits one to five digits, so stoi sees at most 99999 and cannot overflow.
      // "delay:250" gives 250, while "delay:" and "delay:123456" end up as Fail.
      step.answer = ScriptedAnswer::Delay;
      step.delayMs = std::stoi(word.substr(6));
    } else {
      engine::log::Warn(
          "store: the script step '{}' is unknown (approve, decline, fail, defer, delay:MS); read as fail", word);
      step.answer = ScriptedAnswer::Fail;
    }
    steps.push_back(step);
  }
  return steps;
}
