// Particle tanks: the input is particle-tank data as the root "Cache" of a binary object file, read
// into a new tank; counts beyond the input and cut records must fail without a crash, a large
// allocation or a leak, and the tank a failed load leaves must be safe to simulate and bound.
#include "zFuzzSupport.h"

#include "common/core/zFrameUpdater.h"
#include "common/files/zResource.h"
#include "engine/particles/zParticleTank.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zIResourceManager& manager = zGetParticleTankManager();
  zCParticleTank* tank = static_cast<zCParticleTank*>(manager.CreateResource());
  zLoadCookedBytes(*tank, data, zUInt32(size), "fuzz.cache"_zl);
  tank->GetBounds();
  tank->Simulate(zSTimePair{0.1f, 0.0f});
  manager.DestroyResource(tank);
  return 0;
}
