#pragma once
// The shared skeleton, the key poses and the animator graphs, read once per process from the
// assets folder (<dir>/characters/skeleton.json, <dir>/poses/*.json and
// <dir>/animators/<name>.json). The game sets the folder at start-up.
#include <memory>
#include <string>

#include "engine/puppet/AnimatorGraph.h"
#include "engine/puppet/PoseLibrary.h"

namespace engine {

struct PoseAssetSet {
  Skeleton skeleton;
  PoseLibrary poses;
};

class PoseAssets {
 public:
  // The assets folder (default "assets"); a change drops what was read.
  static void SetDirectory(const std::string& assetsDir);
  static const std::string& Directory();
  // The skeleton and poses; none (and an error logged once per folder) when they cannot be read.
  static std::shared_ptr<const PoseAssetSet> Get();
  // The animator graph of that name, read against the poses; none (and an error naming the file
  // and what is wrong in it, once per folder) when it cannot be read.
  static std::shared_ptr<const AnimatorGraph> Graph(const std::string& name);
};

}  // namespace engine
