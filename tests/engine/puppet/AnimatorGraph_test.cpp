/*
 * Checks that an animator graph read from JSON comes out with its names resolved to indexes, and
 * that a faulty one is refused with a message. The first two tests splice JSON text through Graph
 * and hand it to FromJson with the small library from TwoPoses, then look at the parsed graph or
 * the error string. The last test needs no JSON: it fills in Motion values by hand and calls
 * BlendWeight directly.
 */
#include "engine/puppet/AnimatorGraph.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/puppet/PoseLibrary.h"

namespace engine {
namespace {

// The poses carry names but no rotations, which is enough here because these tests only need the
// names to resolve. "a" and "b" exist, so a graph that asks for "c" must fail.
PoseLibrary TwoPoses() {
  PoseLibrary poses;
  poses.Add({"a", {}});
  poses.Add({"b", {}});
  return poses;
}

// A valid graph with the given states and transitions spliced in.
std::string Graph(const std::string& states, const std::string& transitions = "[]") {
  // The parameters are fixed at a float "x", a bool "on" and a trigger "go". Both arguments are
  // the text of whole JSON arrays, brackets included.
  return R"({"parameters": {"x": "float", "on": "bool", "go": "trigger"}, "states": )" + states +
         R"(, "transitions": )" + transitions + "}";
}

TEST(AnimatorGraph, ReadsStatesParametersAndTransitionsInOrder) {
  std::string error;
  std::optional<AnimatorGraph> g = AnimatorGraph::FromJson(
      nlohmann::json::parse(Graph(R"([{"name": "A", "pose": "a"},
          {"name": "B", "blend": {"from": "a", "to": "b", "by": "x", "weights": [0.5, 1], "wrap": 2}},
          {"name": "C", "choose": {"by": "x", "threshold": 0.5, "below": "a", "atOrAbove": "b"}}])",
                                  R"([{"from": "any", "trigger": "go", "to": "B", "blend": 0.1},
          {"from": ["B", "C"], "unless": "on", "to": "A", "blend": 0.2},
          {"from": ["A"], "after": 0.8, "to": "C", "blend": 0}])")),
      "test", TwoPoses(), &error);
  ASSERT_TRUE(g) << error;
  EXPECT_EQ(g->name(), "test");
  ASSERT_EQ(g->states().size(), 3u);
  // Indexes follow the order of the "states" array: A is 0, B is 1 and C is 2. The transition
  // checks below rely on these numbers.
  EXPECT_EQ(g->FindState("C"), 2);
  EXPECT_EQ(g->FindState("D"), -1);
  EXPECT_EQ(g->states()[1].motion.kind, AnimatorGraph::Motion::Kind::Blend);
  EXPECT_EQ(g->states()[2].motion.other, "b");
  EXPECT_GE(g->FindParameter("on", AnimatorParamType::Bool), 0);
  EXPECT_EQ(g->FindParameter("on", AnimatorParamType::Float), -1) << "a name is found with its type only";
  ASSERT_EQ(g->transitions().size(), 3u);
  const auto& t = g->transitions();
  // "any" is stored as an empty source list, so code that reads from must take empty as "from
  // every state", not as "from none".
  EXPECT_TRUE(t[0].from.empty());
  EXPECT_EQ(t[1].when, AnimatorGraph::Transition::When::BoolIs);
  // "unless" shares the BoolIs kind with "when"; what tells it apart is the value false.
  EXPECT_FALSE(t[1].value);
  EXPECT_EQ(t[1].from, (std::vector<int>{1, 2}));
  EXPECT_EQ(t[2].when, AnimatorGraph::Transition::When::After);
  // seconds holds the 0.8 of "after", not the length of the blend, which is 0 for this transition.
  EXPECT_FLOAT_EQ(t[2].seconds, 0.8f);
  EXPECT_EQ(t[2].to, 2);
}

