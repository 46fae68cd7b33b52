/*
 * Tests the node graph used for shaders: nodes with plugs, the wires between them, their layout on
 * the canvas, and their text and binary forms. Plugs sit in one list per side, 0 for inputs and 1
 * for outputs, and a graph is itself a node, so it can have plugs of its own. A wire merely points
 * at two plugs, so removing a node and loading a file must keep wires, plugs and nodes consistent.
 * Tests that load files build the registry first; many compare a description of the whole graph
 * and the number of live objects before and after.
 */
#include "engine/shadergraph/z2dGraph.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "zGraphTestData.h"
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

void BuildRegistry() { zBuildGraphTestRegistry({Z_META_ANNOUNCE(Plug), Z_META_ANNOUNCE(Node)}); }

// Creates the object through its meta class, the counterpart of the zDeleteInstance calls that
// destroy such objects below.
template <class T>
T* New() {
  return static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
}

// Links a plug by hand. Two things must agree with the list it is appended to: m_eSide is the
// list's index and m_pNode the node that holds the list.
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
  // The output is on side 1 of the first node and the input on side 0 of the second, as the checks
  // on the loaded lists expect.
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
  // Links must lead to the loaded objects: the plug back to its loaded node, and the wire to the
  // plugs in the loaded lists.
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
  // Objects in the text are referred to by number, so &0 in the second slot lists the first node
  // again, and MAIN stands for the object being loaded. In both cases the list would own something
  // that already has an owner.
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

TEST(z2dGraph, ANewNodesBoxIs160By100AtTheOriginSoItsSingleInputSitsHalfWayDownItsLeftEdge) {
  BuildRegistry();
  Node* node = New<Node>();
  EXPECT_EQ(node->GetPosition(), zCVec2(0.0f, 0.0f));
  EXPECT_EQ(node->GetSize(), zCVec2(160.0f, 100.0f));
  Plug* in = AddPlug(node, 0, "a");
  // The expected heights fit 16 + (height - 16) * (i + 1) / (count + 1): here 16 + 84 / 2 = 58.
  // The plug stands one unit outside the left edge, hence x -1.
  EXPECT_EQ(in->GetPosition(), zCVec2(-1.0f, 58.0f));
  // No graph took this node, so the test destroys it.
  zDeleteInstance(*node->GetMetaClass(), node);
}

