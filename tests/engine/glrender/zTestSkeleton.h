#pragma once
// A skeleton for the skinning tests: the given number of bones, each with the identity as its
// inverse bind matrix (its skin offset), so that a skin matrix is the bone's pose matrix itself.

#include "engine/scene3d/zSkeleton.h"

class zCTestSkeleton : public zCSkeleton {
 public:
  explicit zCTestSkeleton(zUInt32 bones) {
    for (zUInt32 b = 0; b < bones; ++b) AddBone("bone"_zl);
  }
};