TEST(AnimatorGraph, BadGraphsAreRefusedWithWhatIsWrongNamed) {
  struct Case {
    std::string json;
    const char* expected;
  };
  // A valid state list for the transition cases, so that the fault can only lie in the transition.
  const std::string a = R"([{"name": "A", "pose": "a"}])";
  // A state with no motion and a state with two get the same "needs one of" message. The last case
  // spells out its whole graph because Graph fixes the parameters.
  std::vector<Case> cases = {
      {Graph("[]"), "non-empty"},
      {Graph(R"([{"name": "A", "pose": "c"}])"), "state \"A\": no pose named \"c\""},
      {Graph(R"([{"name": "A", "pose": "a"}, {"name": "A", "pose": "b"}])"), "\"A\" is listed twice"},
      {Graph(R"([{"name": "A"}])"), "needs one of \"pose\""},
      {Graph(R"([{"name": "A", "pose": "a", "choose": {}}])"), "needs one of \"pose\""},
      {Graph(R"([{"name": "A", "blend": {"from": "a", "to": "b", "by": "y", "weights": [0, 1]}}])"),
       "no parameter named \"y\""},
      {Graph(R"([{"name": "A", "blend": {"from": "a", "to": "b", "by": "on", "weights": [0, 1]}}])"),
       "\"on\" is a bool parameter, not a float"},
      {Graph(R"([{"name": "A", "blend": {"from": "a", "to": "b", "by": "x", "weights": [0]}}])"),
       "\"weights\" must be two numbers"},
      {Graph(R"([{"name": "A", "blend": {"from": "a", "to": "b", "by": "x", "weights": [0, 1], "wrap": 0}}])"),
       "\"wrap\" must be above 0"},
      {Graph(R"([{"name": "A", "choose": {"by": "x", "below": "a", "atOrAbove": "b"}}])"), "needs \"threshold\""},
      {Graph(a, R"([{"from": "any", "trigger": "go", "to": "B", "blend": 0.1}])"),
       "transition #0: no state named \"B\""},
      {Graph(a, R"([{"from": ["A"], "trigger": "on", "to": "A", "blend": 0.1}])"), "\"on\" is a bool parameter"},
      {Graph(a, R"([{"from": ["A"], "when": "go", "to": "A", "blend": 0.1}])"), "\"go\" is a trigger parameter"},
      {Graph(a, R"([{"from": "A", "after": 1, "to": "A", "blend": 0.1}])"), "\"from\" must be \"any\""},
      {Graph(a, R"([{"from": ["A"], "to": "A", "blend": 0.1}])"), "needs one of \"trigger\""},
      {Graph(a, R"([{"from": ["A"], "after": 1, "to": "A"}])"), "needs \"blend\""},
      {Graph(a, R"([{"from": ["A"], "after": 1, "to": "A", "blend": 0.1, "wen": "on"}])"), "unknown key \"wen\""},
      {R"({"parameters": {"x": "int"}, "states": [{"name": "A", "pose": "a"}]})", "parameter \"x\": the type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(AnimatorGraph::FromJson(nlohmann::json::parse(c.json), "test", TwoPoses(), &error));
    // The message must name the graph as well as the fault, so both pieces are looked for
    // separately.
    EXPECT_NE(error.find("animator graph \"test\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(AnimatorGraph, BlendWeightRunsBetweenItsWeightsOverTheClampedOrWrappedValue) {
  AnimatorGraph::Motion wrapped;
  wrapped.weightAt0 = 0.5f;
  wrapped.weightAt1 = 1.0f;
  wrapped.wrap = 2.0f;
  AnimatorGraph::Motion plain;
  plain.weightAt0 = 0.0f;
  plain.weightAt1 = 0.5f;
  struct Case {
    const AnimatorGraph::Motion* blend;
    float value, expected;
  };
  // With a wrap of 2, the value 2.5 counts as 0.5 and gives 0.75, halfway from 0.5 to 1, while 1.5
  // is past 1 and stays at weightAt1. A value of -1 gives weightAt0: it is not carried round to 1,
  // which would give a weight of 1. Without a wrap, 3 is held at weightAt1.
  for (Case c : {Case{&wrapped, 0, 0.5f}, Case{&wrapped, 0.5f, 0.75f}, Case{&wrapped, 1, 1}, Case{&wrapped, 1.5f, 1},
                 Case{&wrapped, 2.5f, 0.75f}, Case{&wrapped, -1, 0.5f}, Case{&plain, 0.5f, 0.25f},
                 Case{&plain, 3, 0.5f}, Case{&plain, -1, 0}}) {
    EXPECT_FLOAT_EQ(AnimatorGraph::BlendWeight(*c.blend, c.value), c.expected)
        << "value " << c.value << (c.blend == &wrapped ? " wrapped" : "");
  }
}

}  // namespace
}  // namespace engine
