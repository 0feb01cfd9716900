/*
 * Turns template names and JSON trees into scene objects. LoadDirectory and the Register calls
 * fill one map whose entries hold either a code factory or a JSON tree, and Instantiate picks the
 * path by which of the two is set. For JSON, BuildNode recursively creates the objects and
 * attaches their components, but only queues the field blocks; InstantiateJson reads those once
 * the whole tree stands, then moves the root to its real parent. Content errors are thrown as
 * ContentError, and InstantiateJson discards the half-built tree before passing them on.
 */
#include "engine/scene/Templates.h"

#include <filesystem>

#include "engine/core/BoundedInput.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// A function-local static is built on first use, so components can register from static
// initialisers in other files whatever order those run in.
std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Factories() {
  static std::map<std::string, Factory> f;
  return f;
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& type) {
  auto it = Factories().find(type);
  return it == Factories().end() ? nullptr : it->second();
}

Templates& Templates::Global() {
  static Templates t;
  return t;
}

void Templates::Register(const std::string& name, Factory factory) {
  entries_[name] = Entry{std::move(factory), {}, "<code>"};
}

// The null factory is what marks an entry as JSON; Json, Instantiate and BuildNode all test it.
void Templates::RegisterJson(const std::string& name, nlohmann::json tree, const std::string& file) {
  entries_[name] = Entry{nullptr, std::move(tree), file};
}

int Templates::LoadDirectory(const std::string& dir) {
  namespace fs = std::filesystem;
  int count = 0;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw ContentError(dir + ": template folder not found");
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration order is unspecified; sorting makes the load order and the log the same on
  // each run.
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    // With dir "assets", the file "assets/Prefabs/CoinPickup.json" becomes "Prefabs/CoinPickup".
    // generic_string keeps forward slashes on Windows too, so names match across platforms.
    std::string name = fs::relative(p, dir).replace_extension("").generic_string();
    std::string why;
    std::optional<std::string> text = ReadTextFile(p.string(), kContentLimits, &why);
    std::optional<nlohmann::json> j = text ? ParseJson(*text, kContentLimits, &why) : std::nullopt;
    if (text && !j)
      why = "malformed JSON: " + why;
    else if (j && !j->is_object())
      why = "a template must be a JSON object";
    // This test alone decides whether the file is used, so a failed read must have left its reason
    // in `why`, and a good read and parse must leave it empty.
    if (!why.empty()) {
      log::Error("templates: {}: {}; template '{}' skipped", p.string(), why, name);
      // An entry registered earlier under this name stays usable. skipped_ keeps just the latest
      // reason per name, while skippedFiles_ gains a line for each failure.
      skipped_[name] = p.string() + ": " + why;
      skippedFiles_.push_back(p.string() + ": " + why);
      continue;
    }
    skipped_.erase(name);
    RegisterJson(name, std::move(*j), p.string());
    ++count;
  }
  return count;
}

bool Templates::Has(const std::string& name) const { return entries_.count(name) > 0; }

std::vector<std::string> Templates::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : entries_) out.push_back(k);
  return out;
}

// Null for an unknown name and also for a template made by a factory. The pointer leads into the
// map: registering other names leaves it valid, Clear does not.
const nlohmann::json* Templates::Json(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() || it->second.factory ? nullptr : &it->second.tree;
}

const std::string& Templates::FileOf(const std::string& name) const {
  static const std::string none;
  auto it = entries_.find(name);
  return it == entries_.end() ? none : it->second.file;
}

void Templates::Clear() {
  entries_.clear();
  skipped_.clear();
  skippedFiles_.clear();
}

std::string Templates::NotFound(const std::string& name) const {
  auto it = skipped_.find(name);
  return "template '" + name + "' not found" +
         (it == skipped_.end() ? "" : " (its file was skipped: " + it->second + ")");
}

GameObject* Templates::Instantiate(Scene& scene, const std::string& name, GameObject* parent, const Vec3& position,
                                   const Quat& rotation) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) throw ContentError(NotFound(name));
  GameObject* obj = nullptr;
  if (it->second.factory) {
    obj = it->second.factory(scene, parent);
    if (!obj) throw ContentError("template '" + name + "': factory made nothing");
  } else {
    obj = InstantiateJson(scene, it->second.tree, it->second.file, parent);
  }
  // These replace the root's own placement even when the caller left the defaults. For a JSON
  // template they come after the root has left the inactive holder, so code woken by that move
  // sees the placement from the template.
  obj->SetPosition(position);
  obj->SetRotation(rotation);
  return obj;
}

