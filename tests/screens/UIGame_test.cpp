// The HUD in the game's main scene, built from its shipped layout: binding, challenge cards,
// the multiplier and bone messages with their sounds and fades, lives and pirate progress,
// pause, unpause, the back key, the trick button, home, and the lost-life flight.
#include <gtest/gtest.h>

#include <fstream>

#include "content/Data.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/scene/FieldReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIComponents.h"
#include "screens/GameUI.h"
#include "screens/UIChallengeText.h"
#include "screens/UIDialogue.h"
#include "screens/UIGame.h"
#include "screens/UIGameComponents.h"
#include "gameplay/CameraRacer.h"
#include "screens/UIGameRacer.h"
#include "ScreenSeamDoubles.h"
#include "gameplay/GamePlayer.h"
#include "gameplay/Jump.h"
#include "engine/render/Camera.h"
#include "support/GameFixture.h"

namespace {

using engine::Vec4;

// Each test gets a fresh game scene and a second HUD on a canvas of its own, wired to an Input and
// a racer that the test drives by hand. The usual order is Select a level, adjust the data or
// racer, Show so the HUD reads the selection, then Frames to let timed effects run.
class UIGameTest : public ::testing::Test {
 protected:
  // The order matters: the doubles take GameUI::Current(), so the game has to exist and have run
  // before them, and the HUD gets its input and racer before any test shows it. The racer starts
  // present and on its first jump, the state in which the trick button may appear.
  void SetUp() override {
    game = zdtest::MakeGame();
    zdtest::RunFrames(*game, 2);
    doubles = std::make_unique<screenstest::ScreenDoubles>(GameUI::Current());
    gs = game->gameState;
    data = game->data;
    RegisterHudComponents();
    engine::Scene& scene = game->scene();
    canvasObj = scene.CreateObject("ScreensCanvas");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>();
    hud = UIGame::Create(scene, zdtest::AssetsDir() + "/ui/Game.json", canvasObj);
    hud->input = &input;
    hud->racer = &fakeRacer;
    racer.present = true;
    racer.jumpsCount = 1;
    content = scene.CreateObject("LocationContent");
    data->currentLocation3DObject.Reset(content);
  }
  // The game goes here, before the members are destroyed. By reverse declaration order input and
  // fakeRacer would die first, while the HUD in the scene still held pointers to them.
  void TearDown() override { game.reset(); }

  // Selects the first level of a kind that is no tutorial level; none when the shipped content
  // has no such level.
  Data::Level* Select(levelType type) {
    // Goes through the locations in stored order and stops at the first match. Tutorial levels are
    // passed over even when their type fits.
    for (const auto& loc : data->locations.items)
      for (size_t i = 0; i < loc->levels.size(); ++i)
        if (loc->levels[i]->type == type && !IsTutorial(loc->levels[i]->uid)) {
          // All three selection fields are set together, since the current level is found from
          // location, level and jump. The jump goes back to 0 so that no index from an earlier
          // selection carries over.
          data->selectedLocationId = loc->id;
          data->selectedLevelIndex = static_cast<int>(i);
          data->selectedJumpIndex = 0;
          return loc->levels[i].get();
        }
    // The selection is left as it was, so callers must check for null before they show the HUD.
    return nullptr;
  }
  bool IsTutorial(const std::string& uid) const {
    return uid == data->tutorialLevelId1 || uid == data->tutorialBackflipLevelId || uid == data->tutorialContinuousLevelId;
  }
  // Switching off first makes the HUD go through a real activation even when it is already active;
  // a test calls this again after changing data that the HUD reads only on showing.
  void Show() {
    hud->gameObject()->SetActive(false);
    hud->gameObject()->SetActive(true);
  }
  void Frames(int n) { zdtest::RunFrames(*game, n); }
  // The static cast is unchecked: it relies on the fixture's game running its audio system on the
  // null device, whose list of played clips the sound checks read.
  engine::NullAudioDevice& device() {
    return static_cast<engine::NullAudioDevice&>(game->scene().GetSystem<engine::AudioSystem>()->device());
  }
  // The clips played, but for the location's ambient loop (the level starting under the test).
  std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start, so this is a prefix test: "ambient_x"
    // gives 0 and is dropped, while a clip with "ambient_" further in gives npos and stays.
    for (const auto& p : device().Played())
      if (p.clip.rfind("ambient_", 0) != 0) out.push_back(p.clip);
    return out;
  }
  // Null counts as not shown, and a node whose own flag is on still counts as hidden when a parent
  // is off.
  bool Shown(engine::GameObject* o) const { return o && o->activeInHierarchy(); }

