/*
 * Reads the skeleton and its key poses on the first request and hands later callers the same
 * read-only set. One process-wide state holds the folder, the set and a failure flag; changing the
 * folder clears the other two, so the next request reads again.
 */
#include "engine/puppet/PoseAssets.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct State {
  std::mutex mutex;
  std::string dir = "assets";
  std::shared_ptr<const PoseAssetSet> set;
  bool failed = false;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

void PoseAssets::SetDirectory(const std::string& dir) {
  std::lock_guard<std::mutex> lock(S().mutex);
  if (dir == S().dir) return;
  S().dir = dir;
  // Callers still holding the old set keep it alive through their own shared_ptr.
  S().set.reset();
  S().failed = false;
}

const std::string& PoseAssets::Directory() { return S().dir; }

std::shared_ptr<const PoseAssetSet> PoseAssets::Get() {
  std::lock_guard<std::mutex> lock(S().mutex);
  // A failed read is remembered, so later calls return null without touching the disk until the
  // folder changes.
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
  S().set = std::move(set);
  return S().set;
}

}  // namespace engine
