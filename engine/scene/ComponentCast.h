#pragma once
// The lookups' cast from a component to a type it may be: asked once per concrete type (by its
// type id) and remembered, instead of a dynamic_cast (and its type-name comparisons) per
// component per lookup. Main thread only, as the scene is.
#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {

template <typename T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    constexpr ptrdiff_t kNot = std::numeric_limits<ptrdiff_t>::min();
    // Concrete type -> where its T part sits in it (kNot: it is not a T).
    static std::unordered_map<const std::type_info*, ptrdiff_t> offsets;
    // The type asked last answers first: lookups mostly meet the same few types in a row.
    static const std::type_info* lastType = nullptr;
    static ptrdiff_t lastOffset = kNot;
    const std::type_info* type = &typeid(*c);
    if (type != lastType) {
      auto it = offsets.find(type);
      if (it == offsets.end()) {
        T* t = dynamic_cast<T*>(c);
        ptrdiff_t off = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNot;
        it = offsets.emplace(type, off).first;
      }
      lastType = type;
      lastOffset = it->second;
    }
    if (lastOffset == kNot) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + lastOffset);
  }
}

}  // namespace engine
