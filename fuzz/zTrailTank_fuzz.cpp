// Trail tanks: the input is trail-tank data as the root "Cache" of a binary object file, read into a
// new tank; counts beyond the input and cut records must fail without a crash or a leak.
#include "zFuzzSupport.h"

#include "common/files/zResource.h"
#include "engine/particles/zTrailTank.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCTrailTank* tank = static_cast<zCTrailTank*>(zGetTrailTankManager().CreateResource());
  zLoadCookedBytes(*tank, data, zUInt32(size), "fuzz.cache"_zl);
  zGetTrailTankManager().DestroyResource(tank);
  return 0;
}
