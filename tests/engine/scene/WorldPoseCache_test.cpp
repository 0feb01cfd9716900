// The transform's cached world pose against a walk up the parents, bit for bit, after every kind
// of change that can leave a cached pose behind: a parent moved, rotated or scaled, a child moved,
// reparenting, deep chains, objects created or destroyed around cached ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/WalkedPose.h"

namespace {

using engine::EulerDegrees;
using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// a - b - c - d - e - f (a deep chain), a - g (a sibling of b), h - i (another root).
struct Forest {
  Scene scene;
  GameObject *a, *b, *c, *d, *e, *f, *g, *h, *i;
  Forest() {
    a = scene.CreateObject("a");
    b = scene.CreateObject("b", a);
    c = scene.CreateObject("c", b);
    d = scene.CreateObject("d", c);
    e = scene.CreateObject("e", d);
    f = scene.CreateObject("f", e);
    g = scene.CreateObject("g", a);
    h = scene.CreateObject("h");
    i = scene.CreateObject("i", h);
    int n = 0;
    for (GameObject* o : All()) {
      ++n;
      o->SetLocalPosition({0.3f * n, 1.0f - 0.2f * n, 0.7f * (n % 3)});
      o->SetLocalRotation(EulerDegrees(11.0f * n, 23.0f * n, 7.0f * n));
      o->SetLocalScale({1.0f + 0.1f * n, 0.9f, n % 2 ? 1.25f : 0.8f});
    }
    a->SetLocalPosition({0, 1, 0});  // a zero for the negative-zero case
  }
  std::vector<GameObject*> All() const { return {a, b, c, d, e, f, g, h, i}; }
  void ReadAll() const {
    for (GameObject* o : All()) (void)o->position();
  }
  std::string Faults() const {
    std::string out;
    for (GameObject* o : All())
      if (std::string fault = zdtest::CachedPoseFault(*o); !fault.empty()) out += fault + "\n";
    return out;
  }
};

struct Change {
  const char* name;
  void (*apply)(Forest&);
};

const Change kChanges[] = {
    {"parent moved", [](Forest& t) { t.b->SetLocalPosition({2, -1, 0.5f}); }},
    {"parent rotated", [](Forest& t) { t.b->SetLocalRotation(EulerDegrees(40, 0, 10)); }},
    {"parent scaled", [](Forest& t) { t.b->SetLocalScale({2, 0.5f, 1}); }},
    {"root placed in the world", [](Forest& t) { t.a->SetPosition({5, 0, -3}); }},
    {"child moved", [](Forest& t) { t.d->SetLocalPosition({0, 0, 4}); }},
    {"leaf moved", [](Forest& t) { t.f->SetLocalRotation(EulerDegrees(0, 90, 0)); }},
    {"middle placed by world setters",
     [](Forest& t) {
       t.c->SetPosition({1, 2, 3});
       t.c->SetRotation(EulerDegrees(0, 45, 0));
     }},
    {"turned and aimed",
     [](Forest& t) {
       t.c->Rotate({0, 30, 0});
       t.e->LookAt({4, 4, 4});
     }},
    {"every level of the chain moved",
     [](Forest& t) {
       for (GameObject* o : {t.f, t.e, t.d, t.c, t.b, t.a}) o->SetLocalPosition(o->localPosition() + Vec3(0.5f, 0, 0));
     }},
    {"reparented keeping the world pose", [](Forest& t) { t.c->SetParent(t.i, true); }},
    {"reparented keeping the local pose", [](Forest& t) { t.c->SetParent(t.i, false); }},
    {"moved to the top", [](Forest& t) { t.d->SetParent(nullptr, false); }},
    {"new parent moved after reparenting",
     [](Forest& t) {
       t.c->SetParent(t.h, false);
       t.h->SetLocalPosition({-2, 0, 0});
     }},
    {"old parent moved after reparenting",
     [](Forest& t) {
       t.c->SetParent(t.g, true);
       t.b->SetLocalPosition({9, 9, 9});
       t.g->SetLocalScale({3, 3, 3});
     }},
    {"negative zero written over zero", [](Forest& t) { t.a->SetLocalPosition({-0.0f, 1, 0}); }},
    {"destroyed object leaves its parent", [](Forest& t) { t.scene.Destroy(t.c); }},
};

// Each change after every pose was read, and after only the leaves were (the lazily filled case).
TEST(WorldPoseCache, CachedPoseIsTheWalkedOneAfterEachChange) {
  for (const Change& change : kChanges)
    for (bool allRead : {true, false}) {
      SCOPED_TRACE(std::string(change.name) + (allRead ? ", all read before" : ", leaves read before"));
      Forest t;
      if (allRead) {
        t.ReadAll();
      } else {
        (void)t.f->position();
        (void)t.i->rotation();
      }
      change.apply(t);
      EXPECT_EQ(t.Faults(), "");
    }
}

TEST(WorldPoseCache, ReadsBetweenChangesNeverLeaveAStalePose) {
  Forest t;
  (void)t.f->position();
  t.a->SetLocalPosition({1, 0, 0});
  (void)t.c->position();  // a, b, c filled again; d, e, f still to do
  t.d->SetLocalRotation(EulerDegrees(0, 0, 60));
  t.b->SetLocalScale({1, 2, 1});
  (void)t.e->lossyScale();
  t.e->SetParent(t.g, true);
  t.a->Rotate({10, 0, 0});
  EXPECT_EQ(t.Faults(), "");
  GameObject* late = t.scene.CreateObject("late", t.f);  // under a cached parent
  late->SetLocalPosition({0, 1, 0});
  EXPECT_EQ(zdtest::CachedPoseFault(*late), "");
}

// The physics layer skips colliders whose version holds: it must move with every change that can
// move the pose, and stay put for objects the change cannot reach.
TEST(WorldPoseCache, VersionMovesWithThePoseOnly) {
  Forest t;
  t.ReadAll();
  auto versions = [&t] {
    std::vector<uint64_t> v;
    for (GameObject* o : t.All()) v.push_back(o->worldPoseVersion());
    return v;
  };
  const std::vector<uint64_t> before = versions();
  t.c->SetLocalPosition(t.c->localPosition());  // the same bits: nothing changed
  EXPECT_EQ(versions(), before);
  t.c->SetLocalPosition(t.c->localPosition() + Vec3(0, 1, 0));
  const std::vector<uint64_t> moved = versions();
  const std::vector<bool> expectMoved = {false, false, true, true, true, true, false, false, false};
  for (size_t k = 0; k < moved.size(); ++k)
    EXPECT_EQ(moved[k] != before[k], expectMoved[k]) << t.All()[k]->name();
  t.i->SetParent(t.f, false);
  EXPECT_NE(t.i->worldPoseVersion(), moved[8]);
  EXPECT_EQ(t.h->worldPoseVersion(), moved[7]);
  // Equal as numbers but not as bits: the write lands, in the local and the world pose.
  t.a->SetLocalPosition({-0.0f, 1, 0});
  EXPECT_TRUE(std::signbit(t.a->localPosition().x));
  EXPECT_TRUE(std::signbit(t.a->position().x));
  EXPECT_NE(t.a->worldPoseVersion(), moved[0]);
}

}  // namespace