  std::unique_ptr<screenstest::ScreenDoubles> doubles;  // declared before the game: it outlives the scene
  std::unique_ptr<MainScene> game;
  // These raw pointers lead into the game and its scene, so they are valid only from SetUp until
  // TearDown resets the game.
  GameState* gs = nullptr;
  Data* data = nullptr;
  engine::GameObject* canvasObj = nullptr;
  engine::GameObject* content = nullptr;
  UIGame* hud = nullptr;
  engine::Input input;
  // The local racer as the HUD sees it, and what the HUD asked of it.
  struct FakeRacer : HudRacerControl {
    HudRacer state;
    int trickChanges = 0;
    int ignoredReleases = 0;
    // Returns a copy taken at the moment of the call, so what a test writes into the state is seen
    // by the HUD the next time it asks.
    HudRacer State() const override { return state; }
    void ChangeTrick() override { ++trickChanges; }
    void IgnoreNextRelease() override { ++ignoredReleases; }
    void DebugJump(bool) override {}
  } fakeRacer;
  // A shorthand for the fake's state. It must stay declared after fakeRacer, because members are
  // initialised in declaration order.
  HudRacer& racer = fakeRacer.state;
};

TEST_F(UIGameTest, BindsEveryNodeOfTheShippedLayout) {
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->gameObject()->name(), "UIGame");
  for (auto* o : {hud->buttonTrick, hud->buttonFrontFlip, hud->buttonBackFlip, hud->UIPause, hud->uiChallenge,
                  hud->challengesHolder, hud->livesHolder, hud->lifeIcon, hud->lostLifeTarget, hud->pirateWorldProgressHolder,
                  hud->boneNotificationHolder, hud->scoreHolder, hud->backflipTutorial, hud->backflipTutorialHand,
                  hud->buttonPause, hud->targetArrow, hud->buttonDebugJump, hud->buttonDebugJumpSpin})
    EXPECT_NE(o, nullptr);
  EXPECT_EQ(hud->lifeImages.size(), 3u);
  // The multiplier test uses entries 0 to 2 for the winning zones and the last entry for a miss;
  // with fewer than four colours the miss would share one of the winning ones.
  EXPECT_GE(hud->multiplierColors.size(), 4u);
  Show();
  Frames(1);
  EXPECT_NE(hud->canvasRect(), nullptr);
  EXPECT_FALSE(Shown(hud->uiChallenge));
  EXPECT_FALSE(Shown(hud->boneNotificationHolder));
}

// Loads a copy of the shipped layout with one node cut out, so the failure comes from the binding
// and not from unreadable JSON.
TEST_F(UIGameTest, ALayoutMissingANodeFailsNamingFileAndNode) {
  std::ifstream in(zdtest::AssetsDir() + "/ui/Game.json");
  nlohmann::json j = nlohmann::json::parse(in);
  auto& top = j["children"][0];
  ASSERT_EQ(top["name"], "Top");
  // Erases by position: index 1 is the second child of Top. If the layout's order changes, another
  // node goes and the check for "Top/Score" below fails.
  top["children"].erase(top["children"].begin() + 1);  // "Score"
  zdtest::TempDir dir("uigame-layout");
  const std::string path = dir.path() + "/Game.json";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Create opens the same path.
  std::ofstream(path) << j.dump();
  try {
    UIGame::Create(game->scene(), path, canvasObj);
    FAIL() << "a layout without Top/Score loaded";
  } catch (const engine::ContentError& e) {
    // what() has to carry both the file name and the node's path from the root, which is what
    // someone editing a layout needs to find the mistake.
    EXPECT_NE(std::string(e.what()).find("Game.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Top/Score"), std::string::npos) << e.what();
  }
}

