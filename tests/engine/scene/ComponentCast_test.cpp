// The lookups find a component by any type it is, at the right address, whatever base it has
// beside Component, and the remembered answer of one concrete type never leaks to another.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace {

using engine::Component;

struct Listener {
  virtual ~Listener() = default;
  int heard = 0;
  virtual void Hear() { ++heard; }
};
struct Base : Component {
  int base = 1;
};
struct Derived : Base {};
// Component is not its first base here: a Listener pointer sits at another address.
struct Both : Listener, Base {};
struct Other : Component {};

TEST(ComponentCast, FindsByEveryTypeAComponentIsAndNoneItIsNot) {
  engine::Scene scene;
  auto* a = scene.CreateObject("a");
  auto* both = a->AddComponent<Both>();
  auto* b = scene.CreateObject("b");
  auto* derived = b->AddComponent<Derived>();
  b->AddComponent<Other>();
  for (int round = 0; round < 2; ++round) {  // the first asks, the second reads what it learned
    SCOPED_TRACE(round);
    EXPECT_EQ(a->GetComponent<Both>(), both);
    EXPECT_EQ(a->GetComponent<Base>(), static_cast<Base*>(both));
    Listener* l = a->GetComponent<Listener>();
    ASSERT_EQ(l, static_cast<Listener*>(both));
    l->Hear();
    EXPECT_EQ(a->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(a->GetComponent<Other>(), nullptr);
    EXPECT_EQ(b->GetComponent<Base>(), derived);
    EXPECT_EQ(b->GetComponent<Listener>(), nullptr);
    EXPECT_EQ(b->GetComponents<Component>().size(), 2u);
  }
  EXPECT_EQ(both->heard, 2);
  EXPECT_EQ(scene.FindObjectsOfType<Base>().size(), 2u);
  EXPECT_EQ(scene.FindObjectOfType<Listener>(), static_cast<Listener*>(both));
}

}  // namespace
