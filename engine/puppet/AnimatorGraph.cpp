/*
 * Reads an animation graph from JSON into checked, index-based data and answers lookups on it.
 * FromJson lets a GraphReader fill the graph's own vectors: parameters first, then states, then
 * transitions, since the later steps resolve names against the earlier ones. The first broken rule
 * throws a GraphError, which FromJson turns into an error text and an empty result, so no
 * half-read graph gets out. LoadFile reads the file, calls FromJson and adds the path to its
 * message. BlendWeight stands apart from reading and computes a blend's weight from a parameter's
 * value.
 */
#include "engine/puppet/AnimatorGraph.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/puppet/PoseLibrary.h"
#include "engine/puppet/PuppetJson.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Thrown while reading a graph, caught once at the top.
struct GraphError {
  std::string message;
};

class GraphReader {
 public:
  GraphReader(const PoseLibrary& poses, std::vector<AnimatorGraph::Parameter>& parameters,
              std::vector<AnimatorGraph::State>& states)
      : poses_(poses), parameters_(parameters), states_(states) {}

  static void Check(bool ok, const std::string& where, const std::string& what) {
    if (!ok) throw GraphError{where + ": " + what};
  }
  static void Keys(const Json& j, std::initializer_list<const char*> keys, const std::string& where) {
    std::string why;
    if (!puppet_json::OnlyKeys(j, keys, where, &why)) throw GraphError{why};
  }
  // The check comes first because operator[] on a const Json requires the key to exist. The
  // returned reference points into j, so j must outlive it.
  static const Json& Field(const Json& j, const char* key, const std::string& where) {
    Check(j.contains(key), where, std::string("needs \"") + key + "\"");
    return j[key];
  }
  static std::string String(const Json& j, const char* key, const std::string& where) {
    const Json& v = Field(j, key, where);
    // The type is tested first, since get on a value that is not a string would throw a Json
    // exception instead of a GraphError.
    Check(v.is_string() && !v.get<std::string>().empty(), where, std::string("\"") + key + "\" must be a name");
    return v.get<std::string>();
  }
  static float Number(const Json& j, const char* key, const std::string& where) {
    const Json& v = Field(j, key, where);
    Check(v.is_number() && std::isfinite(v.get<double>()), where, std::string("\"") + key + "\" must be a number");
    return static_cast<float>(v.get<double>());
  }

  std::string Pose(const Json& j, const char* key, const std::string& where) const {
    std::string name = String(j, key, where);
    Check(poses_.Find(name) != nullptr, where, "no pose named \"" + name + "\"");
    return name;
  }
  // Returns the index into parameters_, which is what motions and transitions store. A name found
  // with another type is an error of its own, so a trigger cannot drive a blend.
  int Param(const Json& j, const char* key, AnimatorParamType type, const std::string& where) const {
    std::string name = String(j, key, where);
    for (size_t i = 0; i < parameters_.size(); ++i) {
      if (parameters_[i].name != name) continue;
      Check(parameters_[i].type == type, where,
            "\"" + name + "\" is a " + AnimatorParamTypeName(parameters_[i].type) + " parameter, not a " +
                AnimatorParamTypeName(type));
      return static_cast<int>(i);
    }
    throw GraphError{where + ": no parameter named \"" + name + "\""};
  }
  int State(const std::string& name, const std::string& where) const {
    for (size_t i = 0; i < states_.size(); ++i)
      if (states_[i].name == name) return static_cast<int>(i);
    throw GraphError{where + ": no state named \"" + name + "\""};
  }

  void ReadParameters(const Json& j, const std::string& where) {
    Check(j.is_object(), where, "\"parameters\" must map names to \"float\", \"bool\" or \"trigger\"");
    // Json objects iterate in key order, not file order, so "depth", "held" and "go" get the
    // indexes 0, 2 and 1.
    for (auto it = j.begin(); it != j.end(); ++it) {
      std::string w = where + ": parameter \"" + it.key() + "\"";
      std::string type = it.value().is_string() ? it.value().get<std::string>() : "";
      AnimatorParamType t = AnimatorParamType::Float;
      if (type == "bool") t = AnimatorParamType::Bool;
      else if (type == "trigger") t = AnimatorParamType::Trigger;
      else Check(type == "float", w, "the type must be \"float\", \"bool\" or \"trigger\"");
      parameters_.push_back({it.key(), t});
    }
  }

