/*
 * Wraps OpenGL objects in classes that delete them on destruction, and render state in free
 * functions. An id of 0 means not created yet; buffers and textures create theirs on first use and
 * keep it when filled again. Everything here, destructors included, needs the OpenGL context
 * current on the calling thread. Drawing relies on what is bound: `Use` comes before `Set`, and
 * `Bind` before `DrawBound`. Textures also keep a running total of their estimated memory.
 */
#include "engine/render/GlDevice.h"

#include <epoxy/gl.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine::gpu {

const char* ShaderPrelude() { return "#version 330 core\n"; }

namespace {
// Returns 0 on failure, with no shader object left behind. The prelude is passed as the first of
// two strings because `#version` must precede all other GLSL code, so sources must not carry a
// version line of their own.
unsigned Compile(GLenum type, const char* source, std::string* error) {
  unsigned s = glCreateShader(type);
  const char* parts[] = {ShaderPrelude(), source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to fit; OpenGL ends it with a null character.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

// The new program replaces the old one only after it has linked, so a failed build leaves the
// previous program usable. After a successful rebuild uniform locations have to be looked up
// again, since they belong to the old program.
bool Program::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
  unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Detached, the shader objects go at once: an attached one keeps its compiled form in the
  // driver for as long as the program lives.
  glDetachShader(p, vs);
  glDetachShader(p, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    glDeleteProgram(p);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

void Program::Use() const { glUseProgram(id_); }
// Gives -1 for a name the linked program does not use. Setting a uniform at -1 is silently ignored
// by OpenGL, so optional uniforms need no check.
int Program::Location(const char* name) const { return glGetUniformLocation(id_, name); }
// The setters act on whichever program is in use, not on a particular `Program` object.
void Program::Set(int loc, int v) { glUniform1i(loc, v); }
void Program::Set(int loc, float v) { glUniform1f(loc, v); }
void Program::Set(int loc, const Vec2& v) { glUniform2f(loc, v.x, v.y); }
void Program::Set(int loc, const Vec3& v) { glUniform3f(loc, v.x, v.y, v.z); }
void Program::Set(int loc, const Vec4& v) { glUniform4f(loc, v.x, v.y, v.z, v.w); }
// glm stores matrices column by column, as OpenGL expects, so no transpose is requested.
void Program::Set(int loc, const glm::mat3& m) { glUniformMatrix3fv(loc, 1, GL_FALSE, &m[0][0]); }
void Program::Set(int loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]); }

MeshBuffer::~MeshBuffer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

// Replaces the whole content on each call. Positions and normals are interleaved as six floats per
// vertex, and a vertex without a normal gets one pointing up.
void MeshBuffer::Upload(const MeshData& mesh) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  std::vector<float> interleaved;
  interleaved.reserve(mesh.positions.size() * 6);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3& p = mesh.positions[i];
    Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so it must be made while `vao_` is
  // bound. That is why `Bind` later needs the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  // A vertex takes 24 bytes, and its normal starts 12 bytes in, after the three position floats.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  // Unbinding keeps a later index buffer binding from being recorded in this mesh's vertex array.
  glBindVertexArray(0);
  count_ = static_cast<int>(mesh.indices.size());
}

void MeshBuffer::Bind() const { glBindVertexArray(vao_); }
void MeshBuffer::DrawBound() const { glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr); }

StreamBuffer::~StreamBuffer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

// The attributes are described once, on first use: they refer to the buffer objects, which stay
// the same when their storage is reallocated below. The vertex array is left bound.
void StreamBuffer::Upload(const std::vector<Vertex2D>& vertices, const std::vector<uint32_t>& indices) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so the shader sees each byte as 0 to 1, with 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, rgba)));
  }
  glBindVertexArray(vao_);
  size_t vb = vertices.size() * sizeof(Vertex2D), ib = indices.size() * sizeof(uint32_t);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vb > vboBytes_) {
    // Twice the needed size is reserved so that a slowly growing list does not reallocate every
    // time. An upload of 1000 bytes reserves 2000; a later one of 1800 fits, and one of 2400
    // reserves 4800.
    vboBytes_ = vb * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (vb) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), vertices.data());
  if (ib > iboBytes_) {
    iboBytes_ = ib * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
  }
  if (ib) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), indices.data());
}

