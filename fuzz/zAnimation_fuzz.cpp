// Animations: the input is animation data as the root "Cache" of a binary object file, read into a
// new animation with its tracks.
#include "zFuzzSupport.h"

#include "common/files/zResource.h"
#include "engine/scene3d/zAnimation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCAnimation* animation = new zCAnimation();
  if (zLoadCookedBytes(*animation, data, zUInt32(size), "fuzz.zanm"_zl)) {
    // A loaded track must be safe to sample wherever the time falls.
    zSBonePose pose;
    for (const zCAnimationTrack& track : animation->m_vAnimTracks) {
      track.Sample(0.5f, true, pose);
      track.Sample(-1.0f, false, pose);
    }
  }
  delete animation;
  return 0;
}
