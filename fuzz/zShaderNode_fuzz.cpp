// Shader-node files: the plug lines read into a node, then the body with its plug references
// replaced and wrapped into the node's function, as a generation reads the file again.
#include "zFuzzSupport.h"

#include "engine/shadergraph/zCodeGenContext.h"
#include "engine/shadergraph/zFileGraphNode.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zfuzz::BuildProgramRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  zCFile2dGraphNode node;
  zParseShNodePlugs(node, text, size);
  zCCodeGenContext context;
  context.GetCode() += zShNodeBody(node, text, size);
  node.zI2dShaderGraphNode::GenerateCode(context);
  return 0;
}
