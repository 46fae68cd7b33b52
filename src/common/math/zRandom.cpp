#include "common/math/zRandom.h"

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
