/*
 * Turns the state of pointer 0 into down, up, click and drag calls on canvas elements, and passes
 * typed text to the focused field. Update hands its Input to Process, which goes through Feed to
 * the pointer steps. A press looks up its targets by hit test and keeps them as refs; later moves
 * and the release work from those refs, so an element destroyed meanwhile is skipped. The hit
 * tests share one walk over the sorted canvases, whose list is rebuilt only when the scene's
 * components change.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/core/SmallSort.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {

Vec2 PointerEventData::CanvasPosition() const { return canvas ? canvas->ScreenToCanvas(position) : position; }

// Screen y runs down and canvas y up, hence the sign: at scale factor 2, a move of (10, 6) pixels
// becomes (5, -3). Without a canvas the delta stays in pixels.
Vec2 PointerEventData::CanvasDelta() const {
  if (!canvas) return delta;
  float k = canvas->scaleFactor();
  return Vec2(delta.x / k, -delta.y / k);
}

UIEventSystem& UIEventSystem::Of(Scene& scene) {
  if (auto* s = scene.GetSystem<UIEventSystem>()) return *s;
  // Clicks often start the scene's first tween: make the runner now, not while systems step.
  TweenRunner::Of(scene);
  return *scene.AddSystem<UIEventSystem>(scene);
}

void UIEventSystem::SetScreenSize(const Vec2& pixels) {
  // Neither side goes below one pixel, so a 0 by 0 window is kept as 1 by 1.
  screenSize_ = glm::max(pixels, Vec2(1.0f));
  ApplyScreenSize();
}

const std::vector<Canvas*>& UIEventSystem::AllCanvases() {
  if (canvasesVersion_ != scene_.componentsVersion()) {
    // The canvases gone are dropped and the ones that joined since the last look are added.
    canvasRefs_.erase(std::remove_if(canvasRefs_.begin(), canvasRefs_.end(), [](const Ref<Canvas>& c) { return !c; }),
                      canvasRefs_.end());
    // The mark returned is where the next scan begins, so components already looked at are not
    // visited again.
    canvasesSeen_ = scene_.ForEachJoinedSince(canvasesSeen_, [this](Component* c) {
      if (auto* canvas = ComponentCast<Canvas>(c); canvas && !canvas->IsDestroyed()) canvasRefs_.emplace_back(canvas);
    });
    canvases_.clear();
    for (const Ref<Canvas>& c : canvasRefs_) canvases_.push_back(c.get());
    canvasesVersion_ = scene_.componentsVersion();
  }
  return canvases_;
}

void UIEventSystem::ApplyScreenSize() {
  for (auto* c : AllCanvases())
    if (!c->IsDestroyed()) c->SetScreenSize(screenSize_);
}

std::vector<Canvas*> UIEventSystem::SortedCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  SortCanvasesInto(scene, out);
  return out;
}

void UIEventSystem::SortCanvasesInto(const Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  auto consider = [&out](Canvas* c) {
    if (c->IsDestroyed() || !c->IsActiveAndEnabled()) return;
    // Only root canvases pass. The search starts at the parent so that a canvas does not count as
    // its own ancestor.
    if (!c->gameObject()->parent() || !c->gameObject()->parent()->GetComponentInParent<Canvas>()) out.push_back(c);
  };
  if (auto* events = scene.GetSystem<UIEventSystem>())
    for (auto* c : events->AllCanvases()) consider(c);
  else
    for (auto* c : scene.FindObjectsOfType<Canvas>()) consider(c);
  // Stability keeps ties in creation order: canvases A, B, C with sort orders 1, 0, 1 come out as
  // B, A, C.
  StableSortSmall(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
}

namespace {

// Climbs from the element hit to the nearest object with an enabled Handler, so a press on a
// button's label reaches the button. The canvas object is asked too, then the climb stops. A null
// start gives null.
template <typename Handler>
GameObject* HandlerObject(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    for (auto* c : o->GetComponents<Component>())
      if (c->IsActiveAndEnabled() && ComponentCast<Handler>(c)) return o;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

template <typename Handler, typename F>
void Send(GameObject* obj, F&& f) {
  if (!obj || obj->IsDestroyed()) return;
  for (auto* c : obj->GetComponents<Component>())
    if (c->IsActiveAndEnabled())
      if (auto* h = ComponentCast<Handler>(c)) f(*h);
}

}  // namespace

// Walks canvases and elements in draw order but reports them backwards, topmost first. The working
// lists are members, so onHit must not start another hit test.
template <typename F>
void UIEventSystem::VisitHits(const Vec2& screenPos, F&& onHit) {
  // A canvas added since the last Update gets its size here, before it is refreshed and tested.
  ApplyScreenSize();
  SortCanvasesInto(scene_, sorted_);
  for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
    Canvas* canvas = *it;
    canvas->Refresh();
    Vec2 p = canvas->ScreenToCanvas(screenPos);
    inCanvas_.clear();  // draw order
    WalkCanvas(*canvas, [&](const CanvasElement& e) {
      if (!e.rect || e.graphics.empty() || !e.group.blocksRaycasts) return;
      if (e.clipped && !e.clip.Contains(p)) return;
      auto q = e.CanvasQuad();
      bool inside = false;
      for (auto* g : e.graphics)
        if (g->raycastTarget) {
          // The quad is tested once per element, at its first raycast target; further targets of
          // the same element reuse the result.
          if (!inside && !QuadContains(q, p)) return;
          inside = true;
          inCanvas_.push_back(UIHit{e.object, g, canvas});
        }
    });
    for (auto hit = inCanvas_.rbegin(); hit != inCanvas_.rend(); ++hit)
      if (!onHit(*hit)) return;
  }
}

std::vector<UIHit> UIEventSystem::RaycastAll(const Vec2& screenPos) {
  std::vector<UIHit> hits;
  VisitHits(screenPos, [&](const UIHit& h) {
    hits.push_back(h);
    return true;
  });
  return hits;
}

UIHit UIEventSystem::Raycast(const Vec2& screenPos) {
  auto all = RaycastAll(screenPos);
  return all.empty() ? UIHit{} : all.front();
}

bool UIEventSystem::IsPointerOverUIObject(const Vec2& screenPos) {
  bool over = false;
  VisitHits(screenPos, [&](const UIHit&) {
    over = true;
    return false;
  });
  return over;
}

bool UIEventSystem::IsPointerOverUIObject() {
  // Components ask in their update, before this frame's pointer is processed: a touch that came
  // down (or moved) this frame is judged where it is now, not where the last one was.
  const Vec2 at = input_ && (input_->PointerPressed(0) || input_->PointerHeld(0) || input_->PointerReleased(0))
                      ? input_->PointerPosition(0)
                      : position_;
  // One walk of the canvases a frame: every asker of the frame gets the same answer.
  const uint64_t frame = scene_.time().frameCount;
  // The position is compared as well: if it changed within the frame, the canvases are walked
  // again.
  if (overAnswer_.frame == frame && overAnswer_.position == at) return overAnswer_.over;
  overAnswer_ = {frame, at, IsPointerOverUIObject(at)};
  return overAnswer_.over;
}

// The delta is taken from position_, so a caller that wants the travel must build the event before
// storing the new position. Down and up events are built after it is stored and carry a zero
// delta.
PointerEventData UIEventSystem::MakeEvent(const Vec2& pos, GameObject* hit) {
  PointerEventData e;
  e.position = pos;
  e.delta = pos - position_;
  e.pressPosition = pressPosition_;
  e.hit = hit;
  e.pressed = press_.get();
  e.canvas = pressCanvas_.get();
  e.dragging = dragging_;
  return e;
}

void UIEventSystem::PointerDown(const Vec2& pos) {
  UIHit hit = Raycast(pos);
  position_ = pos;
  pressPosition_ = pos;
  held_ = true;
  dragging_ = false;
  // A press anywhere but the focused field ends its edit.
  if (auto* f = focused()) {
    bool onField = false;
    // The field keeps its focus when the hit is the field itself or something below it.
    for (GameObject* o = hit.object; o; o = o->parent())
      if (o == f->gameObject()) onField = true;
    if (!onField) f->DeactivateInputField();
  }
  GameObject* down = HandlerObject<IPointerDownHandler>(hit.object);
  GameObject* click = HandlerObject<IPointerClickHandler>(hit.object);
  // Without a down handler the click target stands in as the pressed element. It gets no down
  // call, but is named in events and gets the up.
  press_.Reset(down ? down : click);
  clickTarget_.Reset(click);
  // Found at the press, since moves do no hit test of their own.
  dragTarget_.Reset(HandlerObject<IDragHandler>(hit.object));
  pressCanvas_.Reset(hit.canvas);
  PointerEventData e = MakeEvent(pos, hit.object);
  Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void UIEventSystem::PointerMove(const Vec2& pos) {
  if (!held_) {
    position_ = pos;
    return;
  }
  if (pos == position_) return;
  // Travel is measured from the press point, not from frame to frame: with the default threshold,
  // going from (100, 100) to (106, 108) is exactly 10 pixels and starts the drag.
  if (!dragging_ && dragTarget_ && glm::length(pos - pressPosition_) >= dragThreshold) {
    dragging_ = true;
    PointerEventData e = MakeEvent(pos, nullptr);
    Send<IDragHandler>(dragTarget_.get(), [&](IDragHandler& h) { h.OnBeginDrag(e); });
    // The drag takes the pointer: the pressed element lets go and will not click.
    if (press_ && press_.get() != dragTarget_.get()) {
      Send<IPointerUpHandler>(press_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
      press_.Reset();
    }
    // Cleared even when one element is both pressed and dragged, so a drag does not end in a
    // click.
    clickTarget_.Reset();
  }
  // The move that starts a drag also sends its first OnDrag, right after OnBeginDrag.
  if (dragging_) {
    PointerEventData e = MakeEvent(pos, nullptr);
    Send<IDragHandler>(dragTarget_.get(), [&](IDragHandler& h) { h.OnDrag(e); });
  }
  position_ = pos;
}

void UIEventSystem::PointerUp(const Vec2& pos) {
  // The last stretch of travel counts first: it may still start a drag, and so cancel the click.
  PointerMove(pos);
  if (!held_) return;
  UIHit hit = Raycast(pos);
  PointerEventData e = MakeEvent(pos, hit.object);
  Send<IPointerUpHandler>(press_.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  GameObject* click = HandlerObject<IPointerClickHandler>(hit.object);
  // Handlers are compared, not the elements hit: pressing a button's label and releasing on its
  // background still clicks.
  if (clickTarget_ && click == clickTarget_.get())
    Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  if (dragging_) Send<IDragHandler>(dragTarget_.get(), [&](IDragHandler& h) { h.OnEndDrag(e); });
  held_ = false;
  dragging_ = false;
  press_.Reset();
  clickTarget_.Reset();
  dragTarget_.Reset();
}

void UIEventSystem::Feed(const Vec2& pos, bool down, bool up) {
  if (down && held_) PointerUp(pos);  // a lost release
  if (down) {
    PointerMove(pos);
    PointerDown(pos);
  } else {
    PointerMove(pos);
  }
  if (up) PointerUp(pos);
}

void UIEventSystem::Process(const Input& input) {
  Vec2 pos = input.PointerPosition(0);
  bool pressed = input.PointerPressed(0), released = input.PointerReleased(0), heldNow = input.PointerHeld(0);
  // The held state tells the two orders apart: still held means the release came first, while not
  // held means a tap, which Feed handles as down, then up.
  if (pressed && released && heldNow) {
    // Up then down within the frame: finish the old press, start a new one.
    Feed(pos, false, true);
    Feed(pos, true, false);
  } else {
    Feed(pos, pressed, released);
  }
  if (input.KeyDown(Key::Enter)) TypeEnter();
}

void UIEventSystem::Update() {
  ApplyScreenSize();
  if (input_) Process(*input_);
}

// A field that has ended its edit reads as no focus, even while the ref still points at it. The
// cast holds because SetFocus, which takes an InputField, is what fills the ref.
InputField* UIEventSystem::focused() const {
  auto* f = static_cast<InputField*>(focused_.get());
  return f && f->isFocused() ? f : nullptr;
}

void UIEventSystem::SetFocus(InputField* field) {
  InputField* old = focused();
  // Stored before the old field is deactivated, so focused() no longer returns the old field
  // during that call.
  focused_.Reset(field);
  if (old && old != field) old->DeactivateInputField();
}

void UIEventSystem::TypeText(const std::string& utf8) {
  if (auto* f = focused()) f->Insert(utf8);
}

void UIEventSystem::TypeBackspace() {
  if (auto* f = focused()) f->Backspace();
}

void UIEventSystem::TypeEnter() {
  if (auto* f = focused()) f->DeactivateInputField();
}

}  // namespace engine
