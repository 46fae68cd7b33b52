/*
 * Creates shader graph nodes by class name through the reflection registry and compares what they
 * generate with exact expected text. The tests build the registry first, since class lookup by
 * name and the class lister are used afterwards. Small helpers turn a node into strings: one runs
 * body generation in a fresh context, the other lists plugs in order, so a failure prints readable
 * text. The last test chains the catalogue's nodes into one graph, then saves, loads and generates
 * again, so that serialization and code generation are checked against each other.
 */
#include "common/reflection/zMetaClassLister.h"
#include "engine/shadergraph/zCodeGenContext.h"
#include "zGraphTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

void BuildNodeRegistry() { zBuildGraphTestRegistry({Z_SHADER_NODE_TEST_ROWS}); }

// Returns an owning pointer whose deleter asks the node for its own meta class, so an instance
// made through reflection is also destroyed through it. The lambda captures nothing, which lets it
// convert to the plain function pointer in the return type.
std::unique_ptr<zI2dGraphNode, void (*)(zI2dGraphNode*)> NewNode(const char* kind) {
  const zCMetaClass* meta = zTestFindClass(kind);
  EXPECT_NE(meta, nullptr) << kind;
  return {static_cast<zI2dGraphNode*>(zNewInstance(*meta)),
          [](zI2dGraphNode* node) { zDeleteInstance(*node->GetMetaClass(), node); }};
}

// Expects generation to succeed and prints the context's refusal text if it does not. The context
// is local, so a second call on the same node starts from empty code instead of appending to the
// first.
std::string Body(zI2dGraphNode& node) {
  zCCodeGenContext context;
  EXPECT_TRUE(node.GenerateBody(context)) << zTestStr(context.m_sRefusal);
  return zTestStr(context.GetCode());
}

// "in name type default" and "out name type" for each plug, in order.
std::string Plugs(const zI2dGraphNode& node) {
  // Side 0 holds the inputs and side 1 the outputs. Default values are written for inputs only,
  // and a "; " follows the last plug too, so the expected strings must end with that blank.
  std::string out;
  for (zUInt32 side = 0; side < 2; ++side) {
    for (const zI2dGraphPlug* plug : node.m_vpPlugs[side]) {
      out += side == 0 ? "in " : "out ";
      out += zTestStr(plug->GetName()) + " " + zTestStr(plug->GetTypeName());
      if (side == 0) out += " " + zTestStr(plug->GetDefaultValueText());
      out += "; ";
    }
  }
  return out;
}

}  // namespace

// The comparison is exact, line ends included: the float constant's body stops at its semicolon
// while MixColor's closes with a newline. Plug names such as amount or inUVs appear literally
// because these nodes still carry the names from their constructors.
TEST(zShaderGraphNodes, BodiesFillTheirPlugNamesIntoTheirStatements) {
  BuildNodeRegistry();
  const struct {
    const char* kind;
    const char* body;
  } cases[] = {
      {"zCShaderGraphNodeMixColor", "R = lerp(A, B, amount);\n"},
      {"zCShaderGraphNodeFloatConstant", "R = A;"},
      {"zCShaderGraphNodeDesaturate",
       "float A_mono = dot(A, float4(0.2125f, 0.7154f, 0.0721f, 0.0f));\nR = lerp(A, A_mono, amount);\n"},
      {"zCShaderGraphNodeSinFloat", "R = inMin + (inMax-inMin) * sin(A * inFreq);\n"},
      {"zCShaderGraphNodeZoomFloat2", "R = float2(center.x + (A.x-center.x) * factor, center.y + (A.y-center.y) * factor);\n"},
      {"zCShaderGraphNodeZTexPixel",
       "outClr = (-2*5000*0.1 / (tex2D(inZBuff, inUVs + inUvOffset).x * (5000-0.1) - (5000+0.1)));\n"},
      {"zCShaderGraphNodeColor_RGBA", "R = Clr.x;\nG = Clr.y;\nB = Clr.z;\nA = Clr.w;\n"},
      {"zCShaderGraphNodePaletize", "R = floor(A * colorCount) / colorCount;\n"},
      {"zCShaderGraphNodeExtBase", "outClr = tex2D(inTexture, inUVs);\n"},
      {"zCShaderGraphNodeTexMatrix", "outClr = ;\n"},
  };
  for (const auto& c : cases) {
    auto node = NewNode(c.kind);
    EXPECT_EQ(Body(*node), c.body) << c.kind;
  }
}

