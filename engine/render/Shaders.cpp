/*
 * Every shader here is a string constant handed to the GPU compiler. The lit pair shades meshes
 * with one directional light, a two-colour ambient, a shadow map and fog; the depth pair fills
 * only the depth buffer; the sky pair covers what the meshes left open; the canvas pair draws
 * textured quads in pixels. Within a pair the `out` names of the vertex stage must match the `in`
 * names of the fragment stage, and uniforms are found by name, so a renaming has to reach the code
 * that sets them.
 */
#include "engine/render/Shaders.h"

namespace engine::shaders {

// The shadow position is passed on before its division by w, which the fragment stage does per
// pixel. Normals have their own matrix because a model matrix with uneven scale would tilt them
// off the surface.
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

// Shadow takes away direct light and a little ambient. With uShadowStrength 0.6 a fully shadowed
// point has sun = 0.4: the direct light falls to 40 % and the ambient to 0.75 + 0.25 * 0.4 = 85 %.
// Points outside the shadow map count as lit, and the small depth offset keeps a surface from
// shadowing itself. Normals are turned towards the viewer on back faces, so double-sided meshes
// are lit on both sides. Fog from 40 to 160 is half mixed in at distance 100; its divisor has a
// floor, so equal start and end do not divide by zero.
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

// The sun's share in 0..1: four filtered taps half a texel apart, a soft 3 x 3 texel edge.
float SunLit() {
  if (uReceiveShadows == 0 || uShadowStrength <= 0.0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - 0.0015;
  float h = 0.5 * uShadowTexel;
  return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-h, -h), z)) + texture(uShadowMap, vec3(p.xy + vec2(h, -h), z)) +
                 texture(uShadowMap, vec3(p.xy + vec2(-h, h), z)) + texture(uShadowMap, vec3(p.xy + vec2(h, h), z)));
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float facing = dot(n, uToLight);
  float sun = mix(1.0 - uShadowStrength, 1.0, SunLit());
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 shade = mix(ambient * 0.75, ambient, sun);
  vec3 c = uColor.rgb * (shade + uLightColor * (max(facing, 0.0) * sun));
  if (uSpecular > 0.0 && facing > 0.0) {
    vec3 h = normalize(uToLight + normalize(uCameraPos - vWorld));
    float x = max(dot(n, h), 0.0);
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4;
    c += uLightColor * (x8 * x8 * x8 * uSpecular * sun);  // x^24
  }
  c += uEmission;
  if (uFog.z > 0.5) {
    float d = length(uCameraPos - vWorld);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  fragColor = vec4(c, uColor.a);
}
)";

// It reads the position alone, at the same location 0 as the lit shader, so the same vertex layout
// serves both.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";

// Nothing is written here: the depth of each fragment is stored by the pipeline itself, without a
// colour output.
const char* const kDepthFragment = R"(
precision mediump float;
void main() {}
)";

// The sky's view ray is made per corner: homogeneous points interpolate linearly across the
// screen, so the pixel only divides them.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec4 vNear;
out vec4 vFar;
out float vNdcY;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNear = uInvViewProj * vec4(p, -1.0, 1.0);
  vFar = uInvViewProj * vec4(p, 1.0, 1.0);
  vNdcY = p.y;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn after the meshes, only where none is
}
)";

// The same sum as engine::SkyColor.
const char* const kSkyFragment = R"(
precision highp float;
in vec4 vNear;
in vec4 vFar;
in float vNdcY;
uniform int uOrthographic;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
out vec4 fragColor;
void main() {
  vec3 dir = uOrthographic != 0 ? vec3(0.0, vNdcY, 1.0) : vFar.xyz / vFar.w - vNear.xyz / vNear.w;
  float len = length(dir);
  float t = len > 0.0 ? clamp(dir.y / len, -1.0, 1.0) : 0.0;
  float k = sqrt(abs(t));
  fragColor = t >= 0.0 ? mix(uHorizon, uTop, k) : mix(uHorizon, uBottom, k);
}
)";

// Canvas positions are pixels from the top-left corner with y downwards, while clip space has y
// upwards, hence the flipped sign. On a 1920 x 1080 target (0, 0) becomes (-1, 1) and (960, 540)
// becomes (0, 0).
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

// The result is premultiplied too, so the blend must add it without multiplying by source alpha
// again. A vertex colour of (1, 0.5, 0) with alpha 0.5 scales the texel by (0.5, 0.25, 0, 0.5).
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
