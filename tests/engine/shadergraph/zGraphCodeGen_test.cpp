/*
 * Pins the shader text that graphs generate: node names, function definitions, the order of calls,
 * refused cycles, and the wrapping of post-effect and material graphs. A context collects the text
 * and numbers nodes in the order their names are first asked for, so a fresh context starts again
 * at 1 and expected texts depend on who asks first. GenerateBody writes the calls and the output
 * assignments, while GenerateCode also writes the definitions around them. The material tests swap
 * the data root for a folder of their own, because the pixel template is read from an archive.
 */
#include "common/files/zArchive.h"
#include "engine/shadergraph/zCodeGenContext.h"
#include "zGraphTestData.h"
#include "zTestFolder.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void BuildCodeGenRegistry() { zBuildGraphTestRegistry({Z_SHADER_NODE_TEST_ROWS}); }

std::string Code(const zCCodeGenContext& context) { return zTestStr(context.GetCode()); }

// The node is made through its metaclass and handed to the graph, which destroys its nodes, so the
// tests do not delete it. The name is given here because it becomes part of the generated
// identifiers.
template <class T>
T* Add(zC2dGraph& graph, const char* name) {
  T* node = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
  graph.AddNode(node, zCStringView::FromSz(name));
  return node;
}

void Wire(zC2dGraph& graph, zI2dGraphPlug* from, zI2dGraphPlug* to) { graph.AddConnector(from, to); }

// A plain graph with one float output, the shape the ordering tests need.
struct zSFloatGraph {
  zC2dGraph graph;
  zSFloatGraph() {
    graph.m_sName = "G"_zl;
    graph.AddOutput(zNewGraphPlug<zC2dGraphPlugFloat>(0.25f), "out"_zl);
  }
  // A new context for each call restarts the numbering, so a test may change the graph and ask for
  // the body again.
  std::string Body() {
    zCCodeGenContext context;
    EXPECT_TRUE(graph.GenerateBody(context)) << zTestStr(context.m_sRefusal);
    return Code(context);
  }
};

// A missing text fails the test but does not stop it: npos is returned, and the order checks that
// use it may then fail as well.
size_t At(const std::string& text, const std::string& what) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what << " in\n" << text;
  return at;
}

}  // namespace

TEST(zGraphCodeGen, AFreshContextNumbersNodesAsAskedAndDropsOnlyBlanks) {
  BuildCodeGenRegistry();
  zCShaderGraphNodeFloatConstant a, b, c;
  a.m_sName = "My Node"_zl;
  b.m_sName = "x.y"_zl;
  c.m_sName = ""_zl;
  zCCodeGenContext context;
  // The number comes from the context and the rest from the node's name: the blank is dropped, the
  // dot stays, and an empty name leaves the bare underscore at the end.
  EXPECT_EQ(zTestStr(context.GetNodeName(&a)), "Node_1_MyNode");
  EXPECT_EQ(zTestStr(context.GetNodeName(&b)), "Node_2_x.y");
  EXPECT_EQ(zTestStr(context.GetNodeName(&c)), "Node_3_");
  // The name was stored when it was first asked for. Renaming the node afterwards must not change
  // it, or a call could differ from a definition already written.
  a.m_sName = "Renamed"_zl;
  EXPECT_EQ(zTestStr(context.GetNodeName(&a)), "Node_1_MyNode");
  // A child names through its parent and keeps no table of its own.
  zCCodeGenContext child(&context);
  EXPECT_EQ(zTestStr(child.GetNodeName(&b)), "Node_2_x.y");
  zCShaderGraphNodeFloatConstant d;
  // The parent has named three nodes, so one first seen by the child becomes the fourth.
  EXPECT_EQ(zTestStr(child.GetNodeName(&d)), "Node_4_");
  EXPECT_TRUE(child.m_mNodeNames.empty());
}

TEST(zGraphCodeGen, ANodeFunctionListsInputsThenOutputsAroundItsBody) {
  BuildCodeGenRegistry();
  zCShaderGraphNodeMixColor mix;
  mix.m_sName = "Mix"_zl;
  zCCodeGenContext context;
  ASSERT_TRUE(mix.GenerateCode(context));
  EXPECT_EQ(Code(context), "void Node_1_Mix(in float4 A, in float4 B, in float amount, out float4 R)\n{\nR = lerp(A, B, amount);\n}\n");
}

