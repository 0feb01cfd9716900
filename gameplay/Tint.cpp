/*
 * Keeps a colour on an object and hands it to the object's mesh renderers through SetColor, which
 * SetColorOf also uses from outside.
 */
#include "gameplay/Tint.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

// This sets the field alone; the renderers keep their own colour until SetColor runs.
void Tint::ReadFields(const engine::FieldReader& fields) { color = fields.Color("color", color); }

void Tint::SetColor(const engine::Vec4& _color) {
  color = _color;
  for (engine::MeshRenderer* m : gameObject()->GetComponents<engine::MeshRenderer>()) m->color = color;
}

engine::Vec4 Tint::ColorOf(const engine::GameObject* _object) {
  const Tint* t = _object ? _object->GetComponent<Tint>() : nullptr;
  return t ? t->color : kWhite;
}

void Tint::SetColorOf(engine::GameObject* _object, const engine::Vec4& _color) {
  if (!_object) return;
  Tint* t = _object->GetComponent<Tint>();
  if (!t) t = _object->AddComponent<Tint>();
  t->SetColor(_color);
}
