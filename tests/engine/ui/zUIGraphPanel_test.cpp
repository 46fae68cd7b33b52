// The node-graph panel without a display: selection, zoom, node moves with their snapping, link
// dragging with the owner's veto, plug values edited by dragging, and what the owner hears.

#include "engine/input/zInputModule.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIGraphPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down every call the panel makes, in order.
struct zSGraphPanelRecorder : zI2dGraphPanelListener {
  std::vector<std::string> m_aCalls;
  bool m_bAllow = true;

  // The record the owner names for the new link to replace, when any.
  zC2dGraphConnector* m_pReplaced = nullptr;

  // The replaced record is written out even when the answer is no. A plug is refused as its own
  // partner whatever m_bAllow says.
  bool CanConnect(zI2dGraphPlug* pFrom, zI2dGraphPlug* pTo, zC2dGraphConnector** ppReplaced) override {
    *ppReplaced = m_pReplaced;
    return m_bAllow && pFrom != pTo;
  }
  void OnConnectionAdded(zC2dGraphConnector*) override { m_aCalls.push_back("added"); }
  // Left out of the log, so that plain mouse moves do not disturb the expected call lists.
  void OnHoveredPlugChanged(zI2dGraphPlug*) override {}
  void OnSelectedPlugChanged(zI2dGraphPlug* p) override { m_aCalls.push_back(p ? "plug" : "no plug"); }
  void OnSelectedNodeChanged(zI2dGraphNode* p) override { m_aCalls.push_back(p ? "node" : "no node"); }
  void OnGraphSet(zC2dGraph*) override { m_aCalls.push_back("set"); }
  void OnPlugValueChanged(zI2dGraphPlug*) override { m_aCalls.push_back("value"); }
  void OnGraphChanged() override { m_aCalls.push_back("changed"); }
  void OnNodeMoved(zI2dGraphNode*) override { m_aCalls.push_back("moved"); }
};

class zCGraphPanelTestNode : public zI2dGraphNode {
 public:
  // The plug is made on the heap and belongs to the caller's clean-up; the fixture's destructor
  // deletes it. uSide is both the plug's side and the index of its list, 0 for inputs and 1 for
  // outputs.
  template <class TPlug>
  TPlug* Add(zUInt32 uSide, const char* pszName) {
    TPlug* p = new TPlug;
    p->m_eSide = uSide;
    p->m_sName = zCStringView::FromSz(pszName);
    p->m_pNode = this;
    m_vpPlugs[uSide].Append(p);
    return p;
  }
};

// Holds a key down for one scope. The key state lives in the shared input module, so the
// destructor has to clear it or later tests would still see the key pressed.
struct zSGraphPanelHeldKey {
  zInt32 m_iKey;
  explicit zSGraphPanelHeldKey(zInt32 iKey) : m_iKey(iKey) { zGetInputModule()->m_aKeys[iKey].m_bDown = 1; }
  ~zSGraphPanelHeldKey() { zGetInputModule()->m_aKeys[m_iKey].m_bDown = 0; }
};

// N1 at (0, 0) with inputs f (float) at (-1, 44) and b (bool) at (-1, 72) and output o at
// (161, 58); N2 at (300, 0) with input in at (299, 58). Zoom 1, no pan: window points are graph
// points.
struct zSGraphPanelFixture {
  zC2dGraph m_oGraph;
  zSGraphPanelRecorder m_oLog;
  std::unique_ptr<zC2dGraphPanel> m_pPanel{new zC2dGraphPanel};
  zCGraphPanelTestNode* N1 = new zCGraphPanelTestNode;
  zCGraphPanelTestNode* N2 = new zCGraphPanelTestNode;
  zC2dGraphPlugFloat* f;
  zC2dGraphPlugBool* b;
  zC2dGraphPlugFloat* o;
  zC2dGraphPlugFloat* in;

