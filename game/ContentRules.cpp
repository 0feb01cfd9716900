/*
 * Tests numbers in parsed JSON without building objects, and reports each breach with its file and
 * field. CheckTree walks a template or layout recursively, taking a node's own fields, then its
 * components, then its children. CheckLocations goes over the flat location list. Rules apply to
 * fields that are present, so a missing one passes, and a node or list of the wrong shape is
 * skipped.
 */
#include "game/ContentRules.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <set>

namespace content_rules {

namespace {

using nlohmann::json;

class TreeRules {
 public:
  TreeRules(const std::string& file, ContentReport& report) : file_(file), report_(report) {}

  void Node(const json& node, const std::string& path) {
    if (!node.is_object()) return;  // the template reader names a node that is no object
    // Builds the path shown in messages, such as "Level/Jump/Target", with "?" for a node without
    // a name. The root is called with an empty path so that it gets no leading slash.
    const std::string here = path.empty() ? node.value("name", std::string("?")) : path + "/" + node.value("name", "?");
    // Children and components are left out because they are walked below under paths of their own;
    // including them would report the same number twice.
    for (auto it = node.begin(); it != node.end(); ++it)
      if (it.key() != "children" && it.key() != "components") Numbers(*it, here, it.key());
    if (node.contains("layer")) Layer(node["layer"], here, "layer");
    // The distance limit is for the position; other numbers of the transform have just the float
    // range test above.
    if (const json* t = Find(node, "transform")) {
      if (const json* p = Find(*t, "position")) Within(*p, here, "transform.position");
    }
    if (const json* list = Find(node, "components"); list && list->is_array())
      for (size_t i = 0; i < list->size(); ++i) Component((*list)[i], here, fmt::format("components[{}]", i));
    if (const json* children = Find(node, "children"); children && children->is_array())
      for (const auto& child : *children) Node(child, here);
  }

 private:
  // The result points into the tree and is valid as long as the tree is. A value that is no object
  // gives null, so callers can look inside a field without testing its kind.
  static const json* Find(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
  }

  void Fault(const std::string& node, const std::string& field, const std::string& rule) {
    report_.Problem(fmt::format("{}: node '{}': field '{}': {}", file_, node, field, rule));
  }

  void Numbers(const json& value, const std::string& node, const std::string& field) {
    // Integers are not tested because they cannot break the rule: the largest 64-bit one is about
    // 1.8e19, far below the float limit of about 3.4e38.
    if (value.is_number_float()) {
      const double v = value.get<double>();
      // A number such as 1e39 fits a double and so parses well, but it is beyond the range of a
      // float.
      if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
        Fault(node, field, fmt::format("must be a finite number within the range of a float (is {})", value.dump()));
    } else if (value.is_array()) {
      // Recursion extends the field name, so the message points at the exact element, for example
      // "transform.scale[1]".
      for (size_t i = 0; i < value.size(); ++i) Numbers(value[i], node, fmt::format("{}[{}]", field, i));
    } else if (value.is_object()) {
      for (auto it = value.begin(); it != value.end(); ++it) Numbers(*it, node, field + "." + it.key());
    }
  }

  // A layer, or a mask given as a list of layers.
  void Layer(const json& value, const std::string& node, const std::string& field) {
    if (value.is_array()) {
      for (size_t i = 0; i < value.size(); ++i) Layer(value[i], node, fmt::format("{}[{}]", field, i));
      return;
    }
    // The kind is tested first because get<long long> throws on a string. 0 and 31 pass; -1, 32
    // and 3.0 do not, as 3.0 is stored as a float.
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 31)
      Fault(node, field, fmt::format("must be a layer 0-31 (is {})", value.dump()));
  }

  // Each number of a vector (or a lone number) passes `ok`.
  template <typename Rule>
  void EachNumber(const json& value, const std::string& node, const std::string& field, const char* rule, Rule ok) {
    // A value that is neither a number nor an array passes without a message. An array gives one
    // problem for each element that breaks the rule.
    if (value.is_number()) {
      if (!ok(value.get<double>())) Fault(node, field, fmt::format("{} (is {})", rule, value.dump()));
    } else if (value.is_array()) {
      for (size_t i = 0; i < value.size(); ++i) EachNumber(value[i], node, fmt::format("{}[{}]", field, i), rule, ok);
    }
  }

  // The limit holds for each coordinate, not for the length: [9000, 9000, 0] passes although it is
  // about 12728 m long. CheckZones measures the length for placed markers.
  void Within(const json& value, const std::string& node, const std::string& field) {
    EachNumber(value, node, field, "must lie within 10000 m of the origin",
               [](double v) { return std::fabs(v) <= kWorldExtent; });
  }

