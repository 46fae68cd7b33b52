/*
 * Exercises the adapters through which a line, its points or its segments are picked, drawn,
 * moved, scaled, deleted and duplicated. An element is named by a reference that pairs the line
 * with an index, and edits made through it land in that same line. Pick results are read from a
 * box and draws from the calls a recording drawer logs, so nothing has to be rendered. Several
 * plain adapters are also run on thick lines, where the widths must stay in step with the points.
 */
#include "common/math/zLine3dAdapters.h"

#include "zRecordingDrawer.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// The holder gets the line's own address and no ownership (false), so the line has to outlive the
// reference.
zCMetaElementRef Ref(zCLine3d& line, zInt index) {
  return zCMetaElementRef(zCValueHolder(line.GetMetaClass(), &line, false), nullptr, index);
}

zCBox3 PickBox(zIPick3dAccess& pick, zCLine3d& line, zInt index) {
  zSPickVolume volume;
  // The zero box differs from zCBox3::Empty, so a test that expects Empty also proves that the
  // adapter wrote the box.
  volume.m_b3Box.SetZero();
  pick.GetPickVolume(Ref(line, index), volume);
  return volume.m_b3Box;
}

// Compares with a tolerance because sums such as 3 - 0.2 are not exact in floats; a failure prints
// the axis.
void ExpectBoxNear(const zCBox3& box, const zCBox3& expected) {
  for (zInt k = 0; k < 3; ++k) {
    EXPECT_NEAR(box.m_v3Min[k], expected.m_v3Min[k], 1e-6f) << k;
    EXPECT_NEAR(box.m_v3Max[k], expected.m_v3Max[k], 1e-6f) << k;
  }
}

zCLine3d TwoPoints() {
  zCLine3d line;
  line.AddPoint({0, 0, 0});
  line.AddPoint({4, 0, 0});
  return line;
}

zSGoDrawParams State(bool selected, bool hovered) {
  zSGoDrawParams state;
  state.m_bSelected = selected;
  state.m_bHovered = hovered;
  // The drawing tests rely on this width: plain lines are recorded with 2, a hovered segment with
  // 3.
  state.m_fWidth = 2.0f;
  state.m_cColor = {1, 0, 0, 1};
  return state;
}

std::vector<zCVec3> PointsOf(const zCLine3d& line) {
  return std::vector<zCVec3>(line.GetPoints().GetItems(), line.GetPoints().GetItems() + line.GetPointCount());
}

// Runs the adapter's one operation on the reference, highlighted for a draw; true for a pick adapter.
template <class A>
bool RunAdapter(const zCMetaElementRef& e, zSPickVolume& volume, zIDebugDrawer& drawer, zCMetaElementRef& out) {
  A adapter;
  // The branch is chosen at compile time, because each adapter type has only its own operation and
  // the other calls would not compile for it.
  if constexpr (std::is_base_of_v<zIPick3dAccess, A>) {
    adapter.GetPickVolume(e, volume);
    return true;
  } else if constexpr (std::is_base_of_v<zIDraw3dAccess, A>) {
    // Both flags are set because an unhighlighted segment draws nothing even for a valid index,
    // which would hide a missing range check.
    adapter.Draw(e, drawer, State(true, true));
  } else if constexpr (std::is_base_of_v<zIScale3dAccess, A>) {
    adapter.Scale(e, {2, 3, 4});
  } else if constexpr (std::is_base_of_v<zIMove3dAccess, A>) {
    adapter.Move(e, {1, 2, 3});
  } else if constexpr (std::is_base_of_v<zIDeleteAccess, A>) {
    adapter.Delete(e);
  } else {
    // What matches none of the bases above is taken to be a duplicate adapter, so a new kind of
    // adapter needs its own branch before this one.
    adapter.Duplicate(out, e);
  }
  // False tells the caller that the volume was not filled in and its box means nothing.
  return false;
}

} // namespace

