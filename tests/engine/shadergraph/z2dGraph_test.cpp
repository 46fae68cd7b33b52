#include "engine/shadergraph/z2dGraph.h"

#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "zTestRegistry.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A node kind with one input and one output plug.
class Plug : public zI2dGraphPlug {
  Z_REFLECT_OBJECT(Plug, zI2dGraphPlug, 0x7E572301, concrete)
};

class Node : public zI2dGraphNode {
  Z_REFLECT_OBJECT(Node, zI2dGraphNode, 0x7E572302, concrete)
};

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),     Z_META_ANNOUNCE(zI2dGraphPlug), Z_META_ANNOUNCE(zI2dGraphNode),
      Z_META_ANNOUNCE(zC2dGraphConnector), Z_META_ANNOUNCE(zC2dGraph),     Z_META_ANNOUNCE(Plug),
      Z_META_ANNOUNCE(Node),
  };
  zBuildTestRegistry(kRows);
}

template <class T>
T* New() {
  return static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
}

Plug* AddPlug(zI2dGraphNode* node, zUInt32 side, const char* name) {
  Plug* plug = New<Plug>();
  plug->m_eSide = side;
  plug->m_sName = zCString::FromSz(name);
  plug->m_pNode = node;
  node->m_vpPlugs[side].Append(plug);
  return plug;
}


}  // namespace

TEST(z2dGraph, AGraphReloadsItsNodesPlugsAndConnectors) {
  BuildRegistry();
  zC2dGraph graph;
  graph.m_sName = "Graph"_zl;
  Node* a = New<Node>();
  Node* b = New<Node>();
  a->m_sName = "A"_zl;
  a->m_v2Position = zCVec2(10.0f, 20.0f);
  a->m_v2Size = zCVec2(30.0f, 40.0f);
  graph.AddNode(a);
  graph.AddNode(b);
  zC2dGraphConnector& connector = graph.m_aConnectors.AppendDefault();
  connector.m_pPlugFrom = AddPlug(a, 1, "out");
  connector.m_pPlugTo = AddPlug(b, 0, "in");
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&graph, text));

  zC2dGraph loaded;
  ASSERT_TRUE(zLoadGraphFromText(text, &loaded));
  EXPECT_TRUE(loaded.m_sName.Equals("Graph"_zl));
  ASSERT_EQ(loaded.GetNodeCount(), 2u);
  const zI2dGraphNode* la = loaded.GetNode(0);
  const zI2dGraphNode* lb = loaded.GetNode(1);
  EXPECT_TRUE(la->m_sName.Equals("A"_zl));
  EXPECT_EQ(la->m_v2Position.m_fY, 20.0f);
  EXPECT_EQ(la->m_v2Size.m_fX, 30.0f);
  ASSERT_EQ(la->m_vpPlugs[1].GetCount(), 1u);
  ASSERT_EQ(lb->m_vpPlugs[0].GetCount(), 1u);
  EXPECT_EQ(la->m_vpPlugs[1][0]->m_pNode, la);
  ASSERT_EQ(loaded.m_aConnectors.GetCount(), 1u);
  EXPECT_EQ(loaded.m_aConnectors[0].m_pPlugFrom, la->m_vpPlugs[1][0]);
  EXPECT_EQ(loaded.m_aConnectors[0].m_pPlugTo, lb->m_vpPlugs[0][0]);

  // Data of node version 1.0 carries a class name after the node's name, which is read past.
  const std::string older = zTestReplace(zTestReplace(text.GetText(), "zI2dGraphNode[6046](1.1)|zISerializable[1941868](1.0)|\n{",
                                            "zI2dGraphNode[6046](1.0)|zISerializable[1941868](1.0)|\n{"),
                                    "\ttxt|m_sName=A\n", "\ttxt|m_sName=A\n\ttxt|m_sNodeClassName=Node\n");
  zC2dGraph fromOlder;
  ASSERT_TRUE(zLoadGraphFromText(zCStringView::FromSz(older.c_str()), &fromOlder));
  ASSERT_EQ(fromOlder.GetNodeCount(), 2u);
  EXPECT_TRUE(fromOlder.GetNode(0)->m_sName.Equals("A"_zl));
}