// The output is renamed after construction and the new name must appear in the statement. This
// holds as long as generation takes the plug by its index and reads the name at that moment,
// rather than keeping the constructor's name.
TEST(zShaderGraphNodes, BodiesReadPlugsByPositionUnderTheirCurrentNames) {
  BuildNodeRegistry();
  auto pixel = NewNode("zCShaderGraphNodeTexPixel");
  pixel->GetOutput(0)->SetName("c"_zl);
  EXPECT_EQ(Body(*pixel), "c = tex2D(inTexture, inUVs);\n");
}

// The first two taps have offsets (-1, -1) and (-1, 0): the inner step changes y while x stays.
// Swapping the two loops would give (0, -1) as the second tap and fail the comparison.
TEST(zShaderGraphNodes, TheConvolutionPresetsWriteTheirTapsRowAsXColumnAsY) {
  BuildNodeRegistry();
  auto blur = NewNode("zCShaderGraphNodeTexBlur");
  const std::string b = Body(*blur);
  EXPECT_EQ(b.find("outClr = (0.200000) * tex2D(inTexture, inUVs+float2(inPixSize.x * inPixSizeMul * -1.000000, inPixSize.y * "
                   "inPixSizeMul * -1.000000))\n+ (0.200000) * tex2D(inTexture, inUVs+float2(inPixSize.x * inPixSizeMul * "
                   "-1.000000, inPixSize.y * inPixSizeMul * 0.000000))\n"),
            0u)
      << b;
  // The search resumes one character after the last hit, so each "tex2D" is counted once. The sum
  // must have five terms and be closed by a single semicolon and newline after the last one.
  size_t terms = 0;
  for (size_t at = b.find("tex2D"); at != std::string::npos; at = b.find("tex2D", at + 1)) ++terms;
  EXPECT_EQ(terms, 5u);
  EXPECT_EQ(b.substr(b.size() - 2), ";\n");
  // The emboss preset opens with a constant colour of 0.5 and alpha 1.0, and its weighted taps are
  // added to that.
  auto emboss = NewNode("zCShaderGraphNodeTexEmboss");
  EXPECT_EQ(Body(*emboss).find("outClr = float4(0.500000, 0.500000, 0.500000, 1.0f)+ (2.000000) * tex2D("), 0u) << Body(*emboss);
}

// A plug name of 300 characters makes the filled-in statements too long. Generation still reports
// success, as Body expects, and the text is cut at 2047 characters with its start intact.
TEST(zShaderGraphNodes, ABodyIsCutAtTheFormattingLimit) {
  BuildNodeRegistry();
  auto dof = NewNode("zCShaderGraphNodeDOF");
  dof->GetInput(0)->SetName(zCString(zCStringView::FromSz(std::string(300, 't').c_str())));
  const std::string body = Body(*dof);
  EXPECT_EQ(body.size(), 2047u);
  EXPECT_EQ(body.find("float n = 0.1;\n"), 0u);
}

// One node with a plain statement and one convolution preset are covered, so both ways of building
// a body must check the plug count before writing. The refusal has to contain the class name,
// which tells the user which node was dropped.
TEST(zShaderGraphNodes, ALoadedNodeWithFewerPlugsThanItsClassEmitsNothingAndIsReported) {
  BuildNodeRegistry();
  for (const char* kind : {"zCShaderGraphNodeMixColor", "zCShaderGraphNodeTexEmboss"}) {
    auto node = NewNode(kind);
    // The pointer is kept before the array lets go of it, and the plug is deleted only after its
    // removal, so the node's input list does not hold a deleted plug at any moment.
    zI2dGraphPlug* last = node->GetInput(node->GetInputCount() - 1);
    node->m_vpPlugs[0].RemoveAt(node->GetInputCount() - 1);
    zDeleteInstance(*last->GetMetaClass(), last);
    // Body cannot be used here, because it expects generation to succeed.
    zCCodeGenContext context;
    EXPECT_FALSE(node->GenerateBody(context)) << kind;
    EXPECT_EQ(zTestStr(context.GetCode()), "") << kind;
    EXPECT_NE(zTestStr(context.m_sRefusal).find(kind), std::string::npos) << zTestStr(context.m_sRefusal);
  }
}