  void Component(const json& block, const std::string& node, const std::string& at) {
    if (!block.is_object()) return;
    // Runs for any component type, so a type without rules of its own below still has its floats
    // tested.
    for (auto it = block.begin(); it != block.end(); ++it) Numbers(*it, node, at + "." + it.key());
    const std::string type = block.value("type", std::string());
    // Gives names such as "components[2].radius (SphereCollider)", so the block can be found by
    // index and by type.
    auto field = [&](const char* key) { return fmt::format("{}.{} ({})", at, key, type); };
    auto positive = [](double v) { return v > 0; };
    if (type == "CapsuleCollider" || type == "SphereCollider") {
      // The radius has to be above 0, while a height of exactly 0 is accepted.
      if (const json* r = Find(block, "radius")) EachNumber(*r, node, field("radius"), "must be above 0", positive);
      if (const json* h = Find(block, "height"))
        EachNumber(*h, node, field("height"), "must not be negative", [](double v) { return v >= 0; });
    }
    if (type == "BoxCollider") {
      if (const json* s = Find(block, "size"))
        EachNumber(*s, node, field("size"), "must be above 0 and at most 20000 m",
                   [](double v) { return v > 0 && v <= 2 * kWorldExtent; });
    }
    if (type == "CapsuleCollider" || type == "SphereCollider" || type == "BoxCollider")
      if (const json* c = Find(block, "center")) Within(*c, node, field("center"));
    auto notNegative = [](double v) { return v >= 0; };
    if (type == "Rigidbody") {
      // A mass of 0 is refused, but angularDrag and maxAngularVelocity may be 0.
      if (const json* m = Find(block, "mass")) EachNumber(*m, node, field("mass"), "must be above 0", positive);
      for (const char* key : {"angularDrag", "maxAngularVelocity"})
        if (const json* v = Find(block, key)) EachNumber(*v, node, field(key), "must not be negative", notNegative);
    }
    if (type == "Cannon")  // a ball every frame otherwise
      if (const json* i = Find(block, "interval")) EachNumber(*i, node, field("interval"), "must be above 0", positive);
    if (type == "LevelDefinition")
      if (const json* m = Find(block, "maxJumps"); m && (!m->is_number_integer() || m->get<long long>() < 0))
        Fault(node, field("maxJumps"), fmt::format("must be a whole number, not negative (is {})", m->dump()));
    if (type == "GamePlayer")
      for (const char* key : {"footCollisionLayer", "playerLayer"})
        if (const json* l = Find(block, key)) Layer(*l, node, field(key));
  }

  // References, not copies: the name and the report must outlive the walker. CheckTree keeps to
  // this by using a temporary within one statement.
  const std::string& file_;
  ContentReport& report_;
};

}  // namespace

void CheckTree(const nlohmann::json& tree, const std::string& file, ContentReport& report) {
  TreeRules(file, report).Node(tree, "");
}

void CheckLocations(const nlohmann::json& root, const std::string& file, ContentReport& report) {
  if (!root.is_object() || !root.contains("locations") || !root["locations"].is_array()) return;  // Data names it
  std::set<long long> ids;
  const json& list = root["locations"];
  for (size_t i = 0; i < list.size(); ++i) {
    const json& loc = list[i];
    if (!loc.is_object()) continue;
    const std::string at = fmt::format("{}: locations[{}]", file, i);
    // Looks at the direct fields of a location and not inside nested lists or objects.
    for (auto it = loc.begin(); it != loc.end(); ++it)
      if (it->is_number_float() && !std::isfinite(it->get<double>()))
        report.Problem(fmt::format("{}.{}: must be a finite number", at, it.key()));
    // Ids 1, 2, 1 give one problem, at locations[2]. An id that is missing or no integer is left
    // out of the comparison.
    if (loc.contains("id") && loc["id"].is_number_integer() && !ids.insert(loc["id"].get<long long>()).second)
      report.Problem(fmt::format("{}.id: location id {} is used twice", at, loc["id"].get<long long>()));
    if (loc.contains("starGateCount")) {
      const json& gate = loc["starGateCount"];
      // An absent count passes, while 2.5, -1 and "3" in quotes are all reported.
      if (!gate.is_number_integer() || gate.get<long long>() < 0)
        report.Problem(fmt::format("{}.starGateCount: must be a whole number, not negative (is {})", at, gate.dump()));
    }
  }
}

}  // namespace content_rules