TEST(z2dGraph, NodeListsThatWouldMakeAnObjectOwnedTwiceFailTheLoad) {
  BuildRegistry();
  zC2dGraph graph;
  graph.AddNode(New<Node>());
  graph.AddNode(New<Node>());
  zCString saved;
  ASSERT_TRUE(zSaveGraphToText(&graph, saved));
  const std::string text = saved.GetText();
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"the same node twice", zTestReplace(text, "Vector.Item[1]=&1", "Vector.Item[1]=&0")},
      {"the graph itself", zTestReplace(text, "Vector.Item[1]=&1", "Vector.Item[1]=MAIN")},
  };
  for (const Case& c : cases) {
    zC2dGraph loaded;
    EXPECT_FALSE(zLoadGraphFromText(zCStringView::FromSz(c.text.c_str()), &loaded)) << c.what;
  }
}

TEST(z2dGraph, PlugsSpreadDownTheirSideAndLinksLeaveAwayFromTheirNode) {
  BuildRegistry();
  zC2dGraph graph;
  Node* node = New<Node>();
  node->m_v2Position = zCVec2(10.0f, 20.0f);
  node->m_v2Size = zCVec2(160.0f, 100.0f);
  graph.AddNode(node);
  Plug* in0 = AddPlug(node, 0, "a");
  Plug* in1 = AddPlug(node, 0, "b");
  Plug* out = AddPlug(node, 1, "c");
  Plug* graphIn = AddPlug(&graph, 0, "u");
  struct Case {
    const Plug* plug;
    zCVec2 position, tangent;
  };
  const Case cases[] = {
      {in0, {9.0f, 64.0f}, {200.0f, 0.0f}},
      {in1, {9.0f, 92.0f}, {200.0f, 0.0f}},
      {out, {171.0f, 78.0f}, {-200.0f, 0.0f}},
      // The graph's own plugs face the other way.
      {graphIn, {-1.0f, 16.0f + (0.0f - 16.0f) / 2.0f}, {-200.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plug->m_sName.GetText());
    EXPECT_EQ(c.plug->GetPosition(), c.position);
    EXPECT_EQ(c.plug->GetTangent(), c.tangent);
    EXPECT_EQ(c.plug->GetSize(), zCVec2(8.0f, 8.0f));
  }

  // The graph's box: 50 around its nodes, or a fixed box without any.
  graph.UpdateBounds();
  EXPECT_EQ(graph.m_v2Position, zCVec2(-40.0f, -30.0f));
  EXPECT_EQ(graph.m_v2Size, zCVec2(260.0f, 200.0f));
  graph.Clear();
  graph.UpdateBounds();
  EXPECT_EQ(graph.m_v2Position, zCVec2(100.0f, 100.0f));
  EXPECT_EQ(graph.m_v2Size, zCVec2(250.0f, 150.0f));
}

TEST(z2dGraph, TypedPlugsNameTheirCgTypeValueAndColour) {
  zC2dGraphPlugBool b;
  b.m_tDefaultValue = true;
  zC2dGraphPlugFloat f;
  f.m_tDefaultValue = 0.5f;
  zC2dGraphPlugFloat2 f2;
  f2.m_tDefaultValue = zCVec2(1.0f, -2.0f);
  zC2dGraphPlugColor colour;
  struct Case {
    const zI2dGraphPlug& plug;
    const char* type;
    const char* text;
    zCColor colour;
  };
  const Case cases[] = {
      {b, "bool", "true", {1.0f, 0.6f, 0.0f, 1.0f}},
      {f, "float", "0.500000", {0.0f, 0.0f, 0.5f, 1.0f}},
      {f2, "float2", "float2(1.000000, -2.000000)", {0.0f, 0.5f, 0.0f, 1.0f}},
      {colour, "float4", "float4(1.000000, 1.000000, 1.000000, 1.000000)", {0.5f, 0.0f, 0.0f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(zTestStr(c.plug.GetTypeName()), c.type);
    EXPECT_EQ(zTestStr(c.plug.GetDefaultValueText()), c.text);
    EXPECT_EQ(c.plug.GetColor(), c.colour);
  }
}
