// Every button of the interface answers a click with its sound, and the HUD's buttons give the
// same press feedback as the menus'.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "screens/ButtonSound.h"
#include "services/SoundManager.h"
#include "ScreensFixture.h"

namespace {

// One object of a layout file that carries a Button, with the types of all its components, so the
// test can ask which companions it has.
struct LayoutButton {
  std::string file, name;
  std::set<std::string> components;
};

// Descends into every value of every object and array, so it needs no knowledge of the key that
// holds child objects, and a button nested in another is recorded separately. Objects without a
// components array add nothing but are still searched.
void CollectButtons(const nlohmann::json& _node, const std::string& _file, std::vector<LayoutButton>& _out) {
  if (_node.is_object()) {
    if (auto it = _node.find("components"); it != _node.end() && it->is_array()) {
      LayoutButton b{_file, _node.value("name", ""), {}};
      for (const auto& c : *it) b.components.insert(c.value("type", ""));
      if (b.components.count("Button")) _out.push_back(b);
    }
    for (const auto& [k, v] : _node.items()) CollectButtons(v, _file, _out);
  } else if (_node.is_array()) {
    for (const auto& v : _node) CollectButtons(v, _file, _out);
  }
}

TEST(ButtonSoundLayouts, EveryButtonHasItsSoundAndPressFeedback) {
  std::vector<LayoutButton> buttons;
  for (const auto& e : std::filesystem::directory_iterator(zdtest::AssetsDir() + "/ui"))
    if (e.path().extension() == ".json") {
      std::ifstream in(e.path());
      CollectButtons(nlohmann::json::parse(in), e.path().filename().string(), buttons);
    }
  // Guards against a pass on nothing: with a moved folder or a renamed component type the list
  // would be empty or short, and the loop would have little to check.
  ASSERT_GT(buttons.size(), 20u);
  for (const LayoutButton& b : buttons) {
    // A map level button plays its own sound as it opens the pop-up.
    if (!b.components.count("UILevel")) {
      EXPECT_TRUE(b.components.count("ButtonSound")) << b.file << ": " << b.name << " is silent";
    }
    EXPECT_TRUE(b.components.count("ButtonSquash")) << b.file << ": " << b.name << " has no press feedback";
  }
}

class ButtonSoundTest : public screenstest::ScreensFixture {
 protected:
  engine::NullAudioDevice& device() {
    // The cast is unchecked, so the fixture's game must be running on the null device, which
    // records clips instead of playing them.
    return static_cast<engine::NullAudioDevice&>(game->scene().GetSystem<engine::AudioSystem>()->device());
  }
};

TEST_F(ButtonSoundTest, AClickPlaysTheButtonsKindOfSound) {
  SoundManager& sm = SoundManager::Current();
  // The clip names are read from these just below, so a missing sound has to stop the test here.
  ASSERT_TRUE(sm.sfx_tapButton && sm.sfx_tapButtonSoft && sm.sfx_startPlay && !sm.sfx_tapButton_back.empty());
  // The back sound has a list of clips, and any one of them is a right answer for a close button.
  std::set<std::string> back;
  for (const auto& c : sm.sfx_tapButton_back) back.insert(c->Name());
  struct Case {
    engine::GameObject* dialog;
    const char* button;
    std::set<std::string> clips;
  };
  const Case cases[] = {
      {ui->UIRateUs.get(), "ButtonRate", {sm.sfx_tapButton->Name()}},
      {ui->UIRateUs.get(), "ButtonClose", back},
      {ui->UINotEnoughBones.get(), "PlayButton", {sm.sfx_startPlay->Name()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_NE(c.dialog, nullptr);
    GameUI::ShowDialog(c.dialog);
    engine::GameObject* o = c.dialog->FindInDescendants(c.button);
    ASSERT_NE(o, nullptr);
    o->SetActive(true);
    Frames(1);  // its sound is bound before its first frame
    // Drops what was played while the dialog opened, so the first entry afterwards belongs to the
    // click. That first clip is the one compared; later ones are not looked at.
    device().ClearPlayed();
    o->GetComponent<engine::Button>()->onClick.Invoke();
    ASSERT_FALSE(device().Played().empty()) << "no sound";
    EXPECT_TRUE(c.clips.count(device().Played().front().clip)) << device().Played().front().clip;
    GameUI::CloseDialog(c.dialog);
    // Gives the dialog time to finish closing, since the next case may open the same one again.
    Frames(30);
  }
}

}  // namespace
