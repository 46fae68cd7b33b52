// ".anm.bak" key files: the input is the file's text, read as keys of a new track.
#include "zFuzzSupport.h"

#include "engine/scene3d/zAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCAnimation animation;
  zParseAnmBak(animation, reinterpret_cast<const char*>(data), size);
  zSBonePose pose;
  animation.m_vAnimTracks[0].Sample(1.0f, true, pose);
  return 0;
}
