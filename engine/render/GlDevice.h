#pragma once
// The device layer: every OpenGL call of the renderer goes through these few types, so a
// WebGL 2 / OpenGL ES 3.0 device can sit beside this one. Only features that OpenGL 3.3 core
// and OpenGL ES 3.0 share are used. Needs a current context; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
struct MeshData;
}

namespace engine::gpu {

// The first lines of every shader: "#version 330 core" here, "#version 300 es" plus precision
// on the ES path.
const char* ShaderPrelude();

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; on failure returns false and says why in `error`.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void Use() const;
  int Location(const char* name) const;
  static void Set(int loc, int v);
  static void Set(int loc, float v);
  static void Set(int loc, const Vec2& v);
  static void Set(int loc, const Vec3& v);
  static void Set(int loc, const Vec4& v);
  static void Set(int loc, const glm::mat3& m);
  static void Set(int loc, const Mat4& m);

 private:
  unsigned id_ = 0;
};

// A static mesh: positions and normals, 32-bit indices.
class MeshBuffer {
 public:
  MeshBuffer() = default;
  ~MeshBuffer();
  MeshBuffer(const MeshBuffer&) = delete;
  MeshBuffer& operator=(const MeshBuffer&) = delete;
  void Upload(const MeshData& mesh);
  void Bind() const;
  void DrawBound() const;  ///< after Bind
  int indexCount() const { return count_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int count_ = 0;
};

// A 2D vertex of the canvas: position in pixels, texture coordinate, colour.
struct Vertex2D {
  Vec2 position;
  Vec2 uv;
  uint32_t rgba;  ///< r in the lowest byte
};

// Vertices rewritten every frame (the canvas). Grows, never shrinks.
class StreamBuffer {
 public:
  StreamBuffer() = default;
  ~StreamBuffer();
  StreamBuffer(const StreamBuffer&) = delete;
  StreamBuffer& operator=(const StreamBuffer&) = delete;
  void Upload(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices);
  void Bind() const;
  void DrawBound(size_t firstIndex, size_t indexCount) const;

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t vboBytes_ = 0, iboBytes_ = 0;
};

class Texture {
 public:
  Texture() = default;
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  // RGBA8, rows from the top; `pixels` may be null (contents undefined). `repeat` wraps
  // coordinates outside [0, 1] (scrolling sprites), else they clamp to the edge.
  void Create(int width, int height, const uint8_t* pixels, bool smooth = true, bool repeat = false);
  // A depth texture that shaders sample with comparison (a shadow map).
  void CreateShadowMap(int size);
  void Bind(int unit) const;
  unsigned id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return id_ != 0; }

 private:
  void Count(size_t bytes);
  unsigned id_ = 0;
  int width_ = 0, height_ = 0;
  size_t bytes_ = 0;
};
// The bytes of every texture alive (sprites, texts, render targets, the shadow map), as the
// driver holds them without smaller levels.
size_t TextureBytes();

// An off-screen target: a colour texture with a depth buffer, or depth only (a shadow map).
class Framebuffer {
 public:
  Framebuffer() = default;
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;
  bool CreateColor(int width, int height);  ///< false when incomplete
  bool CreateDepthOnly(const Texture& depth);
  unsigned id() const { return id_; }
  const Texture& color() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Reads the colour as RGBA8, rows from the top.
  void ReadPixels(std::vector<uint8_t>& out) const;

 private:
  void Release();
  unsigned id_ = 0, depthRb_ = 0;
  Texture color_;
  int width_ = 0, height_ = 0;
};

// Reads a framebuffer's colour as RGBA8, rows from the top (0: the window's back buffer).
void ReadPixels(unsigned framebuffer, int width, int height, std::vector<uint8_t>& out);

// Pipeline state.
enum class Blend : uint8_t { Off, Alpha, Premultiplied };  ///< Premultiplied: colours already times alpha
enum class Cull : uint8_t { Off, Back, Front };  ///< Front for mirrored (negative scale) objects
void BindFramebuffer(unsigned id);
void SetViewport(int x, int y, int width, int height);
void SetScissor(bool on, int x = 0, int y = 0, int width = 0, int height = 0);
void Clear(const Vec4* color, bool depth);
void SetDepth(bool test, bool write);
void SetCull(Cull mode);
void SetBlend(Blend mode);
void SetPolygonOffset(bool on, float factor = 0, float units = 0);
void SetColorWrite(bool on);
// Draws one triangle over the whole viewport, its corners made from gl_VertexID.
class FullScreenTriangle {
 public:
  FullScreenTriangle() = default;
  ~FullScreenTriangle();
  FullScreenTriangle(const FullScreenTriangle&) = delete;
  FullScreenTriangle& operator=(const FullScreenTriangle&) = delete;
  void Draw();

 private:
  unsigned vao_ = 0;
};
void Finish();  ///< waits until the GPU has done everything asked of it
std::string DeviceDescription();  ///< vendor, renderer, version
// Once every program is built: the driver may drop its compiler's tables (several MB on a
// software driver). A later build still works, paying for them again.
void ReleaseShaderCompiler();
bool CheckError(const char* where);  ///< logs and returns false on a GL error

}  // namespace engine::gpu
