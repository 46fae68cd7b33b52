/*
 * Tests how shader graph nodes get their plugs and body code from .shnode text files. The fixture
 * points the data root into a temporary folder, writes node files beside it, and turns nodes into
 * plain strings that the tests compare. Plug declarations are read when a node is built or loaded,
 * while body text is read again at generation, so a file must exist before its node is
 * constructed. Other tests cover file name checks and saving and loading whole graphs.
 */
#include "engine/shadergraph/zFileGraphNode.h"

#include "common/core/zLogCapture.h"
#include "common/files/zArchive.h"
#include "engine/shadergraph/zCodeGenContext.h"
#include "zGraphTestData.h"
#include "zTestFolder.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A data root whose sibling CommonResources/ShaderNodes holds the test's shader-node files.
class zFileGraphNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    zBuildGraphTestRegistry({Z_SHADER_NODE_TEST_ROWS});
    m_sPreviousRoot = zGetDataRoot();
    std::filesystem::create_directories(m_oFolder / "data");
    std::filesystem::create_directories(m_oFolder / "CommonResources/ShaderNodes");
    zSetDataRoot(zCStringView::FromSz((m_oFolder / "data/").c_str()));
  }
  // The data root outlives a single test, so it is put back before the next test runs.
  void TearDown() override { zSetDataRoot(m_sPreviousRoot); }
  void WriteNode(const std::string& name, const std::string& text) {
    zTestFolder::Write(m_oFolder / ("CommonResources/ShaderNodes/" + name + ".shnode"), text);
  }
  // A fresh context per call keeps the code of one node out of the next result. EXPECT is used
  // because gtest's ASSERT macros need a function returning void.
  static std::string Body(zI2dGraphNode& node) {
    zCCodeGenContext context;
    EXPECT_TRUE(node.GenerateBody(context));
    return zTestStr(context.GetCode());
  }
  // Lists inputs (side 0) before outputs (side 1), whatever their order in the file, and checks
  // that each plug points back to its node. One input gives "in float x 1.000000; ".
  static std::string Plugs(const zI2dGraphNode& node) {
    std::string out;
    for (zUInt32 side = 0; side < 2; ++side) {
      for (const zI2dGraphPlug* plug : node.m_vpPlugs[side]) {
        EXPECT_EQ(plug->GetNode(), &node);
        out += std::string(side == 0 ? "in " : "out ") + zTestStr(plug->GetTypeName()) + " " + zTestStr(plug->GetName()) + " " +
               zTestStr(plug->GetDefaultValueText()) + "; ";
      }
    }
    return out;
  }

  zTestFolder m_oFolder;
  zCString m_sPreviousRoot;
};

namespace {

const char* const kWhite = "float4(1.000000, 1.000000, 1.000000, 1.000000)";

}  // namespace

TEST_F(zFileGraphNodes, PlugLinesDeclarePlugsAndTheOtherLinesAreTheBody) {
  // Both line ends must give the same result, so no CR may stay in a plug name or in the body.
  for (const char* end : {"\n", "\r\n"}) {
    const std::string e = end;
    WriteNode("inverse", "//in FLOAT4 c" + e + "// OUT float4 o" + e + "// IN int k" + e + "// a normal comment line" + e +
                             "//IN float" + e + "o = 1 - {c};" + e + "// iN TeXtUrE t" + e + "{o} = {o} + {k};" + e);
    zCShaderGraphNodeInverse node;
    // Keywords and types match in any case. The int line and the line without a name declare
    // nothing.
    EXPECT_EQ(Plugs(node), std::string("in float4 c ") + kWhite + "; in sampler2D t sampler2D(); out float4 o " + kWhite + "; ")
        << "line end " << (e.size() == 2 ? "CR LF" : "LF");
    // Comment lines leave the body. {k} stays as written because no plug k was declared, while {c}
    // and {o} become plug names.
    EXPECT_EQ(Body(node), "o = 1 - c;\no = o + {k};\n");
    EXPECT_EQ(zTestStr(node.m_sName), "inverse");
  }
}

TEST_F(zFileGraphNodes, TheFileIsReadAgainAtEachGeneration) {
  WriteNode("inverse", "// IN float x\n// OUT float y\ny = {x};\n");
  zCShaderGraphNodeInverse node;
  EXPECT_EQ(Plugs(node), "in float x 1.000000; out float y 0.000000; ");
  WriteNode("inverse", "// IN float x\n// OUT float y\ny = -{x};\n");
  EXPECT_EQ(Body(node), "y = -x;\n");
  std::filesystem::remove(m_oFolder / "CommonResources/ShaderNodes/inverse.shnode");
  // A file that has gone still lets generation succeed, with an empty body.
  EXPECT_EQ(Body(node), "");
}

TEST_F(zFileGraphNodes, AMissingFileGivesNoPlugsAndAnEmptyFunction) {
  zCShaderGraphNodeInverse node;
  EXPECT_EQ(Plugs(node), "");
  zCCodeGenContext context;
  ASSERT_TRUE(node.GenerateCode(context));
  EXPECT_EQ(zTestStr(context.GetCode()), "void Node_1_inverse()\n{\n}\n");
}