TEST(zLine3dAdapters, AnIndexOutsideTheLinePicksDrawsAndChangesNothing) {
  using zFRun = bool (*)(const zCMetaElementRef&, zSPickVolume&, zIDebugDrawer&, zCMetaElementRef&);
  const struct {
    const char* name;
    bool segment;
    // Set for adapters that work with widths, which a plain line does not have.
    bool thickOnly;
    zFRun run;
  } tools[] = {
      {"point pick", false, false, &RunAdapter<zCLine3dPtPick3dAdapter>},
      {"point draw", false, false, &RunAdapter<zCLine3dPtDraw3dAdapter>},
      {"point move", false, false, &RunAdapter<zCLine3dPtMove3dAdapter>},
      {"point delete", false, false, &RunAdapter<zCLine3dPtDeleteAdapter>},
      {"point duplicate", false, false, &RunAdapter<zCLine3dPtDuplicateAdapter>},
      {"segment pick", true, false, &RunAdapter<zCLine3dSegmentPick3dAdapter>},
      {"segment draw", true, false, &RunAdapter<zCLine3dSegmentDraw3dAdapter>},
      {"segment move", true, false, &RunAdapter<zCLine3dSegmentMove3dAdapter>},
      {"segment delete", true, false, &RunAdapter<zCLine3dSegmentDeleteAdapter>},
      {"segment duplicate", true, false, &RunAdapter<zCLine3dSegmentDuplicateAdapter>},
      {"thick point pick", false, true, &RunAdapter<zCThickLine3dPtPick3dAdapter>},
      {"thick point draw", false, true, &RunAdapter<zCThickLine3dPtDraw3dAdapter>},
      {"thick point scale", false, true, &RunAdapter<zCThickLine3dPtScale3dAdapter>},
      {"thick segment draw", true, true, &RunAdapter<zCThickLine3dSegmentDraw3dAdapter>},
  };
  // Three points: indices 3 and -1 name no point, and 2 names no segment either.
  zCThickLine3d thickBefore;
  thickBefore.AddPoint({0, 0, 0});
  thickBefore.AddPoint({4, 0, 0});
  thickBefore.AddPoint({4, 0, 4});
  thickBefore.m_vfWidth[0] = 2.0f;
  thickBefore.m_vfWidth[2] = 3.0f;
  // Copying into the base type keeps the points and drops the widths, so both kinds of line start
  // from the same points.
  const zCLine3d lineBefore = thickBefore;
  for (const auto& tool : tools) {
    for (const bool thick : {false, true}) {
      if (tool.thickOnly && !thick) continue;
      // Three points make segments 0 and 1 only, so index 2 is a valid point but already one past
      // the last segment.
      for (const zInt index : tool.segment ? std::vector<zInt>{2, 3, -1} : std::vector<zInt>{3, -1}) {
        // Both lines are rebuilt for each index, so damage done by one run cannot show up in the
        // next.
        zCThickLine3d thickLine(thickBefore);
        zCLine3d plainLine(lineBefore);
        zCLine3d& line = thick ? static_cast<zCLine3d&>(thickLine) : plainLine;
        zSPickVolume volume;
        volume.m_b3Box.SetZero();
        zCStripRecordingDrawer drawer;
        // Index 77 and the null instance are markers: a duplicate that is refused must leave the
        // output reference exactly like this.
        zCMetaElementRef out(zCValueHolder(), nullptr, 77);
        const bool pick = tool.run(Ref(line, index), volume, drawer, out);
        const std::string what = std::string(tool.name) + (thick ? " on a thick line" : " on a line") + ", index " +
                                 std::to_string(index);
        if (pick) {
          EXPECT_EQ(volume.m_b3Box, zCBox3::Empty) << what;
        }
        EXPECT_TRUE(drawer.calls.empty()) << what;
        EXPECT_EQ(PointsOf(line), PointsOf(lineBefore)) << what;
        if (thick) {
          ASSERT_EQ(thickLine.m_vfWidth.GetCount(), 3u) << what;
          for (zUInt i = 0; i < 3; ++i) EXPECT_EQ(thickLine.GetWidth(i), thickBefore.GetWidth(i)) << what;
        }
        EXPECT_EQ(out.m_iIndex, 77) << what;
        EXPECT_EQ(out.m_oValue.GetInstance(), nullptr) << what;
      }
    }
  }
}

