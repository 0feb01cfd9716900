/*
 * Feeds made-up store products to InitLocalisedPrices and reads them back by product id, as shown
 * text and as the full record. The reports add up: a later one updates the ids it names, adds new
 * ones and leaves the rest. Each report also notifies the listener.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"

namespace {

using content_test::DataFixture;

engine::StoreProduct Product(const std::string& id, const std::string& code, double price, const std::string& text) {
  engine::StoreProduct p;
  p.id = id;
  p.currencyCode = code;
  p.price = price;
  p.localizedPrice = text;
  return p;
}

class PricesTest : public DataFixture {
 protected:
  void SetUp() override {
    DataFixture::SetUp();
    Create();
  }
};

TEST_F(PricesTest, NoPricesBeforeTheStoreReports) {
  EXPECT_EQ(data->GetLocalisedPrice("coins1"), "");
  EXPECT_EQ(data->GetProduct("coins1"), nullptr);
}

TEST_F(PricesTest, PriceTextByCurrency) {
  struct Case {
    const char* code;
    double price;
    const char* text;
    const char* shown;
  };
  // The first five currencies show the store's own text. Others get the code and the price with
  // two decimals, so "10,00 kr" becomes "SEK 10.00". The code is matched by case: "usd" falls into
  // the second group.
  const Case cases[] = {{"USD", 0.99, "$0.99", "$0.99"},       {"GBP", 1.49, "£1.49", "£1.49"},
                        {"EUR", 2.0, "2,00 €", "2,00 €"},     {"JPY", 120, "¥120", "¥120"},
                        {"CHF", 1.5, "CHF 1.50", "CHF 1.50"}, {"SEK", 10, "10,00 kr", "SEK 10.00"},
                        {"usd", 0.99, "$0.99", "usd 0.99"}};
  std::vector<engine::StoreProduct> products;
  for (const auto& c : cases) products.push_back(Product(std::string("p.") + c.code, c.code, c.price, c.text));
  data->InitLocalisedPrices(products);
  ASSERT_EQ(data->localisedPrices.size(), 7u);
  for (const auto& c : cases) EXPECT_EQ(data->GetLocalisedPrice(std::string("p.") + c.code), c.shown) << c.code;
  EXPECT_EQ(data->localisedPrices[4]->inapp_id, "p.CHF") << "store order";
  ASSERT_NE(data->GetProduct("p.SEK"), nullptr);
  EXPECT_EQ(data->GetProduct("p.SEK")->currencyCode, "SEK");
}

TEST_F(PricesTest, SecondReportReplacesRecordsById) {
  data->InitLocalisedPrices({Product("a", "USD", 0.99, "$0.99"), Product("b", "USD", 1.99, "$1.99")});
  const engine::StoreProduct* before = data->GetProduct("a");
  data->InitLocalisedPrices({Product("a", "USD", 0.49, "$0.49"), Product("c", "USD", 4.99, "$4.99")});
  ASSERT_EQ(data->localisedPrices.size(), 3u);
  EXPECT_EQ(data->GetLocalisedPrice("a"), "$0.49");
  EXPECT_EQ(data->GetLocalisedPrice("b"), "$1.99");
  EXPECT_EQ(data->GetLocalisedPrice("c"), "$4.99");
  // The caller's pointer must outlive both the update of "a" and the arrival of "c", or the price
  // read below would come from a dead record.
  EXPECT_EQ(data->GetProduct("a"), before) << "replaced in place";
  EXPECT_DOUBLE_EQ(before->price, 0.49);
}

TEST_F(PricesTest, ShopHearsOfNewPrices) {
  data->InitLocalisedPrices({Product("a", "USD", 1, "$1")});
  EXPECT_EQ(listener.priceChanges, 1);
  // The same price again still notifies, and so does InitPrices, hence 1 + 1 + 1 = 3.
  data->InitLocalisedPrices({Product("a", "USD", 1, "$1")});
  data->InitPrices();
  EXPECT_EQ(listener.priceChanges, 3);
}

}  // namespace