  zSGraphPanelFixture() {
    for (zCGraphPanelTestNode* n : {N1, N2}) {
      n->m_v2Size = zCVec2(160, 100);
      m_oGraph.AddNode(n);
    }
    N2->m_v2Position = zCVec2(300, 0);
    // The order of adding decides the rows: f comes first at y 44, and b lands 28 units lower.
    f = N1->Add<zC2dGraphPlugFloat>(0, "f");
    b = N1->Add<zC2dGraphPlugBool>(0, "b");
    o = N1->Add<zC2dGraphPlugFloat>(1, "o");
    in = N2->Add<zC2dGraphPlugFloat>(0, "in");
    // The graph is set before the listener, so the "set" and "changed" calls of the setup stay out
    // of the log and each test starts with an empty one.
    m_pPanel->SetGraph(&m_oGraph);
    m_pPanel->m_pListener = &m_oLog;
  }
  // The nodes and plugs were made here, not through their meta classes: they go the same way.
  ~zSGraphPanelFixture() {
    for (zCGraphPanelTestNode* n : {N1, N2}) {
      for (zCTArray<zI2dGraphPlug*>& plugs : n->m_vpPlugs) {
        for (zI2dGraphPlug* p : plugs) delete p;
        plugs.Clear();
      }
      delete n;
    }
    // The list still holds the deleted nodes, so it is emptied before the graph member is
    // destroyed.
    m_oGraph.m_vpNodes.Clear();
  }

  // One mouse record: for each of left, right, middle 'p' pressed, 'd' held, 'r' released, '-' up.
  void Mouse(zInt32 x, zInt32 y, const char* buttons, zInt32 wheel = 0) {
    zSUIEvent event;
    event.m_pWindow = m_pPanel.get();
    event.m_iX = x;
    event.m_iY = y;
    for (int i = 0; i < 3; ++i) {
      zSUiMouseButton& button = event.m_oMouse.m_aButtons[i];
      // A press counts as held too, while a release clears the held state, so 'p', 'd', 'r' form
      // one complete drag. The string needs a character for each of the three buttons.
      button.m_bPressed = buttons[i] == 'p';
      button.m_bDown = buttons[i] == 'p' || buttons[i] == 'd';
      button.m_bReleased = buttons[i] == 'r';
    }
    event.m_oMouse.m_iWheel = wheel;
    m_pPanel->m_oOnMouse.Fire(&event);
  }
  // A left click on a point: press, then release.
  void Select(zInt32 x, zInt32 y) {
    Mouse(x, y, "p--");
    Mouse(x, y, "r--");
  }
};

TEST(zC2dGraphPanel, APressSelectsTheNodeAndPlugUnderTheMouseAndEmptySpaceDeselects) {
  zSGraphPanelFixture t;
  // x -1 lies just outside N1's rectangle, which starts at 0, so the node is selected through its
  // plug.
  t.Mouse(-1, 44, "p--");
  EXPECT_EQ(t.m_pPanel->m_pSelectedNode, t.N1);
  EXPECT_EQ(t.m_pPanel->m_pSelectedPlug, t.f);
  // Inside N1 but on no plug: the node stays selected, so the log gains "no plug" and no second
  // "node".
  t.Mouse(80, 50, "p--");
  EXPECT_EQ(t.m_pPanel->m_pSelectedNode, t.N1);
  EXPECT_EQ(t.m_pPanel->m_pSelectedPlug, nullptr);
  t.Mouse(1000, 1000, "p--");
  EXPECT_EQ(t.m_pPanel->m_pSelectedNode, nullptr);
  EXPECT_EQ(t.m_pPanel->m_pSelectedPlug, nullptr);
  EXPECT_EQ(t.m_oLog.m_aCalls, (std::vector<std::string>{"node", "plug", "no plug", "no node"}));
}

TEST(zC2dGraphPanel, TheWheelZoomsByAQuarterInAndAFifthOutUnlessAltIsHeld) {
  zSGraphPanelFixture t;
  // 1.25 × 1.25 × 1.25 = 1.953125, which a float holds exactly. One step out multiplies by 0.8,
  // the inverse of 1.25, and gives 1.5625.
  for (int i = 0; i < 3; ++i) t.Mouse(1000, 1000, "---", 1);
  EXPECT_EQ(t.m_pPanel->m_fZoom, 1.953125f);
  t.Mouse(1000, 1000, "---", -1);
  EXPECT_FLOAT_EQ(t.m_pPanel->m_fZoom, 1.5625f);
  {
    zSGraphPanelHeldKey alt(zKEY_ALT);
    t.Mouse(1000, 1000, "---", 1);
    // Alt stops the pan, but the panel still takes note of the mouse position. The next move is
    // therefore measured from (1010, 1000) and pans by (10, 5), not by (20, 5).
    t.Mouse(1010, 1000, "--d");
  }
  EXPECT_FLOAT_EQ(t.m_pPanel->m_fZoom, 1.5625f);
  EXPECT_EQ(t.m_pPanel->m_v2Pan, zCVec2());
  t.Mouse(1020, 1005, "--d");
  // The pan is counted in window pixels: 10 pixels move it by 10 although the zoom is 1.5625. The
  // wheel steps before left it at zero, so zooming does not shift it.
  EXPECT_EQ(t.m_pPanel->m_v2Pan, zCVec2(10, 5));
}

