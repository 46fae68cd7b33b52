// Material files: the input is the text of a ".mat.zt" file, read into a new material; a failed read
// leaves the placeholder, which is then saved again as the editor would.
#include "zFuzzSupport.h"

#include "engine/render/zMaterial.h"

#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const zCString text = zfuzz::TextOf(data, size);
  zCResourceHandle handle;
  zGetMaterial(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zCMaterial* material = zMaterialOf(handle);
  material->LoadFromText(text, "fuzz.mat.zt"_zl);
  zCString again;
  material->SaveToText(again);
  zIResource* resource = handle.Peek();
  handle.Release();
  zGetMaterialManager().DestroyOne(resource);
  return 0;
}
