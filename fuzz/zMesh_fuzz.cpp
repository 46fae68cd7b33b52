// Meshes: the input is mesh data as the root "Cache" of a binary object file, read into a new mesh,
// which makes its own material and mesh buffer or fetches a material by path.
#include "zFuzzSupport.h"

#include "common/files/zResource.h"
#include "engine/render/zMesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCMesh* object = new zCMesh();
  if (!zLoadCookedBytes(*object, data, zUInt32(size), "fuzz.cache"_zl)) object->MakeDefault();
  delete object;
  zGetMeshBufferManager().PurgeUnusedAll(false);
  zGetMaterialManager().PurgeUnusedAll(true);
  return 0;
}