// Truncation comes first, so 8.9 becomes 8 and gives 0, although 16 is nearer to 8.9. Halfway
// values go away from zero at 24, -24 and 40, while 8 and -8 give 0.
TEST(zC2dGraphPanel, SnapTo16TruncatesThenTakesTheNearestMultipleOf16) {
  const std::pair<zFloat, zInt32> cases[] = {{23.7f, 16}, {24.2f, 32}, {-9.0f, -16}, {8.9f, 0},
                                             {-8.0f, 0},  {0.0f, 0},   {-23.0f, -16}, {-24.0f, -32}, {40.0f, 48}};
  for (const auto& c : cases) EXPECT_EQ(zSnapTo16(c.first), c.second) << c.first;
}

TEST(zC2dGraphPanel, ADraggedNodeMovesWithTheMouseAndSnapsWhenReleased) {
  struct Case {
    zFloat startX;
    zInt32 releaseX;  // the mouse pressed at x 80, dragged to 90, released here
    zFloat landsX;
  };
  // Released at x = 23.7, 24.2 and -9.
  const Case cases[] = {{0.7f, 103, 16.0f}, {1.2f, 103, 32.0f}, {0.0f, 71, -16.0f}};
  // The landing place comes from the unsnapped position: 0.7 + (103 - 80) = 23.7 snaps to 16, 1.2
  // + 23 = 24.2 to 32, and 0 + (71 - 80) = -9 to -16.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startX + zFloat(c.releaseX - 80));
    zSGraphPanelFixture t;
    t.N1->m_v2Position = zCVec2(c.startX, 0.0f);
    t.Mouse(80, 50, "p--");
    // The press has logged the selection; clearing it leaves just the calls made by the moves.
    t.m_oLog.m_aCalls.clear();
    t.Mouse(90, 55, "d--");
    // While the button is held the node follows the mouse without snapping, so y can stand at 5
    // here. The release at y 50 brings it back to 0.
    EXPECT_EQ(t.N1->m_v2Position, zCVec2(c.startX + 10.0f, 5.0f));
    t.Mouse(c.releaseX, 50, "r--");
    EXPECT_EQ(t.N1->m_v2Position, zCVec2(c.landsX, 0.0f));
    EXPECT_EQ(t.m_oLog.m_aCalls, (std::vector<std::string>{"moved", "moved"}));
    // The graph's box follows its nodes, 50 units around them.
    EXPECT_EQ(t.m_oGraph.m_v2Position, zCVec2(c.landsX - 50.0f, -50.0f));
  }
}

TEST(zC2dGraphPanel, TheRightButtonDragsFloatAndBoolPlugValues) {
  zSGraphPanelFixture t;
  // A left click selects the plug before the right button drags its value, and the calls it logs
  // are dropped.
  t.Select(-1, 44);
  t.m_oLog.m_aCalls.clear();
  t.Mouse(-1, 44, "-p-");
  // 100 units to the right add 0.2, so each unit is worth 0.002.
  t.Mouse(99, 44, "-d-");
  EXPECT_FLOAT_EQ(t.f->m_tDefaultValue, 0.2f);
  EXPECT_EQ(t.m_oLog.m_aCalls, (std::vector<std::string>{"value", "changed"}));
  {
    zSGraphPanelHeldKey shift(zKEY_SHIFT);
    // Five units at the plain rate would give 0.21; with Shift held the value becomes exactly
    // 0.25.
    t.Mouse(104, 44, "-d-");
  }
  EXPECT_EQ(t.f->m_tDefaultValue, 0.25f);
  EXPECT_EQ(t.m_oLog.m_aCalls, (std::vector<std::string>{"value", "changed", "value", "changed"}));

  t.Select(-1, 72);
  t.Mouse(-1, 72, "-p-");
  struct Step {
    zInt32 x;
    bool value;
    bool reported;
  };
  // Right sets, left clears; a move that leaves the value as it was reports nothing.
  const Step steps[] = {{5, true, true}, {9, true, false}, {2, false, true}, {2, false, false}};
  // The last step repeats x 2, so it covers a record without any movement as well as a value that
  // is already false.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.x);
    t.m_oLog.m_aCalls.clear();
    t.Mouse(step.x, 72, "-d-");
    EXPECT_EQ(t.b->m_tDefaultValue, step.value);
    EXPECT_EQ(t.m_oLog.m_aCalls, step.reported ? (std::vector<std::string>{"value", "changed"}) : std::vector<std::string>{});
  }
}

