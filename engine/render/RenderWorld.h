#pragma once
// What the renderer reads of a scene: its settings and the cameras, lights, skyboxes and mesh
// renderers that are active and enabled (they sign in and out as they are enabled). One per
// scene, made on first use.
#include <vector>

#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class Skybox;
class StaticBatch;

class RenderWorld : public SceneSystem {
 public:
  static RenderWorld& Of(Scene& scene);

  RenderSettings settings;

  const std::vector<Camera*>& cameras() const { return cameras_; }  ///< in order of enabling
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
  const std::vector<Skybox*>& skyboxes() const { return skyboxes_; }
  // Merges the static batches enabled since the last call (before a frame is drawn).
  void CombineStaticBatches();
  Light* Sun() const { return lights_.empty() ? nullptr : lights_.front(); }

  void Add(Camera* c) { Insert(cameras_, c); }
  void Add(Light* l) { Insert(lights_, l); }
  void Add(MeshRenderer* r) { Insert(renderers_, r); }
  void Add(Skybox* s) { Insert(skyboxes_, s); }
  void Add(StaticBatch* b) { Insert(pendingBatches_, b); }
  void Remove(Camera* c) { Erase(cameras_, c); }
  void Remove(Light* l) { Erase(lights_, l); }
  void Remove(MeshRenderer* r) { Erase(renderers_, r); }
  void Remove(Skybox* s) { Erase(skyboxes_, s); }
  void Remove(StaticBatch* b) { Erase(pendingBatches_, b); }

 private:
  template <typename T>
  static void Insert(std::vector<T*>& v, T* p) {
    for (T* q : v)
      if (q == p) return;
    v.push_back(p);
  }
  template <typename T>
  static void Erase(std::vector<T*>& v, T* p) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == p) {
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<Skybox*> skyboxes_;
  std::vector<StaticBatch*> pendingBatches_;
};

}  // namespace engine
