/*
 * Loads the fields of the drawable elements. Each derived ReadFields calls Graphic's first for the
 * tint and raycast flag, then reads its own, mostly passing the current value as the fallback so
 * that a missing key keeps it. Fill amount and line points go through their setters, which clamp
 * the one and raise the revision for the other.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/UIFields.h"

namespace engine {

void Graphic::ReadFields(const FieldReader& f) {
  color = f.Color("color", color);
  // Read after the colour so that a separate alpha wins: a colour with alpha 1 and "alpha" 0.5
  // ends at 0.5.
  if (f.Has("alpha")) color.a = f.Float("alpha", color.a);
  raycastTarget = f.Bool("raycastTarget", raycastTarget);
}

void Image::SetFillAmount(float v) { fillAmount = std::clamp(v, 0.0f, 1.0f); }

void Image::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  sprite = f.String("sprite", sprite);
  // The chosen name's position becomes the enum value, so this list must keep the order of
  // ImageType; the same holds for FillMethod below.
  type = static_cast<ImageType>(ReadChoice(f, "imageType", {"Simple", "Sliced", "Filled"}, static_cast<int>(type)));
  fillMethod = static_cast<FillMethod>(
      ReadChoice(f, "fillMethod", {"Horizontal", "Vertical", "Radial360"}, static_cast<int>(fillMethod)));
  // Goes through the setter, so a value of 1.5 is stored as 1.
  SetFillAmount(f.Float("fillAmount", fillAmount));
  fillOrigin = f.Int("fillOrigin", fillOrigin);
  fillClockwise = f.Bool("fillClockwise", fillClockwise);
  if (f.Has("uvRect")) {
    auto v = f.Floats("uvRect");
    if (v.size() != 4) f.Fail("uvRect", "expected [x, y, width, height]");
    uvRect = Vec4(v[0], v[1], v[2], v[3]);
  }
  textureOffset = ReadVec2(f, "textureOffset", textureOffset);
}

void RawImage::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  texture = f.String("texture", texture);
  if (f.Has("uvRect")) {
    auto v = f.Floats("uvRect");
    if (v.size() != 4) f.Fail("uvRect", "expected [x, y, width, height]");
    uvRect = Vec4(v[0], v[1], v[2], v[3]);
  }
}

void Polyline::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  width = f.Float("width", width);
  if (const auto* v = f.Raw("points")) {
    if (!v->is_array()) f.Fail("points", "expected a list of [x, y]");
    // Gathered aside and handed over in one go, so the revision rises once for the whole list. An
    // empty list clears the line; a missing key leaves points and revision alone.
    std::vector<Vec2> pts;
    for (const auto& p : *v) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        f.Fail("points", "expected a list of [x, y]");
      pts.emplace_back(p[0].get<float>(), p[1].get<float>());
    }
    SetPoints(std::move(pts));
  }
}

void ModelView::ReadFields(const FieldReader& f) {
  Graphic::ReadFields(f);
  target.Reset(f.Object("target"));
  cameraPosition = f.Vector3("cameraPosition", cameraPosition);
  cameraRotation = f.Vector3("cameraRotation", cameraRotation);
  fieldOfView = f.Float("fieldOfView", fieldOfView);
  orthographic = f.Bool("orthographic", orthographic);
  orthographicSize = f.Float("orthographicSize", orthographicSize);
  nearClip = f.Float("nearClip", nearClip);
  farClip = f.Float("farClip", farClip);
  clearColor = f.Color("clearColor", clearColor);
}

}  // namespace engine