TEST(z2dGraph, DeletingANodesPlugsEmptiesBothSidesAndLetsThemBeBuiltAgain) {
  BuildRegistry();
  Node* node = New<Node>();
  AddPlug(node, 0, "a");
  AddPlug(node, 0, "b");
  AddPlug(node, 1, "out");
  node->DeletePlugs();
  for (zUInt32 side : {0u, 1u}) {
    EXPECT_EQ(node->m_vpPlugs[side].GetCount(), 0u) << side;
    EXPECT_EQ(node->m_vpPlugs[side].GetCapacity(), 0u) << side << ": the buffer is freed";
  }
  node->DeletePlugs();  // nothing left: nothing happens
  // The lists gave up their buffers, so this append also checks that a side can grow again from
  // nothing.
  Plug* again = AddPlug(node, 1, "out");
  EXPECT_EQ(node->GetOutputCount(), 1u);
  EXPECT_EQ(node->GetOutput(0), again);
  zDeleteInstance(*node->GetMetaClass(), node);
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
  // The node is at (10, 20) and 160 by 100. Inputs stand at x 10 - 1 = 9, the output at 10 + 160 +
  // 1 = 171. Two inputs split the 84 units below the top 16 into thirds, 20 + 16 + 28 = 64 and 92;
  // the single output is half way, 20 + 16 + 42 = 78. The graph still has its starting box, so its
  // plug is at (-1, 58).
  const Case cases[] = {
      {in0, {9.0f, 64.0f}, {200.0f, 0.0f}},
      {in1, {9.0f, 92.0f}, {200.0f, 0.0f}},
      {out, {171.0f, 78.0f}, {-200.0f, 0.0f}},
      // The graph's own plugs face the other way.
      {graphIn, {-1.0f, 58.0f}, {-200.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plug->m_sName.GetText());
    EXPECT_EQ(c.plug->GetPosition(), c.position);
    EXPECT_EQ(c.plug->GetTangent(), c.tangent);
    EXPECT_EQ(c.plug->GetSize(), zCVec2(8.0f, 8.0f));
  }

  // The graph's box: 50 around its nodes, or a fixed box without any.
  graph.UpdateBounds();
  // The node covers (10, 20) to (170, 120). With 50 more on each side the box starts at (-40, -30)
  // and measures 160 + 100 = 260 by 100 + 100 = 200.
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
  zCShaderGraphPlugTexture texture;
  struct Case {
    // A reference to the base class, so each row reaches its plug kind through the virtual calls.
    const zI2dGraphPlug& plug;
    const char* type;
    const char* text;
    zCColor colour;
  };
  // Numbers are written with six decimals. The colour plug is not given a value and shows its
  // default, opaque white; a texture has no value to write, so its brackets stay empty.
  const Case cases[] = {
      {b, "bool", "true", {1.0f, 0.6f, 0.0f, 1.0f}},
      {f, "float", "0.500000", {0.0f, 0.0f, 0.5f, 1.0f}},
      {f2, "float2", "float2(1.000000, -2.000000)", {0.0f, 0.5f, 0.0f, 1.0f}},
      {colour, "float4", "float4(1.000000, 1.000000, 1.000000, 1.000000)", {0.5f, 0.0f, 0.0f, 1.0f}},
      {texture, "sampler2D", "sampler2D()", {0.5f, 0.5f, 0.0f, 1.0f}},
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
  // A plug's usual place is one unit outside the box, so this override is what lets a test start
  // the walk inside it.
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
  // One unit right of the 100 wide box, and 16 + 34 / 2 = 33 down its 50 units of height. The
  // steps below start here.
  ASSERT_EQ(out->GetPosition(), zCVec2(101.0f, 33.0f));
  Plug* graphOut = New<Plug>();
  graph.AddOutput(graphOut, "result"_zl);
  struct Case {
    const char* what;
    const zI2dGraphPlug* plug;
    zCVec2 target, point;
  };
  // In the first two rows the target is moved by the plug's size of 8 before the direction is
  // taken. From (101, 33) to (208, 41) is (107, 8), about 107.3 long, so a step of length 1 adds
  // (0.997, 0.075). To the left, (-209, -8) is about 209.2 long and a step adds (-0.999, -0.038).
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
  // The plug names the node but is not put in its lists: both are on the stack, and a node's lists
  // are for plugs it may delete.
  plug.m_pNode = &node;
  plug.m_eSide = 1;
  // Steps have length 1 and the box's diagonal is about 112, so 152 leaves room to get out from
  // wherever the walk starts.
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
    // The comparisons are strict, so a point exactly on the edge counts as outside.
    const bool inside = p.m_fX > 10.0f && p.m_fX < 110.0f && p.m_fY > 20.0f && p.m_fY < 70.0f;
    EXPECT_EQ(!inside, c.outside);
    EXPECT_LE(std::hypot(p.m_fX - c.at.m_fX, p.m_fY - c.at.m_fY), bound);
    if (!c.outside) {
      // Compared exactly: with no usable direction the point must come back unchanged, and not as
      // the result of a division by almost nothing.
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
  // Rising offsets prove the order in the file: the part shared by all plugs first, then x, y and
  // z.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_LT(at[i - 1], at[i]) << text;

  zC2dGraphPlugFloat3 loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_tDefaultValue, zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(loaded.m_sName.Equals("normal"_zl));
  // A plug part that does not read stops the load before the coordinates.
  zC2dGraphPlugFloat3 damaged;
  EXPECT_FALSE(zTestLoadText(damaged, zTestReplace(text, "\tm_pNode=NULL\n", "")));
  // Still the default zeros, so 1, 2 and 3 were not read after the failure.
  EXPECT_EQ(damaged.m_tDefaultValue, zCVec3(0.0f, 0.0f, 0.0f));
}

namespace {

// A graph of four nodes: the third (victim) has an input, an output and a second input, wired to
// both neighbours and to itself; the other wires run between the other nodes.
struct zSRemovalGraph {
  zSRemovalGraph() {
    BuildRegistry();
    // The loop gives each node one input and one output, so ins[i] and outs[i] belong to nodes[i].
    // The victim's second input is made later and is not in ins.
    for (Node*& n : nodes) {
      n = New<Node>();
      graph.AddNode(n);
      ins.push_back(AddPlug(n, 0, "in"));
      outs.push_back(AddPlug(n, 1, "out"));
    }
    Plug* victimIn2 = AddPlug(nodes[2], 0, "in2");
    graph.AddConnector(outs[0], ins[1]);          // kept
    graph.AddConnector(outs[1], ins[2]);          // into the victim
    // Two wires to be removed stand side by side: a loop that steps on after a removal would skip
    // this one, which has just moved into the freed place.
    graph.AddConnector(outs[2], victimIn2);       // the victim to itself, next to the one above
    graph.AddConnector(outs[0], ins[3]);          // kept
    graph.AddConnector(outs[2], ins[3]);          // out of the victim
    graph.AddConnector(outs[3], ins[0]);          // kept
  }
  // Gives the wires as pairs of addresses. Comparing them does not look into the plugs, so a list
  // taken earlier can be checked against a later one.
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
  // Of the six wires, numbers 1, 2 and 4 touch the victim; 0, 3 and 5 must stay in that order.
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
  // A graph is a node too and so fits the parameter, but it is not in its own node list.
  EXPECT_FALSE(g.graph.RemoveNode(&g.graph));
  ASSERT_EQ(g.graph.m_aConnectors.GetCount(), wires.size() + 1);
  EXPECT_EQ(g.graph.m_aConnectors[wires.size()].m_pPlugFrom, foreignOut);
  // The extra wire is the last one, at the former count. It goes before the comparison, and before
  // the foreign node is deleted, so that no wire is left pointing at a dead plug.
  g.graph.RemoveConnector(&g.graph.m_aConnectors[wires.size()]);
  EXPECT_EQ(g.Wires(), wires);
  EXPECT_EQ(g.Nodes(), nodes);
  // Still whole: its plug is where it was.
  EXPECT_EQ(foreign->m_vpPlugs[1][0], foreignOut);
  // The graph refused this node and did not take it over, so the test still has to destroy it.
  zDeleteInstance(*foreign->GetMetaClass(), foreign);
}

TEST(z2dGraph, ASourceIsTheStartOfTheFirstWireIntoAnInput) {
  BuildRegistry();
  zC2dGraph graph;
  Node* a = New<Node>();
  Node* b = New<Node>();
  graph.AddNode(a);
  graph.AddNode(b);
  Plug* out0 = AddPlug(a, 1, "out0");
  Plug* out1 = AddPlug(a, 1, "out1");
  Plug* in0 = AddPlug(b, 0, "in0");
  Plug* in1 = AddPlug(b, 0, "in1");
  Plug* unwired = AddPlug(b, 0, "in2");
  Plug* uniform = AddPlug(&graph, 0, "u");
  // The wires are added in another order than the inputs, so a lookup that took the input's index
  // for the wire's would fail: in0 is served by wire 1.
  graph.AddConnector(out0, in1);
  graph.AddConnector(out1, in0);
  // A second wire into the same input: the first in the array is the one followed.
  graph.AddConnector(out0, in0);
  // A wire may also start at the graph's own input. It is the second one into in1, so out0 stays
  // the source there.
  graph.AddConnector(uniform, in1);
  ASSERT_EQ(graph.GetConnectorCount(), 4u);

  EXPECT_EQ(graph.FindSource(in0), out1);
  // The result is the address of the array's own element, not of a copy, so it should not be kept
  // while wires are added or removed.
  EXPECT_EQ(graph.FindConnectorTo(in0), &graph.GetConnector(1));
  EXPECT_EQ(graph.FindSource(in1), out0);
  EXPECT_EQ(graph.FindSource(unwired), nullptr);
  EXPECT_EQ(graph.FindConnectorTo(unwired), nullptr);
  // An output is the end of no wire.
  EXPECT_EQ(graph.FindSource(out0), nullptr);
  EXPECT_EQ(graph.GetConnector(3).GetPlugFrom(), uniform);
  EXPECT_EQ(graph.GetConnector(3).GetPlugTo(), in1);

  // The node's lists through its accessors, and the plug's fields through its own.
  ASSERT_EQ(b->GetInputCount(), 3u);
  EXPECT_EQ(b->GetInput(2), unwired);
  ASSERT_EQ(a->GetOutputCount(), 2u);
  EXPECT_EQ(a->GetOutput(1), out1);
  EXPECT_EQ(a->GetInputCount(), 0u);
  EXPECT_EQ(out1->GetSide(), 1u);
  EXPECT_EQ(out1->GetNode(), a);
  EXPECT_EQ(zTestStr(out1->GetName()), "out1");

  // The graph's own plugs sit on the canvas edge: a wire starts right at them.
  const zCVec2 at = uniform->GetPosition();
  // The target is 300 to the right and 40 up, yet the result is the plug's position: no step is
  // taken for a plug of the graph.
  EXPECT_EQ(uniform->GetCurvePoint(at.m_fX + 300.0f, at.m_fY - 40.0f), at);
}

TEST(z2dGraph, APlugNameIsAnEditorPropertyOfEveryPlugKind) {
  BuildRegistry();
  for (const char* kind : {"zC2dGraphPlugFloat", "zCShaderGraphPlugTexture"}) {
    SCOPED_TRACE(kind);
    const zCMetaClass* meta = zTestFindClass(kind);
    ASSERT_NE(meta, nullptr);
    // Looked up by id on a number plug and on a texture plug, so the property must be there for
    // both kinds.
    const zCMetaProperty* property = meta->FindPropertyById(0x5149398, true);
    ASSERT_NE(property, nullptr);
    // The property's name is that of its getter and its setter, joined by a slash.
    EXPECT_EQ(zTestStr(property->GetName()), "UiGetName/UiSetName");
    EXPECT_EQ(zTestStr(property->GetLabel()), "Name");
  }
}

namespace {

// A graph with three inputs of its own, as the editor's user may have added them.
struct zSThreeInputGraph {
  zSThreeInputGraph() {
    BuildRegistry();
    // Three inputs, so the next command finds a count of 3 and names its plug with the suffix _3.
    for (const char* name : {"a", "b", "c"}) AddPlug(&graph, 0, name);
  }
  zC2dGraph graph;
};

}  // namespace

TEST(z2dGraph, EditorCommandsAddAGraphInputNamedByTheInputsBeforeIt) {
  struct Case {
    zUInt32 id;
    const char* label;
    const char* name;
    const char* type;
    const char* value;
  };
  // The suffix is the number of inputs before the command ran. The rows also fix the starting
  // values: 1 for a float, zeros for vectors, opaque white for a colour.
  const Case cases[] = {
      {0x51cb46f, "Add float input", "u_float_3", "float", "1.000000"},
      {0x51cb520, "Add float2 input", "u_float2_3", "float2", "float2(0.000000, 0.000000)"},
      {0x51cb521, "Add float3 input", "u_float3_3", "float3", "float3(0.000000, 0.000000, 0.000000)"},
      {0x51cb522, "Add color input", "u_color_3", "float4", "float4(1.000000, 1.000000, 1.000000, 1.000000)"},
      {0x51cb524, "Add texture input", "u_texture_3", "sampler2D", "sampler2D()"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    zSThreeInputGraph g;
    const zCMetaMethod* command = zC2dGraph::GetStaticMetaClass()->FindMethodById(c.id, false);
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->HasFlags(zMETA_EDITOR_COMMAND));
    EXPECT_EQ(zTestStr(command->GetLabel()), c.label);
    EXPECT_EQ(command->GetParameterCount(), 0u);
    // Called through its meta method with an empty argument list, as it declares no parameters,
    // and with null for the result.
    ASSERT_TRUE(command->Invoke(&g.graph, zEmptyArguments(), nullptr));
    ASSERT_EQ(g.graph.GetInputCount(), 4u);
    const zI2dGraphPlug* added = g.graph.GetInput(3);
    EXPECT_EQ(zTestStr(added->GetName()), c.name);
    EXPECT_EQ(zTestStr(added->GetTypeName()), c.type);
    EXPECT_EQ(zTestStr(added->GetDefaultValueText()), c.value);
    EXPECT_EQ(added->GetNode(), &g.graph);
    EXPECT_EQ(added->GetSide(), 0u);
    // The commands add inputs; the graph's output list must stay as it was.
    EXPECT_EQ(g.graph.GetOutputCount(), 0u);
  }
}

TEST(z2dGraph, AnInputAddedAfterARemovalMayRepeatAName) {
  zSThreeInputGraph g;
  // The inputs are now a, b, c and u_float_3.
  g.graph.UiAddFloatInput();
  // The user removes the first input; the count falls back to three.
  zI2dGraphPlug* first = g.graph.GetInput(0);
  // RemoveAt takes the plug out of the list and no more, so its pointer is fetched beforehand and
  // the plug destroyed afterwards.
  g.graph.m_vpPlugs[0].RemoveAt(0);
  zDeleteInstance(*first->GetMetaClass(), first);
  g.graph.UiAddFloatInput();
  ASSERT_EQ(g.graph.GetInputCount(), 4u);
  // With a gone there are three inputs again, so the count gives the same name a second time.
  // Names therefore cannot be used to tell inputs apart.
  EXPECT_EQ(zTestStr(g.graph.GetInput(2)->GetName()), "u_float_3");
  EXPECT_EQ(zTestStr(g.graph.GetInput(3)->GetName()), "u_float_3");
}

namespace {

// Three shader nodes, five wires and two inputs added by the editor's commands: every plug kind,
// wires from and to the graph's own plugs, and an added input left unwired.
struct zSWiredGraph {
  zSWiredGraph() {
    BuildRegistry();
    graph.SetName("Material"_zl);
    // The count also names these two: the texture input becomes u_texture_0 and the float input
    // u_float_1, which are inputs 0 and 1 of the graph.
    graph.UiAddTextureInput();
    graph.UiAddFloatInput();
    auto* result = zNewGraphPlug<zC2dGraphPlugBool>(true);
    graph.AddOutput(result, "result"_zl);
    for (zCTestShaderNode*& n : nodes) {
      n = New<zCTestShaderNode>();
      graph.AddNode(n);
    }
    nodes[2]->SetName("Mix"_zl);
    // The fractions used here, such as 10.5 and -15.25, are exact both as floats and in six
    // decimals, so the text form gives them back unchanged.
    nodes[0]->SetPosition(zCVec2(-40.0f, 10.5f));
    nodes[1]->SetPosition(zCVec2(200.0f, 30.0f));
    nodes[1]->SetSize(zCVec2(120.0f, 80.0f));
    nodes[2]->SetPosition(zCVec2(420.0f, -15.25f));
    auto* f3 = zNewGraphPlug<zC2dGraphPlugFloat3>(zCVec3(1.0f, 2.0f, 3.0f));
    nodes[0]->AddOutput(f3, "position"_zl);
    auto* tex = zNewGraphPlug<zCShaderGraphPlugTexture>();
    nodes[0]->AddOutput(tex, "map"_zl);
    auto* f3In = zNewGraphPlug<zC2dGraphPlugFloat3>();
    nodes[1]->AddInput(f3In, "at"_zl);
    auto* texIn = zNewGraphPlug<zCShaderGraphPlugTexture>();
    nodes[1]->AddInput(texIn, "sampler"_zl);
    auto* colour = zNewGraphPlug<zC2dGraphPlugColor>(zCColor(0.25f, 0.5f, 0.75f, 1.0f));
    nodes[1]->AddOutput(colour, "colour"_zl);
    auto* colourIn = zNewGraphPlug<zC2dGraphPlugColor>();
    nodes[2]->AddInput(colourIn, "base"_zl);
    auto* amount = zNewGraphPlug<zC2dGraphPlugFloat>(0.5f);
    nodes[2]->AddInput(amount, "amount"_zl);
    auto* uv = zNewGraphPlug<zC2dGraphPlugFloat2>(zCVec2(-1.0f, 2.5f));
    nodes[2]->AddInput(uv, "uv"_zl);
    auto* on = zNewGraphPlug<zC2dGraphPlugBool>();
    nodes[2]->AddOutput(on, "on"_zl);
    graph.AddConnector(f3, f3In);
    graph.AddConnector(tex, texIn);
    graph.AddConnector(colour, colourIn);
    // Input 1 is the float added second. The texture input before it has no wire, which the saved
    // form must keep as well.
    graph.AddConnector(graph.GetInput(1), amount);
    // The last of the five wires, number 4, ends at the graph's own output. Tests that add wires
    // find theirs from number 5 on.
    graph.AddConnector(on, result);
  }
  zC2dGraph graph;
  zCTestShaderNode* nodes[3] = {};
};

}  // namespace

TEST(z2dGraph, AWiredGraphComesBackWholeFromTextAndBinary) {
  zSWiredGraph g;
  const std::string described = zDescribeGraph(g.graph);
  // Checks first that the description mentions wires, default values and the creation count; if it
  // left them out, the comparisons below would pass without testing them.
  ASSERT_NE(described.find("wire graph.in1 -> node2.in1"), std::string::npos) << described;
  ASSERT_NE(described.find("'u_texture_0' sampler2D()"), std::string::npos) << described;
  ASSERT_NE(described.find("created 3"), std::string::npos) << described;
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&g.graph, text));
  const std::string binary = zTestSaveBinary(g.graph);
  {
    zC2dGraph fromText;
    ASSERT_TRUE(zLoadGraphFromText(text, &fromText));
    EXPECT_EQ(zDescribeGraph(fromText), described);
    zC2dGraph fromBinary;
    ASSERT_TRUE(zTestLoadBinary(fromBinary, binary));
    EXPECT_EQ(zDescribeGraph(fromBinary), described);
    // The nodes kept their kind.
    EXPECT_EQ(fromBinary.GetNode(2)->GetMetaClass(), zCTestShaderNode::GetStaticMetaClass());
  }
  // The loaded graphs ended with the block above and must have taken their nodes with them, which
  // leaves the three of the original.
  EXPECT_EQ(zCTestShaderNode::Live(), 3);
}

namespace {

// The saved text without the shader-node layer: the class chains of files written before it.
std::string WithoutShaderNodeLayer(std::string text) {
  const std::string layer = "zI2dShaderGraphNode[103222704](1.0)|";
  // Searches again from the start after each cut, because erasing moves the rest of the text; it
  // ends when no entry is left.
  for (size_t at; (at = text.find(layer)) != std::string::npos;) text.erase(at, layer.size());
  return text;
}

// The same for the binary form: the entry is the name's length and letters, the id and the version.
std::string WithoutShaderNodeLayerBinary(std::string bytes) {
  std::string entry;
  const auto word = [&entry](zUInt32 v) {
    // Writes the word low byte first, as the binary file stores it.
    for (int i = 0; i < 4; ++i) entry += char((v >> (8 * i)) & 0xFF);
  };
  const std::string name = "zI2dShaderGraphNode";
  word(zUInt32(name.size()));
  entry += name;
  // The same id as in the text form, 103222704, here in hexadecimal. The version 1.0 follows as
  // two words.
  word(0x6270db0);
  word(1);
  word(0);
  size_t removed = 0;
  for (size_t at; (at = bytes.find(entry)) != std::string::npos; ++removed) bytes.erase(at, entry.size());
  // If the entry were put together wrongly nothing would be cut, and the load would be tested on
  // unchanged bytes; this catches that.
  EXPECT_GT(removed, 0u);
  return bytes;
}

}  // namespace

TEST(z2dGraph, GraphsSavedBeforeTheShaderNodeLayerLoadAndSaveTheNewChain) {
  zSWiredGraph g;
  const std::string described = zDescribeGraph(g.graph);
  zCString saved;
  ASSERT_TRUE(zSaveGraphToText(&g.graph, saved));
  const std::string text = saved.GetText();
  // Fixes the exact class chain first, because the cuts and replacements below search for this
  // text and would do nothing if it differed.
  ASSERT_NE(text.find("zC2dGraph[5800](1.1)|zI2dShaderGraphNode[103222704](1.0)|zI2dGraphNode[6046](1.1)|"), std::string::npos);
  const std::string old = WithoutShaderNodeLayer(text);
  ASSERT_NE(old.find("zC2dGraph[5800](1.1)|zI2dGraphNode[6046](1.1)|zISerializable"), std::string::npos);
  // Each test node stored the node's entry where the shader-node layer now stands.
  ASSERT_NE(old.find("zCTestShaderNode[2119639825](1.0)|zI2dGraphNode[6046](1.1)|"), std::string::npos);

  zC2dGraph fromText;
  ASSERT_TRUE(zLoadGraphFromText(zCStringView::FromSz(old.c_str()), &fromText));
  EXPECT_EQ(zDescribeGraph(fromText), described);
  zCString again;
  ASSERT_TRUE(zSaveGraphToText(&fromText, again));
  // A graph read from the shorter chain is written with the current one, and the whole text must
  // match, not just the description.
  EXPECT_EQ(std::string(again.GetText()), text);

  zC2dGraph fromBinary;
  ASSERT_TRUE(zTestLoadBinary(fromBinary, WithoutShaderNodeLayerBinary(zTestSaveBinary(g.graph))));
  EXPECT_EQ(zDescribeGraph(fromBinary), described);

  // The node's entry keeps its own version: at 1.0 the dropped class name follows the node's name.
  std::string older = old;
  const std::string node11 = "zCTestShaderNode[2119639825](1.0)|zI2dGraphNode[6046](1.1)|";
  // The loop ends because the replacement, with version 1.0, no longer matches what is searched
  // for.
  for (size_t at; (at = older.find(node11)) != std::string::npos;) {
    older.replace(at, node11.size(), "zCTestShaderNode[2119639825](1.0)|zI2dGraphNode[6046](1.0)|");
    // Searching from the entry just changed finds this node's own name and not an earlier one. The
    // extra field then goes in after the end of that line, where the 1.0 layout has it.
    const size_t name = older.find("\n\ttxt|m_sName=", at);
    ASSERT_NE(name, std::string::npos);
    older.insert(older.find('\n', name + 1) + 1, "\ttxt|m_sNodeClassName=zCMixNode\n");
  }
  zC2dGraph fromOlder;
  ASSERT_TRUE(zLoadGraphFromText(zCStringView::FromSz(older.c_str()), &fromOlder));
  EXPECT_EQ(zDescribeGraph(fromOlder), described);
  // A node entry newer than this program is refused, not read in a layout it does not have.
  zCLogCapture log;
  // Just the entry in the graph's own chain is raised to 1.2; one such entry must be enough to
  // refuse the file.
  const std::string newer = zTestReplace(old, "zC2dGraph[5800](1.1)|zI2dGraphNode[6046](1.1)|", "zC2dGraph[5800](1.1)|zI2dGraphNode[6046](1.2)|");
  zC2dGraph fromNewer;
  EXPECT_FALSE(zLoadGraphFromText(zCStringView::FromSz(newer.c_str()), &fromNewer));
}

// ---------------------------------------------------------------------------------------------------
// Damaged graphs

namespace {

// Counts line ends, so a last line without one would not be included.
size_t Lines(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

TEST(z2dGraph, AWireToAPlugOfNoNodeOfTheGraphIsLeftOutWithOneLine) {
  zSWiredGraph g;
  // Wires whose ends the editor never makes: a plug that no node holds, one that names an unheld
  // node as its own, and a wire with no start.
  auto* stray = New<zCTestCountedPlug>();
  auto* strayNode = New<zCTestShaderNode>();
  auto* strayOfNode = New<zCTestCountedPlug>();
  strayOfNode->SetNode(strayNode);
  // The graph has five wires, so these become numbers 5, 6 and 7.
  g.graph.AddConnector(stray, g.nodes[1]->GetInput(0));
  g.graph.AddConnector(g.nodes[0]->GetOutput(0), strayOfNode);
  g.graph.AddConnector(nullptr, g.nodes[2]->GetInput(0));
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&g.graph, text));
  const std::string binary = zTestSaveBinary(g.graph);
  // Removed from the highest number down, since taking out a lower one would move the others. Both
  // saves above were made with the bad wires still in place.
  g.graph.RemoveConnector(&g.graph.GetConnector(7));
  g.graph.RemoveConnector(&g.graph.GetConnector(6));
  g.graph.RemoveConnector(&g.graph.GetConnector(5));
  // Described without the three wires: this is what a load of the damaged file has to produce.
  const std::string described = zDescribeGraph(g.graph);
  // Destroyed only now that no wire of the graph points at them. They belong to no list, so nobody
  // else would do it.
  zDeleteInstance(*stray->GetMetaClass(), stray);
  zDeleteInstance(*strayOfNode->GetMetaClass(), strayOfNode);
  zDeleteInstance(*strayNode->GetMetaClass(), strayNode);
  ASSERT_EQ(zCTestCountedPlug::Live(), 0);
  ASSERT_EQ(zCTestShaderNode::Live(), 3);

  for (const bool bBinary : {false, true}) {
    SCOPED_TRACE(bBinary ? "binary" : "text");
    zCLogCapture log;
    {
      zC2dGraph loaded;
      ASSERT_TRUE(bBinary ? zTestLoadBinary(loaded, binary) : zLoadGraphFromText(text, &loaded));
      EXPECT_EQ(zDescribeGraph(loaded), described);
      // What only the dropped wires reached is released with them.
      EXPECT_EQ(zCTestCountedPlug::Live(), 0);
      // Three nodes of the original and three loaded. A fourth loaded one would be the stray node,
      // reached through the plug at the end of a dropped wire.
      EXPECT_EQ(zCTestShaderNode::Live(), 6);
    }
    const std::string written = log.Written();
    // The three dropped wires share one line that gives their number, instead of a line for each.
    EXPECT_EQ(Lines(written), 1u) << written;
    EXPECT_NE(written.find("3 wires"), std::string::npos) << written;
  }
}

TEST(z2dGraph, APlugThatNamesAnotherNodeOrSideIsGivenBackToItsHolder) {
  zSWiredGraph g;
  // Described before the damage, because loading is expected to undo it completely.
  const std::string described = zDescribeGraph(g.graph);
  // An output that names another node of the graph, one that names a node of no graph, and an
  // input of the graph that names the output side.
  g.nodes[0]->GetOutput(1)->SetNode(g.nodes[2]);
  auto* stray = New<zCTestShaderNode>();
  g.nodes[1]->GetOutput(0)->SetNode(stray);
  // The plug stays in the input list and just claims the other side; the list that holds it must
  // win over what it says.
  g.graph.GetInput(0)->SetSide(1);
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&g.graph, text));
  // Possible only after the save, which still follows the plug to this node. The plug keeps the
  // old pointer, so the source graph must not be saved or described from here on.
  zDeleteInstance(*stray->GetMetaClass(), stray);
  zCLogCapture log;
  {
    zC2dGraph loaded;
    ASSERT_TRUE(zLoadGraphFromText(text, &loaded));
    EXPECT_EQ(zDescribeGraph(loaded), described);
    EXPECT_EQ(loaded.GetNode(0)->GetOutput(1)->GetNode(), loaded.GetNode(0));
    EXPECT_EQ(loaded.GetInput(0)->GetSide(), 0u);
    // The node that only the mended link reached is released.
    EXPECT_EQ(zCTestShaderNode::Live(), 6);
  }
  const std::string written = log.Written();
  EXPECT_EQ(Lines(written), 1u) << written;
  EXPECT_NE(written.find("3 plugs"), std::string::npos) << written;
}

