// Cooked shader variants: the variant record (root "Cache" of a binary object file) read from
// memory, as a shader's load reads every cooked variant file of its folder.
#include "zFuzzSupport.h"

#include "engine/render/zShaderVariantCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCShaderVariantCache record;
  zLoadShaderVariantCache(data, zUInt32(size), "fuzz.ShaderVariant.gen"_zl, record);
  return 0;
}
