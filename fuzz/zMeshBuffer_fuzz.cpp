// Mesh buffers: the input is mesh-buffer data as the root "Cache" of a binary object file (the form
// meshes and geometry caches embed it in), read into a new mesh buffer; data whose indices point
// past the vertices or the bone names must fail.
#include "zFuzzSupport.h"

#include "common/files/zResource.h"
#include "engine/render/zMeshBuffer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCMeshBuffer* object = new zCMeshBuffer();
  if (!zLoadCookedBytes(*object, data, zUInt32(size), "fuzz.cache"_zl)) object->MakeDefault();
  delete object;
  zGetMeshBufferManager().PurgeUnusedAll(false);
  return 0;
}