TEST(zLine3dAdapters, PickBoxesFollowTheElementAndTheLinesFlags) {
  zCThickLine3d line;
  line.AddPoint({1, 1, 1});
  line.AddPoint({3, 1, 1});
  line.m_vfWidth[1] = 2.0f;
  zCLine3dPick3dAdapter whole;
  zCLine3dPtPick3dAdapter point;
  zCThickLine3dPtPick3dAdapter thickPoint;
  zCLine3dSegmentPick3dAdapter segment;

  // The whole line's box includes the widths: point 0 spans 0 to 2 with width 1, and point 1 spans
  // 1 to 5 in x and -1 to 3 in y and z with width 2.
  EXPECT_EQ(PickBox(whole, line, 0), zCBox3(0, -1, -1, 5, 3, 3));
  // The plain point box reaches 0.2 from the point and ignores the width; the thick one below
  // reaches 0.6 at width 2.
  ExpectBoxNear(PickBox(point, line, 1), zCBox3(2.8f, 0.8f, 0.8f, 3.2f, 1.2f, 1.2f));
  ExpectBoxNear(PickBox(thickPoint, line, 1), zCBox3(2.4f, 0.4f, 0.4f, 3.6f, 1.6f, 1.6f));
  // A segment's box encloses both end points and adds 0.1 on each side.
  ExpectBoxNear(PickBox(segment, line, 0), zCBox3(0.9f, 0.9f, 0.9f, 3.1f, 1.1f, 1.1f));

  // Not pickable, or not editable: nothing to pick, whatever the adapter.
  for (int flag = 0; flag < 2; ++flag) {
    // The first pass clears only the pickable flag and the second only the editable one, so each
    // is shown to block picking by itself.
    line.m_bPickable = flag != 0;
    line.m_bEditable = flag == 0;
    for (zIPick3dAccess* pick : std::initializer_list<zIPick3dAccess*>{&whole, &point, &thickPoint, &segment}) {
      EXPECT_EQ(PickBox(*pick, line, 0), zCBox3::Empty);
      // The pick segment runs along the line through both points, so it is the flag and not a miss
      // that yields nothing.
      EXPECT_EQ(pick->PickSegment(Ref(line, 0), {0, 1, 1}, {9, 1, 1}, nullptr), zPICK_NOTHING);
    }
  }

  // A line without points, or with all points at the origin, has the zero box: not pickable.
  zCLine3d empty, origin;
  origin.AddPoint({0, 0, 0});
  // The pick segment passes through the origin, where the zero box lies, so a plain hit test could
  // report a hit here.
  EXPECT_EQ(whole.PickSegment(Ref(empty, 0), {-1, 0, 0}, {1, 0, 0}, nullptr), zPICK_NOTHING);
  EXPECT_EQ(whole.PickSegment(Ref(origin, 0), {-1, 0, 0}, {1, 0, 0}, nullptr), zPICK_NOTHING);
}

