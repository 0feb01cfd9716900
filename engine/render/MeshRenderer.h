#pragma once
// Draws a mesh at its object's transform: one of the primitive shapes or a triangle mesh, in one
// colour, lit by the scene's sun. A primitive's mesh is looked up (and built, the first time those
// dimensions are used) only when something asks for it: where nothing draws, a level loads
// without building any. Colliders never read it; they keep their own shapes.
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class StaticBatch;

class MeshRenderer : public Component {
 public:
  MeshRenderer();

  Vec4 color{0.8f, 0.8f, 0.8f, 1.0f};  ///< alpha below 1 draws blended, after the solid ones
  Vec3 emission{0, 0, 0};             ///< added light (glow), independent of the sun
  float specular = 0.2f;              ///< strength of the soft highlight, 0..1
  bool castShadows = true;
  bool receiveShadows = true;
  bool doubleSided = false;  ///< draws both faces (open meshes, planes seen from below)

  void SetPrimitive(const PrimitiveDesc& desc);
  void SetMesh(MeshData mesh);
  void SetMesh(std::shared_ptr<const MeshData> mesh);
  const std::optional<PrimitiveDesc>& primitive() const { return primitive_; }
  // The mesh drawn: a primitive's shared one (built on the first call) or the one given.
  const std::shared_ptr<const MeshData>& mesh() const;
  // Drawn from now on as part of this batch's merged mesh, not by itself (none: by itself).
  void SetDrawnInBatch(StaticBatch* batch);
  StaticBatch* batch() const;

  void ReadFields(const FieldReader& f) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::optional<PrimitiveDesc> primitive_;
  mutable std::shared_ptr<const MeshData> mesh_;  // a primitive's, once asked for
  Ref<StaticBatch> batch_;
};

}  // namespace engine
