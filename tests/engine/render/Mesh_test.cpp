/*
 * Checks the meshes built from primitive descriptions by measuring them: enclosed volume, bounds,
 * normals and triangle winding. The table of solids pairs each description with its exact volume
 * and size, and two tests build a fresh mesh from every row. Further tests cover the plane, the
 * wedge's slope, mesh sharing, triangle lists with a bad index, and shape names.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"

namespace {

using engine::BuildPrimitive;
using engine::MeshData;
using engine::PrimitiveDesc;
using engine::PrimitiveShape;
using engine::Vec3;

// Signed volume by the divergence theorem: positive and right only for a closed mesh whose
// faces all point out.
float SignedVolume(const MeshData& m) {
  double v = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3& a = m.positions[m.indices[i]];
    const Vec3& b = m.positions[m.indices[i + 1]];
    const Vec3& c = m.positions[m.indices[i + 2]];
    // Each triangle and the origin span a tetrahedron of signed volume a . (b x c) / 6. Parts
    // outside the solid cancel out, so the mesh may lie anywhere relative to the origin.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

struct SolidCase {
  const char* name;
  PrimitiveDesc desc;
  float volume;
  Vec3 extent;  // bounds size
};

// Direction picks the long axis: 0 is x, 1 is y and 2 is z, as the capsule extents in the table
// show. The 48 segments keep round shapes within the 3 percent volume tolerance.
PrimitiveDesc Make(PrimitiveShape s, Vec3 size, float radius, float height, int direction = 1, float tube = 0.1f) {
  PrimitiveDesc d;
  d.shape = s;
  d.size = size;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  d.tubeRadius = tube;
  d.segments = 48;
  return d;
}

constexpr float kPi = engine::kPi;

// Capsule height includes both caps: height 3 and radius 0.5 leave a cylinder of length 2 plus one
// full sphere. The wedge is half its box, 2 * 1 * 4 / 2 = 4. The torus spans 2 * (2 + 0.5) = 5
// across and 2 * 0.5 = 1 along its axis.
const SolidCase kSolids[] = {
    {"box", Make(PrimitiveShape::Box, {2, 3, 4}, 0, 0), 24.0f, {2, 3, 4}},
    {"sphere", Make(PrimitiveShape::Sphere, {}, 0.5f, 0), 4.0f / 3.0f * kPi * 0.125f, {1, 1, 1}},
    {"capsule y", Make(PrimitiveShape::Capsule, {}, 0.5f, 3.0f), kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, {1, 3, 1}},
    {"capsule x", Make(PrimitiveShape::Capsule, {}, 0.5f, 3.0f, 0), kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f, {3, 1, 1}},
    {"cylinder z", Make(PrimitiveShape::Cylinder, {}, 1.0f, 2.0f, 2), kPi * 2.0f, {2, 2, 2}},
    {"cone", Make(PrimitiveShape::Cone, {}, 1.0f, 3.0f), kPi * 1.0f, {2, 3, 2}},
    {"wedge", Make(PrimitiveShape::Wedge, {2, 1, 4}, 0, 0), 4.0f, {2, 1, 4}},
    {"torus", Make(PrimitiveShape::Torus, {}, 2.0f, 0, 1, 0.5f), 2.0f * kPi * kPi * 2.0f * 0.25f, {5, 1, 5}},
};

TEST(PrimitiveMesh, SolidsAreClosedFacingOutAndSized) {
  for (const SolidCase& c : kSolids) {
    SCOPED_TRACE(c.name);
    MeshData m = BuildPrimitive(c.desc);
    ASSERT_GT(m.TriangleCount(), 0u);
    ASSERT_EQ(m.positions.size(), m.normals.size());
    // Segmented round shapes fall a little short of the true volume.
    EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * 0.03f);
    Vec3 size = m.boundsMax - m.boundsMin;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.extent[i], 1e-3f) << "axis " << i;
    for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  }
}

TEST(PrimitiveMesh, FaceNormalsAgreeWithVertexNormals) {
  for (const SolidCase& c : kSolids) {
    SCOPED_TRACE(c.name);
    MeshData m = BuildPrimitive(c.desc);
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
      Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
      // The cross product points to the side from which the winding runs counter-clockwise, and
      // needs no normalising because only the sign counts. A triangle of zero area gives 0 and is
      // counted as wrong too.
      if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[d]) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PrimitiveMesh, PlaneFacesUpAndCentreMovesTheShape) {
  PrimitiveDesc d;
  d.shape = PrimitiveShape::Plane;
  d.size = {10, 0, 6};
  d.center = {1, 2, 3};
  MeshData m = BuildPrimitive(d);
  ASSERT_EQ(m.TriangleCount(), 2u);
  for (const Vec3& n : m.normals) EXPECT_EQ(n, Vec3(0, 1, 0));
  // Half the size on either side of the centre: x is 1 -+ 5, z is 3 -+ 3, and y stays at 2 because
  // the plane is flat.
  EXPECT_EQ(m.boundsMin, Vec3(-4, 2, 0));
  EXPECT_EQ(m.boundsMax, Vec3(6, 2, 6));
}

TEST(PrimitiveMesh, WedgeRisesTowardsPlusZ) {
  PrimitiveDesc d;
  d.shape = PrimitiveShape::Wedge;
  d.size = {1, 1, 1};
  MeshData m = BuildPrimitive(d);
  for (const Vec3& p : m.positions) {
    // A unit wedge about the origin has its top at y = 0.5, so 0.4 picks out the top vertices with
    // room for rounding.
    if (p.y > 0.4f) {
      EXPECT_GT(p.z, 0.4f) << "the high edge is at +z";
    }
  }
}

TEST(PrimitiveMesh, SameDimensionsShareOneMesh) {
  PrimitiveDesc a;
  a.shape = PrimitiveShape::Sphere;
  PrimitiveDesc b = a;
  // Addresses are compared, not contents: two equal but separate meshes would fail here.
  EXPECT_EQ(engine::PrimitiveMesh(a).get(), engine::PrimitiveMesh(b).get());
  b.radius = 2;
  EXPECT_NE(engine::PrimitiveMesh(a).get(), engine::PrimitiveMesh(b).get());
}

TEST(TriangleMesh, FlatNormalsAndBadIndicesReported) {
  std::vector<Vec3> v = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  std::string error;
  // Index 7 is out of range for three vertices, so the second triangle is dropped and reported
  // while the first is kept. Its edges (0,1,0) and (1,1,0) have the cross product (0,0,-1), the
  // flat normal expected below.
  MeshData m = engine::BuildTriangleMesh(v, {0, 1, 2, 0, 1, 7}, &error);
  EXPECT_EQ(m.TriangleCount(), 1u);
  EXPECT_NE(error.find("1 triangle"), std::string::npos) << error;
  for (const Vec3& n : m.normals) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(PrimitiveShapeNames, RoundTrip) {
  for (auto s : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Cylinder,
                 PrimitiveShape::Cone, PrimitiveShape::Plane, PrimitiveShape::Wedge, PrimitiveShape::Torus}) {
    // Starting from Box means that, for the other seven shapes, a parse that returned true without
    // writing its result would fail the comparison.
    PrimitiveShape back = PrimitiveShape::Box;
    ASSERT_TRUE(engine::ParsePrimitiveShape(engine::PrimitiveShapeName(s), back));
    EXPECT_EQ(back, s);
  }
  PrimitiveShape out;
  EXPECT_FALSE(engine::ParsePrimitiveShape("teapot", out));
}

}  // namespace
