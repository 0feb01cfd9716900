#pragma once
// Triangle meshes on the CPU side: the primitive shapes the renderer knows, built once per set of
// dimensions and shared, and meshes given as vertices and triangles.
//
// Winding: the cross product (b - a) x (c - a) of a triangle points out of the solid (the side
// that is drawn). Local space: x right, y up, z forward.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  ///< one per position
  std::vector<uint32_t> indices;  ///< three per triangle
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};

  size_t TriangleCount() const { return indices.size() / 3; }
  void ComputeBounds();
};

enum class PrimitiveShape : uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Plane, Wedge, Torus };

// Name used in layout files ("box", "sphere", ...); false for an unknown name.
bool ParsePrimitiveShape(const std::string& name, PrimitiveShape& out);
const char* PrimitiveShapeName(PrimitiveShape shape);

// Dimensions of a primitive, in local units. Which fields a shape reads:
//   Box: size.                         Plane: size.x by size.z, facing +y.
//   Sphere: radius.                    Wedge: size; a ramp rising from y = 0 at -z to size.y at +z.
//   Capsule, Cylinder, Cone: radius, height and direction (axis 0 x, 1 y, 2 z); a cone's tip
//     points along +axis.              Torus: radius (ring centre line) and tubeRadius, around y.
// Every shape is centred on `center` (a wedge's and a plane's bounding box too).
struct PrimitiveDesc {
  PrimitiveShape shape = PrimitiveShape::Box;
  Vec3 size{1, 1, 1};
  float radius = 0.5f;
  float height = 2.0f;
  float tubeRadius = 0.1f;
  int direction = 1;
  int segments = 24;  ///< around the axis; rings and stacks follow from it
  Vec3 center{0, 0, 0};

  bool operator==(const PrimitiveDesc&) const = default;
};

MeshData BuildPrimitive(const PrimitiveDesc& desc);

// The shared mesh of a primitive (built on first use). Main thread only.
std::shared_ptr<const MeshData> PrimitiveMesh(const PrimitiveDesc& desc);
// How many primitive meshes have been built so far (one per set of dimensions).
size_t PrimitiveMeshesBuilt();

// A mesh from vertices and triangles with flat normals per face (vertices are split per
// triangle so edges stay sharp). Indices out of range are dropped, with `error` set.
MeshData BuildTriangleMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& triangles,
                           std::string* error = nullptr);

}  // namespace engine
