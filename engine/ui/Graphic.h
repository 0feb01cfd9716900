#pragma once
// Base of the elements that draw: a tint colour (its alpha is the element's alpha) and whether
// the element catches the pointer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public UIBehaviour {
 public:
  UIKind uiKind() const override { return UIKind::Graphic; }
  Vec4 color{1, 1, 1, 1};
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  RectTransform* rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

  void ReadFields(const FieldReader& f) override;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite, whole, nine-sliced or partly filled.
// Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right,
// 2 top, 3 left (the direction from the centre where the fill begins).
class Image : public Graphic {
 public:
  ZD_UI_CLONEABLE(Image)
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  Vec4 uvRect{0, 0, 1, 1};  ///< x, y, width, height of the sprite's texture used
  Vec2 textureOffset{0, 0};  ///< added to the texture coordinates (a scrolling reel)

  void SetFillAmount(float f);  ///< clamped to [0, 1]
  void ReadFields(const FieldReader& f) override;
};

// A texture made elsewhere (a render target: a camera preview, a replay).
class RawImage : public Graphic {
 public:
  ZD_UI_CLONEABLE(RawImage)
  std::string texture;  ///< render target name
  Vec4 uvRect{0, 0, 1, 1};
  void ReadFields(const FieldReader& f) override;
};

// A line through points in the element's local space, in canvas units.
class Polyline : public Graphic {
 public:
  ZD_UI_CLONEABLE(Polyline)
  Polyline() { raycastTarget = false; }
  std::vector<Vec2> points;
  float width = 10.0f;
  void SetPoints(std::vector<Vec2> p) {
    points = std::move(p);
    ++revision_;
  }
  void SetVerticesDirty() { ++revision_; }  ///< after editing points in place
  uint64_t revision() const { return revision_; }
  void ReadFields(const FieldReader& f) override;

 private:
  uint64_t revision_ = 0;
};

// A 3D model drawn inside the element's rectangle with its own camera. Without a target the
// element's own children are the model.
class ModelView : public Graphic {
 public:
  ZD_UI_CLONEABLE(ModelView)
  ModelView() { raycastTarget = false; }
  Ref<GameObject> target;
  Vec3 cameraPosition{0, 0, -10};  ///< relative to the target
  Vec3 cameraRotation{0, 0, 0};    ///< Euler degrees
  float fieldOfView = 30.0f;       ///< degrees
  bool orthographic = false;
  float orthographicSize = 1.0f;  ///< half height
  float nearClip = 0.1f, farClip = 100.0f;
  Vec4 clearColor{0, 0, 0, 0};
  void ReadFields(const FieldReader& f) override;
  void RemapReferences(const CloneMap& map) override { target.Reset(map.Map(target.get())); }
};

}  // namespace engine
