#pragma once
// Draws the 3D side of a scene: for each active camera in ascending depth, the sun's shadow
// map, the clear or sky, the solid meshes and then the blended ones. Cameras with a target
// texture draw into a render target of that name (shown by RawImage); the others into the
// framebuffer given. GPU copies of meshes are made on first use and dropped when the mesh goes.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlDevice.h"
#include "engine/render/ViewSetup.h"

namespace engine {

class Scene;
class GameObject;
class MeshRenderer;
struct MeshData;
struct RenderSettings;
struct SkyGradient;
class RenderWorld;


struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;  ///< mesh draws, shadow pass included
  int triangles = 0;
  int culled = 0;  ///< renderers outside a camera's view
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  bool Init(std::string* error);

  // Draws every camera of the scene (none: clears to the scene's horizon colour).
  void Render(Scene& scene, unsigned framebuffer, int width, int height);
  // Draws one view into a rectangle of `framebuffer` (pixels from the bottom left) with the
  // meshes gathered by the last Render; for models shown in the canvas.
  void RenderView(Scene& scene, const ViewSetup& view, unsigned framebuffer, int x, int y, int width, int height);

  // A camera's render target by name; none before that camera has drawn.
  const gpu::Texture* RenderTarget(const std::string& name) const;
  const RenderStats& stats() const { return stats_; }
  int shadowMapSize = 1024;  ///< px

 private:
  struct Item {
    MeshRenderer* renderer;
    gpu::MeshBuffer* mesh;
    Mat4 model;
    glm::mat3 normalMatrix;
    Vec3 center;
    float radius;
    bool mirrored;
    bool inCanvas;
    float sortKey;
  };
  struct GpuMesh {
    std::weak_ptr<const MeshData> source;
    std::unique_ptr<gpu::MeshBuffer> buffer;
  };
  struct Target {
    std::unique_ptr<gpu::Framebuffer> fbo;
  };
  void Gather(RenderWorld& world);
  gpu::MeshBuffer* MeshFor(const std::shared_ptr<const MeshData>& mesh);
  bool ShadowPass(const RenderWorld& world, const ViewSetup& view, float aspect, Mat4& lightViewProj);
  void DrawView(RenderWorld& world, const ViewSetup& view, int x, int y, int width, int height);
  void DrawSky(const ViewSetup& view, const Mat4& viewProj, const RenderWorld& world);
  void DrawItems(const std::vector<Item*>& items);

  gpu::Program lit_, depth_, sky_;
  gpu::FullScreenTriangle fullScreen_;
  gpu::Texture shadowMap_;
  gpu::Framebuffer shadowFbo_;
  std::unordered_map<const MeshData*, GpuMesh> meshes_;
  std::unordered_map<std::string, Target> targets_;
  std::vector<Item> items_;
  std::vector<Item*> opaque_, blended_, casters_;
  std::vector<Camera*> cameras_;
  unsigned currentTarget_ = 0;
  RenderStats stats_;
  uint64_t frame_ = 0;
  bool shadowFailed_ = false;
  struct LitLocations {
    int model, normalMatrix, viewProj, lightViewProj, color, emission, specular, receive, toLight, lightColor,
        ambientSky, ambientGround, cameraPos, shadowMap, shadowStrength, shadowTexel, fog, fogColor;
  } lu_{};
  int depthModel_ = -1, depthViewProj_ = -1;
  int skyInvViewProj_ = -1, skyOrtho_ = -1, skyTop_ = -1, skyHorizon_ = -1, skyBottom_ = -1;
};

}  // namespace engine
