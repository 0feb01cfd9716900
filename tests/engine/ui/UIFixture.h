/*
 * Sets up the scene, canvas and event system in the constructor, so a test body can start placing
 * elements at once. The helpers build on each other: ButtonAt adds to what ImageAt returns, and
 * ImageAt to what Rect returns. The pointers handed out are plain ones into the scene, and nothing
 * here frees them.
 */
#pragma once
// A scene with one portrait canvas (1080 x 1920 at scale 1 unless resized) and helpers that make
// elements by anchored position and size.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEventSystem.h"

namespace uitest {

using engine::Vec2;

class UIFixture : public ::testing::Test {
 protected:
  UIFixture() {
    root = scene.CreateObject("Canvas");
    root->AddComponent<engine::RectTransform>();
    canvas = root->AddComponent<engine::Canvas>();
    events = &engine::UIEventSystem::Of(scene);
    events->SetInput(nullptr);
    events->SetScreenSize(Vec2(1080, 1920));
  }

  // A null parent means the canvas root. Both anchors get the same point, so size is the element's
  // full size and does not stretch with the parent.
  engine::RectTransform* Rect(const std::string& name, engine::GameObject* parent, Vec2 pos, Vec2 size,
                              Vec2 anchor = Vec2(0.5f), Vec2 pivot = Vec2(0.5f)) {
    auto* o = scene.CreateObject(name, parent ? parent : root);
    auto* r = o->AddComponent<engine::RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return r;
  }
  engine::Image* ImageAt(const std::string& name, engine::GameObject* parent, Vec2 pos, Vec2 size) {
    return Rect(name, parent, pos, size)->gameObject()->AddComponent<engine::Image>();
  }
  engine::Button* ButtonAt(const std::string& name, engine::GameObject* parent, Vec2 pos, Vec2 size) {
    auto* img = ImageAt(name, parent, pos, size);
    return img->gameObject()->AddComponent<engine::Button>();
  }
  // Screen pixels of a canvas point at scale 1 on 1080 x 1920.
  static Vec2 Px(float x, float y) { return Vec2(540 + x, 960 - y); }
  // Takes screen pixels, such as Px returns, not canvas units.
  void Tap(Vec2 p) { events->Feed(p, true, true); }

  // The pointers below refer to objects reached through this scene.
  engine::Scene scene;
  engine::GameObject* root = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::UIEventSystem* events = nullptr;
};

}  // namespace uitest
