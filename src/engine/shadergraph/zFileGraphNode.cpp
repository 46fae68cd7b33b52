/*
 * Turns the text of a shader-node file into a graph node's plugs and the body of its Cg function.
 * Both passes cut the text with the same line walker: one reads the lines that start with "//" as
 * declarations, the other drops them and copies the rest. The plugs are read when a node is
 * constructed with a file name, the body at each generation, and the plugs the node holds by then
 * decide which "{name}" marks are replaced. A name has to pass the plain-name check before a path
 * is built from it, since the path builder checks nothing.
 */
#include "engine/shadergraph/zFileGraphNode.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/shadergraph/zCodeGenContext.h"

#include <cstdio>
#include <functional>

namespace {

// The format reads lines of at most 1023 characters; a longer one goes on as the next line.
constexpr std::size_t kLineLimit = 1023;
// Longest word of a plug line; a line with a longer one declares nothing.
constexpr std::size_t kWordLimit = 127;

// Each line of the text, without its end: a line feed, a carriage return, or both as one.
void ForEachLine(const char* text, std::size_t size, const std::function<void(const char*, std::size_t)>& visit) {
  std::size_t at = 0;
  while (at < size) {
    // A stretch without a line end is cut at the limit and the walk resumes right behind it: 2000
    // characters are visited as 1023 and 977.
    std::size_t end = at;
    while (end < size && end - at < kLineLimit && text[end] != '\n' && text[end] != '\r') ++end;
    visit(text + at, end - at);
    if (end < size && text[end] == '\r') ++end;
    else if (end < size && text[end] == '\n') ++end;
    // Taken only behind a carriage return, so "\r\n" ends one line while the second feed of "\n\n"
    // stays and yields an empty line.
    if (end < size && text[end] == '\n' && text[end - 1] == '\r') ++end;
    at = end;
  }
}

// The slashes must be the first two characters; an indented "//" counts as body.
bool IsPlugLine(const char* line, std::size_t length) { return length >= 2 && line[0] == '/' && line[1] == '/'; }

// Only the word is lowered, so the name must be passed in lower case.
bool EqualsNoCase(const std::string& word, const char* name) {
  std::size_t i = 0;
  for (; i < word.size() && name[i]; ++i) {
    const char a = (word[i] >= 'A' && word[i] <= 'Z') ? char(word[i] - 'A' + 'a') : word[i];
    if (a != name[i]) return false;
  }
  // Both must end together, or "float" would match "float2".
  return i == word.size() && !name[i];
}

// The plug that a (side, type) pair declares, with its default; null for a pair not in the format.
zI2dGraphPlug* NewPlug(bool input, const std::string& type) {
  if (EqualsNoCase(type, "texture")) return zNewGraphPlug<zCShaderGraphPlugTexture>();
  if (EqualsNoCase(type, "float")) return input ? zNewGraphPlug<zC2dGraphPlugFloat>(1.0f) : zNewGraphPlug<zC2dGraphPlugFloat>();
  if (EqualsNoCase(type, "float2")) return zNewGraphPlug<zC2dGraphPlugFloat2>();
  if (EqualsNoCase(type, "float3")) return zNewGraphPlug<zC2dGraphPlugFloat3>();
  if (EqualsNoCase(type, "float4")) return zNewGraphPlug<zC2dGraphPlugColor>(zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  return nullptr;
}

// Splits "// IN float2 uv" into side, type and name and ignores further words. Ordinary comments
// come through here too: "// in most cases" adds nothing, because "most" is no type.
void ParsePlugLine(zI2dGraphNode& node, const char* line, std::size_t length) {
  std::string words[3];
  std::size_t at = 2;
  for (std::string& word : words) {
    while (at < length && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < length && line[at] != ' ' && line[at] != '\t') ++at;
    if (at == start || at - start > kWordLimit) return;
    word.assign(line + start, at - start);
  }
  bool input;
  if (EqualsNoCase(words[0], "in")) input = true;
  else if (EqualsNoCase(words[0], "out")) input = false;
  else return;
  // Created only after the words and the side have passed, so no earlier return leaves a plug
  // without a node.
  zI2dGraphPlug* plug = NewPlug(input, words[1]);
  if (!plug) return;
  const zCStringView name(words[2].data(), zUInt32(words[2].size()));
  if (input) node.AddInput(plug, name);
  else node.AddOutput(plug, name);
}

}  // namespace

// Dots inside a name pass, separators do not: "blur.v2" is plain, "../blur" is not.
bool zIsPlainGraphFileName(const zCStringView& name) {
  const zUInt32 length = name.GetLength();
  if (length == 0 || name == "."_zl || name == ".."_zl) return false;
  for (zUInt32 i = 0; i < length; ++i) {
    const char c = name.GetText()[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// The pieces are joined as they stand, so the data root must end with its separator for ".." to be
// a step of its own.
zCString zShNodeFilePath(const zCStringView& name) {
  zCString path(zGetDataRoot());
  path += "../CommonResources/ShaderNodes/"_zl;
  path += name;
  path += ".shnode"_zl;
  return path;
}

void zParseShNodePlugs(zI2dGraphNode& node, const char* text, std::size_t size) {
  ForEachLine(text, size, [&node](const char* line, std::size_t length) {
    if (IsPlugLine(line, length)) ParsePlugLine(node, line, length);
  });
}

zCString zShNodeBody(const zI2dGraphNode& node, const char* text, std::size_t size) {
  zCString body;
  ForEachLine(text, size, [&body](const char* line, std::size_t length) {
    if (IsPlugLine(line, length)) return;
    body += zCStringView(line, zUInt32(length));
    body += "\n"_zl;
  });
  // The names come from the node's plugs, not from this text's declarations: with an input "uv",
  // "{uv}.x" becomes "uv.x". Braces around other names stay.
  for (zUInt32 side = 0; side < 2; ++side) {
    for (const zI2dGraphPlug* plug : node.m_vpPlugs[side]) {
      zCString reference("{"_zl);
      reference += plug->m_sName;
      reference += "}"_zl;
      body.ReplaceText(reference, plug->m_sName);
    }
  }
  return body;
}

void zReadShNodeFile(zI2dGraphNode& node, const zCStringView& path) {
  zCString text;
  if (!zReadWholeFile(path, text)) return;
  zParseShNodePlugs(node, text.GetText(), text.GetLength());
}

void zAppendShNodeBody(const zI2dGraphNode& node, const zCStringView& path, zCCodeGenContext& context) {
  zCString text;
  if (!zReadWholeFile(path, text)) return;
  context.GetCode() += zShNodeBody(node, text.GetText(), text.GetLength());
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zIFile2dGraphNode,
  Z_PROPERTY_NAMED("UiGetFileName", "UiSetFileName", UiGetFileName, UiSetFileName, 0, "File name"))

void zIFile2dGraphNode::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

zIFile2dGraphNode::zIFile2dGraphNode(const zCStringView& fileName) : m_sFileName(fileName) {
  m_sName = fileName;
  if (fileName.GetLength() != 0 && zIsPlainGraphFileName(fileName)) zReadShNodeFile(*this, zShNodeFilePath(fileName));
}

// Answers true even when nothing was appended, because false would end the whole graph's
// generation. The name is checked again since loading can replace it after the constructor's
// check.
bool zIFile2dGraphNode::GenerateBody(zCCodeGenContext& context) {
  if (zIsPlainGraphFileName(m_sFileName)) zAppendShNodeBody(*this, zShNodeFilePath(m_sFileName), context);
  return true;
}

namespace {

bool SerializeFileName(zISerializer& serializer, zCFile2dGraphNode& node) {
  if (!zSerializeMemberValue(serializer, node.m_sFileName, "m_sFileName")) return false;
  // A bad name, an empty one included, is reported but kept, and the step still succeeds;
  // GenerateBody then skips the file.
  if (!serializer.IsSaving() && !zIsPlainGraphFileName(node.m_sFileName)) {
    zCString what;
    what.Format("a shader-graph file node names \"%s\", which is no plain file name; the node has no plugs from it and an "
                "empty body",
                node.m_sFileName.GetText());
    zReportDamagedInput(serializer, what.GetText());
  }
  return true;
}

}  // namespace

Z_MEMBER_LIST(zCFile2dGraphNode, Z_STEP(SerializeFileName))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCFile2dGraphNode, z2dGraphDamagedText)
