// Store prices as the shop shows them, one record per product id.
#include <fmt/format.h>

#include "content/Data.h"
#include "engine/core/Log.h"

namespace {

std::string PriceText(const engine::StoreProduct& _product) {
  const std::string& code = _product.currencyCode;
  if (code == "GBP" || code == "USD" || code == "EUR" || code == "JPY") return _product.localizedPrice;
  return fmt::format("{} {:.2f}", code, _product.price);
}

}  // namespace

void Data::InitLocalisedPrices(const std::vector<engine::StoreProduct>& _products) {
  // A second report (store restart, account deletion) updates the known records in place, so a
  // price looked up earlier never goes stale and the list never grows with duplicates.
  for (const auto& product : _products) {
    std::string text = PriceText(product);
    bool known = false;
    for (auto& record : localisedPrices) {
      if (record->inapp_id == product.id) {
        record->price = text;
        record->product = product;
        known = true;
        break;
      }
    }
    if (!known) localisedPrices.push_back(std::make_shared<LocalizedPrice>(product.id, text, product));
  }
  engine::log::Debug("Data: {} localised prices", localisedPrices.size());
  InitPrices();
}

void Data::InitPrices() { Listener().OnPricesChanged(); }

std::string Data::GetLocalisedPrice(const std::string& _inappId) const {
  for (const auto& record : localisedPrices)
    if (record->inapp_id == _inappId) return record->price;
  return "";
}

const engine::StoreProduct* Data::GetProduct(const std::string& _inappId) const {
  for (const auto& record : localisedPrices)
    if (record->inapp_id == _inappId) return &record->product;
  return nullptr;
}