TEST(zC2dGraphPanel, AReleasedLinkIsAddedOnceWhenTheOwnerAllowsIt) {
  for (bool bAllow : {false, true}) {
    SCOPED_TRACE(bAllow);
    zSGraphPanelFixture t;
    t.m_oLog.m_bAllow = bAllow;
    std::vector<std::string> released[2];
    // The same drag from o to in runs twice on one panel. The first round may add the link; the
    // second finds it there, or is refused again, and has to stay silent.
    for (std::vector<std::string>& calls : released) {
      t.Mouse(161, 58, "p--");
      t.Mouse(250, 58, "d--");
      // Drops what the press and drag logged, so that the release alone is compared.
      t.m_oLog.m_aCalls.clear();
      t.Mouse(299, 58, "r--");
      calls = t.m_oLog.m_aCalls;
    }
    EXPECT_EQ(released[0], bAllow ? (std::vector<std::string>{"added", "changed"}) : std::vector<std::string>{});
    // The second, identical release adds nothing and reports nothing.
    EXPECT_TRUE(released[1].empty());
    // Must hold before the record is read, since index 0 exists only when the link was allowed.
    ASSERT_EQ(t.m_oGraph.m_aConnectors.GetCount(), bAllow ? 1u : 0u);
    if (bAllow) {
      EXPECT_EQ(t.m_oGraph.m_aConnectors[0].m_pPlugFrom, t.o);
      EXPECT_EQ(t.m_oGraph.m_aConnectors[0].m_pPlugTo, t.in);
    }
  }
}

TEST(zC2dGraphPanel, ANewLinkTakesThePlaceOfTheRecordTheOwnerNames) {
  zSGraphPanelFixture t;
  zCTArray<zC2dGraphConnector>& links = t.m_oGraph.m_aConnectors;
  for (zI2dGraphPlug* to : {static_cast<zI2dGraphPlug*>(t.f), static_cast<zI2dGraphPlug*>(t.in)}) {
    zC2dGraphConnector& link = links.AppendDefault();
    link.m_pPlugFrom = t.o;
    link.m_pPlugTo = to;
  }
  // Taken after both records are in place, because appending may move the array and leave an
  // earlier pointer dangling.
  t.m_oLog.m_pReplaced = &links[1];
  // From b to in, which o feeds already.
  t.Mouse(-1, 72, "p--");
  t.Mouse(250, 58, "d--");
  t.Mouse(299, 58, "r--");
  // The count stays at 2 because the named record is rewritten in place: slot 1 changes from o to
  // b as its start, and slot 0 keeps its link.
  ASSERT_EQ(links.GetCount(), 2u);
  EXPECT_EQ(links[0].m_pPlugFrom, t.o);
  EXPECT_EQ(links[0].m_pPlugTo, t.f);
  EXPECT_EQ(links[1].m_pPlugFrom, t.b);
  EXPECT_EQ(links[1].m_pPlugTo, t.in);
}

// A polyline or an arrow handed to the module: its points (an arrow's two ends), width, head and
// colour.
struct zSStroke {
  std::vector<zCVec2> m_aPoints;
  zFloat m_fWidth, m_fHead;
  zCColor m_cColour;
};

// Turns the module's recorded calls into one form, in the order they were made; the link test
// relies on that order to tell the shadow from the line. An arrow keeps its two ends in
// m_av2Points, a polyline its points in m_av2Polyline.
std::vector<zSStroke> Strokes(const zCNull2dRenderModule& module, zERenderCall call) {
  std::vector<zSStroke> strokes;
  for (const zSRenderCall* c : module.Calls(call)) {
    const std::vector<zCVec2> points = call == zRENDER_CALL_DRAW_ARROW
                                           ? std::vector<zCVec2>{c->m_av2Points[0], c->m_av2Points[1]}
                                           : std::vector<zCVec2>(c->m_av2Polyline.begin(), c->m_av2Polyline.end());
    strokes.push_back({points, c->m_afValues[0], c->m_afValues[1], c->m_acColours[0]});
  }
  return strokes;
}

