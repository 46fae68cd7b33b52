#pragma once
// Shader-graph nodes whose plugs and Cg body come from a shader-node file (".shnode"): comment
// lines "// <IN|OUT> <type> <name>" declare the plugs, every other line is the body, and "{name}"
// in the body stands for the plug's parameter. The files sit in CommonResources/ShaderNodes beside
// the data root.

#include "engine/shadergraph/z2dGraph.h"

#include <cstddef>

class zIFile2dGraphNode : public zI2dShaderGraphNode {
  Z_REFLECT_OBJECT(zIFile2dGraphNode, zI2dShaderGraphNode, 0x526f56d, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Property "UiGetFileName" labelled "File name": shown, never set.
  static void StaticConstructor(zCMetaClass* meta);

  // Named after the file; a name given reads the file's plug lines at once.
  explicit zIFile2dGraphNode(const zCStringView& fileName);

  // The file's body, read again at every generation; empty when the file cannot be read or its
  // name is not a plain file name.
  bool GenerateBody(zCCodeGenContext& context) override;

  const zCString& UiGetFileName() const { return m_sFileName; }
  void UiSetFileName(const zCString&) {}

  zCString m_sFileName;
};

// A file node saved with its file name; its plugs come from the saved graph.
class zCFile2dGraphNode : public zIFile2dGraphNode {
  Z_REFLECT_OBJECT(zCFile2dGraphNode, zIFile2dGraphNode, 0x526fc0b, concrete)
  Z_REFLECT_MEMBERS

 public:
  zCFile2dGraphNode() : zIFile2dGraphNode(zEmptyViewA) {}
  // The node's fields, then "m_sFileName"; a loaded name that is no plain file name is reported.
  bool Serialize(zISerializer& serializer) override;
};

// The file node of "inverse"; the name belongs to the class and is not saved.
class zCShaderGraphNodeInverse : public zIFile2dGraphNode {
  Z_REFLECT_OBJECT(zCShaderGraphNodeInverse, zIFile2dGraphNode, 0x16ca, concrete)

 public:
  zCShaderGraphNodeInverse() : zIFile2dGraphNode("inverse"_zl) {}
};

// Saved names that turn into paths (shader-node files, written programs): only letters, digits,
// '_', '-' and '.', and neither "." nor "..", so that they cannot leave their folder.
bool zIsPlainGraphFileName(const zCStringView& name);
// "<data root>../CommonResources/ShaderNodes/<name>.shnode".
zCString zShNodeFilePath(const zCStringView& name);

// The plugs that the text's plug lines declare, appended to the node's lists.
void zParseShNodePlugs(zI2dGraphNode& node, const char* text, std::size_t size);
// The text's body lines, each with a line feed, "{plug name}" replaced by the name for each of the
// node's inputs, then outputs.
zCString zShNodeBody(const zI2dGraphNode& node, const char* text, std::size_t size);
// The same over the file at the path; a file that cannot be read adds no plug and has no body.
void zReadShNodeFile(zI2dGraphNode& node, const zCStringView& path);
void zAppendShNodeBody(const zI2dGraphNode& node, const zCStringView& path, zCCodeGenContext& context);
