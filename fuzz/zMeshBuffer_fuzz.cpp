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
  if (zLoadCookedBytes(*object, data, zUInt32(size), "fuzz.cache"_zl)) {
    // The load's checks may read what the decode noted; a walk over the arrays must agree.
    if (!zMeshIndicesAreInRange(object->m_oTriMesh)) __builtin_trap();
  } else {
    object->MakeDefault();
  }
  delete object;
  zGetMeshBufferManager().PurgeUnusedAll(false);
  return 0;
}
