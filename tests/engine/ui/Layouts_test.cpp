/*
 * Loads a pop-up from a layout file and checks the resulting tree in use: binding by path,
 * anchored placement, taps, copies and tweens. The fixture loads the file afresh for each test,
 * and a binder then finds nodes by paths relative to the pop-up's root. Cloning works on the live
 * objects and not on the file, so changes made after loading carry over. Time moves only when a
 * test ticks the scene, which makes the tween results repeatable.
 */
#include "UIFixture.h"

#include "engine/scene/Templates.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/CanvasRenderList.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBinder.h"
#include "engine/ui/UIClone.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UITweens.h"

namespace {

using engine::Vec2;
using uitest::UIFixture;

// The source directory comes from the build, so the tests do not depend on the working directory.
const std::string kPopup = std::string(ZD_SOURCE_DIR) + "/tests/engine/ui/layouts/Popup.json";

class Layouts : public UIFixture {
 protected:
  Layouts() {
    // The file names its components by type, so the types must be registered before it is loaded.
    engine::RegisterUIComponents();
    popup = engine::LoadLayout(scene, kPopup, root);
  }
  engine::GameObject* popup = nullptr;
};

TEST_F(Layouts, LayoutFileBuildsATreePlacedByItsAnchors) {
  engine::UIBinder binder(popup, kPopup);
  auto* panel = binder.Get<engine::RectTransform>("Panel");
  EXPECT_EQ(panel->anchoredPosition(), Vec2(0, -100));
  EXPECT_EQ(panel->CanvasCorners()[1], Vec2(-400, 860));  // 100 below the canvas top
  auto* play = binder.Get<engine::RectTransform>("Panel/Play");
  // The panel is 1000 high and the button stands 40 above its bottom edge, at y = -100.
  EXPECT_EQ(play->CanvasCorners()[0], Vec2(-150, 860 - 1000 + 40));
  auto* title = binder.Get<engine::Text>("Panel/Title");
  EXPECT_EQ(title->term, "level_number");
  ASSERT_NE(title->Parameter("VALUE"), nullptr);
  EXPECT_EQ(*title->Parameter("VALUE"), "3");
  EXPECT_EQ(title->alignment, engine::TextAlign::UpperCenter);
  auto* button = binder.Get<engine::Button>("Panel/Play");
  // The reference written in the file must resolve to the Image of this very instance.
  EXPECT_EQ(button->targetGraphic.get(), binder.Get<engine::Image>("Panel/Play"));
  EXPECT_EQ(binder.Get<engine::Image>("Panel")->type, engine::ImageType::Sliced);

  // The backdrop covers the screen: a tap beside the panel lands on it.
  EXPECT_EQ(events->Raycast(Px(-500, -900)).object, binder.Object("Backdrop"));
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // This point is 60 above the button's bottom edge at -100.
  Tap(Px(0, -40));
  EXPECT_EQ(clicks, 1);
  // Still right on a taller screen.
  events->SetScreenSize(Vec2(1080, 2340));
  EXPECT_EQ(panel->CanvasCorners()[1], Vec2(-400, 1170 - 100));
}

TEST_F(Layouts, BindingErrorsNameTheFileAndTheNode) {
  engine::UIBinder binder(popup, kPopup);
  try {
    binder.Get<engine::Button>("Panel/Close");
    FAIL() << "no throw";
  } catch (const engine::ContentError& e) {
    // The message gives the full path from the root's own name, though the lookup was relative to
    // the root.
    EXPECT_NE(std::string(e.what()).find("Popup.json: node 'Popup/Panel/Close': not found"), std::string::npos)
        << e.what();
  }
  try {
    binder.Get<engine::Slider>("Panel/Title");
    FAIL() << "no throw";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("node 'Popup/Panel/Title': has no Slider component"), std::string::npos)
        << e.what();
  }
  // TryGet is for optional nodes: an absent one gives null where Get throws.
  EXPECT_EQ(binder.TryGet<engine::Button>("Panel/Close"), nullptr);
}

TEST_F(Layouts, BadLayoutValuesFailWithFileNodeAndField) {
  // The layout is well-formed JSON with a known component type; only the enum value is wrong, so
  // the error has to come from reading that field.
  auto tree = nlohmann::json::parse(R"({"name": "Bad", "components": [
      {"type": "Image", "imageType": "Wavy"}]})");
  try {
    engine::Templates::Global().InstantiateJson(scene, tree, "Bad.json", root);
    FAIL() << "no throw";
  } catch (const engine::ContentError& e) {
    std::string m = e.what();
    EXPECT_NE(m.find("Bad.json"), std::string::npos) << m;
    EXPECT_NE(m.find("imageType"), std::string::npos) << m;
  }
  EXPECT_THROW(engine::LoadLayout(scene, "/nonexistent/Menu.json"), engine::ContentError);
}

