#pragma once
// GLSL sources of the renderer, without their version line (gpu::ShaderPrelude gives it). They
// keep to what GLSL 3.30 and GLSL ES 3.00 share.
namespace engine::shaders {
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;
}  // namespace engine::shaders
