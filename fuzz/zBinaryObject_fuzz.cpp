// The binary object format from memory, with objects of any announced class: a graph under the list
// root (the form every graph takes: a root whose links reach the table), and the same bytes read as
// one object record without a table.
#include "zFuzzObjects.h"
#include "zFuzzSupport.h"

#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/streams/zMemoryStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCMemoryStream stream;
  stream.Write(data, zUInt32(size));
  {
    stream.Rewind();
    zCObjectVectorHolder root;
    zCBinaryLoader loader;
    if (loader.Open(stream) && loader.SerializeRoot(&root, "Object Vector")) zfuzz::DestroyLoadedGraph(loader, root);
  }
  {
    // Without a table a record can link nothing but itself.
    stream.Rewind();
    zCObjectVectorHolder object;
    zCBinaryLoader loader;
    loader.Attach(&stream);
    loader.ReadObject(&object);
    object.m_vpObjects.Clear();
  }
  return 0;
}
