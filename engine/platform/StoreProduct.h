#pragma once
// One product as the platform's billing service reports it.
#include <string>

namespace engine {

struct StoreProduct {
  std::string id;              ///< platform product id ("dralmoveth.iap.character07")
  std::string currencyCode;    ///< ISO 4217 code of the store's currency ("USD", "CHF")
  double price = 0.0;          ///< numeric price in that currency
  std::string localizedPrice;  ///< the store's own price text ("$0.99")
  std::string title;           ///< the product's name as the store gives it ("Bag of coins"); empty: none
  // The term of the product's name in the game's own texts, where the store leaves the naming to
  // the game (the desktop store); translated, it wins over `title`. Empty: none.
  std::string titleTerm;
};

}  // namespace engine
