// Cooked copies: a resource's own binary object file (root "Cache"), read back into a resource of
// each class that keeps its cooked copy in that form. The first byte picks the class.
#include "zFuzzObjects.h"
#include "zFuzzSupport.h"

#include "common/files/zResource.h"
#include "common/reflection/zMetaClass.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  zfuzz::CookedCopyClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || zfuzz::CookedCopyClasses().GetCount() == 0) return 0;
  zCMetaClass* meta = zfuzz::CookedCopyClasses()[data[0] % zfuzz::CookedCopyClasses().GetCount()];
  const std::string path = zfuzz::ScratchFolder() + "copy.gen";
  if (!zfuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1))) return 0;
  auto* resource = static_cast<zIResource*>(zNewInstance(*meta));
  if (!resource) return 0;
  resource->LoadCookedCopy(nullptr, zCString(path.c_str()));
  zDeleteInstance(*meta, resource);
  return 0;
}