TEST_F(zFileGraphNodes, WordsBeyondTheFormatAndLongLinesDeclareNothing) {
  const std::string longWord(128, 'w');
  // 127 characters is the longest plug name accepted; the 128-character word above declares
  // nothing.
  const std::string longest(127, 'v');
  // A line over 1023 characters goes on as a second line, which is body text.
  const std::string longLine = "// IN float " + std::string(1011, 'x') + "tail";
  // The prefix "// IN float " has 12 characters, so with 1011 x's the first piece is exactly 1023
  // long. Its name is over 127 characters and declares no plug, and "tail" becomes body text.
  WriteNode("inverse", "// IN float " + longWord + "\n// IN float " + longest + "\n" + longLine + "\n");
  zCShaderGraphNodeInverse node;
  EXPECT_EQ(Plugs(node), "in float " + longest + " 1.000000; ");
  EXPECT_EQ(Body(node), "tail\n");
}

// Dots are allowed inside a name, but "." and ".." alone are refused, as are both kinds of slash,
// spaces and colons.
TEST(zShNodeNames, OnlyPlainFileNamesArePaths) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {{"inverse", true}, {"My-node_2.v1", true}, {"", false},     {".", false},   {"..", false},
               {"..\\x", false},  {"a/b", false},         {"/abs", false}, {"a b", false}, {"c:x", false}};
  for (const auto& c : cases) EXPECT_EQ(zIsPlainGraphFileName(zCStringView::FromSz(c.name)), c.plain) << c.name;
}

TEST_F(zFileGraphNodes, ALoadedNodeNamingNoPlainFileIsReportedAndReadsNothing) {
  // Decoy files: this one would be read if "../x" were cut down to "x", the one outside
  // ShaderNodes if the path were followed.
  WriteNode("x", "// IN float a\nsecret\n");
  std::filesystem::create_directories(m_oFolder / "CommonResources/x");
  zTestFolder::Write(m_oFolder / "CommonResources/x.shnode", "outside = 1;\n");
  for (const char* name : {"../x", "..\\x", "a/b"}) {
    zCFile2dGraphNode node;
    node.m_sFileName = zCStringView::FromSz(name);
    const std::string saved = zTestSaveText(node);
    zCFile2dGraphNode loaded;
    zCLogCapture log;
    ASSERT_TRUE(zTestLoadText(loaded, saved)) << name;
    EXPECT_EQ(zTestStr(loaded.m_sFileName), name);
    // Checked before Body runs, so the message must come from loading. The load itself succeeds
    // and keeps the bad name.
    EXPECT_NE(log.Written().find("no plain file name"), std::string::npos) << log.Written();
    EXPECT_EQ(Body(loaded), "") << name;
  }
}

TEST_F(zFileGraphNodes, FileNodesRoundTripInBothFormatsAndOnlyTheSavedKindKeepsItsName) {
  WriteNode("inverse", "// IN float4 c\n// OUT float4 o\no = 1 - {c};\n");
  for (const zSTestFormat& format : kTestFormats) {
    zCPostFxGraph graph;
    auto* inverse = static_cast<zCShaderGraphNodeInverse*>(zNewInstance(*zCShaderGraphNodeInverse::GetStaticMetaClass()));
    auto* file = static_cast<zCFile2dGraphNode*>(zNewInstance(*zCFile2dGraphNode::GetStaticMetaClass()));
    file->m_sFileName = "inverse"_zl;
    // Setting the name alone is not relied on for plugs; they are read here, before GetInput(0)
    // and GetOutput(0) are used below.
    zReadShNodeFile(*file, zShNodeFilePath("inverse"_zl));
    auto* mix = static_cast<zI2dGraphNode*>(zNewInstance(*zCShaderGraphNodeMixColor::GetStaticMetaClass()));
    graph.AddNode(inverse);
    graph.AddNode(file, "file"_zl);
    graph.AddNode(mix, "mix"_zl);
    graph.AddConnector(inverse->GetOutput(0), file->GetInput(0));
    graph.AddConnector(file->GetOutput(0), mix->GetInput(1));
    graph.AddConnector(mix->GetOutput(0), graph.GetOutput(0));
    const std::string saved = format.pfnSave(graph);
    zCPostFxGraph loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved)) << format.pszName;
    EXPECT_EQ(zDescribeGraph(loaded), zDescribeGraph(graph)) << format.pszName;
    // Index 1 is the file node, added second.
    auto* back = static_cast<zCFile2dGraphNode*>(loaded.GetNode(1));
    EXPECT_EQ(zTestStr(back->m_sFileName), "inverse");
    zCCodeGenContext a, b;
    ASSERT_TRUE(graph.GenerateCode(a));
    ASSERT_TRUE(loaded.GenerateCode(b));
    // Equal code shows that the loaded nodes still find their body text.
    EXPECT_EQ(zTestStr(b.GetCode()), zTestStr(a.GetCode())) << format.pszName;
  }
}