GameObject* Templates::InstantiateJson(Scene& scene, const nlohmann::json& tree, const std::string& file,
                                       GameObject* parent) const {
  std::vector<Pending> pending;
  // Build under an inactive holder so nothing wakes before every field is read.
  GameObject* holder = scene.CreateObject("__instantiate", nullptr);
  holder->SetActive(false);
  GameObject* root = nullptr;
  try {
    root = BuildNode(scene, tree, file, holder, pending, 0);
    // Each queued block points into the JSON being built, or into entries_ for an included
    // template, so neither may change until this loop is done.
    for (auto& p : pending) {
      FieldReader reader(*p.block, p.file, p.node, root);
      p.component->ReadFields(reader);
    }
  } catch (...) {
    // The nodes were built under the holder, so destroying it takes the partial tree along.
    // Components that never awoke get no OnDestroy.
    scene.Destroy(holder);
    throw;
  }
  // The root has to leave before the holder is destroyed, or it would be destroyed with it. A null
  // parent makes it a root of the scene.
  root->SetParent(parent, false);
  scene.Destroy(holder);
  return root;
}

GameObject* Templates::BuildNode(Scene& scene, const nlohmann::json& node, const std::string& file,
                                 GameObject* parent, std::vector<Pending>& pending, int depth) const {
  // Throws in every case, and the checks below rely on that: they go on to use the value they have
  // just tested. The holder is left out of the reported path.
  auto fail = [&](const std::string& what) -> void {
    std::string where = node.is_object() && node.contains("name") && node["name"].is_string()
                            ? node["name"].get<std::string>()
                            : std::string("?");
    throw ContentError(file + ": node '" + (parent && parent->name() != "__instantiate" ? parent->Path() + "/" : "") +
                       where + "': " + what);
  };
  // Includes count towards the depth just as children do, so a template that includes itself stops
  // at depth 65 instead of exhausting the stack.
  if (depth > 64) fail("nesting too deep (a template that includes itself?)");
  if (!node.is_object()) fail("a node must be a JSON object");

  GameObject* obj = nullptr;
  // An including node contributes its name, transform and active flag; tag, layer, components and
  // children beside "template" are not read. The included tree is built with its own file name, so
  // errors inside it point there.
  if (node.contains("template")) {
    if (!node["template"].is_string()) fail("field 'template': expected a template name");
    std::string name = node["template"].get<std::string>();
    auto it = entries_.find(name);
    if (it == entries_.end()) fail("field 'template': " + NotFound(name));
    if (it->second.factory) {
      obj = it->second.factory(scene, parent);
    } else {
      obj = BuildNode(scene, it->second.tree, it->second.file, parent, pending, depth + 1);
    }
    if (node.contains("name") && node["name"].is_string()) obj->SetName(node["name"].get<std::string>());
  } else {
    std::string name = node.value("name", std::string("GameObject"));
    obj = scene.CreateObject(name, parent);
    if (node.contains("tag")) {
      if (!node["tag"].is_string()) fail("field 'tag': expected a string");
      obj->tag = node["tag"].get<std::string>();
    }
    if (node.contains("layer")) {
      if (!node["layer"].is_number_integer()) fail("field 'layer': expected a whole number");
      obj->layer = node["layer"].get<int>();
    }
    if (node.contains("components")) {
      if (!node["components"].is_array()) fail("field 'components': expected a list");
      for (const auto& block : node["components"]) {
        if (!block.is_object() || !block.contains("type") || !block["type"].is_string())
          fail("field 'components': each component needs a \"type\"");
        std::string type = block["type"].get<std::string>();
        auto comp = ComponentRegistry::Create(type);
        if (!comp) fail("unknown component type '" + type + "'");
        // Taken before the move, which leaves comp empty; the queued entry needs the pointer
        // later.
        Component* raw = comp.get();
        obj->Attach(std::move(comp));
        pending.push_back(Pending{raw, &block, file, obj});
      }
    }
    if (node.contains("children")) {
      if (!node["children"].is_array()) fail("field 'children': expected a list");
      for (const auto& ch : node["children"]) BuildNode(scene, ch, file, obj, pending, depth + 1);
    }
  }
  // Runs for both branches, with the present values as fallbacks, so an include that gives only
  // "position" keeps the rotation and scale of the included template.
  if (node.contains("transform")) {
    const auto& t = node["transform"];
    FieldReader r(t, file, obj, obj);
    obj->SetLocalPosition(r.Vector3("position", obj->localPosition()));
    obj->SetLocalRotation(r.Rotation("rotation", obj->localRotation()));
    obj->SetLocalScale(r.Vector3("scale", obj->localScale()));
  }
  if (node.contains("active")) {
    if (!node["active"].is_boolean()) fail("field 'active': expected true or false");
    obj->SetActive(node["active"].get<bool>());
  }
  return obj;
}

}  // namespace engine
