/*
 * Checks the post-effect, pixel-shader and vertex-shader graph kinds: their names, their fixed
 * plugs, and what survives a save and a load as text and as binary. The tests rebuild the type
 * registry first, because graphs are made by class name and saved objects are restored through
 * reflection. Plugs are compared as flat texts, so one vector comparison covers order, side, name,
 * type and default. The last test follows the generator version, which saving itself changes in
 * the graph.
 */
#include "engine/shadergraph/zFxGraph.h"

#include "common/reflection/zObjectSerialization.h"
#include "zGraphTestData.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void BuildFxRegistry() {
  zBuildGraphTestRegistry({Z_META_ANNOUNCE(zCPostFxGraph), Z_META_ANNOUNCE(zCPixelShaderFxGraph), Z_META_ANNOUNCE(zCVertexShaderFxGraph)});
}

// The graph's own plugs, one "side name type value" text each, inputs first.
std::vector<std::string> OwnPlugs(const zC2dGraph& graph) {
  std::vector<std::string> out;
  // Side 0 holds the inputs and side 1 the outputs, the same numbers that GetSide gives.
  for (zUInt32 side = 0; side < 2; ++side) {
    for (const zI2dGraphPlug* plug : graph.m_vpPlugs[side]) {
      // The back pointer and the side are checked here too, so plugs restored by a load must
      // belong to the loaded graph and not to the one that was saved.
      EXPECT_EQ(plug->GetNode(), &graph);
      EXPECT_EQ(plug->GetSide(), side);
      out.push_back(std::string(side == 0 ? "in " : "out ") + zTestStr(plug->GetName()) + " " + zTestStr(plug->GetTypeName()) + " " +
                    zTestStr(plug->GetDefaultValueText()));
    }
  }
  return out;
}

// The cast is unchecked: kind must name a registered class derived from zC2dGraph. The caller
// gives the graph back with zDeleteInstance and the graph's own metaclass.
zC2dGraph* NewGraph(const char* kind) { return static_cast<zC2dGraph*>(zNewInstance(*zTestFindClass(kind))); }

}  // namespace

