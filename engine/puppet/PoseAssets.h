#pragma once
// The shared skeleton and key poses, read once per process from the assets folder
// (<dir>/characters/skeleton.json and <dir>/poses/*.json). The game sets the folder at start-up.
#include <memory>
#include <string>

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
};

}  // namespace engine
