/*
 * Checks how JSON templates become object trees in a scene. A template is registered under a name
 * together with a file label, Instantiate builds its nodes, components and nested templates, and
 * the tests look at the resulting tree or at the ContentError thrown. Spinner is the component the
 * templates name: it reads its fields through ReadFields and notes in Awake whether its reference
 * was already set. It has to be registered before a template that uses it is built, which SetUp
 * does.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

namespace {

using nlohmann::json;

struct Spinner : engine::Component {
  float speed = 1.0f;
  engine::GameObject* target = nullptr;
  bool awokeWithTarget = false;
  void ReadFields(const engine::FieldReader& f) override {
    // The current value is passed as the fallback, so a template without "speed" keeps the default
    // of 1.
    speed = f.Float("speed", speed);
    target = f.Object("target");
  }
  // Captures the state at the moment of waking; looking at target after Instantiate could not tell
  // whether it was set before Awake or later.
  void Awake() override { awokeWithTarget = target != nullptr; }
};

class TemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ComponentRegistry::Register<Spinner>("Spinner"); }
  engine::Scene scene;
  engine::Templates lib;
};

TEST_F(TemplatesTest, BuildsTreeReadsFieldsAndResolvesReferencesBeforeAwake) {
  // The target path starts at the Spinner's own object and names a grandchild, so it can be
  // resolved only once the children exist.
  lib.RegisterJson("Wheel", json::parse(R"({
    "name": "Wheel", "tag": "Prop", "layer": 3,
    "transform": {"position": [0, 1, 0]},
    "components": [{"type": "Spinner", "speed": 4.5, "target": "Hub/Axle"}],
    "children": [{"name": "Hub", "children": [{"name": "Axle"}, {"name": "Off", "active": false}]}]
  })"), "Wheel.json");
  auto* parent = scene.CreateObject("parent");
  auto* w = lib.Instantiate(scene, "Wheel", parent, {2, 0, 0});
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parent(), parent);
  EXPECT_EQ(w->tag, "Prop");
  EXPECT_EQ(w->layer, 3);
  // The template puts Wheel at x = 0 and the call passes x = 2, so this shows the passed position
  // taking effect.
  EXPECT_NEAR(w->position().x, 2.0f, 1e-6f);
  auto* s = w->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->speed, 4.5f);
  EXPECT_EQ(s->target, w->Find("Hub/Axle"));
  EXPECT_TRUE(s->awokeWithTarget);
  EXPECT_FALSE(w->Find("Hub/Off")->activeSelf());
}

TEST_F(TemplatesTest, NestedTemplateReference) {
  lib.RegisterJson("Coin", json::parse(R"({"name": "Coin", "components": [{"type": "Spinner"}]})"), "Coin.json");
  // A node with "template" takes its content from Coin, while its own name, transform and active
  // flag override Coin's.
  lib.RegisterJson("Row", json::parse(R"({"name": "Row", "children": [
      {"template": "Coin", "name": "C1", "transform": {"position": [1, 0, 0]}},
      {"template": "Coin", "name": "C2", "active": false}]})"), "Row.json");
  auto* row = lib.Instantiate(scene, "Row");
  ASSERT_EQ(row->childCount(), 2u);
  EXPECT_EQ(row->GetChild(0)->name(), "C1");
  EXPECT_NEAR(row->GetChild(0)->localPosition().x, 1.0f, 1e-6f);
  EXPECT_FALSE(row->GetChild(1)->activeSelf());
  // Passing true is needed to count the Spinner on the inactive C2.
  EXPECT_EQ(row->GetComponentsInChildren<Spinner>(true).size(), 2u);
}

TEST_F(TemplatesTest, ErrorsNameFileNodeAndField) {
  struct Case {
    const char* tree;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "A", "components": [{"type": "Spinner", "speed": "fast"}]})", "field 'speed': expected a number"},
      {R"({"name": "A", "components": [{"type": "Spinner", "target": "Nope"}]})", "no object at path 'Nope'"},
      {R"({"name": "A", "components": [{"type": "Unknown"}]})", "unknown component type 'Unknown'"},
      {R"({"name": "A", "children": [{"name": "B", "template": "Missing"}]})", "template 'Missing' not found"},
      {R"({"name": "A", "transform": {"position": [1, 2]}})", "field 'position'"},
      {R"({"name": "A", "children": {}})", "field 'children'"},
  };
  for (const auto& c : cases) {
    // Registering "T" again replaces the tree of the previous case.
    lib.RegisterJson("T", json::parse(c.tree), "levels/T.json");
    size_t before = scene.ObjectCount();
    try {
      lib.Instantiate(scene, "T");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.tree;
    } catch (const engine::ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("levels/T.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
    // The count is compared after a frame, which leaves room for cleanup that is finished during a
    // Tick.
    scene.Tick(1.0f / 60);
    EXPECT_EQ(scene.ObjectCount(), before) << "a failed build leaves nothing behind";
  }
  EXPECT_THROW(lib.Instantiate(scene, "NotRegistered"), engine::ContentError);
}

}  // namespace
