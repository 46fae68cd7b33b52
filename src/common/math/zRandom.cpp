#include "common/math/zRandom.h"

#include "common/math/zBox3.h"

namespace {

// 1 before any seeding, as the C runtime's rand() starts.
zCRandom s_oShared;

} // namespace

// Constant-initialised: usable from any static initialiser.
constinit zCSimdRandom g_oSimdRandom;

void zSrand(zUInt32 seed) { s_oShared.m_uSeed = seed; }

zInt zRand() { return static_cast<zInt>(s_oShared.NextInt()); }

zFloat zRandBias() { return static_cast<zFloat>(zRand() % 1000) * 0.001f; }

zFloat zRandBias(zFloat scale) { return zRandBias() * scale; }

zCVec3 zRandomPointInBox(const zCBox3& box) {
  // t is rounded to single precision, the blend runs in double from the single-precision values and
  // rounds once. The first draw goes to z.
  zFloat t[3];
  for (zInt axis = 2; axis >= 0; --axis) t[axis] = static_cast<zFloat>(static_cast<zDouble>(zRand() % 1000) * 0.001);
  const zFloat* lo = &box.m_v3Min.m_fX;
  const zFloat* hi = &box.m_v3Max.m_fX;
  zFloat out[3];
  for (zInt axis = 0; axis < 3; ++axis) {
    const zDouble td = t[axis];
    out[axis] = static_cast<zFloat>((1.0 - td) * static_cast<zDouble>(lo[axis]) + td * static_cast<zDouble>(hi[axis]));
  }
  return zCVec3(out[0], out[1], out[2]);
}
