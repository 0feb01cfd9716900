/*
 * Loads the skeleton, key poses and animator graphs on first request and keeps them in one
 * process-wide state behind a mutex. Get and Graph both go through LoadSet, because a graph is
 * read against the loaded poses. Failures are remembered like results, until SetDirectory names
 * another folder.
 */
#include "engine/puppet/PoseAssets.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
  std::mutex mutex;
  std::string dir = "assets";
  std::shared_ptr<const PoseAssetSet> set;
  bool failed = false;
  std::map<std::string, std::shared_ptr<const AnimatorGraph>> graphs;  // none for a failed one
};
State& S() {
  static State s;
  return s;
}

// Under the lock.
std::shared_ptr<const PoseAssetSet> LoadSet() {
  if (S().set || S().failed) return S().set;
  std::string error;
  auto skeleton = Skeleton::LoadFile(S().dir + "/characters/skeleton.json", &error);
  std::optional<PoseLibrary> poses;
  if (skeleton) poses = PoseLibrary::LoadDirectory(S().dir + "/poses", *skeleton, &error);
  if (!skeleton || !poses) {
    log::Error("Pose assets in '{}' cannot be read: {}", S().dir, error);
    S().failed = true;
    return nullptr;
  }
  auto set = std::make_shared<PoseAssetSet>();
  set->skeleton = std::move(*skeleton);
  set->poses = std::move(*poses);
  // Stored only once both parts have loaded, so the shared set is never half filled.
  S().set = std::move(set);
  return S().set;
}
}  // namespace

void PoseAssets::SetDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> lock(S().mutex);
  // Naming the current folder again changes nothing: files are not reread and a failed load is not
  // retried.
  if (dir == S().dir) return;
  S().dir = dir;
  // Callers still holding the old set keep it alive through their own pointer.
  S().set.reset();
  S().failed = false;
  S().graphs.clear();
}

const std::string& PoseAssets::Directory() { return S().dir; }

std::shared_ptr<const PoseAssetSet> PoseAssets::Get() {
  std::lock_guard<std::mutex> lock(S().mutex);
  return LoadSet();
}

std::shared_ptr<const AnimatorGraph> PoseAssets::Graph(const std::string& name) {
  std::lock_guard<std::mutex> lock(S().mutex);
  auto found = S().graphs.find(name);
  if (found != S().graphs.end()) return found->second;
  // This inserts an empty entry before loading. Each failure below leaves it there, so the next
  // request returns none without reading or logging again.
  std::shared_ptr<const AnimatorGraph>& graph = S().graphs[name];
  // LoadSet rather than Get, which would lock the mutex this thread already holds.
  std::shared_ptr<const PoseAssetSet> set = LoadSet();
  if (!set) return nullptr;
  std::string error;
  std::optional<AnimatorGraph> g =
      AnimatorGraph::LoadFile(S().dir + "/animators/" + name + ".json", name, set->poses, &error);
  if (!g) {
    log::Error("Animator graph '{}' cannot be read: {}", name, error);
    return nullptr;
  }
  graph = std::make_shared<const AnimatorGraph>(std::move(*g));
  return graph;
}

}  // namespace engine