TEST(zC2dGraphPanel, ALinkIsACatmullRomCurveWithAShadowAndAnArrowOnItsLastSegment) {
  zSGraphPanelFixture t;
  zC2dGraphConnector& link = t.m_oGraph.m_aConnectors.AppendDefault();
  link.m_pPlugFrom = t.o;
  link.m_pPlugTo = t.in;
  // A zoom and a pan other than the defaults, with different pan values for x and y, so that a
  // missing or swapped term shows up in the points.
  t.m_pPanel->m_fZoom = 2.0f;
  t.m_pPanel->m_v2Pan = zCVec2(10.0f, 20.0f);
  zCNull2dRenderModule module;
  module.KeepWhole({zRENDER_CALL_DRAW_POLYLINE, zRENDER_CALL_DRAW_ARROW});
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = &module;
  t.m_pPanel->DrawGraph(&context);
  const std::vector<zSStroke> lines = Strokes(module, zRENDER_CALL_DRAW_POLYLINE);
  const std::vector<zSStroke> arrows = Strokes(module, zRENDER_CALL_DRAW_ARROW);

  // The curve from o's curve point to in's, the outer control points one tangent beyond each end,
  // evaluated in double in the spline's usual form as the reference; window point = pan + 2 g.
  const zCVec2 a = t.o->GetCurvePoint(t.in->GetPosition().m_fX, t.in->GetPosition().m_fY);
  const zCVec2 b = t.in->GetCurvePoint(t.o->GetPosition().m_fX, t.o->GetPosition().m_fY);
  const zCVec2 p0 = a + t.o->GetTangent(), p3 = b + t.in->GetTangent();
  // At u = 0 the terms reduce to q1 and at u = 1 to q2, so the curve runs from a to b while p0 and
  // p3 just shape its ends.
  auto reference = [](double q0, double q1, double q2, double q3, double u) {
    return 0.5 * (2 * q1 + (q2 - q0) * u + (2 * q0 - 5 * q1 + 4 * q2 - q3) * u * u +
                  (3 * q1 - q0 - 3 * q2 + q3) * u * u * u);
  };
  ASSERT_EQ(lines.size(), 2u);
  const zSStroke& shadow = lines[0];
  // The shadow is drawn first so that the line lies on top of it; the indices depend on this
  // order.
  const zSStroke& line = lines[1];
  EXPECT_EQ(shadow.m_cColour, zCColor(0.0f, 0.0f, 0.0f, 0.25f));
  EXPECT_EQ(shadow.m_fWidth, 6.0f);
  EXPECT_EQ(line.m_cColour, t.o->GetColor());
  EXPECT_EQ(line.m_fWidth, 4.0f);
  ASSERT_EQ(line.m_aPoints.size(), 10u);
  ASSERT_EQ(shadow.m_aPoints.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    // Ten points make nine equal steps, so k = 0 and k = 9 fall exactly on the two ends.
    const double u = k / 9.0;
    // The tolerance covers the gap between the panel's floats and this double reference.
    EXPECT_NEAR(line.m_aPoints[k].m_fX, 10 + 2 * reference(p0.m_fX, a.m_fX, b.m_fX, p3.m_fX, u), 1e-3);
    EXPECT_NEAR(line.m_aPoints[k].m_fY, 20 + 2 * reference(p0.m_fY, a.m_fY, b.m_fY, p3.m_fY, u), 1e-3);
    // One unit right and down, at the zoom.
    EXPECT_NEAR(shadow.m_aPoints[k].m_fX, line.m_aPoints[k].m_fX + 2.0f, 1e-3);
    EXPECT_NEAR(shadow.m_aPoints[k].m_fY, line.m_aPoints[k].m_fY + 2.0f, 1e-3);
  }
  ASSERT_EQ(arrows.size(), 2u);
  // Arrows come in the same order as the polylines, shadow first. Each one runs over points 8 and
  // 9 of its own stroke, so the ends are compared exactly, without a tolerance.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const zSStroke& arrow = arrows[size_t(i)];
    const zSStroke& under = lines[size_t(i)];
    EXPECT_EQ(arrow.m_aPoints[0], under.m_aPoints[8]);
    EXPECT_EQ(arrow.m_aPoints[1], under.m_aPoints[9]);
    EXPECT_EQ(arrow.m_fHead, 10.0f);
    EXPECT_EQ(arrow.m_fWidth, under.m_fWidth);
    EXPECT_EQ(arrow.m_cColour, under.m_cColour);
  }
}