TEST(zFxGraph, EachKindNamesItselfAndMakesItsFixedPlugsInOrder) {
  BuildFxRegistry();
  const std::string one = "float4(1.000000, 1.000000, 1.000000, 1.000000)";
  const std::string black = "float4(0.000000, 0.000000, 0.000000, 1.000000)";
  const std::string none3 = "float3(0.000000, 0.000000, 0.000000)";
  struct Case {
    const char* kind;
    const char* name;
    std::vector<std::string> plugs;
  };
  const Case cases[] = {
      {"zCPostFxGraph",
       "PostFx",
       {"in inTexture sampler2D sampler2D()", "in inZBuff sampler2D sampler2D()", "in inBlurTexture sampler2D sampler2D()",
        "in inUVs float2 float2(0.000000, 0.000000)", "in inPixSize float2 float2(1.000000, 1.000000)", "out outClr float4 " + one}},
      {"zCPixelShaderFxGraph",
       "MaterialPixelShader",
       {"in inTexture sampler2D sampler2D()", "in inUVs float2 float2(0.000000, 0.000000)", "in inWorldPos float3 " + none3,
        "in inNormal3 float3 " + none3, "in inTangent3 float3 " + none3, "in inColor float4 " + one,
        "out outDiffuse float4 float4(1.000000, 1.000000, 0.000000, 1.000000)", "out outNormal float4 " + black,
        "out outSpec float4 " + one, "out outEmissive float4 " + black, "out outGlow float4 " + black}},
      {"zCVertexShaderFxGraph", "MaterialVertexShader", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    zC2dGraph* graph = NewGraph(c.kind);
    ASSERT_NE(graph, nullptr);
    // A copy would share plugs and nodes that each graph destroys: the registry makes none.
    EXPECT_EQ(graph->GetMetaClass()->m_pfnCopy, nullptr);
    EXPECT_EQ(zTestStr(graph->GetName()), c.name);
    EXPECT_EQ(OwnPlugs(*graph), c.plugs);
    // Loading replaces the plugs the constructor made with the saved ones: a renamed plug stays
    // renamed, and none is there twice.
    if (graph->GetInputCount() > 0) graph->GetInput(0)->SetName("renamed"_zl);
    // The post effect has six plugs in all, so a load that appended the saved ones would list
    // twelve. The vertex graph covers the empty case, where both lists stay empty.
    for (const bool bBinary : {false, true}) {
      zC2dGraph* loaded = NewGraph(c.kind);
      zCString text;
      const bool ok = bBinary ? zTestLoadBinary(*loaded, zTestSaveBinary(*graph))
                              : zSaveGraphToText(graph, text) && zLoadGraphFromText(text, loaded);
      EXPECT_TRUE(ok) << bBinary;
      EXPECT_EQ(OwnPlugs(*loaded), OwnPlugs(*graph)) << bBinary;
      zDeleteInstance(*loaded->GetMetaClass(), loaded);
    }
    zDeleteInstance(*graph->GetMetaClass(), graph);
  }
}

TEST(zFxGraph, AnAddedInputOfAPostEffectCountsItsFiveFixedInputs) {
  BuildFxRegistry();
  zCPostFxGraph graph;
  graph.UiAddFloatInput();
  // The five fixed inputs hold indices 0 to 4, so the new one lands at 5 and takes that index into
  // its name.
  ASSERT_EQ(graph.GetInputCount(), 6u);
  EXPECT_EQ(zTestStr(graph.GetInput(5)->GetName()), "u_float_5");
  EXPECT_EQ(zTestStr(graph.GetInput(5)->GetDefaultValueText()), "1.000000");
  // The output stays the last plug of its own list.
  EXPECT_EQ(zTestStr(graph.GetOutput(0)->GetName()), "outClr");
}

TEST(zFxGraph, APixelShaderGraphSavesTheGeneratorVersionItWasSavedWith) {
  BuildFxRegistry();
  zCPixelShaderFxGraph graph;
  EXPECT_EQ(graph.m_u16GeneratorVersion, 0u);
  zCString saved;
  ASSERT_TRUE(zSaveGraphToText(&graph, saved));
  const std::string text = saved.GetText();
  // The newline ends the match at the value, so 10 or 17 would not pass for 1.
  EXPECT_NE(text.find("m_u16GeneratorVersion=1\n"), std::string::npos) << text;
  EXPECT_EQ(graph.m_u16GeneratorVersion, 1u) << "the saved graph generates under the version it wrote";
  // A second graph is needed because the text save has already raised the first one to 1; this one
  // still starts at 0 and shows that a binary save raises it as well.
  zCPixelShaderFxGraph savedAsBinary;
  const std::string binary = zTestSaveBinary(savedAsBinary);
  EXPECT_EQ(savedAsBinary.m_u16GeneratorVersion, 1u);

  struct Case {
    const char* what;
    std::string text;
    zUInt16 expected;
  };
  // The class header carries the data version in its parentheses. The 1.0 case changes this header
  // and also removes the field's line, so that the two agree.
  const std::string chain = "zCPixelShaderFxGraph[5829](1.1)";
  const Case cases[] = {
      {"the version saved", text, 1},
      {"a version of another generator", zTestReplace(text, "m_u16GeneratorVersion=1\n", "m_u16GeneratorVersion=7\n"), 7},
      // Data of 1.0 holds no generator version: the one the graph had stays.
      {"data of 1.0", zTestReplace(zTestReplace(text, chain, "zCPixelShaderFxGraph[5829](1.0)"), "\tuint|m_u16GeneratorVersion=1\n", ""), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCPixelShaderFxGraph loaded;
    // 3 is neither the fresh value 0 nor one found in the texts (1 and 7), so reading 3 afterwards
    // proves that the load left the field alone.
    loaded.m_u16GeneratorVersion = 3;
    ASSERT_TRUE(zLoadGraphFromText(zCStringView::FromSz(c.text.c_str()), &loaded)) << c.text;
    EXPECT_EQ(loaded.m_u16GeneratorVersion, c.expected);
    // Five outputs, not ten: the constructor's plugs were replaced whatever the data version was.
    EXPECT_EQ(loaded.GetOutputCount(), 5u);
  }
  zCPixelShaderFxGraph fromBinary;
  ASSERT_TRUE(zTestLoadBinary(fromBinary, binary));
  EXPECT_EQ(fromBinary.m_u16GeneratorVersion, 1u);
}
