// Particle tanks and holders: the first byte picks the form of the rest. Even: particle-tank data
// as the root "Cache" of a binary object file, read into a new tank. Odd: a particle holder's saved
// form (its version word, a reference path, then its tank's data) as the root "Holder" of a binary
// object file. Counts beyond the input and cut records must fail without a crash, a large
// allocation or a leak, and the tank a failed load leaves must be safe to simulate and bound.
#include "zFuzzParticleHolder.h"
#include "zFuzzSupport.h"

#include "common/core/zFrameUpdater.h"
#include "common/files/zResource.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/streams/zMemoryStream.h"
#include "engine/particles/zParticleTank.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::AnnounceParticleHolderForm();
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool holderForm = (data[0] & 1) != 0;
  ++data;
  --size;
  if (holderForm) {
    zfuzz::zCFuzzParticleHolder form;
    zCMemoryStream stream;
    stream.Write(data, zUInt32(size));
    stream.Rewind();
    zCBinaryLoader loader;
    if (loader.Open(stream)) loader.SerializeRoot(&form, "Holder");
    form.m_oHolder.UpdateBounds();
    form.m_oHolder.GetTank().Simulate(zSTimePair{0.1f, 0.0f});
    return 0;
  }
  zIResourceManager& manager = zGetParticleTankManager();
  zCParticleTank* tank = static_cast<zCParticleTank*>(manager.CreateResource());
  zLoadCookedBytes(*tank, data, zUInt32(size), "fuzz.cache"_zl);
  tank->GetBounds();
  tank->Simulate(zSTimePair{0.1f, 0.0f});
  manager.DestroyResource(tank);
  return 0;
}
