#pragma once
// Where a character's drawn body lies in a camera's view: its box's corners projected into the
// viewport (0..1, y up) and whether all of them lie in front of the near plane.
#include <algorithm>
#include <string>

#include "engine/render/Camera.h"
#include "gameplay/CharacterBounds.h"

namespace zdtest {

struct ViewBox {
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  bool inFront = true;
  bool Inside() const { return inFront && x0 >= 0 && x1 <= 1 && y0 >= 0 && y1 <= 1; }
  std::string ToString() const {
    return "x " + std::to_string(x0) + ".." + std::to_string(x1) + ", y " + std::to_string(y0) + ".." +
           std::to_string(y1) + (inFront ? "" : ", partly behind the camera");
  }
};

inline ViewBox Project(const engine::Camera& cam, const WorldBox& box) {
  engine::Vec3 corners[8];
  box.Corners(corners);
  ViewBox v;
  for (const auto& c : corners) {
    const engine::Vec3 p = cam.WorldToViewportPoint(c);
    v.x0 = std::min(v.x0, p.x), v.x1 = std::max(v.x1, p.x);
    v.y0 = std::min(v.y0, p.y), v.y1 = std::max(v.y1, p.y);
    v.inFront = v.inFront && p.z >= cam.nearClipPlane;
  }
  return v;
}

}  // namespace zdtest
