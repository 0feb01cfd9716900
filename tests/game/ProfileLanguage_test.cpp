// The language is part of the profile: the one in use is saved, and the next start uses it
// again; a stored language the terms do not have falls back to the system's (or English).
#include <gtest/gtest.h>

#include "engine/prefs/PrefStore.h"
#include "engine/text/Localization.h"
#include "support/GameFixture.h"

namespace {

using zdtest::MakeGame;
using zdtest::RunFrames;
using zdtest::TempDir;

class ProfileLanguage : public ::testing::Test {
 protected:
  void TearDown() override { terms().SetCurrentLanguage("English"); }
  static engine::Localization& terms() { return engine::Localization::Global(); }
};

TEST_F(ProfileLanguage, ALanguageSetInTheProfileSurvivesARestart) {
  TempDir dir("profile-language");
  {
    auto game = MakeGame(dir.path());
    RunFrames(*game, 2);
    ASSERT_TRUE(terms().SetCurrentLanguage("German"));
    game->Quit();
  }
  terms().SetCurrentLanguage("English");
  auto game = MakeGame(dir.path());
  EXPECT_EQ(game->store()->GetString("CurrentLanguage", ""), "German");
  EXPECT_EQ(terms().CurrentLanguage(), "German");
  EXPECT_EQ(terms().Translate("Pirate World"), "Piratenwelt") << "the texts follow the language";
}

TEST_F(ProfileLanguage, AStoredLanguageWithoutTermsFallsBackToTheSystemLanguage) {
  TempDir dir("profile-language-unknown");
  {
    auto game = MakeGame(dir.path());
    RunFrames(*game, 2);
    game->Quit();
    game->store()->SetString("CurrentLanguage", "Klingon");
    ASSERT_TRUE(game->store()->Save());
  }
  terms().SetCurrentLanguage("German");
  auto game = MakeGame(dir.path());
  EXPECT_EQ(terms().CurrentLanguage(), terms().SystemLanguage());
}

}  // namespace
