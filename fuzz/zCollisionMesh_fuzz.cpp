// Collision meshes: the input is a mesh's shape list as the root "Cache" of a binary object file,
// read into a new mesh; a failed read leaves the unit cube of a failed mesh.
#include "zFuzzSupport.h"

#include "common/files/zResource.h"
#include "engine/scene/zCollisionMesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCCollisionMesh* mesh = new zCCollisionMesh();
  if (!zLoadCookedBytes(*mesh, data, zUInt32(size), "fuzz.cache"_zl)) mesh->MakeDefault();
  delete mesh;
  return 0;
}
