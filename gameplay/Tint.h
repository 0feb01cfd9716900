#pragma once
// The tint of an object's material as the level objects see it (landing zones are tinted grey
// after a landing or a crash and restored at the next reset). The layout gives the colour; every
// change of it is copied to the mesh renderers of the object, so the drawn zone shows it.
//
// Layout block: {"type": "Tint", "color": [r, g, b, a]}
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class Tint : public engine::Component {
 public:
  static constexpr engine::Vec4 kWhite{1, 1, 1, 1};
  static constexpr engine::Vec4 kGrey{0.5f, 0.5f, 0.5f, 1};

  engine::Vec4 color = kWhite;

  void ReadFields(const engine::FieldReader& fields) override;
  void SetColor(const engine::Vec4& _color);

  // The colour of an object (white when it has no Tint); setting adds a Tint when missing.
  static engine::Vec4 ColorOf(const engine::GameObject* _object);
  static void SetColorOf(engine::GameObject* _object, const engine::Vec4& _color);
};