  AnimatorGraph::Motion ReadMotion(const Json& s, const std::string& where) const {
    using Kind = AnimatorGraph::Motion::Kind;
    AnimatorGraph::Motion m;
    int given = int(s.contains("pose")) + int(s.contains("blend")) + int(s.contains("choose"));
    // Exactly one kind may be given. The pose and blend branches return early, so what is left
    // after them must be "choose".
    Check(given == 1, where, "needs one of \"pose\", \"blend\" or \"choose\"");
    if (s.contains("pose")) {
      m.pose = Pose(s, "pose", where);
      return m;
    }
    if (s.contains("blend")) {
      const Json& b = s["blend"];
      std::string w = where + ": blend";
      Check(b.is_object(), w, "must be an object");
      Keys(b, {"from", "to", "by", "weights", "wrap"}, w);
      m.kind = Kind::Blend;
      m.pose = Pose(b, "from", w);
      m.other = Pose(b, "to", w);
      m.param = Param(b, "by", AnimatorParamType::Float, w);
      const Json& weights = Field(b, "weights", w);
      // The size is tested before the elements are indexed. The weights may fall, as in [1, 0],
      // which makes the weight shrink while the parameter grows.
      Check(weights.is_array() && weights.size() == 2 && weights[0].is_number() && weights[1].is_number(), w,
            "\"weights\" must be two numbers");
      m.weightAt0 = static_cast<float>(weights[0].get<double>());
      m.weightAt1 = static_cast<float>(weights[1].get<double>());
      if (b.contains("wrap")) {
        m.wrap = Number(b, "wrap", w);
        // Zero is not accepted from the file because BlendWeight takes a wrap of 0, the default,
        // as no wrapping.
        Check(m.wrap > 0, w, "\"wrap\" must be above 0");
      }
      return m;
    }
    const Json& c = s["choose"];
    std::string w = where + ": choose";
    Check(c.is_object(), w, "must be an object");
    Keys(c, {"by", "threshold", "below", "atOrAbove"}, w);
    m.kind = Kind::Choose;
    m.param = Param(c, "by", AnimatorParamType::Float, w);
    m.threshold = Number(c, "threshold", w);
    m.pose = Pose(c, "below", w);
    m.other = Pose(c, "atOrAbove", w);
    return m;
  }

  void ReadStates(const Json& j, const std::string& where) {
    Check(j.is_array() && !j.empty(), where, "\"states\" must be a non-empty array");
    for (size_t i = 0; i < j.size(); ++i) {
      const Json& s = j[i];
      std::string w = where + ": state #" + std::to_string(i);
      Check(s.is_object(), w, "must be an object");
      std::string name = String(s, "name", w);
      w = where + ": state \"" + name + "\"";
      Keys(s, {"name", "pose", "blend", "choose"}, w);
      // Keeps names unique, so the first match in State and FindState is the only one.
      bool taken = std::any_of(states_.begin(), states_.end(), [&](const auto& st) { return st.name == name; });
      if (taken) throw GraphError{w + " is listed twice"};
      states_.push_back({name, ReadMotion(s, w)});
    }
  }

