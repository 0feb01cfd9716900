// The per-frame hooks run only on components that override them, in creation order, and a
// component enabled, disabled or destroyed during a walk is run or skipped as a walk over every
// component in creation order would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace {

using engine::Component;
using engine::Scene;
using Hook = engine::Scene::Hook;
using Lines = std::vector<std::string>;

// Where Note appends. It is followed without a null check, so it has to be aimed at a live vector
// before any Named component runs a hook.
Lines* g_lines = nullptr;

struct Named : Component {
  std::string id;
  void Note(const char* what) { g_lines->push_back(id + "." + what); }
};
struct UpdateOnly : Named {
  void Update() override { Note("Update"); }
};
struct LateOnly : Named {
  void LateUpdate() override { Note("LateUpdate"); }
};
// Inherits every hook unchanged, so it belongs in no hook list and adds no line to a frame.
struct NoHooks : Named {};

// What the acting component does to its target during its Update.
enum class Act { Disable, Enable, Destroy, DeactivateObject };

// Logs its own line through UpdateOnly before it acts, so "actor.Update" comes ahead of anything
// the action causes. The done flag limits it to one action, and a test can preset it to hold the
// action back for a frame.
struct Actor : UpdateOnly {
  Component* target = nullptr;
  Act act = Act::Disable;
  bool done = false;
  void Update() override {
    UpdateOnly::Update();
    if (done) return;
    done = true;
    switch (act) {
      case Act::Disable: target->SetEnabled(false); break;
      case Act::Enable: target->SetEnabled(true); break;
      case Act::Destroy: target->gameObject()->DestroyComponent(target); break;
      case Act::DeactivateObject: target->gameObject()->SetActive(false); break;
    }
  }
};

class HookListsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_lines = &lines; }
  void TearDown() override { g_lines = nullptr; }
  template <typename T>
  T* Add(const std::string& id) {
    // Each component gets an object of its own, so deactivating or destroying one object leaves
    // the other components alone.
    auto* c = scene.CreateObject(id)->AddComponent<T>();
    c->id = id;
    return c;
  }
  Lines Frame() {
    lines.clear();
    scene.Tick(1.0f / 60);
    return lines;
  }
  // Declared before the scene and so destroyed after it.
  Lines lines;
  Scene scene;
};

TEST_F(HookListsTest, EachHookListHoldsOnlyTheComponentsThatOverrideIt) {
  auto* u = Add<UpdateOnly>("u");
  auto* l = Add<LateOnly>("l");
  Add<NoHooks>("n");
  Frame();  // the first walk of each hook learns which components override it
  Frame();
  EXPECT_EQ(scene.HookList(Hook::Update), (std::vector<Component*>{u}));
  EXPECT_EQ(scene.HookList(Hook::LateUpdate), (std::vector<Component*>{l}));
  EXPECT_TRUE(scene.HookList(Hook::FixedUpdate).empty());
  EXPECT_EQ(Frame(), (Lines{"u.Update", "l.LateUpdate"}));

  // The lists are read here with no Tick in between: a change of active state, enabled state or
  // existence must show in them at once, not at the next frame.
  u->gameObject()->SetActive(false);
  EXPECT_TRUE(scene.HookList(Hook::Update).empty());
  u->gameObject()->SetActive(true);
  EXPECT_EQ(scene.HookList(Hook::Update), (std::vector<Component*>{u}));
  l->SetEnabled(false);
  EXPECT_TRUE(scene.HookList(Hook::LateUpdate).empty());
  scene.Destroy(u->gameObject());
  EXPECT_TRUE(scene.HookList(Hook::Update).empty());
  EXPECT_EQ(Frame(), Lines{});
}

TEST_F(HookListsTest, ChangesDuringAWalkFollowCreationOrder) {
  struct Case {
    const char* name;
    Act act;
    bool targetBefore;    // the target was created before the actor
    bool targetEnabled;   // the target's state when the frame begins
    Lines frame;          // the Update walk of that frame
    Lines next;           // and of the frame after it
  };
  // What counts is whether the walk has passed the target's place. With "enable an earlier one"
  // the walk is already at the actor when t comes on, so t runs only in the next frame, and first.
  // With "enable a later one" its place is still ahead, so it runs in the same frame.
  const Case cases[] = {
      {"disable a later one", Act::Disable, false, true, {"actor.Update"}, {"actor.Update"}},
      {"disable an earlier one", Act::Disable, true, true, {"t.Update", "actor.Update"}, {"actor.Update"}},
      {"enable a later one", Act::Enable, false, false, {"actor.Update", "t.Update"}, {"actor.Update", "t.Update"}},
      {"enable an earlier one", Act::Enable, true, false, {"actor.Update"}, {"t.Update", "actor.Update"}},
      {"destroy a later one", Act::Destroy, false, true, {"actor.Update"}, {"actor.Update"}},
      {"destroy an earlier one", Act::Destroy, true, true, {"t.Update", "actor.Update"}, {"actor.Update"}},
      {"deactivate a later one", Act::DeactivateObject, false, true, {"actor.Update"}, {"actor.Update"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Scene fresh;
    Lines got;
    g_lines = &got;
    auto add = [&](auto* c, const char* id) {
      c->id = id;
      return c;
    };
    UpdateOnly* target = nullptr;
    Actor* actor = nullptr;
    // Creation order sets the walk order, so the target is created on one side of the actor or the
    // other.
    if (k.targetBefore) target = add(fresh.CreateObject("t")->AddComponent<UpdateOnly>(), "t");
    actor = add(fresh.CreateObject("actor")->AddComponent<Actor>(), "actor");
    if (!k.targetBefore) target = add(fresh.CreateObject("t")->AddComponent<UpdateOnly>(), "t");
    actor->target = target;
    // Keeps the actor from acting in the warm-up frame, which is there only to get both components
    // through their start.
    actor->done = true;
    fresh.Tick(1.0f / 60);  // both started
    // Done after the warm-up, so that even a disabled target has been started and can go straight
    // to Update when enabled during a walk.
    target->SetEnabled(k.targetEnabled);
    actor->act = k.act;
    actor->done = false;
    got.clear();
    fresh.Tick(1.0f / 60);
    EXPECT_EQ(got, k.frame);
    got.clear();
    fresh.Tick(1.0f / 60);
    EXPECT_EQ(got, k.next);
    // got is declared after fresh and dies before it, so g_lines must leave it before the scene is
    // torn down.
    g_lines = &lines;
  }
}

TEST_F(HookListsTest, AComponentThatDisablesItselfIsSkippedAfterwardsAndTheWalkGoesOn) {
  // Logs first and disables itself second, so its line still shows in that frame. The "b" after it
  // proves that leaving the list during the walk does not make the walk skip the next component.
  struct SelfOff : UpdateOnly {
    void Update() override {
      UpdateOnly::Update();
      SetEnabled(false);
    }
  };
  Add<UpdateOnly>("a");
  Add<SelfOff>("self");
  Add<UpdateOnly>("b");
  EXPECT_EQ(Frame(), (Lines{"a.Update", "self.Update", "b.Update"}));
  EXPECT_EQ(Frame(), (Lines{"a.Update", "b.Update"}));
}

}  // namespace
