// Generated text through the Cg translator: what the graph editor makes must compile, and what it
// cannot express must fail with a listing rather than pass silently.
#include "common/files/zArchive.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/shadergraph/zCodeGenContext.h"
#include "platform/zcg/zcgTranslate.h"
#include "zGraphTestData.h"
#include "zTestFolder.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Makes the node by class name, so that the catalogue can be walked without naming types. The cast
// is unchecked: T must be the class or a base of it.
template <class T>
T* AddNode(zC2dGraph& graph, const char* kind, const char* name) {
  auto* node = static_cast<T*>(zNewInstance(*zTestFindClass(kind)));
  graph.AddNode(node, zCStringView::FromSz(name));
  return node;
}

// The first output of the node into outClr through nodes that keep the types equal: a float2 or
// float3 split into floats and joined into a colour.
void WireToColour(zCPostFxGraph& graph, zI2dGraphNode& node) {
  zI2dGraphPlug* out = node.GetOutput(0);
  const std::string type = zTestStr(out->GetTypeName());
  if (type == "float2" || type == "float3") {
    auto* split = AddNode<zI2dGraphNode>(graph, type == "float2" ? "zCShaderGraphNodeFloat2_XY" : "zCShaderGraphNodeFloat3_XYZ", "split");
    auto* join = AddNode<zI2dGraphNode>(graph, "zCShaderGraphNodeRGBA_Color", "join");
    graph.AddConnector(out, split->GetInput(0));
    // The split's outputs go to the join's inputs of the same index. A float2 fills 0 and 1 and a
    // float3 fills 0 to 2; the inputs left over keep their defaults.
    for (zUInt32 i = 0; i < split->GetOutputCount(); ++i) graph.AddConnector(split->GetOutput(i), join->GetInput(i));
    out = join->GetOutput(0);
  }
  graph.AddConnector(out, graph.GetOutput(0));
}

// A refusal fails the test here, but the text is still returned, so the caller goes on to compile
// whatever was written.
std::string Generate(zC2dGraph& graph) {
  zCCodeGenContext context;
  EXPECT_TRUE(graph.GenerateCode(context)) << zTestStr(context.m_sRefusal);
  return zTestStr(context.GetCode());
}

bool Compiles(const std::string& text, std::string& listing) {
  zcg::TranslatedProgram program;
  // Cleared first, so that text left from an earlier call cannot pass for this program's listing.
  listing.clear();
  return zcg::Translate(false, text.c_str(), "main_f", nullptr, program, listing);
}

}  // namespace

TEST(zShaderGraphCg, EveryCatalogueNodeCompilesInAPostEffect) {
  zBuildGraphTestRegistry({Z_SHADER_NODE_TEST_ROWS});
  int tried = 0;
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    const std::string name = zTestStr(meta->GetName());
    // Abstract classes cannot be made, and the name prefix keeps out the test's own node kind.
    // Graphs and file nodes are not catalogue operations and are skipped as well.
    if (meta->HasFlags(zMETA_ABSTRACT) || !meta->IsKindOf(zI2dShaderGraphNode::GetStaticMetaClass()) ||
        meta->IsKindOf(zC2dGraph::GetStaticMetaClass()) || meta->IsKindOf(zIFile2dGraphNode::GetStaticMetaClass()) ||
        name.rfind("zCShaderGraphNode", 0) != 0 || name == "zCShaderGraphNodeTexMatrix" ||
        name == "zCShaderGraphNodeSphericalUv")
      continue;
    // A graph for each class keeps the programs apart, so a failure points at one node.
    zCPostFxGraph graph;
    auto* node = AddNode<zI2dGraphNode>(graph, name.c_str(), "node");
    // Texture inputs read the frame: a texture has no literal to stand for it.
    for (zI2dGraphPlug* in : node->m_vpPlugs[0])
      if (zTestStr(in->GetTypeName()) == "sampler2D") graph.AddConnector(graph.GetInput(0), in);
    WireToColour(graph, *node);
    std::string listing;
    // The Generate call in the message runs only when the check fails.
    EXPECT_TRUE(Compiles(Generate(graph), listing)) << name << "\n" << listing << "\n" << Generate(graph);
    // The count guards the filter above: if it began to skip classes by mistake, the loop would
    // still pass, but 41 - 3 = 38 would no longer hold.
    ++tried;
  }
  // The catalogue's 41 less the file node, the bare convolution (nothing to sum) and SphericalUv,
  // which reads the material template's viewPos.
  EXPECT_EQ(tried, 38);
}

