#pragma once
// One product as the platform's billing service reports it.
#include <string>

namespace engine {

struct StoreProduct {
  std::string id;              ///< platform product id ("dralmoveth.iap.character07")
  std::string currencyCode;    ///< ISO 4217 code of the store's currency ("USD", "CHF")
  double price = 0.0;          ///< numeric price in that currency
  std::string localizedPrice;  ///< the store's own price text ("$0.99")
};

}  // namespace engine