TEST_F(UIGameTest, ChallengeCardsAreRebuiltForTheLevelOnEachShow) {
  Data::Level* level = Select(levelType::SingleJump);
  ASSERT_NE(level, nullptr);
  // Replacing the level's own challenges makes the expected cards independent of the shipped
  // content.
  level->challenges.clear();
  auto add = [&](challengeType t, float v, bool done) {
    // The id is the list's size before the add, so the three challenges get 0, 1 and 2.
    auto c = std::make_shared<Data::Challenge>(static_cast<int>(level->challenges.size()), "", t, v);
    c->completed = done;
    level->AddChallenge(c);
  };
  add(challengeType::FrontFlips, 1, true);
  add(challengeType::FrontFlips, 3, false);
  add(challengeType::LandOnTarget, 0, false);
  Show();
  Show();  // the cards of the first show are gone
  Frames(1);
  ASSERT_EQ(hud->challenges().size(), 3u);
  // Had the first show's cards been left behind, the count would be 7: the template and two sets
  // of three.
  EXPECT_EQ(hud->challengesHolder->childCount(), 4u);  // the hidden template and three cards
  auto card = [&](size_t i) { return hud->challenges()[i].get(); };
  auto textOf = [&](size_t i) { return card(i)->Find("Text")->GetComponent<engine::Text>(); };
  // The wording depends on the value: one front flip takes the singular term, which is not checked
  // for a number, and three take the plural with VALUE set to "3".
  EXPECT_EQ(textOf(0)->term, "challenge_frontflip");
  EXPECT_EQ(textOf(1)->term, "challenge_frontflips");
  EXPECT_EQ(*textOf(1)->Parameter("VALUE"), "3");
  EXPECT_EQ(textOf(2)->term, "challenge_target");
  // Star sprite 0 marks a completed challenge and sprite 1 an open one. Card 0 was added as
  // completed, card 1 was not.
  EXPECT_EQ(card(0)->Find("Star")->GetComponent<engine::Image>()->sprite, hud->starImages[0]);
  EXPECT_EQ(card(1)->Find("Star")->GetComponent<engine::Image>()->sprite, hud->starImages[1]);
  // An ordinary level uses card background 0 with a plain white tint; the pirate-world test below
  // expects background 1 and the shared dialogue colour.
  EXPECT_EQ(card(0)->GetComponent<engine::Image>()->sprite, hud->levelTypeChallengeBgSprites[0]);
  EXPECT_EQ(card(0)->GetComponent<engine::Image>()->color, Vec4(1));
  EXPECT_EQ(*hud->numberText->Parameter("VALUE"), std::to_string(data->GetCurrentLevelNumber()));
}

// A race is numbered after every map level: its label names the race, and the next map level
// shown on the same HUD gets its number back.
TEST_F(UIGameTest, TheLevelLabelNamesARaceAndNumbersAMapLevel) {
  const engine::Localization& texts = engine::Localization::Global();
  ASSERT_NE(Select(levelType::Multiplayer), nullptr);
  Show();
  EXPECT_EQ(hud->numberText->Displayed(), texts.Translate("multiplayer"));
  // The level number must not appear anywhere in the label, so a translation that puts it inside
  // the race's name fails too.
  EXPECT_EQ(hud->numberText->Displayed().find(std::to_string(data->GetCurrentLevelNumber())), std::string::npos);
  ASSERT_NE(Select(levelType::SingleJump), nullptr);
  Show();
  EXPECT_EQ(hud->numberText->Displayed(),
            texts.Translate("level_number", {{"VALUE", std::to_string(data->GetCurrentLevelNumber())}}));
}

// Measures the built cards with the same wrapping and width functions from challenge_text, once
// per language, using one short text and two that name an area.
TEST_F(UIGameTest, LongChallengeTextsFitTheirCardsInEnglishAndGerman) {
  Data::Level* level = Select(levelType::SingleJump);
  ASSERT_NE(level, nullptr);
  level->challenges.clear();
  auto add = [&](challengeType t, const char* area) {
    auto c = std::make_shared<Data::Challenge>(static_cast<int>(level->challenges.size()), "", t, 1);
    c->targetString = area;
    level->AddChallenge(c);
  };
  add(challengeType::Score, "");
  add(challengeType::JumpThroughArea, "hoop_of_fire");
  add(challengeType::BumpHeadArea, "hanging_sign");
  // A separate table lets the test switch languages without changing the global one that the other
  // texts use.
  engine::Localization terms;
  ASSERT_GT(terms.LoadFolder(zdtest::AssetsDir() + "/terms"), 1);
  hud->localization = &terms;
  for (const char* language : {"en", "de"}) {
    ASSERT_TRUE(terms.SetCurrentLanguage(language));
    Show();
    Frames(1);
    ASSERT_EQ(hud->challenges().size(), 3u);
    // The template's height is that of a card with a single line; the checks below use it to tell
    // kept cards from grown ones.
    const float oneLine = hud->uiChallenge->GetComponent<engine::RectTransform>()->sizeDelta().y;
    float bottom = 0;
    for (const auto& card : hud->challenges()) {
      auto* text = card->Find("Text")->GetComponent<engine::Text>();
      const auto* textRect = text->gameObject()->GetComponent<engine::RectTransform>();
      const auto* cardRect = card->GetComponent<engine::RectTransform>();
      const std::string shown = text->Displayed();
      // Each line fits beside the star, and the card is tall enough for its lines.
      const auto lines = challenge_text::WrapLines(shown, text->fontSize, textRect->size().x);
      for (const auto& line : lines)
        EXPECT_LE(challenge_text::TextWidth(line, text->fontSize), textRect->size().x) << language << ": " << shown;
      EXPECT_LE(lines.size() * challenge_text::LineHeight(text->fontSize), cardRect->size().y) << language << ": " << shown;
      EXPECT_GE(text->fontSize, 20.0f) << shown;
      // The layout stacks the cards, taller ones too, without overlap.
      const float top = -card->localPosition().y - cardRect->size().y * 0.5f;
      // Local y points up and the position is taken as the card's centre. A card 100 high at y =
      // -50 has its top at 50 - 50 = 0 and its bottom at 100, so the next top must be at least
      // 99.5; the half unit allows for rounding.
      EXPECT_GE(top + 0.5f, bottom) << language << ": " << shown;
      bottom = top + cardRect->size().y;
    }
    auto shown = [&](size_t i) { return hud->challenges()[i]->Find("Text")->GetComponent<engine::Text>()->Displayed(); };
    EXPECT_EQ(hud->challenges()[0]->GetComponent<engine::RectTransform>()->size().y, oneLine) << "a short text keeps the card";
    EXPECT_GT(hud->challenges()[2]->GetComponent<engine::RectTransform>()->size().y, oneLine)
        << language << ": the longest takes two lines on a taller card: " << shown(2);
    if (std::string(language) == "de") {
      EXPECT_EQ(shown(1), "Springe durch: Feuerreifen") << "German nouns keep their capital";
    } else {
      EXPECT_EQ(shown(1), "Jump through the hoop of fire");
    }
  }
  // terms dies at the end of this body, while the HUD lives until TearDown, so the pointer has to
  // be cleared here.
  hud->localization = nullptr;
}