TEST(zShaderGraphCg, WhatTheGraphCannotExpressFailsWithAListing) {
  zBuildGraphTestRegistry({Z_SHADER_NODE_TEST_ROWS});
  // One fault for each case. The texture is wired wherever its absence is not the point, so that
  // the listing comes from the fault under test.
  const struct {
    const char* what;
    const char* kind;
    const char* nodeName;
    bool wireTexture;
  } cases[] = {
      {"an unconnected texture input", "zCShaderGraphNodeTexPixel", "n", false},
      {"a convolution with nothing to sum", "zCShaderGraphNodeTexMatrix", "n", true},
      {"a node name that is no identifier", "zCShaderGraphNodeMixColor", "a-b", true},
      {"a float2 straight into the colour", "zCShaderGraphNodeAddFloat2", "n", true},
  };
  for (const auto& c : cases) {
    zCPostFxGraph graph;
    auto* node = AddNode<zI2dGraphNode>(graph, c.kind, c.nodeName);
    // The type is checked because the first input of some kinds is no texture. MixColor takes a
    // float4 there, so its flag has no effect.
    if (c.wireTexture && zTestStr(node->GetInput(0)->GetTypeName()) == "sampler2D") graph.AddConnector(graph.GetInput(0), node->GetInput(0));
    // Wired directly and not through WireToColour, which would split the float2 and hide the
    // mismatch of the last case.
    graph.AddConnector(node->GetOutput(0), graph.GetOutput(0));
    std::string listing;
    const std::string text = Generate(graph);
    EXPECT_FALSE(Compiles(text, listing)) << c.what << "\n" << text;
    // A failure with an empty listing would give the user of the editor no reason.
    EXPECT_FALSE(listing.empty()) << c.what;
  }
}

// Uses the project's own pixel template, copied into a temporary data root, so the test also
// notices when the template and the generator stop fitting together.
class zShaderGraphCgMaterial : public ::testing::Test {
 protected:
  void SetUp() override {
    zBuildGraphTestRegistry({Z_SHADER_NODE_TEST_ROWS});
    m_sPreviousRoot = zUseGraphTestShaders(
        m_oRoot.Path(), {{"_px_generate_template.cg.px", zProjectShaderSource("engine/render/shaders/_px_generate_template.cg.px")}});
  }
  void TearDown() override {
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
};

TEST_F(zShaderGraphCgMaterial, SphericalUvCompilesInsideTheMaterialTemplate) {
  zCPixelShaderFxGraph graph;
  // Comes after the six fixed inputs, so it is input 6 and its uniform is u_color_6.
  graph.UiAddColorInput();
  auto* uv = AddNode<zI2dGraphNode>(graph, "zCShaderGraphNodeSphericalUv", "sphere");
  auto* pixel = AddNode<zI2dGraphNode>(graph, "zCShaderGraphNodeTexPixel", "pixel");
  auto* mix = AddNode<zI2dGraphNode>(graph, "zCShaderGraphNodeMultiplyColor", "tint");
  // Inputs 2 and 3 are the world position and the normal, and input 0 is the texture. The indices
  // follow the order in which the graph makes its fixed plugs.
  graph.AddConnector(graph.GetInput(2), uv->GetInput(0));
  graph.AddConnector(graph.GetInput(3), uv->GetInput(1));
  graph.AddConnector(graph.GetInput(0), pixel->GetInput(0));
  graph.AddConnector(uv->GetOutput(0), pixel->GetInput(1));
  graph.AddConnector(pixel->GetOutput(0), mix->GetInput(0));
  graph.AddConnector(graph.GetInput(6), mix->GetInput(1));
  graph.AddConnector(mix->GetOutput(0), graph.GetOutput(0));
  const std::string text = Generate(graph);
  // Asserted before compiling: without this uniform the tint would not come from the added input,
  // and a successful compile would prove less.
  ASSERT_NE(text.find("\t, uniform float4 u_color_6\n"), std::string::npos) << text;
  std::string listing;
  EXPECT_TRUE(Compiles(text, listing)) << listing << "\n" << text;
}