TEST(zGraphCodeGen, SourcesAreCalledBeforeTheNodesTheyFeed) {
  BuildCodeGenRegistry();
  zSFloatGraph g;
  auto* a = Add<zCShaderGraphNodeFloatConstant>(g.graph, "A");
  auto* b = Add<zCShaderGraphNodeFloatConstant>(g.graph, "B");
  auto* c = Add<zCShaderGraphNodeFloatConstant>(g.graph, "C");
  auto* d = Add<zCShaderGraphNodeAddFloat>(g.graph, "D");
  // A diamond: A feeds B and C, and both feed D. The wires are added from the output backwards, so
  // the order of wiring cannot give the right order of calls by itself.
  Wire(g.graph, d->GetOutput(0), g.graph.GetOutput(0));
  Wire(g.graph, b->GetOutput(0), d->GetInput(0));
  Wire(g.graph, c->GetOutput(0), d->GetInput(1));
  Wire(g.graph, a->GetOutput(0), b->GetInput(0));
  Wire(g.graph, a->GetOutput(0), c->GetInput(0));
  zCCodeGenContext context;
  ASSERT_TRUE(g.graph.GenerateCode(context));
  const std::string code = Code(context);
  // Every node gets a definition in list order, then the graph's own function.
  EXPECT_LT(At(code, "void Node_1_A("), At(code, "void Node_4_D("));
  // The four nodes took the numbers 1 to 4 with their definitions, which leaves 5 for the graph.
  const size_t graph = At(code, "void Node_5_G(out float out)\n{\n");
  // A's input has no wire, so its default value is written as a literal.
  const size_t ca = At(code, "Node_1_A(1.000000, Node_1_A_R);\n\n");
  const size_t cc = At(code, "Node_3_C(Node_1_A_R, Node_3_C_R);\n\n");
  const size_t cb = At(code, "Node_2_B(Node_1_A_R, Node_2_B_R);\n\n");
  const size_t cd = At(code, "Node_4_D(Node_2_B_R, Node_3_C_R, Node_4_D_R);\n\n");
  EXPECT_LT(graph, ca);
  EXPECT_LT(ca, cc);
  // B and C do not depend on each other, so either could come first. The test pins C before B, and
  // a change in how the graph is walked will show up here.
  EXPECT_LT(cc, cb);
  EXPECT_LT(cb, cd);
  // The variable is declared directly before the call that fills it through its out parameter.
  EXPECT_NE(code.find("float Node_4_D_R;\nNode_4_D("), std::string::npos);
  EXPECT_NE(code.find("out = Node_4_D_R;\n}\n"), std::string::npos);
}

TEST(zGraphCodeGen, TwoInputsFromOneSourceCallItOnceAndPassItsVariableTwice) {
  BuildCodeGenRegistry();
  zSFloatGraph g;
  auto* a = Add<zCShaderGraphNodeFloatConstant>(g.graph, "A");
  auto* d = Add<zCShaderGraphNodeAddFloat>(g.graph, "D");
  Wire(g.graph, d->GetOutput(0), g.graph.GetOutput(0));
  Wire(g.graph, a->GetOutput(0), d->GetInput(0));
  Wire(g.graph, a->GetOutput(0), d->GetInput(1));
  zCCodeGenContext context;
  // Asking for the names first fixes A as 1 and D as 2. Without it the numbers would depend on the
  // order in which GenerateBody meets the nodes.
  context.GetNodeName(a);
  context.GetNodeName(d);
  ASSERT_TRUE(g.graph.GenerateBody(context));
  EXPECT_EQ(Code(context),
            "float Node_1_A_R;\nNode_1_A(1.000000, Node_1_A_R);\n\n"
            "float Node_2_D_R;\nNode_2_D(Node_1_A_R, Node_1_A_R, Node_2_D_R);\n\n"
            "out = Node_2_D_R;\n");
}

