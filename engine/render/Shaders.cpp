/*
 * Holds the GLSL of four programs: lit meshes, shadow casters, sky and canvas. Vertex data arrives
 * at the fixed locations written in the text, and the C++ side finds uniforms by their names as
 * strings, so either kind of change has to be made on both sides. The lit and depth programs must
 * transform a vertex by the same light matrix, or shadows drift from their casters.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vShadow = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// SunVisibility maps light space from -1..1 to 0..1 and treats points outside the map as lit. With
// strength 0.8 and half the taps lit, it returns 0.2 + 0.8 * 0.5 = 0.6. The 0.0015 taken off the
// depth keeps surfaces from shadowing themselves. Back faces flip the normal so both sides shade
// properly, step() drops highlights where the light is behind the surface, and full shadow keeps
// 75% of the ambient. Fog from 40 to 160 is half strength at distance 100.
const char* const kLitFragment = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform int uReceiveShadows;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
out vec4 fragColor;

float SunVisibility() {
  if (uReceiveShadows == 0 || uShadowStrength <= 0.0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps half a texel apart: a soft 3 x 3 texel edge.
  float z = p.z - 0.0015;
  float h = 0.5 * uShadowTexel;
  float lit = texture(uShadowMap, vec3(p.xy + vec2(-h, -h), z)) + texture(uShadowMap, vec3(p.xy + vec2(h, -h), z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-h, h), z)) + texture(uShadowMap, vec3(p.xy + vec2(h, h), z));
  lit *= 0.25;
  return mix(1.0 - uShadowStrength, 1.0, lit);
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCameraPos - vWorld);
  float diffuse = max(dot(n, uToLight), 0.0);
  float sun = SunVisibility();
  vec3 h = normalize(uToLight + toEye);
  float highlight = pow(max(dot(n, h), 0.0), 24.0) * uSpecular * step(0.0, dot(n, uToLight));
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 shade = mix(ambient * 0.75, ambient, sun);
  vec3 c = uColor.rgb * (shade + uLightColor * diffuse * sun) + uLightColor * highlight * sun + uEmission;
  if (uFog.z > 0.5) {
    float d = length(uCameraPos - vWorld);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  fragColor = vec4(c, uColor.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Empty because the depth value is written without any shader output.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// Needs no vertex buffer: the corners (-1, -1), (3, -1) and (-1, 3) come from gl_VertexID, and
// that one triangle covers the whole screen.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn after the meshes, only where none is
}
)";

// The same sum as engine::SkyColor.
const char* const kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform int uOrthographic;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  vec3 dir;
  if (uOrthographic != 0) {
    dir = vec3(0.0, vNdc.y, 1.0);
  } else {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    dir = b.xyz / b.w - a.xyz / a.w;
  }
  float len = length(dir);
  float t = len > 0.0 ? clamp(dir.y / len, -1.0, 1.0) : 0.0;
  float k = sqrt(abs(t));
  fragColor = t >= 0.0 ? mix(uHorizon, uTop, k) : mix(uHorizon, uBottom, k);
}
)";

// Positions are pixels from the top left with y down, so y is flipped: on an 800 x 600 target
// (400, 150) becomes (0, 0.5).
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uTargetSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uTargetSize.y * 2.0, 0.0, 1.0);
}
)";

// The output is premultiplied, so the blend must not multiply by source alpha again. Vertex colour
// (1, 0, 0, 0.5) on a white texel gives (0.5, 0, 0, 0.5).
const char* const kCanvasFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
// Textures hold colours already multiplied by their alpha (no dark fringes where a sprite's
// transparent pixels are filtered in); the vertex colour is straight.
void main() { fragColor = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a); }
)";

}  // namespace engine::shaders