// Zones 0 to 2 win and show a multiplier; 7 and 10 stand for a miss, which hides the text and
// still sets the last colour and plays the losing jingle.
TEST_F(UIGameTest, MultiplierByZoneWithItsColourSoundAndJingle) {
  ASSERT_NE(Select(levelType::SingleJump), nullptr);
  Show();
  Frames(1);
  struct Case {
    int zone;
    bool shown;
    const char* text;
    const char* jingle;
    size_t colour;  // index into multiplierColors
  };
  const size_t last = hud->multiplierColors.size() - 1;
  for (const Case& c : {Case{0, true, "2.0x", "sfx_winJingle", 0}, Case{1, true, "1.5x", "sfx_winJingle", 1},
                        Case{2, true, "1.2x", "sfx_winJingle", 2}, Case{10, false, "", "sfx_loseJingle", last},
                        Case{7, false, "", "sfx_loseJingle", last}}) {
    // Clears the jingle of the previous case, so the counts and the last clip below belong to this
    // zone alone.
    device().ClearPlayed();
    hud->MultiplierScore(c.zone);
    EXPECT_EQ(Shown(hud->scoreMultiplierText->gameObject()), c.shown) << c.zone;
    if (c.shown) {
      EXPECT_EQ(hud->scoreMultiplierText->Displayed(), c.text);
    }
    EXPECT_EQ(hud->scoreMultiplierText->color, hud->multiplierColors[c.colour]) << c.zone;
    Frames(1);
    std::vector<std::string> soFar = PlayedClips();
    // Only a winning zone has an immediate sound. A miss must be silent at this point, since its
    // jingle comes later.
    EXPECT_EQ(soFar, c.shown ? std::vector<std::string>{"sfx_jumpWin"} : std::vector<std::string>{}) << c.zone;
    Frames(20);  // 0.35 s
    EXPECT_EQ(PlayedClips().size(), soFar.size()) << "the jingle waits 0.4 s";
    // That makes 1 + 20 + 6 = 27 frames, or 0.45 s at 60 frames a second, just past the 0.4 s
    // wait.
    Frames(6);
    ASSERT_FALSE(PlayedClips().empty());
    EXPECT_EQ(PlayedClips().back(), c.jingle) << c.zone;
  }
}

