/*
 * Feeds pointer events, touches and typed text to the event system and checks which element is
 * hit, pressed, dragged or focused. Tests build elements on the fixture's canvas, then ask the
 * raycast calls directly, drive whole gestures with Feed and Tap, or attach an Input that the
 * system reads during scene.Tick. Px turns canvas coordinates into the screen points those calls
 * take. Feed gets a press flag and then a release flag; with both false the pointer just moves.
 */
#include "UIFixture.h"

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

namespace {

using engine::Vec2;
using uitest::UIFixture;

using Events = UIFixture;

TEST_F(Events, LaterSiblingsAreHitFirstAndDisabledOrNonTargetsAreSkipped) {
  auto* under = ImageAt("Under", nullptr, Vec2(0, 0), Vec2(300, 300));
  auto* over = ImageAt("Over", nullptr, Vec2(0, 0), Vec2(100, 100));
  auto hits = events->RaycastAll(Px(0, 0));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].graphic, over);
  EXPECT_EQ(hits[1].graphic, under);
  over->gameObject()->SetSiblingIndex(0);  // now drawn first, so beneath
  EXPECT_EQ(events->Raycast(Px(0, 0)).graphic, under);
  // Clearing the flag lets the point fall through to the element beneath, although this one is
  // still enabled and in front.
  under->raycastTarget = false;
  EXPECT_EQ(events->Raycast(Px(0, 0)).graphic, over);
  over->SetEnabled(false);
  EXPECT_FALSE(events->IsPointerOverUIObject(Px(0, 0)));
}

TEST_F(Events, HigherCanvasIsHitFirstAndInactiveObjectsAreSkipped) {
  auto* low = ImageAt("Low", nullptr, Vec2(0, 0), Vec2(100, 100));
  auto* top = scene.CreateObject("Top");
  top->AddComponent<engine::RectTransform>();
  top->AddComponent<engine::Canvas>()->sortOrder = 5;
  auto* high = ImageAt("High", top, Vec2(0, 0), Vec2(100, 100));
  EXPECT_EQ(events->Raycast(Px(0, 0)).graphic, high);
  top->SetActive(false);
  EXPECT_EQ(events->Raycast(Px(0, 0)).graphic, low);
}

TEST_F(Events, CanvasesThatJoinLaterAreFoundAndDestroyedOnesDropped) {
  using List = std::vector<engine::Canvas*>;
  EXPECT_EQ(events->AllCanvases(), List{canvas});
  auto* hidden = scene.CreateObject("Hidden");
  hidden->SetActive(false);  // an inactive canvas is listed too (it follows the screen size)
  auto* second = hidden->AddComponent<engine::Canvas>();
  auto* third = scene.CreateObject("Third")->AddComponent<engine::Canvas>();
  EXPECT_EQ(events->AllCanvases(), (List{canvas, second, third}));
  scene.Destroy(second->gameObject());
  scene.Tick(1.0f / 60);  // the scene lets go of it
  EXPECT_EQ(events->AllCanvases(), (List{canvas, third}));
  third->gameObject()->DestroyComponent(third);
  scene.CreateObject("Plain")->AddComponent<engine::RectTransform>();
  scene.Tick(1.0f / 60);
  EXPECT_EQ(events->AllCanvases(), List{canvas});
}