TEST(zLine3dAdapters, DrawingShowsPointsAlwaysAndSegmentsWhenHighlighted) {
  zCThickLine3d line;
  line.AddPoint({0, 0, 0});
  line.AddPoint({0, 0, 4});
  line.m_vfWidth[0] = 0.5f;
  zCStripRecordingDrawer drawer;

  zCLine3dDraw3dAdapter().Draw(Ref(line, 0), drawer, State(false, false));
  zCLine3dPtDraw3dAdapter().Draw(Ref(line, 0), drawer, State(false, false));
  zCLine3dSegmentDraw3dAdapter().Draw(Ref(line, 0), drawer, State(false, false));
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"LineStrip", "BoxCorners", "CircleAxes"}));
  // This is the box's lower corner, 0.1 from the point at the origin; the thick adapter's box
  // below reaches 0.2 at width 0.5.
  EXPECT_EQ(drawer.calls[1].points[0], zCVec3(-0.1f, -0.1f, -0.1f));
  EXPECT_EQ(drawer.calls[1].colour, zCColor(1, 0, 0, 1));
  // The circle's value is the width of point 0, not the line width from the draw state.
  EXPECT_EQ(drawer.calls[2].value, 0.5f);

  drawer.calls.clear();
  zCThickLine3dPtDraw3dAdapter().Draw(Ref(line, 0), drawer, State(false, false));
  zCLine3dSegmentDraw3dAdapter().Draw(Ref(line, 0), drawer, State(false, true));
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"BoxCorners", "CircleAxes", "LineColoured"}));
  EXPECT_EQ(drawer.calls[0].points[1], zCVec3(0.2f, 0.2f, 0.2f));
  EXPECT_EQ(drawer.calls[1].value, 0.5f);
  EXPECT_EQ(drawer.calls[2].value, 3.0f);

  // The thick segment adds side lines at each point's width, highlighted or not.
  drawer.calls.clear();
  zCThickLine3dSegmentDraw3dAdapter().Draw(Ref(line, 0), drawer, State(false, false));
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"LineColoured", "LineColoured"}));
  // The side is d x up: (-1, 0, 0) for a segment along +z.
  EXPECT_EQ(drawer.calls[0].points[0], zCVec3(-0.5f, 0, 0));
  // The far end uses point 1's own width of 1, so the side lines spread from 0.5 to 1 along the
  // segment.
  EXPECT_EQ(drawer.calls[0].points[1], zCVec3(-1, 0, 4));
  EXPECT_EQ(drawer.calls[1].points[0], zCVec3(0.5f, 0, 0));
  EXPECT_EQ(drawer.calls[0].value, 2.0f);

  // Too short, or vertical: no side lines (a vertical one would have none to draw with).
  for (const zCVec3& end : {zCVec3(0, 0, 0.03f), zCVec3(0, 5, 0)}) {
    drawer.calls.clear();
    // Writes the point in place, which leaves the widths as they are. The segment is then 0.03
    // long in the first pass and straight up in the second.
    line.GetPoint(1) = end;
    // Selected, so the centre line is still drawn: the single call left shows that only the side
    // lines were dropped.
    zCThickLine3dSegmentDraw3dAdapter().Draw(Ref(line, 0), drawer, State(true, false));
    EXPECT_EQ(drawer.Ops(), std::vector<std::string>{"LineColoured"});
  }

  // A line that is not editable draws nothing.
  drawer.calls.clear();
  line.m_bEditable = false;
  // The state is fully highlighted here, so the empty log can only come from the cleared flag.
  zCLine3dDraw3dAdapter().Draw(Ref(line, 0), drawer, State(true, true));
  zCThickLine3dPtDraw3dAdapter().Draw(Ref(line, 0), drawer, State(true, true));
  zCThickLine3dSegmentDraw3dAdapter().Draw(Ref(line, 0), drawer, State(true, true));
  EXPECT_TRUE(drawer.calls.empty());
}

TEST(zLine3dAdapters, MovesShiftTheirElementsAndLeaveTheWidths) {
  zCThickLine3d line;
  line.AddPoint({0, 0, 0});
  line.AddPoint({1, 0, 0});
  line.AddPoint({2, 0, 0});
  line.m_vfWidth[1] = 3.0f;
  zCLine3dPtMove3dAdapter().Move(Ref(line, 0), {0, 1, 0});
  // Segment 1 owns points 1 and 2, so both shift by 2 in z; the whole-line move that follows then
  // adds 10 in x to all three points.
  zCLine3dSegmentMove3dAdapter().Move(Ref(line, 1), {0, 0, 2});
  zCLine3dMove3dAdapter().Move(Ref(line, 0), {10, 0, 0});
  EXPECT_EQ(line.GetPoint(0), zCVec3(10, 1, 0));
  EXPECT_EQ(line.GetPoint(1), zCVec3(11, 0, 2));
  EXPECT_EQ(line.GetPoint(2), zCVec3(12, 0, 2));
  EXPECT_EQ(line.GetWidth(1), 3.0f);
}

