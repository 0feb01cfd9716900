// The currency bar over the world map of a player with energy in use, drawn at a portrait and a
// landscape window: every balance and the energy countdown legible, its images drawn over the
// map (nothing of the map on top of them), and the icons the flights aim at inside the bar.
// Written as screenshots/currency-bar-<W>x<H>.png for a look.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "screens/UICurrency.h"
#include "ShotFixture.h"

namespace {

using namespace shots;

struct BarWindow {
  int width, height;
};

class CurrencyBarShot : public ShotTest, public ::testing::WithParamInterface<BarWindow> {
 protected:
  void SetUp() override {
    Open(GetParam().width, GetParam().height);
    if (IsSkipped()) return;
    StartOnTheMap(dir.path());
  }
  zdtest::TempDir dir{"currency-bar-shot"};
};

TEST_P(CurrencyBarShot, ShowsEveryBalanceAndTheCountdownOverTheMap) {
  GameState& gs = *game->gameState;
  gs.useEnergy = true;
  gs.coinsCount = 1234;
  gs.bonesCount = 400;
  gs.energyCount = 12;
  gs.energyTime = DateTime::Now(gs.profileServices().clock).AddSeconds(-15);
  ui()->RefreshCurrency();
  zdtest::RunFrames(*game, 60);
  engine::GameObject* bar = ui()->UICurrency.get();
  ASSERT_NE(bar, nullptr);
  auto* currency = bar->GetComponent<UICurrency>();
  ASSERT_NE(currency, nullptr);
  EXPECT_EQ(currency->coinsText->text, "1234");
  EXPECT_EQ(currency->bonesText->text, "400");
  EXPECT_EQ(currency->energyText->text, "12/25");
  ASSERT_TRUE(currency->timerText->gameObject()->activeInHierarchy());
  EXPECT_EQ(currency->timerText->text.size(), 4u) << currency->timerText->text;
  EXPECT_FALSE(currency->buttonEnergyUnlimited->activeSelf());

  Image with, without;
  const std::string name = "currency-bar-" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  with = Capture(name);
  bar->SetActive(false);
  without = Render();
  bar->SetActive(true);
  ExpectImagesDrawn(bar, with, without);
  ExpectTextsLegible(bar, with);
  // The flights land on the bar's own icons, which lie in the window's top part.
  for (engine::GameObject* icon : {currency->CoinIcon(), currency->EnergyIcon()}) {
    ASSERT_NE(icon, nullptr);
    const PixelRect r = ScreenRectOf(icon);
    EXPECT_GE(r.y0, 0);
    EXPECT_LT(r.y1, GetParam().height / 4) << icon->name() << " at " << ToString(r);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CurrencyBarShot, ::testing::Values(BarWindow{540, 960}, BarWindow{1000, 700}),
                         [](const ::testing::TestParamInfo<BarWindow>& w) {
                           return std::to_string(w.param.width) + "x" + std::to_string(w.param.height);
                         });

}  // namespace
