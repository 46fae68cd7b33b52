// Geometries: the input is geometry data as the root "Cache" of a binary object file (a ".zgeo"),
// read into a new geometry, which makes its meshes and its skeleton as it reads them.
#include "zFuzzSupport.h"

#include "common/files/zResource.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCGeometry* object = new zCGeometry();
  if (!zLoadCookedBytes(*object, data, zUInt32(size), "fuzz.zgeo"_zl)) object->MakeDefault();
  delete object;
  zGetSkeletonManager().PurgeUnusedAll(false);
  zGetMeshManager().PurgeUnusedAll(false);
  zGetMeshBufferManager().PurgeUnusedAll(false);
  zGetMaterialManager().PurgeUnusedAll(true);
  return 0;
}