TEST(zGraphCodeGen, UnwiredOutputsTakeTheirDefaultsAndGraphInputsPassThrough) {
  BuildCodeGenRegistry();
  zSFloatGraph g;
  EXPECT_EQ(g.Body(), "out = 0.250000;\n");
  g.graph.AddInput(zNewGraphPlug<zC2dGraphPlugFloat>(), "in"_zl);
  g.graph.AddOutput(zNewGraphPlug<zC2dGraphPlugFloat>(), "copy"_zl);
  auto* n = Add<zCShaderGraphNodeFloatConstant>(g.graph, "N");
  // A graph input can be wired straight to a graph output. It has no call and no variable, so its
  // plain name is assigned, as in "copy = in;".
  Wire(g.graph, g.graph.GetInput(0), g.graph.GetOutput(1));
  Wire(g.graph, g.graph.GetInput(0), n->GetInput(0));
  Wire(g.graph, n->GetOutput(0), g.graph.GetOutput(0));
  EXPECT_EQ(g.Body(), "float Node_1_N_R;\nNode_1_N(in, Node_1_N_R);\n\nout = Node_1_N_R;\ncopy = in;\n");
}

TEST(zGraphCodeGen, ACycleAmongTheReachedNodesIsRefusedNamingANodeOfIt) {
  BuildCodeGenRegistry();
  zSFloatGraph g;
  auto* b = Add<zCShaderGraphNodeFloatConstant>(g.graph, "B");
  auto* c = Add<zCShaderGraphNodeFloatConstant>(g.graph, "C");
  // This node lies outside the cycle and feeds nothing, so the refusal must not name it.
  Add<zCShaderGraphNodeFloatConstant>(g.graph, "Loose");
  Wire(g.graph, b->GetOutput(0), g.graph.GetOutput(0));
  Wire(g.graph, c->GetOutput(0), b->GetInput(0));
  Wire(g.graph, b->GetOutput(0), c->GetInput(0));
  zCCodeGenContext context;
  EXPECT_FALSE(g.graph.GenerateCode(context));
  const std::string why = zTestStr(context.m_sRefusal);
  // Both nodes are on the cycle, and which one is named depends on where the walk closes it, so
  // either is accepted.
  EXPECT_TRUE(why.find("\"B\"") != std::string::npos || why.find("\"C\"") != std::string::npos) << why;
  // A node feeding itself is a cycle too.
  zSFloatGraph self;
  auto* s = Add<zCShaderGraphNodeFloatConstant>(self.graph, "S");
  Wire(self.graph, s->GetOutput(0), self.graph.GetOutput(0));
  Wire(self.graph, s->GetOutput(0), s->GetInput(0));
  zCCodeGenContext selfContext;
  EXPECT_FALSE(self.graph.GenerateBody(selfContext));
  // A refused body leaves nothing behind in the context.
  EXPECT_EQ(Code(selfContext), "");
}

TEST(zGraphCodeGen, TheSameNameIsDefinedOnceAndMultiplyColorIsAMacro) {
  BuildCodeGenRegistry();
  zSFloatGraph g;
  // M is not wired to the output. GenerateCode still defines it, because definitions follow the
  // node list and not the wires.
  auto* m = Add<zCShaderGraphNodeMultiplyColor>(g.graph, "M");
  zCCodeGenContext context;
  ASSERT_TRUE(g.graph.GenerateCode(context));
  const std::string code = Code(context);
  // Position 0 means that the text begins with the macro; the next check rules out a function of
  // the same name beside it.
  EXPECT_EQ(code.find("#define Node_1_M(c1, c2, r) r = c1 * c2;\n\n"), 0u) << code;
  EXPECT_EQ(code.find("void Node_1_M"), std::string::npos);
  // A second node that the context names alike (a shared table entry) is defined once.
  g.graph.m_vpNodes.Append(m);
  zCCodeGenContext again;
  ASSERT_TRUE(g.graph.GenerateCode(again));
  // The list holds the same pointer at 0 and 1. The second entry has to go before the graph is
  // destroyed, or the node would be destroyed twice.
  g.graph.m_vpNodes.RemoveAt(1);
  EXPECT_EQ(Code(again), code);
}

