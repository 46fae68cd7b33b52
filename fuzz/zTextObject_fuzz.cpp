// The text object format from memory, with objects of any announced class: a graph under the list
// root (the form the list, single-object and graph loads read), through the loader itself so that
// its objects can be released by their owners; then the same text read as one object record.
#include "zFuzzObjects.h"
#include "zFuzzSupport.h"

#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zTextLoader.h"
#include "common/streams/zMemoryStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const zCString text = zfuzz::TextOf(data, size);
  {
    zCTStringTextFile file(text);
    zCTextLoader loader;
    zCObjectVectorHolder root;
    if (loader.Open(file) && loader.SerializeRoot(&root, "Object Vector")) zfuzz::DestroyLoadedGraph(loader, root);
  }
  // Without a table a record can link nothing but itself.
  zCObjectVectorHolder object;
  zLoadObjectFromText(&object, text);
  object.m_vpObjects.Clear();
  return 0;
}
