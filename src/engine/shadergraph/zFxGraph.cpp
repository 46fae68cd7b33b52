#include "engine/shadergraph/zFxGraph.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

zCPostFxGraph::zCPostFxGraph() {
  m_sName = "PostFx"_zl;
  AddInput(zNewGraphPlug<zCShaderGraphPlugTexture>(), "inTexture"_zl);
  AddInput(zNewGraphPlug<zCShaderGraphPlugTexture>(), "inZBuff"_zl);
  AddInput(zNewGraphPlug<zCShaderGraphPlugTexture>(), "inBlurTexture"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugFloat2>(zCVec2(0.0f, 0.0f)), "inUVs"_zl);
  AddInput(zNewGraphPlug<zC2dGraphPlugFloat2>(zCVec2(1.0f, 1.0f)), "inPixSize"_zl);
  AddOutput(zNewGraphPlug<zC2dGraphPlugColor>(zCColor(1.0f, 1.0f, 1.0f, 1.0f)), "outClr"_zl);
}

// ---------------------------------------------------------------------------------------------------

namespace {

// A save always writes the version of the generator it is: the graph's class minor version. It
// leaves the graph's own number alone, since the walks that collect a graph's objects save too, and
// one runs after every load: it would overwrite the number just read.
bool SerializeGeneratorVersion(zISerializer& serializer, zCPixelShaderFxGraph& graph) {
  const zUInt16 current = zCPixelShaderFxGraph::GetStaticMetaClass()->GetVersion().m_u16Minor;
  zUInt16 saved = current;
  zUInt16& value = serializer.IsSaving() ? saved : graph.m_u16GeneratorVersion;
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

// ---------------------------------------------------------------------------------------------------

zCVertexShaderFxGraph::zCVertexShaderFxGraph() { m_sName = "MaterialVertexShader"_zl; }