TEST(zGraphCodeGen, ThePostEffectEntryBindsTheFixedInputsAndTakesAddedOnesAsUniforms) {
  BuildCodeGenRegistry();
  zCPostFxGraph graph;
  {
    zCCodeGenContext context;
    ASSERT_TRUE(graph.GenerateCode(context));
    const std::string code = Code(context);
    EXPECT_NE(code.find("void Node_1_PostFx(in sampler2D inTexture, in sampler2D inZBuff, in sampler2D inBlurTexture, in float2 "
                        "inUVs, in float2 inPixSize, out float4 outClr)\n{\noutClr = float4(1.000000, 1.000000, 1.000000, 1.000000);\n}\n"),
              std::string::npos)
        << code;
    EXPECT_NE(code.find("\t\t, uniform float2 zPixelSize\n\t)\n{\nfloat2 inUVs = inTexCoord.xy;\n"), std::string::npos) << code;
    // The entry passes its own outColor where the graph function declares outClr, so the arguments
    // match by position and not by name.
    EXPECT_NE(code.find("Node_1_PostFx(inTexture, inZBuff, inBlurTexture, inUVs, inPixSize, outColor);\n}\n"), std::string::npos);
  }
  // The added input has index 5. It becomes a uniform of the entry and is passed after the five
  // fixed arguments, before the output.
  graph.UiAddFloatInput();
  zCCodeGenContext context;
  ASSERT_TRUE(graph.GenerateCode(context));
  const std::string code = Code(context);
  EXPECT_NE(code.find("\t\t, uniform float2 zPixelSize\n\t, uniform float u_float_5\n\t)\n"), std::string::npos) << code;
  EXPECT_NE(code.find("(inTexture, inZBuff, inBlurTexture, inUVs, inPixSize, u_float_5, outColor);\n}\n"), std::string::npos);
}

TEST(zGraphCodeGen, AVertexGraphAddsNothing) {
  BuildCodeGenRegistry();
  zCVertexShaderFxGraph graph;
  zCCodeGenContext context;
  // Empty text counts as success here, unlike a cycle, which returns false.
  EXPECT_TRUE(graph.GenerateCode(context));
  EXPECT_EQ(Code(context), "");
}