TEST(zC2dGraphPanel, SetGraphReportsOnlyAChange) {
  zSGraphPanelFixture t;
  // The fixture shows this graph already, so setting it again has to stay silent.
  t.m_pPanel->SetGraph(&t.m_oGraph);
  EXPECT_TRUE(t.m_oLog.m_aCalls.empty());
  zC2dGraph other;
  t.m_pPanel->SetGraph(&other);
  EXPECT_EQ(t.m_oLog.m_aCalls, (std::vector<std::string>{"set", "changed"}));
  // A graph without nodes has nothing to enclose, and shows this fixed box instead of one with a
  // border of 50.
  EXPECT_EQ(other.m_v2Position, zCVec2(100, 100));
  EXPECT_EQ(other.m_v2Size, zCVec2(250, 150));
}

TEST(zC2dGraphPanel, UpdatingTheGraphBoundsFitsTheShownGraphsBoxToItsMovedNodes) {
  zSGraphPanelFixture t;
  // N2 now reaches to (660, 300) while N1 still starts at (0, 0). With 50 units around them the
  // box runs from -50 to 710 and from -50 to 350, which is 760 × 400.
  t.N2->m_v2Position = zCVec2(500, 200);
  t.m_pPanel->UpdateGraphBounds();
  EXPECT_EQ(t.m_oGraph.m_v2Position, zCVec2(-50, -50));
  EXPECT_EQ(t.m_oGraph.m_v2Size, zCVec2(760, 400));
  t.m_pPanel->SetGraph(nullptr);
  t.m_pPanel->UpdateGraphBounds();  // no graph shown: nothing to fit
}

TEST(zCUIGraph, ItDrawsOnlyWithASourceAndOwnsIt) {
  // Counts its own destruction, which is how the test sees when the picture deletes its source.
  struct Source : zCUIGraph::zISource {
    int* m_pDestroyed;
    explicit Source(int* p) : m_pDestroyed(p) {}
    ~Source() override { ++*m_pDestroyed; }
  };
  // The pictures drawn.
  const auto drawn = [](const zCNull2dRenderModule& module) {
    int quads = 0;
    // Adds up the quads inside the calls, since one call can carry several.
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXTURED_QUADS)) quads += int(c->m_aQuads.GetCount());
    return quads;
  };
  // Declared before the picture, so the counter is still alive if the picture deletes a source in
  // its own destructor.
  int destroyed = 0;
  zCUIGraph picture;
  EXPECT_STREQ(picture.m_rTexture.m_sArchive.GetText(), ">DYN");
  EXPECT_TRUE(picture.m_rTexture.m_sStream.IsEmpty());
  // A texture the picture would draw, as a source would fill it.
  zCreateTexture(picture.m_hTexture, zCUInt2(4, 4), 0);
  zCTexture* texture = zTextureOf(picture.m_hTexture);
  // Marked as loaded by hand, so that the empty first draw can be put down to the missing source
  // and not to the texture.
  texture->m_uLoaded = texture->m_uWatching = 1;
  picture.SetSizeRaw(4, 4);
  zCNull2dRenderModule module;
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = &module;
  picture.m_bDirty = 1;
  picture.Draw(&context);
  EXPECT_EQ(drawn(module), 0);
  // A draw without a source must not use up the dirty mark, or a source set later would never be
  // asked to fill the texture.
  EXPECT_EQ(picture.m_bDirty, 1);
  // The picture takes over this object; the test does not delete it itself.
  picture.m_pSource = new Source(&destroyed);
  picture.Draw(&context);
  EXPECT_EQ(drawn(module), 1);
  EXPECT_EQ(picture.m_bDirty, 0);
  picture.ClearSource();
  EXPECT_EQ(destroyed, 1);
  // Clearing the source marks the picture dirty again, so the next source starts with a fresh
  // fill.
  EXPECT_EQ(picture.m_bDirty, 1);
  EXPECT_FALSE(picture.HasSource());
}

}  // namespace
