#include "engine/shadergraph/zFxGraph.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/shadergraph/zCodeGenContext.h"

#include <cstring>

zCPostFxGraph::zCPostFxGraph() {
  m_sName = "PostFx"_zl;
  AddInput(zNewGraphPlug<zCShaderGraphPlugTexture>(), "inTexture"_zl);
  AddInput(zNewGraphPlug<zCShaderGraphPlugTexture>(), "inZBuff"_zl);
  AddInput(zNewGraphPlug<zCShaderGraphPlugTexture>(), "inBlurTexture"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugFloat2>(zCVec2(0.0f, 0.0f)), "inUVs"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugFloat2>(zCVec2(1.0f, 1.0f)), "inPixSize"_zl);
  AddOutput(zNewGraphPlug<zC2dGraphPlugColor>(zCColor(1.0f, 1.0f, 1.0f, 1.0f)), "outClr"_zl);
}

bool zCPostFxGraph::GenerateCode(zCCodeGenContext& context) {
  if (!zC2dGraph::GenerateCode(context)) return false;
  zCString text(
      "\n\nvoid main_f(\n\t\tfloat4 inTexCoord:TEXCOORD0\n\t\t, out float4 outColor:COLOR\n"
      "\t\t, uniform sampler2D zBackBuffer\n\t\t, uniform sampler2D zGlowBuffer\n\t\t, uniform sampler2D zZBuffer\n"
      "\t\t, uniform float2 zPixelSize\n"_zl);
  // The first five inputs are the fixed ones, made from the textures and the pixel size above.
  for (zUInt32 i = 5; i < GetInputCount(); ++i) {
    const zI2dGraphPlug* in = GetInput(i);
    text.AppendFormat("\t, uniform %s %s\n", zCString(in->GetTypeName()).GetText(), in->m_sName.GetText());
  }
  text += "\t)\n{\n"_zl;
  text += "float2 inUVs = inTexCoord.xy;\nfloat2 inPixSize = zPixelSize;\nsampler2D inTexture = zBackBuffer;\n"
          "sampler2D inBlurTexture = zGlowBuffer;\nsampler2D inZBuff = zZBuffer;\n"_zl;
  text.AppendFormat("%s(", context.GetNodeName(this).GetText());
  for (zUInt32 i = 0; i < GetInputCount(); ++i) {
    if (i != 0) text += ", "_zl;
    text += GetInput(i)->m_sName;
  }
  text += ", outColor);\n}\n"_zl;
  context.GetCode() += text;
  return true;
}

// ---------------------------------------------------------------------------------------------------

namespace {

// A save always writes the version of the generator it is, the graph's class minor version, and
// the graph takes it, so that code generated after the save names it. The walks that collect a
// graph's objects (one runs after every load) and the copy a load keeps to put the graph back leave
// the graph's number alone: they would overwrite the number just read, or that an old file leaves.
bool SerializeGeneratorVersion(zISerializer& serializer, zCPixelShaderFxGraph& graph) {
  const zUInt16 current = zCPixelShaderFxGraph::GetStaticMetaClass()->GetVersion().m_u16Minor;
  zUInt16 saved = current;
  const bool keepsGraph = serializer.IsSaving() && (serializer.IsWalk() || serializer.IsRestoring());
  zUInt16& value = keepsGraph ? saved : graph.m_u16GeneratorVersion;
  value = current;
  return zSerializeUInt16(serializer, value, "m_u16GeneratorVersion");
}

}  // namespace