  // Stores indexes into the parameter and state lists, so both must be complete. A name that
  // matches nothing throws, so a finished transition holds valid indexes, with param left at -1
  // for an "after" condition.
  AnimatorGraph::Transition ReadTransition(const Json& t, const std::string& where) const {
    using When = AnimatorGraph::Transition::When;
    Check(t.is_object(), where, "must be an object");
    Keys(t, {"from", "to", "blend", "trigger", "when", "unless", "after"}, where);
    AnimatorGraph::Transition tr;
    const Json& from = Field(t, "from", where);
    // "any" leaves tr.from empty, which is the mark for any state. An empty list in the file is
    // rejected, or it would silently mean the same.
    if (!(from.is_string() && from.get<std::string>() == "any")) {
      Check(from.is_array() && !from.empty(), where, "\"from\" must be \"any\" or a list of states");
      for (const Json& f : from) {
        Check(f.is_string(), where, "\"from\" must list state names");
        tr.from.push_back(State(f.get<std::string>(), where));
      }
    }
    tr.to = State(String(t, "to", where), where);
    tr.blend = Number(t, "blend", where);
    Check(tr.blend >= 0, where, "\"blend\" must not be negative");
    int given = int(t.contains("trigger")) + int(t.contains("when")) + int(t.contains("unless")) +
                int(t.contains("after"));
    Check(given == 1, where, "needs one of \"trigger\", \"when\", \"unless\" or \"after\"");
    if (t.contains("trigger")) {
      tr.param = Param(t, "trigger", AnimatorParamType::Trigger, where);
    } else if (t.contains("after")) {
      tr.when = When::After;
      tr.seconds = Number(t, "after", where);
    } else {
      tr.when = When::BoolIs;
      // Exactly one key was given, so without "when" it must be "unless": {"unless": "held"} gives
      // value false and the index of held.
      tr.value = t.contains("when");
      tr.param = Param(t, tr.value ? "when" : "unless", AnimatorParamType::Bool, where);
    }
    return tr;
  }

 private:
  const PoseLibrary& poses_;
  std::vector<AnimatorGraph::Parameter>& parameters_;
  std::vector<AnimatorGraph::State>& states_;
};

}  // namespace

const char* AnimatorParamTypeName(AnimatorParamType type) {
  switch (type) {
    case AnimatorParamType::Float: return "float";
    case AnimatorParamType::Bool: return "bool";
    case AnimatorParamType::Trigger: return "trigger";
  }
  return "?";
}

std::optional<AnimatorGraph> AnimatorGraph::FromJson(const nlohmann::json& json, const std::string& name,
                                                     const PoseLibrary& poses, std::string* error) {
  AnimatorGraph g;
  g.name_ = name;
  const std::string where = "animator graph \"" + name + "\"";
  // The reader writes straight into g through references, so g must stay in place while the reader
  // is in use.
  GraphReader reader(poses, g.parameters_, g.states_);
  try {
    GraphReader::Check(json.is_object(), where, "expected an object");
    GraphReader::Keys(json, {"about", "parameters", "states", "transitions"}, where);
    if (json.contains("parameters")) reader.ReadParameters(json["parameters"], where);
    reader.ReadStates(GraphReader::Field(json, "states", where), where);
    if (json.contains("transitions")) {
      const Json& list = json["transitions"];
      GraphReader::Check(list.is_array(), where, "\"transitions\" must be an array");
      for (size_t i = 0; i < list.size(); ++i)
        g.transitions_.push_back(reader.ReadTransition(list[i], where + ": transition #" + std::to_string(i)));
    }
  } catch (const GraphError& e) {
    puppet_json::Fail(error, e.message);
    return std::nullopt;
  }
  return g;
}

std::optional<AnimatorGraph> AnimatorGraph::LoadFile(const std::string& path, const std::string& name,
                                                     const PoseLibrary& poses, std::string* error) {
  std::optional<nlohmann::json> j = puppet_json::ReadFile(path, error);
  if (!j) return std::nullopt;
  std::string why;
  // The reason goes into a local string first, so that the path can be put in front of it.
  std::optional<AnimatorGraph> g = FromJson(*j, name, poses, &why);
  if (!g) puppet_json::Fail(error, path + ": " + why);
  return g;
}

// Unlike the reader's Param, this gives the same -1 for an unknown name and for a known name of
// another type.
int AnimatorGraph::FindParameter(const std::string& name, AnimatorParamType type) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name && parameters_[i].type == type) return static_cast<int>(i);
  return -1;
}

int AnimatorGraph::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

float AnimatorGraph::BlendWeight(const Motion& blend, float value) {
  // Negative values are raised to 0 first because fmod keeps the sign of its first argument. The
  // test on wrap also keeps fmod from dividing by 0, which would yield NaN.
  if (blend.wrap > 0) value = std::fmod(std::max(0.0f, value), blend.wrap);
  return blend.weightAt0 + (blend.weightAt1 - blend.weightAt0) * std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