TEST(z2dGraph, ADamagedGraphFileFailsAndLeavesTheGraphAsItWas) {
  zSWiredGraph g;
  zCString saved;
  ASSERT_TRUE(zSaveGraphToText(&g.graph, saved));
  const std::string text = saved.GetText();
  // The graph being loaded into: one node, one input, no wires.
  zSThreeInputGraph target;
  // The target has content from the start, so a load that emptied it before failing would change
  // the description.
  target.graph.AddNode(New<zCTestShaderNode>());
  const std::string before = zDescribeGraph(target.graph);
  // Four at this point, three in the source and one in the target; a failed load must release
  // whatever nodes it had made by then.
  const int liveNodes = zCTestShaderNode::Live();

  // Cut anywhere short of the last line end.
  for (size_t length = 0; length + 1 < text.size(); ++length) {
    zCLogCapture log;
    // The view carries its own length and the rest of the text follows in memory, so the reader
    // has to stop at the length and not at a terminating zero.
    ASSERT_FALSE(zLoadGraphFromText(zCStringView(text.data(), zUInt32(length)), &target.graph)) << length;
    ASSERT_EQ(zDescribeGraph(target.graph), before) << length;
    ASSERT_EQ(zCTestShaderNode::Live(), liveNodes) << length;
    // At most one line is allowed here, while the damaged files below must give exactly one. These
    // are ASSERTs, so the first bad length ends the test instead of repeating the failure for the
    // lengths after it.
    ASSERT_LE(Lines(log.Written()), 1u) << length << "\n" << log.Written();
  }

  struct Case {
    const char* what;
    std::string text;
  };
  // MAIN is the graph, which is a node and not a plug, so the first two rows put an object of the
  // wrong class where a plug belongs. What remains of the replaced reference moves to a line of
  // its own behind it. The count of 4000000000 is far beyond what the text can supply.
  const Case cases[] = {
      {"a wire from a node", zTestReplace(text, "(zISerializable*&)m_pPlugFrom=&", "(zISerializable*&)m_pPlugFrom=MAIN\n\tx=&")},
      {"a plug list holding a node", zTestReplace(text, "\t\tVector.Item[0]=&", "\t\tVector.Item[0]=MAIN\n\t\tx=&")},
      {"a coordinate that is no number", zTestReplace(text, "float|m_fX=-40", "float|m_fX=west")},
      {"a plug count beyond the input", zTestReplace(text, "uint|Vector.Length=2", "uint|Vector.Length=4000000000")},
      {"a graph version from a later program", zTestReplace(text, "zC2dGraph[5800](1.1)", "zC2dGraph[5800](1.2)")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCLogCapture log;
    EXPECT_FALSE(zLoadGraphFromText(zCStringView::FromSz(c.text.c_str()), &target.graph));
    // The target is used for one row after another, so this also ensures that the next row starts
    // from the same graph.
    EXPECT_EQ(zDescribeGraph(target.graph), before);
    EXPECT_EQ(zCTestShaderNode::Live(), liveNodes);
    const std::string written = log.Written();
    EXPECT_EQ(Lines(written), 1u) << written;
  }
}