Z_MEMBER_LIST(zCPixelShaderFxGraph, zSince(1, Z_STEP(SerializeGeneratorVersion)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCPixelShaderFxGraph, z2dGraphDamagedText)

void zCPixelShaderFxGraph::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCPixelShaderFxGraph::zCPixelShaderFxGraph() {
  m_sName = "MaterialPixelShader"_zl;
  const zCColor black(0.0f, 0.0f, 0.0f, 1.0f);
  AddInput(zNewGraphPlug<zCShaderGraphPlugTexture>(), "inTexture"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugFloat2>(zCVec2(0.0f, 0.0f)), "inUVs"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugFloat3>(zCVec3(0.0f, 0.0f, 0.0f)), "inWorldPos"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugFloat3>(zCVec3(0.0f, 0.0f, 0.0f)), "inNormal3"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugFloat3>(zCVec3(0.0f, 0.0f, 0.0f)), "inTangent3"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugColor>(zCColor(1.0f, 1.0f, 1.0f, 1.0f)), "inColor"_zl);
  AddOutput(zNewGraphPlug<zC2dGraphPlugColor>(zCColor(1.0f, 1.0f, 0.0f, 1.0f)), "outDiffuse"_zl);
  AddOutput(zNewGraphPlug<zC2dGraphPlugColor>(black), "outNormal"_zl);
  AddOutput(zNewGraphPlug<zC2dGraphPlugColor>(zCColor(1.0f, 1.0f, 1.0f, 1.0f)), "outSpec"_zl);
  AddOutput(zNewGraphPlug<zC2dGraphPlugColor>(black), "outEmissive"_zl);
  AddOutput(zNewGraphPlug<zC2dGraphPlugColor>(black), "outGlow"_zl);
}

namespace {

// The template's text up to its end or its first zero byte; empty when it cannot be read.
zCString ReadMaterialTemplate() {
  zCString text;
  zCArchive* archive = zFindArchive("shaders"_zl, true);
  zSArchiveStream* stream = archive ? archive->FindStream(zCStringView::FromSz(zMaterialTemplateStream)) : nullptr;
  if (!stream || !zReadWholeFile(stream->m_sFilePath, text)) return zCString();
  const zUInt32 length = zUInt32(std::strlen(text.GetText()));
  if (length < text.GetLength()) text.DropEnd(text.GetLength() - length);
  return text;
}

// The inputs that the template's own entry supplies, which get no uniform.
bool IsTemplateInput(const zCString& name) {
  static constexpr zSz kNames[] = {"inUVs",     "inUV2s",     "inUV3s",  "inUV4s",   "inWorldPos",
                                   "inNormal3", "inTangent3", "inColor", "outColor", "inTexture"};
  for (zSz known : kNames)
    if (name == known) return true;
  return false;
}

}  // namespace

bool zCPixelShaderFxGraph::GenerateCode(zCCodeGenContext& context) {
  zCCodeGenContext child(&context);
  if (!zC2dGraph::GenerateCode(child)) return false;
  zCString result;
  result.Format("#define GENERATOR_VERSION %u\n", unsigned(m_u16GeneratorVersion));
  result += ReadMaterialTemplate();
  zCString uniforms;
  zCString arguments;
  for (zUInt32 i = 0; i < GetInputCount(); ++i) {
    const zI2dGraphPlug* in = GetInput(i);
    if (i != 0) arguments += ", "_zl;
    arguments += in->m_sName;
    if (IsTemplateInput(in->m_sName)) continue;
    uniforms += "\t, uniform "_zl;
    uniforms += in->GetTypeName();
    uniforms += " "_zl;
    uniforms += in->m_sName;
    uniforms += "\n"_zl;
  }
  result.ReplaceText("[[GRAPH_SOURCE]]"_zl, child.GetCode());
  result.ReplaceText("[[UNIFORM_PARAMS_IN]]"_zl, uniforms);
  result.ReplaceText("[[UNIFORM_PARAMS_CALL]]"_zl, arguments);
  result.ReplaceText("[[MAIN_VX_SHADER_FX_NAME]]"_zl, context.GetNodeName(this));
  context.GetCode() += result;
  return true;
}

// ---------------------------------------------------------------------------------------------------

zCVertexShaderFxGraph::zCVertexShaderFxGraph() { m_sName = "MaterialVertexShader"_zl; }
