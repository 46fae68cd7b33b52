// Trail tanks: the input is trail-tank data as the root "Cache" of a binary object file, read into a
// new tank; counts beyond the input and cut records must fail without a crash or a leak.
#include "zFuzzSupport.h"

#include "common/files/zResource.h"
#include "engine/particles/zTrailTank.h"
#include "zTestResources.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCTrailTank* tank = static_cast<zCTrailTank*>(zTestResourceManager<zCTrailTank>().CreateResource());
  zLoadCookedBytes(*tank, data, zUInt32(size), "fuzz.cache"_zl);
  zTestResourceManager<zCTrailTank>().DestroyResource(tank);
  return 0;
}
