#pragma once
// Calls an optional link of GameStateLinks; an unset one is logged once by name and skipped,
// giving a default result.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"

template <typename F, typename... Args>
auto CallLink(const F& link, const char* name, Args&&... args) {
  using R = decltype(link(std::forward<Args>(args)...));
  if (link) return link(std::forward<Args>(args)...);
  static std::vector<std::string> told;
  if (std::find(told.begin(), told.end(), name) == told.end()) {
    told.push_back(name);
    engine::log::Debug("GameState: {} not available", name);
  }
  if constexpr (!std::is_void_v<R>) return R{};
}
