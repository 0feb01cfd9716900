#pragma once
// Turns the canvases of a scene into draw commands, in draw order: canvases by ascending sort
// order, then each tree depth first, a parent before its children and earlier siblings first,
// so later children draw on top. The renderer consumes the list; tests read it.
//
// Positions are screen pixels (top-left origin, y down). A quad's corners are bottom-left,
// top-left, top-right, bottom-right of the element as seen (rotation, flips and all) and it is
// drawn as the triangles (0, 1, 2) and (0, 2, 3); a radial fill sends fans of such quads with
// their last two corners equal. Colours are straight RGBA with group alphas applied.
#include <array>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace engine {

class Scene;
class Canvas;
class GameObject;

struct ClipRect {
  bool enabled = false;
  Vec2 min{0, 0};  ///< top-left corner, pixels
  Vec2 size{0, 0};
};

struct QuadCommand {
  std::array<Vec2, 4> corners;
  std::array<Vec2, 4> uvs;  ///< texture coordinates, v up; may leave [0, 1] (scrolling offsets wrap)
  Vec4 color{1, 1, 1, 1};
  std::string texture;        ///< sprite name, or render target name when `renderTarget`
  bool renderTarget = false;  ///< a RawImage's texture
  ClipRect clip;
  const GameObject* source = nullptr;
};

struct TextCommand {
  std::array<Vec2, 4> corners;  ///< the text's rectangle
  std::string text;
  std::string font;
  float fontSize = 0.0f;  ///< pixels
  Vec4 color{1, 1, 1, 1};
  TextAlign alignment = TextAlign::MiddleCenter;
  bool outline = false;
  Vec4 outlineColor{0, 0, 0, 1};
  float outlineWidth = 0.0f;  ///< pixels
  ClipRect clip;
  const GameObject* source = nullptr;
};

struct LineCommand {
  std::vector<Vec2> points;  ///< pixels
  float width = 0.0f;        ///< pixels
  Vec4 color{1, 1, 1, 1};
  ClipRect clip;
  const GameObject* source = nullptr;
};

// A 3D model drawn into the element's rectangle.
struct ModelCommand {
  std::array<Vec2, 4> corners;
  Ref<GameObject> target;  ///< the model's root
  bool ownChildren = false;  ///< no target was given: the element's children are the model
  Mat4 localToScreen{1.0f};  ///< element local space -> pixels (x, y) and depth (z), for ownChildren
  Vec3 cameraPosition{0, 0, -10};
  Vec3 cameraRotation{0, 0, 0};
  float fieldOfView = 30.0f;
  bool orthographic = false;
  float orthographicSize = 1.0f;
  float nearClip = 0.1f, farClip = 100.0f;
  Vec4 clearColor{0, 0, 0, 0};
  Vec4 color{1, 1, 1, 1};
  ClipRect clip;
  const GameObject* source = nullptr;
};

using DrawCommand = std::variant<QuadCommand, TextCommand, LineCommand, ModelCommand>;

// What the renderer knows of a sprite, for nine-slicing.
struct SpriteMeta {
  Vec2 size{0, 0};        ///< pixels
  Vec4 border{0, 0, 0, 0};  ///< left, bottom, right, top, pixels (drawn as canvas units)
};
using SpriteInfo = std::function<bool(const std::string& sprite, SpriteMeta& out)>;

class CanvasRenderList {
 public:
  // Refreshes each canvas (positions, layouts) and lists it. Without sprite info sliced images
  // draw as simple ones.
  static std::vector<DrawCommand> Build(Scene& scene, const SpriteInfo& sprites = nullptr);
  static void BuildCanvas(Canvas& canvas, std::vector<DrawCommand>& out, const SpriteInfo& sprites = nullptr);
};

}  // namespace engine
