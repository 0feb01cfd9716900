/*
 * Looks up nodes by path below a root and turns a miss into a ContentError that names the file and
 * node.
 */
#include "engine/ui/UIBinder.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

GameObject* UIBinder::TryObject(const std::string& path) const {
  if (!root_) return nullptr;
  if (path.empty()) return root_;
  return root_->Find(path);
}

GameObject* UIBinder::Object(const std::string& path) const {
  GameObject* o = TryObject(path);
  if (!o) Fail(path, "not found");
  return o;
}

void UIBinder::Fail(const std::string& path, const std::string& why) const {
  std::string rootName = root_ ? root_->name() : std::string("?");
  throw ContentError(file_ + ": node '" + rootName + (path.empty() ? "" : "/" + path) + "': " + why);
}

std::string UIBinder::KindName(const char* mangled) {
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the raw name if demangling fails. The buffer is malloc'd, hence free, which
  // accepts null.
  std::string s = status == 0 && d ? d : mangled;
  std::free(d);
  // "engine::Button" is shown as "Button".
  if (s.rfind("engine::", 0) == 0) s = s.substr(8);
  return s;
}

}  // namespace engine
