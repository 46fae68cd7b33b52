#include "engine/shadergraph/z2dGraph.h"

#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
      Z_META_ANNOUNCE(Node),               Z_META_ANNOUNCE(zC2dGraphPlugFloat3),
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

namespace {

// A plug kind that sits wherever it is put, inside its node's box too.
class PlacedPlug : public zI2dGraphPlug {
 public:
  zCVec2 GetPosition() const override { return m_v2At; }
  zCVec2 m_v2At;
};

}  // namespace

TEST(z2dGraph, ALinkLeavesTheNodeBoxOneStepTowardsItsShiftedTarget) {
  BuildRegistry();
  zC2dGraph graph;
  Node* node = New<Node>();
  node->m_v2Size = zCVec2(100.0f, 50.0f);
  graph.AddNode(node);
  zC2dGraphPlugFloat3* out = New<zC2dGraphPlugFloat3>();
  node->AddOutput(out, "out"_zl);
  ASSERT_EQ(out->GetPosition(), zCVec2(101.0f, 33.0f));
  Plug* graphOut = New<Plug>();
  graph.AddOutput(graphOut, "result"_zl);
  struct Case {
    const char* what;
    const zI2dGraphPlug* plug;
    zCVec2 target, point;
  };
  const Case cases[] = {
      // Aimed at (208, 41): the first step is already out of the box.
      {"to the right", out, {200.0f, 33.0f}, {101.997f, 33.075f}},
      // Aimed at (-108, 25): the first step lands at x 100.0007, on no side of the box's inside.
      {"to the left, across the node", out, {-100.0f, 33.0f}, {100.001f, 32.962f}},
      {"at the plug itself", out, {101.0f, 33.0f}, {101.0f, 33.0f}},
      {"a plug of the graph", graphOut, {-500.0f, 7.0f}, graphOut->GetPosition()},
      {"a plug of the graph, at the plug", graphOut, graphOut->GetPosition(), graphOut->GetPosition()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const zCVec2 p = c.plug->GetCurvePoint(c.target.m_fX, c.target.m_fY);
    EXPECT_NEAR(p.m_fX, c.point.m_fX, 1e-3f);
    EXPECT_NEAR(p.m_fY, c.point.m_fY, 1e-3f);
  }
}

TEST(z2dGraph, APlugInsideItsNodeBoxStepsOutOrStopsWithinWidthPlusHeightSteps) {
  Node node;
  node.m_v2Position = zCVec2(10.0f, 20.0f);
  node.m_v2Size = zCVec2(100.0f, 50.0f);
  PlacedPlug plug;
  plug.m_pNode = &node;
  plug.m_eSide = 1;
  const zFloat bound = 100.0f + 50.0f + 2.0f;
  struct Case {
    const char* what;
    zCVec2 at, target;
    bool outside;  // false: no direction to step in; the walk stops where it began, one step on
  };
  const Case cases[] = {
      {"from the centre to the right", {60.0f, 45.0f}, {500.0f, 45.0f}, true},
      {"from a corner across the box", {11.0f, 21.0f}, {200.0f, 90.0f}, true},
      // The target shifted by the plug size lands a hair from the plug: too short to be a direction.
      {"a target that shifts onto the plug", {60.0f, 45.0f}, {60.00001f, 37.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plug.m_v2At = c.at;
    const zCVec2 p = plug.GetCurvePoint(c.target.m_fX, c.target.m_fY);
    const bool inside = p.m_fX > 10.0f && p.m_fX < 110.0f && p.m_fY > 20.0f && p.m_fY < 70.0f;
    EXPECT_EQ(!inside, c.outside);
    EXPECT_LE(std::hypot(p.m_fX - c.at.m_fX, p.m_fY - c.at.m_fY), bound);
    if (!c.outside) {
      EXPECT_EQ(p, c.at);
    }
  }
}

TEST(z2dGraph, AFloat3PlugSavesThePlugFieldsThenItsCoordinates) {
  BuildRegistry();
  Node node;
  zC2dGraphPlugFloat3 plug;
  plug.m_eSide = 1;
  plug.m_sName = "normal"_zl;
  plug.m_tDefaultValue = zCVec3(1.0f, 2.0f, 3.0f);
  const std::string text = zTestSaveText(plug);
  std::vector<size_t> at;
  for (const char* field : {"m_eSide=1", "m_sName=normal", "m_pNode=", "m_fX=1", "m_fY=2", "m_fZ=3"}) {
    at.push_back(text.find(field));
    ASSERT_NE(at.back(), std::string::npos) << field << "\n" << text;
  }
  for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << text;

  zC2dGraphPlugFloat3 loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_tDefaultValue, zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(loaded.m_sName.Equals("normal"_zl));
  // A plug part that does not read stops the load before the coordinates.
  zC2dGraphPlugFloat3 damaged;
  EXPECT_FALSE(zTestLoadText(damaged, zTestReplace(text, "\tm_pNode=NULL\n", "")));
  EXPECT_EQ(damaged.m_tDefaultValue, zCVec3(0.0f, 0.0f, 0.0f));
}

namespace {

// A graph of four nodes: the third (victim) has an input, an output and a second input, wired to
// both neighbours and to itself; the other wires run between the other nodes.
struct zSRemovalGraph {
  zSRemovalGraph() {
    BuildRegistry();
    for (Node*& n : nodes) {
      n = New<Node>();
      graph.AddNode(n);
      ins.push_back(AddPlug(n, 0, "in"));
      outs.push_back(AddPlug(n, 1, "out"));
    }
    Plug* victimIn2 = AddPlug(nodes[2], 0, "in2");
    graph.AddConnector(outs[0], ins[1]);          // kept
    graph.AddConnector(outs[1], ins[2]);          // into the victim
    graph.AddConnector(outs[2], victimIn2);       // the victim to itself, next to the one above
    graph.AddConnector(outs[0], ins[3]);          // kept
    graph.AddConnector(outs[2], ins[3]);          // out of the victim
    graph.AddConnector(outs[3], ins[0]);          // kept
  }
  std::vector<std::pair<const zI2dGraphPlug*, const zI2dGraphPlug*>> Wires() const {
    std::vector<std::pair<const zI2dGraphPlug*, const zI2dGraphPlug*>> out;
    for (const zC2dGraphConnector& c : graph.m_aConnectors) out.emplace_back(c.m_pPlugFrom, c.m_pPlugTo);
    return out;
  }
  std::vector<const zI2dGraphNode*> Nodes() const {
    std::vector<const zI2dGraphNode*> out;
    for (zUInt32 i = 0; i < graph.GetNodeCount(); ++i) out.push_back(graph.GetNode(i));
    return out;
  }
  zC2dGraph graph;
  Node* nodes[4];
  std::vector<Plug*> ins, outs;
};

}  // namespace

TEST(z2dGraph, RemovingANodeTakesItsWiresAndKeepsTheRestInOrder) {
  zSRemovalGraph g;
  ASSERT_TRUE(g.graph.RemoveNode(g.nodes[2]));
  using Wire = std::pair<const zI2dGraphPlug*, const zI2dGraphPlug*>;
  EXPECT_EQ(g.Wires(), (std::vector<Wire>{{g.outs[0], g.ins[1]}, {g.outs[0], g.ins[3]}, {g.outs[3], g.ins[0]}}));
  EXPECT_EQ(g.Nodes(), (std::vector<const zI2dGraphNode*>{g.nodes[0], g.nodes[1], g.nodes[3]}));
  // Nodes ever added are still counted.
  EXPECT_EQ(g.graph.m_uTotalCreated, 4u);
}

TEST(z2dGraph, RemovingANodeOfNoGraphOrAnotherGraphChangesNothing) {
  zSRemovalGraph g;
  const auto wires = g.Wires();
  const auto nodes = g.Nodes();
  // A foreign node, with a wire in this graph touching it: the wire stays too.
  Node* foreign = New<Node>();
  Plug* foreignOut = AddPlug(foreign, 1, "out");
  g.graph.AddConnector(foreignOut, g.ins[1]);
  EXPECT_FALSE(g.graph.RemoveNode(foreign));
  EXPECT_FALSE(g.graph.RemoveNode(nullptr));
  EXPECT_FALSE(g.graph.RemoveNode(&g.graph));
  ASSERT_EQ(g.graph.m_aConnectors.GetCount(), wires.size() + 1);
  EXPECT_EQ(g.graph.m_aConnectors[wires.size()].m_pPlugFrom, foreignOut);
  g.graph.RemoveConnector(&g.graph.m_aConnectors[wires.size()]);
  EXPECT_EQ(g.Wires(), wires);
  EXPECT_EQ(g.Nodes(), nodes);
  // Still whole: its plug is where it was.
  EXPECT_EQ(foreign->m_vpPlugs[1][0], foreignOut);
  zDeleteInstance(*foreign->GetMetaClass(), foreign);
}
