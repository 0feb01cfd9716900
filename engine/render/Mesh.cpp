/*
 * Generates the vertices, normals and indices of primitive shapes and of caller-given triangle
 * lists. PrimitiveMesh searches a cache that lives as long as the program and calls BuildPrimitive
 * on a miss. BuildPrimitive appends faces, rings and grids to one MeshData with little care for
 * winding, then OrientToNormals settles it; turning to the axis, shifting to the centre and
 * measuring the bounds follow in that order. BuildTriangleMesh bypasses both the cache and the
 * orienting pass, so its winding is the caller's.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// Starts from the first position, not from zero, so a mesh far from the origin gets a tight box.
// Call again after moving positions, since nothing else updates the bounds.
void MeshData::ComputeBounds() {
  if (positions.empty()) {
    boundsMin = boundsMax = Vec3(0);
    return;
  }
  boundsMin = boundsMax = positions[0];
  for (const Vec3& p : positions) {
    boundsMin = glm::min(boundsMin, p);
    boundsMax = glm::max(boundsMax, p);
  }
}

namespace {

struct ShapeName {
  PrimitiveShape shape;
  const char* name;
};
constexpr ShapeName kShapeNames[] = {
    {PrimitiveShape::Box, "box"},         {PrimitiveShape::Sphere, "sphere"},
    {PrimitiveShape::Capsule, "capsule"}, {PrimitiveShape::Cylinder, "cylinder"},
    {PrimitiveShape::Cone, "cone"},       {PrimitiveShape::Plane, "plane"},
    {PrimitiveShape::Wedge, "wedge"},     {PrimitiveShape::Torus, "torus"},
};

uint32_t AddVertex(MeshData& m, const Vec3& p, const Vec3& n) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// A flat polygon (convex, corners in order either way round), turned so that it faces away
// from `inside`.
void AddFlatPolygon(MeshData& m, std::initializer_list<Vec3> corners, const Vec3& inside) {
  std::vector<Vec3> c(corners);
  // The first three corners alone give the normal, so they must not lie on one line.
  Vec3 n = glm::cross(c[1] - c[0], c[2] - c[0]);
  Vec3 centroid(0);
  for (const Vec3& p : c) centroid += p;
  centroid /= static_cast<float>(c.size());
  if (glm::dot(n, centroid - inside) < 0) {
    std::reverse(c.begin(), c.end());
    n = -n;
  }
  n = glm::normalize(n);
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  // Each face gets vertices of its own; sharing them with a neighbour would force one normal on
  // both and blur the edge.
  for (const Vec3& p : c) AddVertex(m, p, n);
  // A fan around the first corner: four corners give (0, 1, 2) and (0, 2, 3).
  for (uint32_t i = 1; i + 1 < c.size(); ++i) {
    m.indices.push_back(first);
    m.indices.push_back(first + i);
    m.indices.push_back(first + i + 1);
  }
}

// Triangles of a grid of rows x cols vertices starting at `first` (row major).
void AddGrid(MeshData& m, uint32_t first, int rows, int cols) {
  for (int r = 0; r + 1 < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c) {
      // With first 0 and 3 columns, the first cell has a = 0, b = 3, d = 1, e = 4, giving
      // triangles 0 3 4 and 0 4 1.
      uint32_t a = first + r * cols + c, b = a + cols, d = a + 1, e = b + 1;
      m.indices.insert(m.indices.end(), {a, b, e, a, e, d});
    }
}

// Turns each triangle so its face normal agrees with its vertex normals, and drops triangles of
// no area (the poles of a sphere).
void OrientToNormals(MeshData& m) {
  std::vector<uint32_t> kept;
  kept.reserve(m.indices.size());
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The cross product's length is twice the area, so this drops triangles whose doubled area is
    // below 1e-7. Their vertices stay in the mesh, so indices need no renumbering.
    if (glm::dot(n, n) < 1e-14f) continue;
    if (glm::dot(n, m.normals[a] + m.normals[b] + m.normals[c]) < 0) std::swap(b, c);
    kept.insert(kept.end(), {a, b, c});
  }
  m.indices = std::move(kept);
}

// Rows of a round shape about y: each ring is (radius, y, normal radial part, normal y part).
struct Ring {
  float radius, y, nr, ny;
};
void AddRevolved(MeshData& m, const std::vector<Ring>& rings, int slices) {
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  // Each ring has slices + 1 vertices: the last repeats the first one's place at a full turn, so
  // AddGrid closes the shape without wrapping its column index.
  for (const Ring& ring : rings)
    for (int s = 0; s <= slices; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
      float ca = std::cos(a), sa = std::sin(a);
      Vec3 n(ring.nr * ca, ring.ny, ring.nr * sa);
      float len = glm::length(n);
      AddVertex(m, Vec3(ring.radius * ca, ring.y, ring.radius * sa), len > 0 ? n / len : Vec3(0, 1, 0));
    }
  AddGrid(m, first, static_cast<int>(rings.size()), slices + 1);
}

// The fan winds towards -y whatever `ny` is; OrientToNormals flips it for a cap with ny = 1. The
// rim has its own vertices, which keeps the edge to the side sharp.
void AddDisc(MeshData& m, float radius, float y, float ny, int slices) {
  uint32_t centre = AddVertex(m, Vec3(0, y, 0), Vec3(0, ny, 0));
  uint32_t first = static_cast<uint32_t>(m.positions.size());
  for (int s = 0; s <= slices; ++s) {
    float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(slices);
    AddVertex(m, Vec3(radius * std::cos(a), y, radius * std::sin(a)), Vec3(0, ny, 0));
  }
  for (int s = 0; s < slices; ++s) m.indices.insert(m.indices.end(), {centre, first + s, first + s + 1});
}

void AddHemisphereRings(std::vector<Ring>& rings, float r, float yOffset, int stacks, bool top) {
  // Rows from the pole to the equator (top) or from the equator to the pole (bottom).
  for (int i = 0; i <= stacks; ++i) {
    // Counting down for the bottom half keeps the rings running from high y to low y, so a top
    // half followed by a bottom half forms one continuous grid.
    float t = static_cast<float>(top ? i : stacks - i) / static_cast<float>(stacks);
    float theta = t * 0.5f * kPi;  // 0 at the pole
    float s = std::sin(theta), c = std::cos(theta) * (top ? 1.0f : -1.0f);
    rings.push_back({r * s, yOffset + r * c, s, c});
  }
}

// Shapes built about +y are turned to lie along x (0) or z (2).
Vec3 AlongAxis(const Vec3& v, int direction) {
  if (direction == 0) return Vec3(v.y, -v.x, v.z);
  if (direction == 2) return Vec3(v.x, -v.z, v.y);
  return v;
}

}  // namespace

bool ParsePrimitiveShape(const std::string& name, PrimitiveShape& out) {
  for (const auto& s : kShapeNames)
    if (name == s.name) {
      out = s.shape;
      return true;
    }
  return false;
}

const char* PrimitiveShapeName(PrimitiveShape shape) {
  for (const auto& s : kShapeNames)
    if (s.shape == shape) return s.name;
  return "?";
}

MeshData BuildPrimitive(const PrimitiveDesc& d) {
  MeshData m;
  // Three slices are the fewest that enclose a volume. The default of 24 gives 12 stacks.
  const int slices = std::clamp(d.segments, 3, 256);
  const int stacks = std::max(2, slices / 2);
  const float r = std::max(d.radius, 0.0f);
  const float h = std::max(d.height, 0.0f);
  const Vec3 e = glm::abs(d.size) * 0.5f;
  bool axial = false;
  switch (d.shape) {
    case PrimitiveShape::Box: {
      const Vec3 x(e.x, 0, 0), y(0, e.y, 0), z(0, 0, e.z);
      for (int sgn = -1; sgn <= 1; sgn += 2) {
        float s = static_cast<float>(sgn);
        AddFlatPolygon(m, {s * x - y - z, s * x + y - z, s * x + y + z, s * x - y + z}, Vec3(0));
        AddFlatPolygon(m, {s * y - x - z, s * y + x - z, s * y + x + z, s * y - x + z}, Vec3(0));
        AddFlatPolygon(m, {s * z - x - y, s * z + x - y, s * z + x + y, s * z - x + y}, Vec3(0));
      }
      break;
    }
    case PrimitiveShape::Plane:
      // A reference point below the plane makes its single face look up.
      AddFlatPolygon(m, {Vec3(-e.x, 0, -e.z), Vec3(e.x, 0, -e.z), Vec3(e.x, 0, e.z), Vec3(-e.x, 0, e.z)},
                     Vec3(0, -1, 0));
      break;
    case PrimitiveShape::Wedge: {
      Vec3 a(-e.x, -e.y, -e.z), b(e.x, -e.y, -e.z), c(e.x, -e.y, e.z), dd(-e.x, -e.y, e.z);
      Vec3 top0(-e.x, e.y, e.z), top1(e.x, e.y, e.z);
      // The box centre lies on the ramp itself, where the facing test would come out as zero, so a
      // point lower and further towards +z is used.
      Vec3 inside(0, -e.y * 0.5f, e.z * 0.5f);
      AddFlatPolygon(m, {a, b, c, dd}, inside);
      AddFlatPolygon(m, {dd, c, top1, top0}, inside);
      AddFlatPolygon(m, {a, b, top1, top0}, inside);
      AddFlatPolygon(m, {a, dd, top0}, inside);
      AddFlatPolygon(m, {b, c, top1}, inside);
      break;
    }
    case PrimitiveShape::Sphere: {
      std::vector<Ring> rings;
      AddHemisphereRings(rings, r, 0, stacks / 2 + 1, true);
      AddHemisphereRings(rings, r, 0, stacks / 2 + 1, false);
      AddRevolved(m, rings, slices);
      break;
    }
    case PrimitiveShape::Capsule: {
      axial = true;
      // `height` includes the round ends: height 2 and radius 0.5 put the equators at y = 0.5 and
      // -0.5. When the height is at most twice the radius, this is 0 and the capsule becomes a
      // sphere. The straight side is the grid band between the two equator rings.
      float half = std::max(h * 0.5f - r, 0.0f);
      std::vector<Ring> rings;
      AddHemisphereRings(rings, r, half, stacks / 2 + 1, true);
      AddHemisphereRings(rings, r, -half, stacks / 2 + 1, false);
      AddRevolved(m, rings, slices);
      break;
    }
    case PrimitiveShape::Cylinder:
      axial = true;
      AddRevolved(m, {{r, h * 0.5f, 1, 0}, {r, -h * 0.5f, 1, 0}}, slices);
      AddDisc(m, r, h * 0.5f, 1, slices);
      AddDisc(m, r, -h * 0.5f, -1, slices);
      break;
    // For height 2 and radius 0.5 the side normal is (2, 0.5) before scaling, at right angles to
    // the slope (0.5, -2). The tip ring repeats one position with a normal per slice, which keeps
    // the shading smooth around it.
    case PrimitiveShape::Cone: {
      axial = true;
      // The side's normal leans up by the slope; the tip ring has no radius.
      AddRevolved(m, {{0, h * 0.5f, h, r}, {r, -h * 0.5f, h, r}}, slices);
      AddDisc(m, r, -h * 0.5f, -1, slices);
      break;
    }
    case PrimitiveShape::Torus: {
      const float tube = std::max(d.tubeRadius, 0.0f);
      const int sides = std::max(3, slices / 2);
      uint32_t first = static_cast<uint32_t>(m.positions.size());
      for (int i = 0; i <= slices; ++i) {
        float u = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(slices);
        for (int j = 0; j <= sides; ++j) {
          float v = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
          Vec3 n(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
          Vec3 ringCentre(r * std::cos(u), 0, r * std::sin(u));
          AddVertex(m, ringCentre + tube * n, n);
        }
      }
      AddGrid(m, first, slices + 1, sides + 1);
      break;
    }
  }
  // Needs the finished positions and normals of all parts. The later turn rotates both alike and
  // the shift moves positions only, so the winding stays valid.
  OrientToNormals(m);
  if (axial && d.direction != 1) {
    for (Vec3& p : m.positions) p = AlongAxis(p, d.direction);
    for (Vec3& n : m.normals) n = AlongAxis(n, d.direction);
  }
  for (Vec3& p : m.positions) p += d.center;
  m.ComputeBounds();
  return m;
}

namespace {
std::vector<std::pair<PrimitiveDesc, std::shared_ptr<const MeshData>>>& PrimitiveCache() {
  static std::vector<std::pair<PrimitiveDesc, std::shared_ptr<const MeshData>>> cache;
  return cache;
}
}  // namespace

std::shared_ptr<const MeshData> PrimitiveMesh(const PrimitiveDesc& desc) {
  auto& cache = PrimitiveCache();
  // All fields must match exactly, even those the shape ignores: two boxes differing only in
  // `radius` get separate meshes.
  for (const auto& [key, mesh] : cache)
    if (key == desc) return mesh;
  auto mesh = std::make_shared<const MeshData>(BuildPrimitive(desc));
  cache.emplace_back(desc, mesh);
  return mesh;
}

size_t PrimitiveMeshesBuilt() { return PrimitiveCache().size(); }

// A bad triangle is skipped and the rest still built, so a set `error` is a warning beside a
// usable mesh; with nothing dropped, it is cleared.
MeshData BuildTriangleMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& triangles,
                           std::string* error) {
  MeshData m;
  size_t dropped = 0;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
      ++dropped;
      continue;
    }
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    float len = glm::length(n);
    // A triangle of no area is kept and given an upward normal, as dividing by its zero length
    // would yield NaN.
    n = len > 0 ? n / len : Vec3(0, 1, 0);
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (uint32_t v : {a, b, c}) AddVertex(m, vertices[v], n);
    m.indices.insert(m.indices.end(), {first, first + 1, first + 2});
  }
  // One or two leftover indices count as one dropped triangle: 8 indices build two and drop one.
  if (triangles.size() % 3 != 0) ++dropped;
  if (error) *error = dropped ? std::to_string(dropped) + " triangle(s) with indices out of range dropped" : "";
  m.ComputeBounds();
  return m;
}

}  // namespace engine