TEST(zLine3dAdapters, ScalingAThickPointUsesXUnlessItIsOne) {
  struct Case {
    zCVec3 factors;
    zFloat width;
  } cases[] = {{{1, 5, 2}, 4.0f}, {{3, 1, 1}, 6.0f}, {{1, 5, 1}, 2.0f}, {{0, 1, 1}, 0.0f}};
  // With {1, 5, 2} x is 1, so z applies and 2 * 2 = 4. With {1, 5, 1} the y factor is ignored and
  // the width stays 2. A zero x counts as a real factor and gives 0.
  for (const Case& c : cases) {
    zCThickLine3d line;
    line.AddPoint({0, 0, 0});
    line.m_vfWidth[0] = 2.0f;
    zCThickLine3dPtScale3dAdapter().Scale(Ref(line, 0), c.factors);
    EXPECT_EQ(line.GetWidth(0), c.width);
  }
}

TEST(zLine3dAdapters, DeletesAndDuplicatesEditThePointsAndName) {
  zCLine3d line = TwoPoints();
  zCMetaElementRef out(zCValueHolder(), nullptr, -1);
  zCLine3dPtDuplicateAdapter().Duplicate(out, Ref(line, 0));
  ASSERT_EQ(line.GetPointCount(), 3u);
  EXPECT_EQ(line.GetPoint(0), line.GetPoint(1));
  // The copy goes in at the original's index and pushes the original to 1, so the output names the
  // copy.
  EXPECT_EQ(out.m_iIndex, 0);
  EXPECT_EQ(out.m_oValue.GetInstance(), &line);
  EXPECT_FALSE(out.m_oValue.IsOwned());

  line = TwoPoints();
  zCLine3dSegmentDuplicateAdapter().Duplicate(out, Ref(line, 0));
  ASSERT_EQ(line.GetPointCount(), 4u);
  EXPECT_EQ(line.GetPoint(0), zCVec3(0, 0, 0));
  EXPECT_EQ(line.GetPoint(1), zCVec3(0, 0, 0));
  EXPECT_EQ(line.GetPoint(2), zCVec3(4, 0, 0));
  EXPECT_EQ(line.GetPoint(3), zCVec3(4, 0, 0));
  // Each end point is doubled, giving 0, 0, 4, 4 in x. Index 1 is the full-length segment between
  // the two pairs; segments 0 and 2 have no length.
  EXPECT_EQ(out.m_iIndex, 1);

  line = TwoPoints();
  zCLine3dSegmentDeleteAdapter().Delete(Ref(line, 0));
  // Deleting a segment removes both of its end points, which empties a line of two points.
  EXPECT_EQ(line.GetPointCount(), 0u);

  // On a thick line the copy gets width 1 and the widths stay with their points.
  zCThickLine3d thick(TwoPoints());
  thick.m_vfWidth[0] = 3.0f;
  zCLine3dPtDuplicateAdapter().Duplicate(out, Ref(thick, 0));
  // The output reference is typed as the plain line even though the instance is a thick one.
  EXPECT_EQ(out.m_oValue.GetType(), zCLine3d::GetStaticMetaClass());
  ASSERT_EQ(thick.m_vfWidth.GetCount(), 3u);
  EXPECT_EQ(thick.GetWidth(0), 1.0f);
  EXPECT_EQ(thick.GetWidth(1), 3.0f);
  zCLine3dPtDeleteAdapter().Delete(Ref(thick, 0));
  // Removing the copy at index 0 takes its width of 1 along, so the original's 3 moves back to the
  // front.
  EXPECT_EQ(thick.GetWidth(0), 3.0f);
  EXPECT_EQ(thick.m_vfWidth.GetCount(), thick.GetPointCount());
}
