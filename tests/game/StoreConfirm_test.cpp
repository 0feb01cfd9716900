// The store's question in the game's window: it shows the product's name and its price over
// whatever is on screen, and Confirm, Cancel and the back key each answer it once and close it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/MainScene.h"
#include "screens/UIStoreConfirm.h"
#include "support/GameFixture.h"

namespace {

// Runs the real MainScene for two frames, takes the store question from purchaseConfirmation and
// drives it as a player would. AskToConfirm opens it with a product and an Answers object, then a
// button click or a key event closes it. Answers keeps the calls in order, which tells no answer,
// one answer and a repeated answer apart. What the dialog shows is read back from its descendants
// by object name.
struct Answers : engine::PurchaseAnswer {
  std::vector<bool> given;
  void Answer(bool _confirmed) override { given.push_back(_confirmed); }
};

class StoreConfirmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = zdtest::MakeGame();
    zdtest::RunFrames(*game, 2);
    confirm = dynamic_cast<UIStoreConfirm*>(game->purchaseConfirmation());
    ASSERT_NE(confirm, nullptr) << "the interface brings its store question";
    // The question now reads the fixture's own Input, so a test can press and release the back key
    // by hand.
    confirm->input = &input;
  }
  engine::GameObject& Dialog() { return *confirm->gameObject(); }
  // A missing object or Text gives "(none)", so the comparison fails with a readable value instead
  // of a crash.
  std::string TextOf(const char* _name) {
    engine::GameObject* o = Dialog().FindInDescendants(_name);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(none)";
  }
  void Click(const char* _name) {
    engine::GameObject* o = Dialog().FindInDescendants(_name);
    ASSERT_NE(o, nullptr) << _name;
    o->GetComponent<engine::Button>()->Click();
  }
  std::unique_ptr<MainScene> game;
  UIStoreConfirm* confirm = nullptr;
  engine::Input input;
  const engine::StoreProduct coins{"jumbrel.iap.coins01", "USD", 1.99, "$1.99", "Pocket of coins", "coins_pack_small"};
};

TEST_F(StoreConfirmTest, ShowsTheProductAndItsPriceOverEverything) {
  Answers answers;
  confirm->AskToConfirm(coins, answers);
  EXPECT_TRUE(Dialog().activeSelf());
  EXPECT_EQ(TextOf("ProductText"), "Pocket of coins");
  EXPECT_EQ(TextOf("PriceText"), "$1.99");
  const auto& siblings = Dialog().parent()->children();
  EXPECT_EQ(siblings.back(), &Dialog()) << "drawn last";
  // Showing the question must not answer it.
  EXPECT_TRUE(answers.given.empty());
}

// The product's name: its term in the player's language, else the store's title, else its id,
// which is logged as a name missing.
TEST_F(StoreConfirmTest, NamesTheProductInThePlayersLanguageAndItsIdOnlyWithoutATitle) {
  struct Case {
    const char* language;
    std::string title, titleTerm;
    const char* shown;
    bool logged;
  };
  // A term that is given but not found is logged even when the title can stand in for it. A row
  // without a term falls to the title silently, and is logged only when the title is empty too.
  const Case cases[] = {
      {"en", "Pocket of coins", "coins_pack_small", "Pocket of coins", false},
      {"de", "Pocket of coins", "coins_pack_small", "Münztäschchen", false},
      {"de", "", "coins_pack_small", "Münztäschchen", false},
      {"de", "Pocket of coins", "", "Pocket of coins", false},
      {"en", "Pocket of coins", "no_such_term", "Pocket of coins", true},
      {"en", "", "", "jumbrel.iap.coins01", true},
      {"de", "", "no_such_term", "jumbrel.iap.coins01", true},
  };
  engine::Localization& texts = engine::Localization::Global();
  // The localization is global, so the language goes back to this one after the rows.
  const std::string was = texts.CurrentLanguage();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " title '" + c.title + "' term '" + c.titleTerm + "'");
    ASSERT_TRUE(texts.SetCurrentLanguage(c.language));
    engine::StoreProduct product = coins;
    product.title = c.title;
    product.titleTerm = c.titleTerm;
    engine::LogCapture log;
    Answers answers;
    confirm->AskToConfirm(product, answers);
    EXPECT_EQ(TextOf("ProductText"), c.shown);
    EXPECT_EQ(log.Contains("jumbrel.iap.coins01"), c.logged);
    // Closes the question while this row's answers still exist; left open, the next AskToConfirm
    // would cancel it and answer an object already destroyed.
    confirm->ButtonCancel();
  }
  texts.SetCurrentLanguage(was);
}

TEST_F(StoreConfirmTest, EachWayOutAnswersOnceAndCloses) {
  struct Way {
    const char* name;
    bool confirmed;
  };
  for (const Way& way : {Way{"ButtonConfirm", true}, Way{"ButtonCancel", false}, Way{"back key", false}}) {
    SCOPED_TRACE(way.name);
    Answers answers;
    confirm->AskToConfirm(coins, answers);
    zdtest::RunFrames(*game, 1);
    if (std::string(way.name) == "back key") {
      input.BeginFrame();
      input.OnKey(engine::Key::Back, true);
      zdtest::RunFrames(*game, 1);
      // Released after the frame that saw the press, so the key is not still held in the frame
      // below.
      input.OnKey(engine::Key::Back, false);
    } else {
      Click(way.name);
    }
    // Comparing with a one-element list checks both the value and that there was a single answer.
    EXPECT_EQ(answers.given, std::vector<bool>{way.confirmed});
    EXPECT_FALSE(Dialog().activeSelf());
    EXPECT_FALSE(confirm->Asking());
    // A further frame would expose a closed question that still reacts to input.
    zdtest::RunFrames(*game, 1);
    EXPECT_EQ(answers.given.size(), 1u) << "answered once";
  }
}

TEST_F(StoreConfirmTest, ANewQuestionCancelsTheOneStillOpen) {
  Answers first, second;
  confirm->AskToConfirm(coins, first);
  confirm->AskToConfirm({"jumbrel.iap.dino", "USD", 3.99, "$3.99", "T-Rex", "ch74"}, second);
  // The first question gets its false from the second AskToConfirm itself, before any click.
  EXPECT_EQ(first.given, std::vector<bool>{false});
  EXPECT_EQ(TextOf("PriceText"), "$3.99");
  Click("ButtonConfirm");
  EXPECT_EQ(second.given, std::vector<bool>{true});
}

}  // namespace
