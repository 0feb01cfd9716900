#pragma once
// Pointer input for the canvases of a scene: hit tests from the top (highest canvas first, then
// reverse draw order), and down, up, click and drag sent to the element hit or its nearest parent
// that handles them. An element is hit when it is active, its Graphic is enabled and a raycast
// target, the point is inside its rectangle and inside every RectMask above it, and no canvas
// group above it stops raycasts. So a full-screen backdrop image blocks what lies beneath.
//
// Each frame (its Update, after the routines) it reads pointer 0 of its Input; tests and bots
// can call Feed instead. Positions are screen pixels, top-left origin, y down.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;
class InputField;

struct UIHit {
  GameObject* object = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

class UIEventSystem : public SceneSystem {
 public:
  explicit UIEventSystem(Scene& scene) : scene_(scene) {}
  // The scene's event system, added on first use.
  static UIEventSystem& Of(Scene& scene);

  float dragThreshold = 10.0f;  ///< pixels of travel before a drag starts

  // The window size in pixels; every canvas of the scene follows it.
  void SetScreenSize(const Vec2& pixels);
  Vec2 screenSize() const { return screenSize_; }
  // Where Update reads the pointer (Input::Global() by default; nullptr: only Feed).
  void SetInput(const Input* input) { input_ = input; }

  void Update() override;
  void Process(const Input& input);
  // One frame of pointer: it moves to `pos`, then goes down and/or up (both: a tap).
  void Feed(const Vec2& pos, bool down, bool up);

  // Every element under the point, the topmost first.
  std::vector<UIHit> RaycastAll(const Vec2& screenPos);
  UIHit Raycast(const Vec2& screenPos);
  bool IsPointerOverUIObject(const Vec2& screenPos);
  // At the pointer's position this frame (its Input's, while it is down or just went up, even
  // before Update has processed it); without an Input, at the last position fed. Answered once
  // a frame: a later asker in the same frame gets the first answer.
  bool IsPointerOverUIObject();
  bool IsPointerHeld() const { return held_; }

  // Text entry for the focused input field.
  InputField* focused() const;
  void SetFocus(InputField* field);
  void TypeText(const std::string& utf8);
  void TypeBackspace();
  void TypeEnter();

  // The active root canvases of the scene, lowest sort order first (ties: creation order).
  static std::vector<Canvas*> SortedCanvases(const Scene& scene);
  // Every canvas of the scene, active or not, in creation order; may hold destroyed ones until
  // the scene lets go of them.
  const std::vector<Canvas*>& AllCanvases();

 private:
  // Calls onHit(const UIHit&) for every element under the point, the topmost first, while it
  // returns true.
  template <typename F>
  void VisitHits(const Vec2& screenPos, F&& onHit);
  static void SortCanvasesInto(const Scene& scene, std::vector<Canvas*>& out);
  void PointerDown(const Vec2& pos);
  void PointerMove(const Vec2& pos);
  void PointerUp(const Vec2& pos);
  void ApplyScreenSize();
  PointerEventData MakeEvent(const Vec2& pos, GameObject* hit);
  struct OverAnswer {
    uint64_t frame = ~uint64_t{0};
    Vec2 position{0, 0};
    bool over = false;
  };
  OverAnswer overAnswer_;

  Scene& scene_;
  std::vector<Canvas*> canvases_;
  std::vector<Ref<Canvas>> canvasRefs_;  // the same, read as none once gone
  uint64_t canvasesVersion_ = ~uint64_t{0};
  uint64_t canvasesSeen_ = 0;  // components up to this mark were looked at
  const Input* input_ = &Input::Global();
  Vec2 screenSize_{1080.0f, 1920.0f};
  bool held_ = false;
  Vec2 position_{0, 0};
  Vec2 pressPosition_{0, 0};
  bool dragging_ = false;
  Ref<GameObject> press_;        // got the pointer down (and its up)
  Ref<GameObject> clickTarget_;  // would get the click
  Ref<GameObject> dragTarget_;   // would get the drag
  Ref<Canvas> pressCanvas_;
  Ref<Component> focused_;
  std::vector<Canvas*> sorted_;   // VisitHits' lists, kept for their room
  std::vector<UIHit> inCanvas_;
};

}  // namespace engine