TEST_F(Events, DialogBackdropBlocksWhatLiesBeneath) {
  int clicks = 0;
  auto* play = ButtonAt("Play", nullptr, Vec2(0, 0), Vec2(200, 100));
  play->onClick.AddListener([&] { ++clicks; });
  auto* dialog = Rect("Dialog", nullptr, Vec2(0, 0), Vec2(0, 0));
  // Anchors at both corners with a zero size make the rectangle as large as its parent. The dialog
  // is created after Play, so its backdrop lies in front and is hit first.
  dialog->SetAnchors(Vec2(0, 0), Vec2(1, 1));
  auto* backdrop = Rect("Backdrop", dialog->gameObject(), Vec2(0, 0), Vec2(0, 0));
  backdrop->SetAnchors(Vec2(0, 0), Vec2(1, 1));
  backdrop->gameObject()->AddComponent<engine::Image>()->color = engine::Vec4(0, 0, 0, 0.5f);
  Tap(Px(0, 0));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(events->IsPointerOverUIObject(Px(500, 900)));  // anywhere on screen
  dialog->gameObject()->SetActive(false);  // closed
  Tap(Px(0, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Events, CanvasGroupStopsRaycastsOrInteractionForItsSubtree) {
  int clicks = 0;
  auto* panel = Rect("Panel", nullptr, Vec2(0, 0), Vec2(400, 400));
  auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
  auto* b = ButtonAt("B", panel->gameObject(), Vec2(0, 0), Vec2(100, 100));
  b->onClick.AddListener([&] { ++clicks; });
  // A non-interactable group still takes the hit and only keeps its button from clicking; clearing
  // blocksRaycasts further down lets the point pass through the whole subtree.
  group->interactable = false;
  Tap(Px(0, 0));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(events->IsPointerOverUIObject(Px(0, 0)));  // still blocks
  group->interactable = true;
  group->blocksRaycasts = false;
  EXPECT_FALSE(events->IsPointerOverUIObject(Px(0, 0)));
}

TEST_F(Events, ClipRectExcludesChildrenScrolledOutOfIt) {
  auto* viewport = Rect("Viewport", nullptr, Vec2(0, 0), Vec2(400, 400));
  viewport->gameObject()->AddComponent<engine::RectMask>();
  auto* content = Rect("Content", viewport->gameObject(), Vec2(0, 0), Vec2(400, 1200));
  auto* visible = ImageAt("Visible", content->gameObject(), Vec2(0, 0), Vec2(100, 100));
  // Spans y 350 to 450, beyond the viewport's upper edge at 200, so it cannot be hit until the
  // content moves down by 400 and brings it to 0.
  auto* hidden = ImageAt("Hidden", content->gameObject(), Vec2(0, 400), Vec2(100, 100));
  EXPECT_EQ(events->Raycast(Px(0, 0)).graphic, visible);
  EXPECT_EQ(events->Raycast(Px(0, 400)).graphic, nullptr);  // outside the viewport
  const engine::Vec3 at = content->gameObject()->localPosition();
  content->gameObject()->SetLocalPosition({at.x, -400, at.z});  // scrolled: now the other one shows
  EXPECT_EQ(events->Raycast(Px(0, 0)).graphic, hidden);
}

TEST_F(Events, ButtonClicksOnlyWhenDownAndUpOnTheSameButton) {
  int a = 0, b = 0, downs = 0, ups = 0;
  auto* ba = ButtonAt("A", nullptr, Vec2(-200, 0), Vec2(150, 150));
  auto* bb = ButtonAt("B", nullptr, Vec2(200, 0), Vec2(150, 150));
  ba->onClick.AddListener([&] { ++a; });
  bb->onClick.AddListener([&] { ++b; });
  ba->onPointerDown.AddListener([&] { ++downs; });
  ba->onPointerUp.AddListener([&] { ++ups; });

  events->Feed(Px(-200, 0), true, false);
  EXPECT_TRUE(ba->IsPressed());
  EXPECT_EQ(ba->CurrentTint(), ba->pressedColor);
  // The release still reaches A, which got the press, but neither button counts a click.
  events->Feed(Px(200, 0), false, true);  // released over the other button
  EXPECT_EQ(a + b, 0);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);

  events->Feed(Px(-200, 0), true, false);
  events->Feed(Px(-195, 3), false, false);  // a wobble under the drag threshold
  events->Feed(Px(-195, 3), false, true);
  EXPECT_EQ(a, 1);

  ba->interactable = false;
  Tap(Px(-200, 0));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(downs, 3);  // press feedback is reported on a disabled button too
  EXPECT_EQ(ba->CurrentTint(), ba->disabledColor);
}

// Counts the drag callbacks it receives and sums their vertical movement in canvas units, so a
// test can see both when a drag begins and how much of it is delivered.
struct DragLog : engine::UIBehaviour, engine::IDragHandler {
  ZD_UI_CLONEABLE(DragLog)
  int begins = 0, drags = 0, ends = 0;
  float travelled = 0;
  void OnBeginDrag(engine::PointerEventData&) override { ++begins; }
  void OnDrag(engine::PointerEventData& e) override {
    ++drags;
    travelled += e.CanvasDelta().y;
  }
  void OnEndDrag(engine::PointerEventData&) override { ++ends; }
};

TEST_F(Events, DragPastTheThresholdGoesToTheScrollerAndCancelsTheClick) {
  int clicks = 0, ups = 0;
  auto* list = ImageAt("List", nullptr, Vec2(0, 0), Vec2(600, 1000));
  auto* log = list->gameObject()->AddComponent<DragLog>();
  auto* item = ButtonAt("Item", list->gameObject(), Vec2(0, 0), Vec2(200, 100));
  item->onClick.AddListener([&] { ++clicks; });
  item->onPointerUp.AddListener([&] { ++ups; });
  events->Feed(Px(0, 0), true, false);
  events->Feed(Px(0, 5), false, false);
  EXPECT_EQ(log->begins, 0);
  // Past the threshold the drag goes to the list, the item's parent, and the pressed item gets its
  // pointer up here instead of at the release. The first 5 units, moved while still under the
  // threshold, are not reported: 25 and then 30 make 55.
  events->Feed(Px(0, 30), false, false);
  EXPECT_EQ(log->begins, 1);
  EXPECT_EQ(ups, 1);  // the button let go when the drag took over
  events->Feed(Px(0, 60), false, true);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(log->ends, 1);
  EXPECT_NEAR(log->travelled, 55.0f, 1e-3f);  // up the screen, in canvas units
}

TEST_F(Events, SliderPressAndDragSetTheValueAlongItsLength) {
  auto* s = ImageAt("Slider", nullptr, Vec2(0, 0), Vec2(400, 40))->gameObject()->AddComponent<engine::Slider>();
  s->minValue = -20;
  s->maxValue = 0;
  auto* fill = Rect("Fill", s->gameObject(), Vec2(0), Vec2(0, 0));
  s->fillRect.Reset(fill);
  // Set to the minimum before the listener is added, so the press at the left end, which also maps
  // to -20, changes nothing and is not reported.
  s->SetValueWithoutNotify(-20);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  events->Feed(Px(-200, 0), true, false);
  EXPECT_FLOAT_EQ(s->value(), -20);
  // The slider is 400 wide and centred, so x 0 is halfway: -20 + 0.5 * 20 = -10.
  events->Feed(Px(0, 0), false, false);
  EXPECT_FLOAT_EQ(s->value(), -10);
  events->Feed(Px(500, 0), false, true);  // past the end: clamped
  EXPECT_FLOAT_EQ(s->value(), 0);
  EXPECT_EQ(seen, (std::vector<float>{-10, 0}));  // the first press did not change it
  EXPECT_FLOAT_EQ(fill->size().x, 400);
  // -15 lies 5 of 20 above the minimum, a quarter of the range, so the fill is 100 of 400 wide.
  s->SetValue(-15);
  EXPECT_FLOAT_EQ(fill->size().x, 100);
  s->wholeNumbers = true;
  s->SetValue(-2.6f);
  EXPECT_FLOAT_EQ(s->value(), -3);
}

TEST_F(Events, InputFieldTakesTypedTextAndReportsItsEndEdit) {
  auto* img = ImageAt("Field", nullptr, Vec2(0, 0), Vec2(400, 80));
  auto* label = Rect("Label", img->gameObject(), Vec2(0), Vec2(400, 80))->gameObject()->AddComponent<engine::Text>();
  auto* field = img->gameObject()->AddComponent<engine::InputField>();
  field->textComponent.Reset(label);
  field->characterLimit = 5;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
  events->TypeText("ignored");  // nothing focused
  Tap(Px(0, 0));
  ASSERT_TRUE(field->isFocused());
  // Six characters in seven bytes meet a limit of five: the é takes two bytes but one place, and
  // the exclamation mark is dropped.
  events->TypeText("h\xC3\xA9llo!");  // é counts as one character
  EXPECT_EQ(field->text(), "h\xC3\xA9llo");
  events->TypeBackspace();
  EXPECT_EQ(label->text, "h\xC3\xA9ll");
  events->Feed(Px(0, 500), true, true);  // a press elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "h\xC3\xA9ll");
}

TEST_F(Events, ReadsPointerZeroOfItsInput) {
  int clicks = 0;
  ButtonAt("B", nullptr, Vec2(0, 0), Vec2(100, 100))->onClick.AddListener([&] { ++clicks; });
  engine::Input input;
  events->SetInput(&input);
  // BeginFrame comes before a frame's touches and scene.Tick after them, because the event system
  // reads the input during the tick. The one-pixel shift before the release is too small to become
  // a drag, so the tap still clicks.
  input.BeginFrame();
  input.OnPointerDown(540, 960);
  scene.Tick(1.0f / 60);
  input.BeginFrame();
  input.OnPointerUp(541, 961);
  scene.Tick(1.0f / 60);
  EXPECT_EQ(clicks, 1);
}

// A component asks before the event system has processed this frame's pointer (components update
// first): a new touch is judged where it is, not where the last one was.
TEST_F(Events, OverInterfaceJudgesThisFramesTouchBeforeItIsProcessed) {
  ButtonAt("B", nullptr, Vec2(0, 0), Vec2(100, 100));
  engine::Input input;
  events->SetInput(&input);
  input.BeginFrame();
  input.OnPointerDown(Px(0, 0).x, Px(0, 0).y);
  EXPECT_TRUE(events->IsPointerOverUIObject()) << "a touch on the button, not yet processed";
  scene.Tick(1.0f / 60);
  input.BeginFrame();
  input.OnPointerUp(Px(0, 0).x, Px(0, 0).y);
  scene.Tick(1.0f / 60);
  input.BeginFrame();
  // The last processed position is still on the button from the tap before, so an answer taken
  // from it would be true; this touch at y 600 has not been ticked yet.
  input.OnPointerDown(Px(0, 600).x, Px(0, 600).y);
  EXPECT_FALSE(events->IsPointerOverUIObject()) << "a touch away from the button, after a tap on it";
  input.BeginFrame();
  input.OnPointerUp(Px(0, 600).x, Px(0, 600).y);
  scene.Tick(1.0f / 60);
  input.BeginFrame();
  EXPECT_FALSE(events->IsPointerOverUIObject()) << "no touch";
}

// The canvases are walked once a frame for the question: every asker of a frame gets the same
// answer, and the next frame sees what changed.
TEST_F(Events, OverInterfaceIsAnsweredOnceAFrame) {
  engine::Input input;
  events->SetInput(&input);
  input.BeginFrame();
  input.OnPointerDown(Px(0, 600).x, Px(0, 600).y);
  EXPECT_FALSE(events->IsPointerOverUIObject());
  // Placed right under the held touch in the middle of a frame, after the first answer was given,
  // so the second answer must repeat it even though a fresh walk would now find the button.
  ButtonAt("Late", nullptr, Vec2(0, 600), Vec2(100, 100));
  EXPECT_FALSE(events->IsPointerOverUIObject()) << "a second asker in the frame got another answer";
  scene.Tick(1.0f / 60);
  // No new touch is needed: the pointer is still down at y 600, and the new frame makes the
  // question be answered afresh.
  input.BeginFrame();
  EXPECT_TRUE(events->IsPointerOverUIObject()) << "the next frame does not see the new button";
}

}  // namespace