TEST_F(UIGameTest, PirateWorldHidesBonusAndMultiplierAndShowsLivesAndProgress) {
  if (!Select(levelType::PirateWorld)) GTEST_SKIP() << "no pirate-world level in the shipped content";
  // Two lives left means hearts 0 and 1 are full and heart 2 is lost, hence sprite 0 on index 1
  // and sprite 1 on index 2 below.
  gs->play.results.lives = 2;
  gs->play.currentPirateLevelIndex = 2;
  Show();
  Frames(1);
  EXPECT_TRUE(Shown(hud->livesHolder));
  EXPECT_TRUE(Shown(hud->pirateWorldProgressHolder));
  EXPECT_FALSE(Shown(hud->scoreHolder));
  // Index 2 of five levels gives 2 / 5 = 0.4. The bar and its text count the levels already
  // passed, so they use the zero-based index as it is.
  EXPECT_FLOAT_EQ(hud->pirateWorldProgressFillImage->fillAmount, 0.4f);
  EXPECT_EQ(hud->pirateWorldProgressText->Displayed(), "2/5");
  EXPECT_EQ(hud->lifeImages[1]->sprite, hud->lifeSprites[0]);
  EXPECT_EQ(hud->lifeImages[2]->sprite, hud->lifeSprites[1]);
  EXPECT_EQ(hud->lifeImages[2]->color, hud->lifeColor[1]);

  hud->BonusScore(100);
  EXPECT_FALSE(Shown(hud->bonusScoreText->gameObject()));
  hud->MultiplierScore(0);
  EXPECT_FALSE(Shown(hud->scoreMultiplierText->gameObject()));

  // Cards and the pause caption take the screens' pirate-world tint, as the level pop-up does.
  GameUI* ui = GameUI::Instance();
  ASSERT_NE(ui, nullptr);
  ui->pirateWorldDialogueColor = Vec4(0.9f, 0.5f, 0.2f, 1);
  // The cards are tinted when they are built, so the new colour needs another show to reach them.
  Show();
  ASSERT_FALSE(hud->challenges().empty());
  EXPECT_EQ(hud->challenges()[0]->GetComponent<engine::Image>()->color, ui->pirateWorldDialogueColor);
  EXPECT_EQ(hud->challenges()[0]->GetComponent<engine::Image>()->sprite, hud->levelTypeChallengeBgSprites[1]);
  hud->ButtonPause();
  EXPECT_EQ(hud->levelTypeBg->color, ui->pirateWorldDialogueColor);
  EXPECT_EQ(hud->multiJumpText->term, "Pirate World");
  hud->UIPause->SetActive(false);
  hud->ButtonUnpause();

  hud->ShowLevelInfo();
  EXPECT_TRUE(Shown(hud->priateWorldInfoText->gameObject()));
  // The same index 2 reads as 3 here, because this text names the level being played, counted from
  // one.
  EXPECT_EQ(*hud->priateWorldInfoText->Parameter("X"), "3");
  EXPECT_EQ(*hud->priateWorldInfoText->Parameter("Y"), "5");
}

TEST_F(UIGameTest, MessagesFadeOutAndAreSuppressedForCleanCaptures) {
  ASSERT_NE(Select(levelType::SingleJump), nullptr);
  Show();
  Frames(1);
  hud->BonusScore(100);
  EXPECT_EQ(hud->bonusScoreText->Displayed(), "+100");
  EXPECT_FLOAT_EQ(hud->bonusScoreText->alpha(), 1.0f);
  // 40 frames are about 0.67 s, enough for the bonus text to fade out completely.
  Frames(40);
  EXPECT_LT(hud->bonusScoreText->alpha(), 0.01f);

  gs->play.results.bonesBroken = 4;
  hud->BoneBroken(true);
  EXPECT_TRUE(Shown(hud->boneNotificationHolder));
  EXPECT_EQ(hud->bonesCountText->Displayed(), "4x");
  // The notice starts at 0.7 of its size and grows to full size while its canvas group fades;
  // after 70 frames, about 1.2 s, both have ended.
  EXPECT_FLOAT_EQ(hud->boneNotificationHolder->localScale().x, 0.7f);
  Frames(70);
  EXPECT_NEAR(hud->boneNotificationHolder->localScale().x, 1.0f, 1e-3f);
  EXPECT_LT(hud->boneNotificationHolder->GetComponent<engine::CanvasGroup>()->alpha, 0.01f);

  gs->gameUIOn = false;
  // Anything still active from the first half is hidden first, so that a node seen hidden below
  // was really kept from showing by gameUIOn.
  hud->BoneBrokenHide();
  hud->HideMultiplierAndLanding();
  hud->bonusScoreText->gameObject()->SetActive(false);
  device().ClearPlayed();
  hud->BoneBroken(true);
  hud->MultiplierScore(0);
  hud->UpdateLives();
  hud->BonusScore(100);
  hud->LandingMessage("Perfect!");
  EXPECT_FALSE(Shown(hud->boneNotificationHolder));
  EXPECT_FALSE(Shown(hud->bonusScoreText->gameObject()));
  EXPECT_FALSE(Shown(hud->landingText->gameObject()));
  EXPECT_FALSE(Shown(hud->livesHolder));
  // Half a second outlasts the 0.4 s wait of the jingle, so one that was scheduled in spite of the
  // switch would be caught.
  Frames(30);
  EXPECT_TRUE(device().Played().empty());
  gs->gameUIOn = true;
}