void StreamBuffer::Bind() const { glBindVertexArray(vao_); }
void StreamBuffer::DrawBound(size_t firstIndex, size_t indexCount) const {
  // With an index buffer bound, the pointer argument is a byte offset into it: firstIndex 6
  // becomes 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(firstIndex * sizeof(uint32_t)));
}

namespace {
// Sum of `bytes_` over the living textures. It is changed without a lock, so textures have to be
// created and destroyed on one thread.
size_t liveTextureBytes = 0;
}

size_t TextureBytes() { return liveTextureBytes; }

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
  liveTextureBytes -= bytes_;
}

void Texture::Count(size_t bytes) {
  // The old size is taken out before the new one goes in, so re-creating a texture does not count
  // it twice. Going from 64 x 64 (16384 bytes) to 128 x 128 (65536) raises the total by 49152.
  liveTextureBytes = liveTextureBytes - bytes_ + bytes;
  bytes_ = bytes;
}

// Null `pixels` reserves storage with undefined content, as `CreateColor` does for a render
// target. The texture is left bound on the active unit.
void Texture::Create(int width, int height, const uint8_t* pixels, bool smooth, bool repeat) {
  if (!id_) glGenTextures(1, &id_);
  width_ = width;
  height_ = height;
  Count(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; with OpenGL's
  // default filter the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Texture::CreateShadowMap(int size) {
  if (!id_) glGenTextures(1, &id_);
  width_ = height_ = size;
  // Counted as four bytes per texel, an estimate, since the driver chooses how 24-bit depth is
  // stored.
  Count(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  glBindTexture(GL_TEXTURE_2D, id_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a shadow sampler return the result of a comparison instead of the depth: 1 where the
  // reference depth is at most the stored one, else 0. With linear filtering, neighbouring results
  // can be blended, which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// `unit` counts from 0 and has to equal the integer set on the sampler uniform.
void Texture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, id_);
}

Framebuffer::~Framebuffer() { Release(); }

// Zeroing the ids lets this run again without deleting anything twice. The colour texture is not
// touched: `CreateColor` refills it, and its own destructor frees it.
void Framebuffer::Release() {
  if (id_) glDeleteFramebuffers(1, &id_);
  if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
  id_ = depthRb_ = 0;
}

// The colour content is undefined until something clears or draws it. On an incomplete framebuffer
// this returns false but keeps the objects until the next `Release`. Either way framebuffer 0 is
// bound afterwards.
bool Framebuffer::CreateColor(int width, int height) {
  Release();
  width_ = width;
  height_ = height;
  color_.Create(width, height, nullptr, true);
  glGenFramebuffers(1, &id_);
  glBindFramebuffer(GL_FRAMEBUFFER, id_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
  glGenRenderbuffers(1, &depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

// The depth texture is borrowed, not owned, so it must outlive its use here, and it must already
// have its storage, since the size is taken from it.
bool Framebuffer::CreateDepthOnly(const Texture& depth) {
  Release();
  width_ = depth.width();
  height_ = depth.height();
  glGenFramebuffers(1, &id_);
  glBindFramebuffer(GL_FRAMEBUFFER, id_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.id(), 0);
  GLenum none = GL_NONE;
  // In OpenGL 3.3 a draw or read buffer that names an empty colour attachment makes the
  // framebuffer incomplete, so both are switched off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void Framebuffer::ReadPixels(std::vector<uint8_t>& out) const { gpu::ReadPixels(id_, width_, height_, out); }

// Fills `out` with tightly packed RGBA rows, top row first, and leaves `framebuffer` bound.
void ReadPixels(unsigned framebuffer, int width, int height, std::vector<uint8_t>& out) {
  const size_t row = static_cast<size_t>(width) * 4;
  out.resize(row * static_cast<size_t>(height));
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // The window's picture is read from the back buffer, so this has to run before the buffers are
  // swapped.
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // OpenGL's rows start at the bottom.
  std::vector<uint8_t> tmp(row);
  // Swaps rows from the outside in. At height 5, rows 0 and 4 and rows 1 and 3 change places, and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = out.data() + static_cast<size_t>(y) * row;
    uint8_t* b = out.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

void BindFramebuffer(unsigned id) { glBindFramebuffer(GL_FRAMEBUFFER, id); }
void SetViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void SetScissor(bool on, int x, int y, int width, int height) {
  if (!on) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // A negative size would raise an OpenGL error and leave the previous rectangle in force; as 0 it
  // lets nothing through.
  glScissor(x, y, width < 0 ? 0 : width, height < 0 ? 0 : height);
}

// A null `color` keeps the colour buffer. `glClear` obeys the write masks, so the masks needed are
// opened first, and they stay open afterwards. An enabled scissor still limits the cleared area.
void Clear(const Vec4* color, bool depth) {
  GLbitfield bits = 0;
  if (color) {
    glClearColor(color->r, color->g, color->b, color->a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

// OpenGL writes no depth while the test is disabled, so `write` has an effect on drawing only
// together with `test`. Equal depth passes, which lets a surface be drawn again over itself.
void SetDepth(bool test, bool write) {
  if (test) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(write ? GL_TRUE : GL_FALSE);
}

void SetCull(Cull mode) {
  if (mode == Cull::Off) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  // The side culled stays `GL_BACK`; the mode decides which winding counts as the front.
  glCullFace(GL_BACK);
  // Our meshes wind counter-clockwise seen from outside in a world whose camera looks along +z;
  // the mirror into OpenGL's view space makes that clockwise on screen.
  glFrontFace(mode == Cull::Back ? GL_CW : GL_CCW);
}

void SetBlend(Blend mode) {
  if (mode == Blend::Off) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Premultiplied colours already contain their alpha, so the source is added unscaled:
  // half-transparent red stored as 0.5 over a red of 1 gives 0.5 + 1 * 0.5 = 1. The other mode
  // scales the colour by alpha but adds alpha itself unscaled, so 0.5 over an empty target stores
  // 0.5 and not 0.25.
  if (mode == Blend::Premultiplied) glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// `factor` scales with the slope of the polygon and `units` is a constant step; positive values
// push the depth away from the viewer.
void SetPolygonOffset(bool on, float factor, float units) {
  if (on) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(factor, units);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
}

void SetColorWrite(bool on) {
  GLboolean b = on ? GL_TRUE : GL_FALSE;
  glColorMask(b, b, b, b);
}

FullScreenTriangle::~FullScreenTriangle() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// The vertex array has no attributes, so the vertex shader has to derive the three corners from
// `gl_VertexID`. One must be bound all the same, as the core profile refuses to draw without it.
void FullScreenTriangle::Draw() {
  if (!vao_) glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Finish() { glFinish(); }

void ReleaseShaderCompiler() { glReleaseShaderCompiler(); }

std::string DeviceDescription() {
  // `glGetString` returns null on an error, which is shown as "?".
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VENDOR) + " / " + str(GL_RENDERER) + " / " + str(GL_VERSION);
}

// Returns true when no error was pending. OpenGL can hold several error flags and hands out one
// per call, so the first is logged and the rest are drained; otherwise the next check would report
// them at the wrong place.
bool CheckError(const char* where) {
  GLenum e = glGetError();
  if (e == GL_NO_ERROR) return true;
  log::Error("OpenGL error 0x{:x} at {}", static_cast<unsigned>(e), where);
  while (glGetError() != GL_NO_ERROR) {
  }
  return false;
}

}  // namespace engine::gpu
