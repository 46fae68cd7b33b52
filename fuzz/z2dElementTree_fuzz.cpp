// 2D element description trees: the input is a tree in the text object format, loaded as the
// screens load theirs; a tree that loads is laid out in a small parent, found into and copied.
#include "zFuzzSupport.h"

#include "engine/ui/z2dElementDesc.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zC2dElementDesc* root = zLoad2dElementTree(data, size);
  if (!root) return 0;
  // The layout takes any stored number; the walks take any loaded shape.
  (void)root->ComputeRect(640, 480, root->m_fSizeX);
  (void)root->FindDescendant("VALUE"_zl);
  zCString text;
  if (zSave2dElementTree(root, text)) zDelete2dElementDesc(zLoad2dElementTree(text.GetText(), text.GetLength()));
  zDelete2dElementDesc(root);
  return 0;
}