TEST_F(UIGameTest, PauseUnpauseAndTheBackKey) {
  ASSERT_NE(Select(levelType::ContinuousJump), nullptr);
  // References to the live counters: each check below reads the current count without fetching it
  // again.
  const int& stops = doubles->recorder.stops;
  const int& starts = doubles->recorder.starts;
  const int& ignored = fakeRacer.ignoredReleases;
  // With replay recording on, pausing has to stop the recorder and resuming has to start it; the
  // stop and start counts below rest on this.
  gs->recordReplay = true;
  Show();
  Frames(1);
  EXPECT_FALSE(hud->IsPaused());

  // The test feeds its own Input, so it opens each input frame itself: BeginFrame, then the key
  // events, then a scene frame in which the HUD reads them.
  input.BeginFrame();
  input.OnKey(engine::Key::Back, true);
  Frames(1);
  EXPECT_TRUE(hud->IsPaused());
  EXPECT_EQ(game->scene().time().timeScale, 0.0f);
  EXPECT_EQ(hud->multiJumpText->term, "multijump_level");
  EXPECT_EQ(hud->levelTypeBg->sprite, hud->levelTypeBgSprites[1]);
  EXPECT_EQ(stops, 1);

  // The key is let go in a frame of its own, so that the second Back below is a new press and not
  // the first one still held.
  input.BeginFrame();
  input.OnKey(engine::Key::Back, false);
  Frames(1);
  input.BeginFrame();
  // It is a dialog: a dimmed backdrop, and its panel pops in on real time while the game stands.
  ASSERT_NE(hud->UIPause->GetComponent<UIDialogue>(), nullptr);
  engine::GameObject* panel = hud->UIPause->GetComponent<UIDialogue>()->dialogue.get();
  ASSERT_NE(panel, nullptr);
  // The panel has had only a couple of frames, so it must still be visibly smaller than full size;
  // a panel that appeared at once would fail here.
  EXPECT_LT(panel->localScale().x, 0.9f);
  Frames(30);  // on real time: the game stands at time scale 0
  EXPECT_NEAR(panel->localScale().x, 1.0f, 1e-3f);
  EXPECT_NE(hud->UIPause->GetComponent<UIDialogue>()->background.get(), nullptr);

  input.OnKey(engine::Key::Back, true);
  Frames(1);
  EXPECT_FALSE(hud->IsPaused());
  EXPECT_EQ(game->scene().time().timeScale, 1.0f);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ignored, 1);

  // A crashed racer cannot pause.
  racer.crashed = true;
  input.BeginFrame();
  // Back is still down from resuming, so it is released and pressed again within one input frame
  // to give a fresh press.
  input.OnKey(engine::Key::Back, false);
  input.OnKey(engine::Key::Back, true);
  Frames(1);
  EXPECT_FALSE(hud->IsPaused());
  EXPECT_EQ(game->scene().time().timeScale, 1.0f);
}

// The first tutorial stops the clock in flight until the player touches; a pause and resume
// there give it back stopped. A second pause over the dialog (the window losing focus) changes
// nothing.
TEST_F(UIGameTest, ResumeGivesBackTheClockThePauseFound) {
  ASSERT_NE(Select(levelType::SingleJump), nullptr);
  Show();
  Frames(1);
  for (float found : {0.0f, 1.0f}) {
    for (int pauses : {1, 2}) {
      SCOPED_TRACE(std::to_string(found) + " paused " + std::to_string(pauses) + " times");
      game->scene().time().timeScale = found;
      // The second pause finds the clock already at 0 and must not store that. With a clock of 1
      // paused twice, storing it would resume at 0 and leave the game frozen.
      for (int i = 0; i < pauses; ++i) hud->ButtonPause();
      ASSERT_TRUE(hud->IsPaused());
      EXPECT_EQ(game->scene().time().timeScale, 0.0f);
      // The dialog is closed before the clock is given back; ButtonUnpause is called here for the
      // resuming part.
      GameUI::CloseDialog(hud->UIPause);
      hud->ButtonUnpause();
      EXPECT_EQ(game->scene().time().timeScale, found);
    }
  }
}

TEST_F(UIGameTest, HomeClosesThePauseResumesTimeAndHidesTheLocation) {
  ASSERT_NE(Select(levelType::SingleJump), nullptr);
  Show();
  Frames(1);
  // The state is static and not part of this fixture's objects, so it is set to Game explicitly;
  // otherwise a MainMenu left from before would satisfy the check after ButtonHome.
  GameState::currentGameState = gameState::Game;
  hud->ButtonPause();
  ASSERT_TRUE(hud->IsPaused());
  hud->ButtonHome();
  EXPECT_EQ(GameState::currentGameState, gameState::MainMenu) << "the screen machine went home";
  EXPECT_FALSE(hud->IsPaused());
  EXPECT_EQ(game->scene().time().timeScale, 1.0f);
  // This is the object SetUp registered as the current location; it is switched off, not
  // destroyed, so the pointer may still be read.
  EXPECT_FALSE(content->activeSelf());
}