// Gives each test its own archive folder as the data root. A test has to call UseTemplate, since
// that is what stores the root that TearDown gives back.
class zMaterialTemplate : public ::testing::Test {
 protected:
  void SetUp() override { BuildCodeGenRegistry(); }
  void TearDown() override {
    // Resources are reset while the test's folder is still the data root; the folder itself, being
    // a member, goes after TearDown.
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  // Null makes an archive without the template, which is how the missing file is tested.
  void UseTemplate(const std::string* text) {
    std::vector<std::pair<std::string, std::string>> files;
    if (text) files.push_back({"_px_generate_template.cg.px", *text});
    m_sPreviousRoot = zUseGraphTestShaders(m_oRoot.Path(), files);
  }
  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
};

TEST_F(zMaterialTemplate, TheMarkersTakeTheSourceTheUniformsTheCallAndTheName) {
  // The later markers are also filled inside the graph source: the node's name carries one.
  const std::string text = std::string("<[[UNIFORM_PARAMS_IN]]|[[UNIFORM_PARAMS_CALL]]|[[MAIN_VX_SHADER_FX_NAME]]|[[GRAPH_SOURCE]]>") +
                           std::string("\0tail", 5);
  // The tail was built with an explicit length of 5, because a plain literal would end at its
  // leading zero byte and the cut could not be tested.
  UseTemplate(&text);
  zCPixelShaderFxGraph graph;
  graph.UiAddFloatInput();
  // The node is first named Node_1_[[MAIN_VX_SHADER_FX_NAME]]. Filling the marker with the graph's
  // own name, Node_2_MaterialPixelShader, gives Node_1_Node_2_MaterialPixelShader.
  Add<zCShaderGraphNodeFloatConstant>(graph, "[[MAIN_VX_SHADER_FX_NAME]]");
  zCCodeGenContext context;
  ASSERT_TRUE(graph.GenerateCode(context));
  const std::string code = Code(context);
  // The version is 0 because this graph was never saved, and the input is u_float_6 because six
  // fixed inputs come before it.
  EXPECT_EQ(code.find("#define GENERATOR_VERSION 0\n<\t, uniform float u_float_6\n|inTexture, inUVs, inWorldPos, inNormal3, "
                      "inTangent3, inColor, u_float_6|Node_2_MaterialPixelShader|void Node_1_Node_2_MaterialPixelShader("),
            0u)
      << code;
  // The fixed inputs are passed in the call but must not be declared as uniforms; that is for
  // added inputs.
  EXPECT_EQ(code.find("uniform float4 inColor"), std::string::npos);
  EXPECT_EQ(code.substr(code.size() - 3), "}\n>") << "the text ends at the template's zero byte";
  // A second fill into the same context names every node alike and appends the whole text again.
  ASSERT_TRUE(graph.GenerateCode(context));
  EXPECT_EQ(Code(context), code + code);
}

TEST_F(zMaterialTemplate, AMissingTemplateLeavesTheVersionLineAlone) {
  UseTemplate(nullptr);
  zCPixelShaderFxGraph graph;
  graph.m_u16GeneratorVersion = 1;
  zCCodeGenContext context;
  ASSERT_TRUE(graph.GenerateCode(context));
  // Without a template the graph's functions are left out too, yet the call succeeds.
  EXPECT_EQ(Code(context), "#define GENERATOR_VERSION 1\n");
}

TEST(zGraphCodeGen, InLargerGraphsEveryNodeIsCalledAfterAllItsSources) {
  BuildCodeGenRegistry();
  // Graphs of 24 adders, each input fed by a node made later (or left open), listed in a mixed
  // order; the last-made node feeds the output. A fixed generator keeps the cases the same.
  zUInt32 seed = 12345;
  // The result lies in 0 to below - 1, so below must not be 0. The seed is unsigned and wraps on
  // overflow, which keeps the sequence the same on each run.
  const auto next = [&seed](zUInt32 below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (int round = 0; round < 20; ++round) {
    zSFloatGraph g;
    constexpr zUInt32 kCount = 24;
    std::vector<zI2dGraphNode*> made(kCount);
    std::vector<zUInt32> order(kCount);
    for (zUInt32 i = 0; i < kCount; ++i) order[i] = i;
    // Shuffles from the end: next(i + 1) picks an index from 0 to i, so an element may also stay
    // in place.
    for (zUInt32 i = kCount - 1; i > 0; --i) std::swap(order[i], order[next(i + 1)]);
    // made is indexed by the node's number and not by its place in the graph's list, so the wiring
    // below does not depend on the shuffle.
    for (zUInt32 i : order) made[i] = Add<zCShaderGraphNodeAddFloat>(g.graph, ("n" + std::to_string(i)).c_str());
    // Node 23 is left out because no higher number is there to feed it.
    for (zUInt32 i = 0; i + 1 < kCount; ++i) {
      for (zUInt32 input = 0; input < 2; ++input) {
        // 0 leaves the input open. For i = 20, next(4) gives 0 to 3, so the source is 21, 22 or
        // 23. Wires thus run from a higher number to a lower one, and no cycle can form.
        const zUInt32 pick = next(kCount - i);
        if (pick != 0) g.graph.AddConnector(made[i + pick]->GetOutput(0), made[i]->GetInput(input));
      }
    }
    g.graph.AddConnector(made[0]->GetOutput(0), g.graph.GetOutput(0));
    zCCodeGenContext context;
    ASSERT_TRUE(g.graph.GenerateBody(context)) << zTestStr(context.m_sRefusal);
    const std::string code = Code(context);
    const auto callAt = [&](const zI2dGraphNode* node) {
      // The newline and the parenthesis pin the match to a call: a declaration or an argument has
      // "_R" after the node's name. Asking for an unreached node's name adds it to the context,
      // which no longer matters once the text has been taken.
      return code.find("\n" + zTestStr(context.GetNodeName(node)) + "(");
    };
    for (const zC2dGraphConnector& wire : g.graph.m_aConnectors) {
      const zI2dGraphNode* to = wire.GetPlugTo()->GetNode();
      // Nodes the output does not reach are not called.
      if (to == &g.graph || callAt(to) == std::string::npos) continue;
      const size_t source = callAt(wire.GetPlugFrom()->GetNode());
      // A called node with an uncalled source would read a variable that was not declared.
      ASSERT_NE(source, std::string::npos) << "round " << round;
      EXPECT_LT(source, callAt(to)) << "round " << round;
    }
  }
}
