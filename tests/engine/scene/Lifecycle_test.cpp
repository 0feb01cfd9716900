/*
 * Checks the order in which a scene calls the lifecycle callbacks of its components, and how a
 * hierarchy composes poses and finds objects. A Recorder adds one line per callback to the vector
 * behind g_log. The tests change the scene or Tick it, then call Take, which empties the log, so
 * each comparison covers only the calls since the one before. The Hierarchy tests need no log and
 * read poses and lookups straight from a scene of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace {

using engine::GameObject;
using engine::Scene;

std::vector<std::string>* g_log = nullptr;

class Recorder : public engine::Component {
 public:
  std::string id = "r";
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void FixedUpdate() override { Add("FixedUpdate"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }

 private:
  // The null check is needed at teardown: the fixture clears g_log before its scene member is
  // destroyed, and callbacks that run then are dropped.
  void Add(const std::string& what) {
    if (g_log) g_log->push_back(id + "." + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }  // the scene member tears down after this
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  std::vector<std::string> log;
  Scene scene;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameRunsStartBeforeFixedUpdateAndUpdate) {
  auto* go = scene.CreateObject("a");
  go->AddComponent<Recorder>();
  // Awake and OnEnable come from AddComponent itself, before any Tick. Start waits for the first
  // frame and is not repeated in the second.
  EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
  scene.Tick(1.0f / 60);
  EXPECT_EQ(Take(), (Lines{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  scene.Tick(1.0f / 60);
  EXPECT_EQ(Take(), (Lines{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnlyWhenActivated) {
  auto* parent = scene.CreateObject("p");
  parent->SetActive(false);
  // The child is active by its own flag but not in the hierarchy, because its parent is off.
  // Waking follows the hierarchy, so neither AddComponent nor a Tick calls anything on the
  // Recorder until the parent is activated.
  auto* child = scene.CreateObject("c", parent);
  child->AddComponent<Recorder>();
  scene.Tick(1.0f / 60);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"r.Awake", "r.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (Lines{"r.OnDisable"}));
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Lines{"r.OnEnable"}));  // Awake only once
}

TEST_F(LifecycleTest, DisabledComponentAwakesButGetsNoUpdatesUntilEnabled) {
  auto* go = scene.CreateObject("a");
  // The object is switched off first so that the component can be disabled before it wakes; on an
  // active object AddComponent would already have run Awake and OnEnable.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  go->SetActive(true);
  scene.Tick(1.0f / 60);
  EXPECT_EQ(Take(), (Lines{"r.Awake"}));
  // Awake needed only an active object. OnEnable and Start also need the component enabled, so
  // they come now, and Awake does not come again.
  r->SetEnabled(true);
  scene.Tick(1.0f / 60);
  EXPECT_EQ(Take(), (Lines{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyReadsAsNoneAtOnceAndCallsDisableThenDestroy) {
  auto* go = scene.CreateObject("a");
  auto* child = scene.CreateObject("b", go);
  auto* r = child->AddComponent<Recorder>();
  // One handle is to the destroyed object and one to a component on its child, so both checks
  // together show that the destruction reaches down the tree before Destroy returns.
  engine::Ref<GameObject> handle(go);
  engine::Ref<Recorder> compHandle(r);
  scene.Tick(1.0f / 60);
  Take();
  scene.Destroy(go);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(compHandle);
  EXPECT_EQ(Take(), (Lines{"r.OnDisable", "r.OnDestroy"}));
  // The callbacks already ran inside Destroy; the next frame must not repeat them, and after it
  // the scene counts no objects.
  scene.Tick(1.0f / 60);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(scene.ObjectCount(), 0u);
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  auto* go = scene.CreateObject("a");
  go->AddComponent<Recorder>();
  scene.Tick(1.0f / 60);
  Take();
  // Uses up the log through Take, so each call counts only the fixed steps since the last one.
  auto fixedCount = [&] {
    auto lines = Take();
    return std::count(lines.begin(), lines.end(), std::string("r.FixedUpdate"));
  };
  // A frame of 2/60 s holds two fixed steps.
  scene.Tick(2.0f / 60);
  EXPECT_EQ(fixedCount(), 2);
  // At scale 0 the scaled delta is 0 and no fixed step runs, while the unscaled delta still
  // reports the real 1/60 s.
  scene.time().timeScale = 0.0f;
  scene.Tick(1.0f / 60);
  EXPECT_EQ(fixedCount(), 0);
  EXPECT_FLOAT_EQ(scene.time().deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime, 1.0f / 60);
  // At half speed each Tick adds 1/120 s, less than a step. Two of them make one step, so the
  // remainder has to carry over between frames.
  scene.time().timeScale = 0.5f;
  scene.Tick(1.0f / 60);
  scene.Tick(1.0f / 60);
  EXPECT_EQ(fixedCount(), 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Component {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      struct Late : Recorder {
        // Set in the constructor because Awake runs inside AddComponent, before the caller could
        // change the id.
        Late() { id = "late"; }
      };
      gameObject()->AddComponent<Late>();
    }
  };
  auto* go = scene.CreateObject("a");
  go->AddComponent<Spawner>();
  scene.Tick(1.0f / 60);
  // Added in the middle of the Update pass, the component wakes at once but gets no LateUpdate in
  // this frame, although that pass is still to come; it has to be started first.
  EXPECT_EQ(Take(), (Lines{"late.Awake", "late.OnEnable"}));
  scene.Tick(1.0f / 60);
  EXPECT_EQ(Take(), (Lines{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST(Hierarchy, WorldTransformsComposeAndReparentingKeepsWorldPose) {
  Scene scene;
  auto* a = scene.CreateObject("a");
  auto* b = scene.CreateObject("b", a);
  a->SetLocalPosition({1, 0, 0});
  // The quarter turn about y takes +z to +x, so b's local (0, 0, 2) becomes (2, 0, 0), and a's own
  // (1, 0, 0) brings it to (3, 0, 0) in the world.
  a->SetLocalRotation(engine::EulerDegrees(0, 90, 0));
  b->SetLocalPosition({0, 0, 2});
  engine::Vec3 p = b->position();
  EXPECT_NEAR(p.x, 3.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  // With true the world pose is kept and the local one recomputed: b stays at x = 3 as a root, and
  // back under a its local z is 2 again.
  b->SetParent(nullptr, true);
  EXPECT_NEAR(b->position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(b->forward(), engine::Vec3(1, 0, 0)), 1.0f, 1e-5f);
  b->SetParent(a, true);
  EXPECT_NEAR(b->localPosition().z, 2.0f, 1e-5f);
  EXPECT_EQ(a->Find("b"), b);
  EXPECT_EQ(b->Path(), "a/b");
}

TEST(Hierarchy, LookupsByNameAndType) {
  Scene scene;
  auto* root = scene.CreateObject("root");
  auto* hidden = scene.CreateObject("hidden", root);
  auto* deep = scene.CreateObject("deep", hidden);
  struct Marker : engine::Component {};
  deep->AddComponent<Marker>();
  hidden->SetActive(false);
  EXPECT_EQ(scene.Find("deep"), nullptr);  // inactive objects are not found by name
  // A path search from an object does reach inactive children, unlike the search through the
  // scene. The component search skips them unless it is passed true.
  EXPECT_EQ(root->Find("hidden/deep"), deep);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Marker>(true), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(scene.Find("deep"), deep);
  EXPECT_EQ(scene.Find("root/hidden/deep"), deep);
  EXPECT_NE(scene.FindObjectOfType<Marker>(), nullptr);
}

}  // namespace