TEST_F(UIGameTest, TrickButtonTogglesTheFlipAndFinishesTheBackflipTutorial) {
  ASSERT_NE(Select(levelType::SingleJump), nullptr);
  gs->tutorialBackflipFinished = true;
  // Trick 0 is the front flip and 1 the backflip; the button shows the icon of the active one.
  gs->activeTrick = 0;
  const int& changes = fakeRacer.trickChanges;
  Show();
  Frames(1);
  EXPECT_TRUE(Shown(hud->buttonTrick));
  EXPECT_TRUE(Shown(hud->buttonFrontFlip));
  EXPECT_FALSE(Shown(hud->buttonBackFlip));

  // Reopened only after the show, so that the press below is what finishes the tutorial.
  gs->tutorialBackflipFinished = false;
  const auto before = gs->lastInterstitialTime;
  hud->ButtonTrick();
  EXPECT_EQ(gs->activeTrick, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(gs->tutorialBackflipFinished);
  EXPECT_GT(gs->lastInterstitialTime, before);
  EXPECT_TRUE(Shown(hud->buttonBackFlip));
  EXPECT_FALSE(Shown(hud->buttonFrontFlip));
  EXPECT_FALSE(Shown(hud->backflipTutorial));
  hud->ButtonTrick();
  EXPECT_EQ(gs->activeTrick, 0);

  // A second jump of the play: no trick button.
  racer.jumpsCount = 2;
  // No frame is run after this: whether the trick button is offered is settled during the show
  // itself.
  Show();
  EXPECT_FALSE(Shown(hud->buttonTrick));
}

// Places a finish zone around a camera of known position and checks when the arrow shows, where it
// points and at which edge it stands.
TEST_F(UIGameTest, TargetArrowPointsAtAnOffScreenZoneBeforeTheFirstTouch) {
  Data::Level* level = Select(levelType::SingleJump);
  ASSERT_NE(level, nullptr);
  engine::Scene& scene = game->scene();
  engine::GameObject* camObj = scene.CreateObject("Arrow camera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  doubles->host.camera = cam;
  engine::GameObject* zone = scene.CreateObject("Zone0");
  auto* jump = scene.CreateObject("Jump")->AddComponent<Jump>();
  jump->finish = {zone};
  // The level's own jumps are kept aside and put back at the end, because the one used here is a
  // scene object made for this test.
  const std::vector<Jump*> savedJumps = level->jumps;
  level->jumps = {jump};
  data->selectedJumpIndex = 0;
  Show();
  Frames(1);
  // Offsets are built from the camera's own axes. A zone 10 ahead and 100 to the side lies about
  // 84 degrees off the view direction, well outside the picture. Behind the camera a plain
  // projection would swap left and right, so that case guards the sign.
  const engine::Vec3 ahead = camObj->position() + camObj->forward() * 10.0f, right = camObj->right();
  struct Case {
    const char* name;
    engine::Vec3 at;
    bool jumped, aiming, shown;
    float angle;  // degrees, counter-clockwise; the sprite points down at 0
  };
  const Case cases[] = {
      {"in view", ahead, false, false, false, 0},
      {"far to the right", ahead + right * 100.0f, false, false, true, 90},
      {"far to the left", ahead - right * 100.0f, false, false, true, -90},
      {"behind the camera, to the left", camObj->position() - camObj->forward() * 10.0f - right * 30.0f, false, false,
       true, -90},
      {"to the right, while aiming", ahead + right * 100.0f, false, true, false, 0},
      {"to the right, in flight", ahead + right * 100.0f, true, false, false, 0},
  };
  for (const Case& c : cases) {
    zone->SetPosition(c.at);
    racer.jumped = c.jumped;
    racer.aiming = c.aiming;
    Frames(1);
    ASSERT_EQ(Shown(hud->targetArrow), c.shown) << c.name;
    if (!c.shown) continue;
    const float angle = glm::degrees(glm::roll(hud->targetArrow->localRotation()));
    // The remainder folds the difference into -180 to 180, so 270 and -90 count as the same
    // direction: 270 + 90 = 360 folds to 0.
    EXPECT_NEAR(std::remainder(angle - c.angle, 360.0f), 0.0f, 5.0f) << c.name;
    // It stands inside the screen, at the edge the zone lies beyond.
    ASSERT_EQ(hud->targetArrow->parent(), hud->gameObject());  // the HUD's root covers the canvas
    const float x = hud->targetArrow->localPosition().x, half = canvasObj->GetComponent<engine::Canvas>()->size().x * 0.5f;
    EXPECT_LT(std::abs(x), half) << c.name;
    // Being inside the screen is not enough: the arrow has to stand within 80 canvas units of the
    // edge. Local x is measured from the centre, hence the half width.
    EXPECT_GT(std::abs(x), half - 80) << c.name;
    EXPECT_EQ(x > 0, c.angle > 0) << c.name;
  }
  level->jumps = savedJumps;
}

TEST_F(UIGameTest, TheLostLifeIconFliesGrowsAndGoes) {
  if (!Select(levelType::PirateWorld)) GTEST_SKIP() << "no pirate-world level in the shipped content";
  Show();
  Frames(1);
  // The count is lowered before the animation starts, as the remaining lives are also the index of
  // the heart just lost: 2 left means heart 2.
  gs->play.results.lives = 2;  // the third heart was just lost
  hud->AnimateLostLife();
  engine::GameObject* icon = hud->lostLifeIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->parent(), hud->gameObject());
  const engine::Vec3 start = icon->localPosition();
  EXPECT_LT(glm::length(icon->position() - hud->lifeImages[2]->gameObject()->position()), 0.01f) << "it rises from that heart";
  Frames(29);  // 0.5 s: not moved yet
  EXPECT_LT(glm::length(icon->localPosition() - start), 0.01f);
  Frames(30);  // 1 s: at the goal, twice the size
  auto* canvas = canvasObj->GetComponent<engine::Canvas>();
  // The icon hangs directly under the HUD's root, so its local position is compared with the
  // target converted to canvas units.
  const engine::Vec2 goal = canvas->WorldToCanvas(hud->lostLifeTarget->position());
  EXPECT_NEAR(icon->localPosition().x, goal.x, 1.0f);
  EXPECT_NEAR(icon->localPosition().y, goal.y, 1.0f);
  EXPECT_NEAR(icon->localScale().x, 2.0f, 0.05f);
  Frames(20);
  // Asks the HUD again instead of using icon, which points at a destroyed object by now.
  EXPECT_EQ(hud->lostLifeIcon(), nullptr);  // destroyed once it has grown to 5
}

TEST_F(UIGameTest, TheRacerListenerReachesTheShownHudAndTheHudReadsTheLocalRacer) {
  ASSERT_NE(Select(levelType::SingleJump), nullptr);
  // This test replaces the fake with the real control, which reads the local racer out of the play
  // state.
  PlayRacerControl control(gs->play);
  hud->racer = &control;
  Show();
  Frames(1);
  // The listener is given no HUD; it has to find the one being shown, which is why Show comes
  // first.
  HudRacerListener listener;
  listener.OnFlipBonus(100);
  EXPECT_EQ(hud->bonusScoreText->Displayed(), "+100");
  gs->play.results.jumpScore = 812.7f;
  listener.OnScoreChanged();
  // The score is cut to whole points, not rounded: 812.7 shows as 812.
  EXPECT_EQ(hud->scoreText->Displayed(), "812");
  listener.ShowPauseButton(false);
  EXPECT_FALSE(Shown(hud->buttonPause));

  ASSERT_NE(gs->play.localRacer, nullptr);
  gs->play.localRacer->SetPhaseForTest(RacerPhase::Crashed);
  gs->play.localRacer->jumpsCount = 2;
  const HudRacer r = control.State();
  EXPECT_TRUE(r.present);
  EXPECT_TRUE(r.crashed);
  EXPECT_FALSE(r.flying);
  EXPECT_EQ(r.jumpsCount, 2);
  // In the air from the launch until the first touch of the ground.
  for (const auto& [phase, flying] : std::vector<std::pair<RacerPhase, bool>>{
           {RacerPhase::Aiming, false}, {RacerPhase::Flying, true}, {RacerPhase::TouchingDown, false},
           {RacerPhase::Landed, false}}) {
    gs->play.localRacer->SetPhaseForTest(phase);
    EXPECT_EQ(control.State().flying, flying) << static_cast<int>(phase);
  }
  control.IgnoreNextRelease();
  EXPECT_TRUE(gs->play.localRacer->ignoreNextMouseButtonUp);
}

TEST_F(UIGameTest, TheChallengeCardsFadeOutInFlightAndComeBackOnTouchdown) {
  ASSERT_NE(Select(levelType::SingleJump), nullptr);
  Show();
  Frames(2);
  ASSERT_FALSE(hud->challenges().empty());
  // One canvas group on the holder fades all the cards together, so a single alpha tells the state
  // of the whole list.
  auto* group = hud->challengesHolder->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  racer.aiming = true;
  Frames(20);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "aiming is no flight";

  racer.aiming = false;
  racer.jumped = racer.flying = true;
  // Three frames are 0.05 s, early enough to catch the fade partway between 1 and 0.
  Frames(3);
  EXPECT_LT(group->alpha, 1.0f);
  EXPECT_GT(group->alpha, 0.0f) << "the cards fade, they do not blink out";
  // The tutorial stops the clock in mid-air; the cards go all the same.
  game->scene().time().timeScale = 0;
  // The fade has to run on real time: on the stopped clock the alpha would stay where the three
  // frames left it.
  Frames(30);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  game->scene().time().timeScale = 1;

  // jumped stays true here, so the cards' return must depend on flying alone.
  racer.flying = false;  // touched down
  Frames(30);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

}  // namespace