// The position of a plug matters, since bodies read plugs by index. SunRay and SSAOExt show the
// order: the same four inputs come first, and the input that differs, sunPosition or distance,
// comes last.
TEST(zShaderGraphNodes, ConstructorsDeclareThePlugsOfTheirClassAfterTheirBases) {
  BuildNodeRegistry();
  const struct {
    const char* kind;
    const char* plugs;
  } cases[] = {
      {"zCShaderGraphNodeIfFloatLower",
       "in A float 1.000000; in inTestVal float 0.500000; in inIfLower float 0.000000; in inIfUpper float 1.000000; out R float; "},
      {"zCShaderGraphNodeRotateFloat2",
       "in A float2 float2(0.000000, 0.000000); in angle float 0.000000; in center float2 float2(0.500000, 0.500000); out R float2; "},
      {"zCShaderGraphNodeBlackWhite", "in A float4 float4(1.000000, 1.000000, 1.000000, 1.000000); in inBias float 0.500000; out R float4; "},
      {"zCShaderGraphNodeSunRay",
       "in inTexture sampler2D sampler2D(); in inZBuff sampler2D sampler2D(); in inUVs float2 float2(0.500000, 0.500000); in inPixSize "
       "float2 float2(0.010000, 0.010000); in sunPosition float2 float2(0.500000, 0.500000); out outClr float4; "},
      {"zCShaderGraphNodeSSAOExt",
       "in inTexture sampler2D sampler2D(); in inZBuff sampler2D sampler2D(); in inUVs float2 float2(0.500000, 0.500000); in inPixSize "
       "float2 float2(0.010000, 0.010000); in distance float 20.000000; out outClr float4; "},
  };
  for (const auto& c : cases) {
    auto node = NewNode(c.kind);
    EXPECT_EQ(Plugs(*node), c.plugs) << c.kind;
  }
  // Registered parents follow saved data, not always the class the node is built on.
  EXPECT_EQ(zTestStr(zTestFindClass("zCShaderGraphNodeDesaturate")->GetParent()->GetName()), "zI2dShaderGraphNode");
  EXPECT_EQ(zTestStr(zTestFindClass("zCShaderGraphNodePaletize")->GetParent()->GetName()), "zCShaderGraphNodeColorOp");
}

TEST(zShaderGraphNodes, AGraphOfEveryCatalogueNodeRoundTripsAndGeneratesTheSameText) {
  BuildNodeRegistry();
  zCPostFxGraph graph;
  zI2dGraphPlug* previous = nullptr;
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    const std::string name = zTestStr(meta->GetName());
    // Calling rfind with position 0 is a test for the prefix. Abstract classes are skipped because
    // they cannot be instantiated.
    if (meta->HasFlags(zMETA_ABSTRACT) || name.rfind("zCShaderGraphNode", 0) != 0) continue;
    auto* node = static_cast<zI2dGraphNode*>(zNewInstance(*meta));
    // The 17 characters skipped are the prefix "zCShaderGraphNode", so zCShaderGraphNodeMixColor
    // is added under the name "MixColor".
    graph.AddNode(node, zCStringView::FromSz(name.c_str() + 17));
    node->SetPosition(zCVec2(zFloat(graph.GetNodeCount()) * 10.0f, 5.0f));
    // Each node's first input from the one before, so that every kind carries wires.
    if (previous && node->GetInputCount() != 0) graph.AddConnector(previous, node->GetInput(0));
    // A node without outputs leaves the previous plug as it was, so the chain goes on from the
    // last node that had one.
    if (node->GetOutputCount() != 0) previous = node->GetOutput(0);
  }
  graph.AddConnector(previous, graph.GetOutput(0));
  graph.UiAddFloat3Input();
  // The number is fixed on purpose of coverage: registering or removing a concrete class with the
  // prefix means changing it here. It also stops the test if the loop found too few classes to
  // prove anything.
  ASSERT_EQ(graph.GetNodeCount(), 41u);
  zCCodeGenContext original;
  ASSERT_TRUE(graph.GenerateCode(original));
  // Each format loads into a new graph. The descriptions are compared before the generated code,
  // so a loss in loading shows up as a structural difference and not just as different shader
  // text.
  for (const zSTestFormat& format : kTestFormats) {
    const std::string saved = format.pfnSave(graph);
    zCPostFxGraph loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved)) << format.pszName;
    EXPECT_EQ(zDescribeGraph(loaded), zDescribeGraph(graph)) << format.pszName;
    zCCodeGenContext again;
    ASSERT_TRUE(loaded.GenerateCode(again)) << format.pszName;
    EXPECT_EQ(zTestStr(again.GetCode()), zTestStr(original.GetCode())) << format.pszName;
  }
}
