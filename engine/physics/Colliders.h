#pragma once
// The collider shapes: box, sphere, capsule and static triangle mesh.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;
  float Thickness(const Vec3& scale) const override;

 protected:
  void ReadShapeFields(const FieldReader& fields) override;  // "size"

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;
  float Thickness(const Vec3& scale) const override;

 protected:
  void ReadShapeFields(const FieldReader& fields) override;  // "radius"

 private:
  float radius_ = 0.5f;
};

// A capsule along local x (direction 0), y (1) or z (2); `height` is the whole length, caps
// included, and never less than the diameter.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override;
  float Thickness(const Vec3& scale) const override;
  // World radius and half length of the straight part, after scale.
  void ScaledDimensions(const Vec3& scale, float& radius, float& halfSegment) const;

 protected:
  void ReadShapeFields(const FieldReader& fields) override;  // "radius", "height", "direction"

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A static triangle mesh (ground, ramps). Layout fields: "vertices" ([[x, y, z], ...]) and
// "triangles" (flat list of vertex indices, three per triangle).
class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles);
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
  float Volume(const Vec3& scale) const override { return 0.0f; }
  float Thickness(const Vec3& scale) const override { return 0.0f; }
  bool IsConcave() const override { return true; }

 protected:
  void ReadShapeFields(const FieldReader& fields) override;

 private:
  std::vector<Vec3> vertices_;
  std::vector<uint32_t> triangles_;
};

}  // namespace engine
