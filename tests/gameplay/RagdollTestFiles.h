#pragma once
// Shipped content and small helpers for the ragdoll tests.
#include "engine/puppet/PoseLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace ragdolltest {

inline const std::string kAssets = std::string(ZD_SOURCE_DIR) + "/assets";
inline const std::string kRagdollPath = kAssets + "/ragdoll/humanoid.xml";
inline const std::string kSkeletonPath = kAssets + "/characters/skeleton.json";

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline engine::Skeleton SharedSkeleton() {
  std::string error;
  std::optional<engine::Skeleton> s = engine::Skeleton::LoadFile(kSkeletonPath, &error);
  EXPECT_TRUE(s) << error;
  return s ? *s : engine::Skeleton();
}

// The text with its first `from` replaced; a test fails when there is none.
inline std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" in the text";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace ragdolltest
