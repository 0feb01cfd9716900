/*
 * Turns collider sizes and the object's world scale into Bullet shapes, and gives the volume and
 * thickness that go with them. Box, sphere and capsule take absolute values, so negative sizes or
 * scales still yield valid dimensions, and their shapes have a small minimum size. The mesh
 * collider bakes the scale into its vertices and yields no shape when no usable triangle is left.
 * Setters store the new value and then call ShapeChanged, whereas the field readers only store.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/FieldReader.h"

namespace engine {

using physics_detail::ToBt;

namespace {

// Floor for shape dimensions, so that a zero size or scale does not produce a degenerate Bullet
// shape.
constexpr float kMinSize = 1e-4f;

Vec3 AbsScale(const Vec3& s) { return Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }

// A BVH triangle mesh that owns its vertex and index arrays.
struct MeshData {
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
  // Bullet stores the raw pointers set here and does not copy the arrays. They are taken from the
  // members after the move, and the vectors must not be resized afterwards.
  MeshData(std::vector<btVector3> v, std::vector<int> i) : vertices(std::move(v)), indices(std::move(i)) {
    btIndexedMesh mesh;
    mesh.m_numTriangles = int(indices.size() / 3);
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = int(vertices.size());
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    // btVector3 holds four floats, so the stride has to be its full size and not three floats.
    mesh.m_vertexStride = sizeof(btVector3);
    mesh.m_indexType = PHY_INTEGER;
    mesh.m_vertexType = PHY_FLOAT;
    array.addIndexedMesh(mesh, PHY_INTEGER);
  }
};

// MeshData is the first base on purpose: bases are built in order, so the array is filled before
// the Bullet constructor builds its BVH from it, and it is destroyed only after the shape.
class OwnedMeshShape : private MeshData, public btBvhTriangleMeshShape {
 public:
  OwnedMeshShape(std::vector<btVector3> v, std::vector<int> i)
      : MeshData(std::move(v), std::move(i)), btBvhTriangleMeshShape(&array, true) {}
};

}  // namespace

// ---- Box

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

// btBoxShape takes half extents. A box of 1 x 0.02 x 1 has a smallest half extent of 0.01, so its
// margin becomes 0.005; from a half extent of 0.08 up it is 0.04.
std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
  Vec3 half = glm::max(AbsScale(size_ * scale) * 0.5f, Vec3(kMinSize));
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet's margin sits inside a box; keep it small against thin boxes.
  shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
  return shape;
}

// The minimum size is not applied here, so a box with a zero side has zero volume although its
// shape is slightly thick.
float BoxCollider::Volume(const Vec3& scale) const {
  Vec3 s = AbsScale(size_ * scale);
  return s.x * s.y * s.z;
}

float BoxCollider::Thickness(const Vec3& scale) const {
  Vec3 s = AbsScale(size_ * scale) * 0.5f;
  return std::min(s.x, std::min(s.y, s.z));
}

void BoxCollider::ReadShapeFields(const FieldReader& f) { size_ = f.Vector3("size", size_); }

// ---- Sphere

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

// A sphere cannot be stretched, so the largest axis scale sets its radius: radius 0.5 under scale
// (1, 2, 1) becomes 1.
static float MaxAbs(const Vec3& s) { return std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z))); }

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
  return std::make_unique<btSphereShape>(std::max(kMinSize, std::fabs(radius_) * MaxAbs(scale)));
}

float SphereCollider::Volume(const Vec3& scale) const {
  float r = std::fabs(radius_) * MaxAbs(scale);
  return 4.0f / 3.0f * kPi * r * r * r;
}

float SphereCollider::Thickness(const Vec3& scale) const { return std::fabs(radius_) * MaxAbs(scale); }

void SphereCollider::ReadShapeFields(const FieldReader& f) { radius_ = f.Float("radius", radius_); }

// ---- Capsule

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

// The radius follows the larger scale of the two axes across the capsule, the length the scale
// along it. With radius 0.5 and height 2, scale (1, 3, 1) along y gives a length of 6 and a half
// segment of 2.5. Under (2, 1, 1) the radius is 1 and the half segment 0, which leaves a sphere.
void CapsuleCollider::ScaledDimensions(const Vec3& scale, float& radius, float& halfSegment) const {
  Vec3 s = AbsScale(scale);
  int a = std::clamp(direction_, 0, 2);
  float radial = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  radius = std::max(kMinSize, std::fabs(radius_) * radial);
  float length = std::fabs(height_) * s[a];
  halfSegment = std::max(0.0f, length * 0.5f - radius);
}

// Bullet's capsule height is the distance between the cap centres, without the caps, hence twice
// the half segment.
std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
  float r, half;
  ScaledDimensions(scale, r, half);
  switch (std::clamp(direction_, 0, 2)) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, 2 * half);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
    default: return std::make_unique<btCapsuleShape>(r, 2 * half);
  }
}

float CapsuleCollider::Volume(const Vec3& scale) const {
  float r, half;
  ScaledDimensions(scale, r, half);
  // A cylinder plus the two caps as one sphere; radius 0.5 and half segment 0.5 give about 0.785 +
  // 0.524 = 1.309.
  return kPi * r * r * (2 * half) + 4.0f / 3.0f * kPi * r * r * r;
}

float CapsuleCollider::Thickness(const Vec3& scale) const {
  float r, half;
  ScaledDimensions(scale, r, half);
  return r;
}

void CapsuleCollider::ReadShapeFields(const FieldReader& f) {
  radius_ = f.Float("radius", radius_);
  height_ = f.Float("height", height_);
  direction_ = std::clamp(f.Int("direction", direction_), 0, 2);
}

// ---- Mesh

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

// Returns null for a mesh without a usable triangle, so callers must check the result.
std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
  std::vector<btVector3> v;
  v.reserve(vertices_.size());
  for (const Vec3& p : vertices_) v.push_back(ToBt(p * scale));
  std::vector<int> idx;
  idx.reserve(triangles_.size());
  // The bound i + 2 drops an incomplete triangle at the end: with 7 indices, the last one is
  // ignored.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    uint32_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // One bad index drops only its own triangle, as Bullet would otherwise read past the vertex
    // array.
    if (a >= v.size() || b >= v.size() || c >= v.size()) {
      log::Error("MeshCollider: triangle {} refers to a missing vertex, skipped", i / 3);
      continue;
    }
    idx.insert(idx.end(), {int(a), int(b), int(c)});
  }
  if (idx.empty()) return nullptr;
  return std::make_unique<OwnedMeshShape>(std::move(v), std::move(idx));
}

void MeshCollider::ReadShapeFields(const FieldReader& f) {
  // Either list can be given alone; the one that is absent keeps its current content.
  if (f.Has("vertices")) vertices_ = f.Vectors("vertices");
  if (f.Has("triangles")) {
    triangles_.clear();
    for (int i : f.Ints("triangles")) {
      if (i < 0) f.Fail("triangles", "a vertex index is negative");
      // The conversion turns -1 into 4294967295, an index that the range check in CreateShape
      // rejects.
      triangles_.push_back(uint32_t(i));
    }
    if (triangles_.size() % 3 != 0) f.Fail("triangles", "the count is not a multiple of three");
  }
}

}  // namespace engine
