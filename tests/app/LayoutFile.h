#pragma once
// Where a layout file puts an element, worked out from the file alone (anchors, pivot, anchored
// position and size of the element and each parent, the root filling the 1080 x 1920 canvas),
// so the tests can say where the game should have drawn it. Layout groups are not applied: ask
// for their holders, not for what they arrange.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"
#include "ShotImage.h"

namespace shots {

class LayoutFile {
 public:
  explicit LayoutFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    root_ = nlohmann::json::parse(in);
  }

  // The rectangle of the element at `path` ("Top/Score", below the root), in layout units
  // with y up and the canvas's bottom left at (0, 0); throws when there is no such element.
  void RectOf(const std::string& path, engine::Vec2& min, engine::Vec2& max) const {
    engine::Vec2 pmin(0, 0), pmax(1080, 1920);
    Place(root_, pmin, pmax);
    const nlohmann::json* node = &root_;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
      node = Child(*node, name);
      if (!node) throw std::runtime_error("no element " + path);
      Place(*node, pmin, pmax);
    }
    min = pmin;
    max = pmax;
  }
  // The same in the pixels of a 540 x 960 frame (top-left origin, y down).
  PixelRect PixelsOf(const std::string& path) const {
    engine::Vec2 min, max;
    RectOf(path, min, max);
    const float s = 0.5f;
    return {static_cast<int>(min.x * s + 0.5f), static_cast<int>((1920 - max.y) * s + 0.5f),
            static_cast<int>(max.x * s + 0.5f), static_cast<int>((1920 - min.y) * s + 0.5f)};
  }

 private:
  static const nlohmann::json* Child(const nlohmann::json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const auto& c : node["children"])
      if (c.value("name", "") == name) return &c;
    return nullptr;
  }
  static engine::Vec2 Vec(const nlohmann::json& rt, const char* key, engine::Vec2 fallback) {
    if (!rt.contains(key)) return fallback;
    return {rt[key][0].get<float>(), rt[key][1].get<float>()};
  }
  // Lays the node out in its parent's rectangle [min, max] and returns its own there.
  static void Place(const nlohmann::json& node, engine::Vec2& min, engine::Vec2& max) {
    if (!node.contains("components")) return;
    for (const auto& c : node["components"]) {
      if (c.value("type", "") != "RectTransform") continue;
      const engine::Vec2 anchor = Vec(c, "anchor", {0.5f, 0.5f});
      const engine::Vec2 aMin = Vec(c, "anchorMin", anchor), aMax = Vec(c, "anchorMax", anchor);
      const engine::Vec2 pivot = Vec(c, "pivot", {0.5f, 0.5f});
      const engine::Vec2 pos = Vec(c, "anchoredPosition", {0, 0});
      const engine::Vec2 size = Vec(c, "sizeDelta", {100, 100});
      const engine::Vec2 parent = max - min;
      const engine::Vec2 lo = min + aMin * parent + pos - size * pivot;
      const engine::Vec2 hi = min + aMax * parent + pos + size * (engine::Vec2(1, 1) - pivot);
      min = lo;
      max = hi;
      return;
    }
  }
  nlohmann::json root_;
};

}  // namespace shots