TEST_F(Layouts, CloneCopiesTheCurrentStateAndPointsReferencesAtTheCopy) {
  engine::UIBinder binder(popup, kPopup);
  auto* rowsObj = binder.Object("Panel/Rows");
  auto* tmpl = binder.Object("Panel/Rows/RowTemplate");
  binder.Get<engine::Image>("Panel/Rows/RowTemplate/Star")->sprite = "star_full";  // changed at run time
  std::vector<engine::GameObject*> rows;
  for (int i = 0; i < 2; ++i) {
    auto* row = engine::UIClone(tmpl, rowsObj);
    row->SetActive(true);
    rows.push_back(row);
  }
  EXPECT_EQ(rows[0]->Find("Star")->GetComponent<engine::Image>()->sprite, "star_full");
  canvas->Refresh();
  auto* rowRect = rows[1]->GetComponent<engine::RectTransform>();
  // Rows: 500 high, centred on the panel middle; the stack starts at its top; the hidden
  // template takes no place.
  float rowsTop = rowsObj->GetComponent<engine::RectTransform>()->CanvasCorners()[1].y;
  // 110 is the step from one row to the next, so the second row starts one step down. A template
  // that took a place would make it 220.
  EXPECT_FLOAT_EQ(rowRect->CanvasCorners()[1].y, rowsTop - 110);

  auto* play = binder.Object("Panel/Play");
  auto* copy = engine::UIClone(play, binder.Object("Panel"));
  auto* copyButton = copy->GetComponent<engine::Button>();
  // A reference to something inside the copied tree is redirected to the copy; left alone, the new
  // button would tint the original's image.
  EXPECT_EQ(copyButton->targetGraphic.get(), copy->GetComponent<engine::Image>());
  EXPECT_EQ(copyButton->onClick.ListenerCount(), 0u);

  // A type local to this test, which the cloner cannot know. It must refuse with the node's name,
  // since skipping the component would give a silently incomplete copy.
  struct Foreign : engine::Component {};
  tmpl->AddComponent<Foreign>();
  try {
    engine::UIClone(tmpl, rowsObj);
    FAIL() << "no throw";
  } catch (const engine::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("RowTemplate"), std::string::npos) << e.what();
  }
}

TEST_F(Layouts, CloneKeepingWorldPositionFliesFromWhereTheOriginalIs) {
  engine::UIBinder binder(popup, kPopup);
  auto* star = binder.Object("Panel/Play");
  // The last argument keeps the world position under the new parent, so the anchored position is
  // worked out anew and the flight starts where the original stands.
  auto* icon = engine::UIClone(star, root, true);
  EXPECT_EQ(engine::Vec2(icon->position()), engine::Vec2(star->position()));
  engine::tween::AnchorPos(icon->GetComponent<engine::RectTransform>(), Vec2(0, 0), 0.5f).SetEase(engine::Ease::Linear);
  // 30 ticks of 1/60 s make up the whole half second.
  for (int i = 0; i < 30; ++i) scene.Tick(1.0f / 60);
  EXPECT_NEAR(icon->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0, 1e-3f);
  EXPECT_NEAR(icon->GetComponent<engine::RectTransform>()->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(Layouts, FadesStopAndRestartOnTheirElementAndDieWithIt) {
  engine::UIBinder binder(popup, kPopup);
  auto* title = binder.Get<engine::Text>("Panel/Title");
  auto* group = binder.Get<engine::CanvasGroup>("Panel");
  auto& runner = engine::TweenRunner::Of(scene);
  engine::tween::Fade(title, 0.0f, 1.5f).SetEase(engine::Ease::InExpo);
  for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60);
  // After 1 s of 1.5 s an in-expo fade has covered only about 2^(-10/3), or 0.1, so the alpha is
  // near 0.9.
  EXPECT_LT(title->alpha(), 1.0f);
  // A new message: stop the running fade, show it fully, fade again.
  EXPECT_EQ(runner.Kill(title), 1);
  // Killing a tween leaves the value where it stood, so full alpha has to be set before the new
  // fade starts from it.
  title->SetAlpha(1.0f);
  engine::tween::Fade(title, 0.0f, 1.5f).SetEase(engine::Ease::InExpo);
  scene.Tick(1.0f / 60);
  EXPECT_GT(title->alpha(), 0.99f);  // in-expo barely moves at first

  engine::tween::Fade(group, 0.0f, 1.0f);
  engine::tween::Scale(group->gameObject(), 1.0f, 0.4f);
  // One tween targets the CanvasGroup component and the other the object itself; killing by object
  // has to find both.
  EXPECT_EQ(runner.KillObject(group->gameObject()), 2);  // the holder's fade and its scale
  engine::tween::Fade(group, 0.0f, 1.0f);
  scene.Destroy(popup);
  // These ticks cover only a sixth of a second. The group's 1 s fade and the title's 1.5 s fade
  // are both unfinished, so only the loss of their targets can have ended them.
  for (int i = 0; i < 10; ++i) scene.Tick(1.0f / 60);
  EXPECT_EQ(runner.ActiveCount(), 0u);
}

}  // namespace
