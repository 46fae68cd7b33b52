// The 2D board: how a curve's ring takes samples, and which lines a drawing sends to the 2D module.

#include "engine/ui/zUI2DBoard.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/ui/zUILayout.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Builds boards with known curves, draws them into a recording 2D module and compares the recorded
// lines with expected ones. BoardLines turns the recorder's calls into plain records, DrawBoard
// draws one board directly, and the test that moves a board renders a whole desktop instead.
// AddRing writes a curve's stored state by hand, so drawing is checked apart from sampling. The
// zSUIBoardCurve tests go the other way: they feed AddSample or create curves, and read the ring
// back without drawing.
struct zSBoardLine {
  zCVec2 m_v2From, m_v2To;
  zFloat m_fWidth;
  zCColor m_cColor;
};

// The lines that reached the module.
std::vector<zSBoardLine> BoardLines(const zCNull2dRenderModule& module) {
  // The values are copied out of the calls, so the list outlives the recorder, which DrawBoard
  // destroys on return.
  std::vector<zSBoardLine> lines;
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_LINE))
    lines.push_back({c->m_av2Points[0], c->m_av2Points[1], c->m_afValues[0], c->m_acColours[0]});
  return lines;
}

// A board whose inner area is 100 x 50 behind margins of 5 on every side.
std::unique_ptr<zCUI2DBoard> NewTestBoard() {
  auto board = std::make_unique<zCUI2DBoard>();
  board->SetSizeRaw(110, 60);
  return board;
}

// A curve written as the ring would leave it, bypassing AddSample.
zSUIBoardCurve* AddRing(zCUI2DBoard& board, zUInt32 ring, const std::vector<zInt32>& samples, zInt32 written) {
  // The curve is red with the difference flag off. The given numbers go into the slots as they
  // stand, so a case can describe a wrapped ring directly.
  zSUIBoardCurve* curve = board.AddCurve(zCColor(1.0f, 0.0f, 0.0f, 1.0f), ring, false);
  for (zInt32 s : samples) curve->m_aiSamples.Append(s);
  // Drawing finds the oldest slot from this count, so it has to fit the samples: their number
  // while the ring is filling, and a larger number once it has wrapped.
  curve->m_iWritten = written;
  return curve;
}

// With the default scale and offset, recorded points are simply board points plus the origin,
// which lets the table below give plain pixel numbers.
std::vector<zSBoardLine> DrawBoard(zCUI2DBoard& board, zCInt2 origin, zFloat scale = 1.0f,
                                   zCVec2 offset = zCVec2(0.0f, 0.0f)) {
  // A new recorder for each call keeps the lines of two drawings apart.
  zCNull2dRenderModule recorder;
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = &recorder;
  context.m_oDraw.m_fScale = scale;
  context.m_oDraw.m_v2Offset = offset;
  context.m_i2Origin = origin;
  board.Draw(&context);
  return BoardLines(recorder);
}

}  // namespace

// The x of a point is the left margin plus 100 x i / ring size, counted from the oldest sample,
// and its y is the top margin plus the sample. In the wrapped case 6 % 4 = 2, so slot 2 with
// sample 12 comes first at (5, 17), then slot 3 at (30, 18). A ring of 4 holding three samples
// still steps by 25, because the width is divided by the ring size and not by the number of
// samples.
TEST(zCUI2DBoard, ACurveIsDrawnFromItsOldestSampleAcrossTheInnerWidth) {
  struct {
    const char* m_szWhat;
    zUInt32 m_uRing;
    std::vector<zInt32> m_aiSamples;
    zInt32 m_iWritten;
    // Expected segments as (x, y) pairs relative to the board, from-to.
    std::vector<std::array<zFloat, 4>> m_aExpected;
  } cases[] = {
      // Written 6 into a ring of 4: slot 2 is the oldest, so the lines join 2-3, 3-0 and 0-1.
      {"a full ring that wrapped", 4, {10, 11, 12, 13}, 6,
       {{5, 17, 30, 18}, {30, 18, 55, 15}, {55, 15, 80, 16}}},
      {"a ring not yet full starts at slot 0", 4, {10, 11, 12}, 3, {{5, 15, 30, 16}, {30, 16, 55, 17}}},
      // Three slots share the width as 100 x i / 3 in whole pixels: 0, 33, 66.
      {"positions are truncated", 3, {0, 0, 0}, 3, {{5, 5, 38, 5}, {38, 5, 71, 5}}},
      {"one sample draws nothing", 4, {10}, 1, {}},
      {"a ring of size 0 draws nothing", 0, {10, 11, 12}, 3, {}},
  };
  for (const auto& c : cases) {
    auto board = NewTestBoard();
    AddRing(*board, c.m_uRing, c.m_aiSamples, c.m_iWritten);
    const std::vector<zSBoardLine> lines = DrawBoard(*board, zCInt2(0, 0));
    // This has to stop the test on a mismatch, since the loop indexes the expected list by the
    // number of recorded lines.
    ASSERT_EQ(lines.size(), c.m_aExpected.size()) << c.m_szWhat;
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto& e = c.m_aExpected[i];
      EXPECT_EQ(lines[i].m_v2From, zCVec2(e[0], e[1])) << c.m_szWhat << ", line " << i;
      EXPECT_EQ(lines[i].m_v2To, zCVec2(e[2], e[3])) << c.m_szWhat << ", line " << i;
      EXPECT_EQ(lines[i].m_cColor, zCColor(1.0f, 0.0f, 0.0f, 1.0f)) << c.m_szWhat;
    }
  }
}

// A point is mapped as offset + scale x (origin + board point). The first sample lies at (5, 15)
// on the board, so x is 1 + 2 x (20 + 5) = 51 and y is 3 + 2 x (30 + 15) = 93.
TEST(zCUI2DBoard, ItsPointsAreMappedLikeEveryWindowPointAndItsLinesAreOneScaledPixelWide) {
  auto board = NewTestBoard();
  AddRing(*board, 4, {10, 11}, 2);
  board->AddCurve(zCColor(0.0f, 1.0f, 0.0f, 1.0f), 4, false);  // empty: nothing
  const std::vector<zSBoardLine> lines = DrawBoard(*board, zCInt2(20, 30), 2.0f, zCVec2(1.0f, 3.0f));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].m_v2From, zCVec2(1.0f + 2.0f * 25.0f, 3.0f + 2.0f * 45.0f));
  EXPECT_EQ(lines[0].m_v2To, zCVec2(1.0f + 2.0f * 50.0f, 3.0f + 2.0f * 46.0f));
  EXPECT_EQ(lines[0].m_fWidth, 2.0f);
}

TEST(zCUI2DBoard, MovingTheBoardMovesItsCurves) {
  zSUIToolkitScene scene;
  auto* board = static_cast<zCUI2DBoard*>(scene.Add(scene.m_pDesktop, 40, 60, 110, 60, new zCUI2DBoard()));
  // Set explicitly, although the comparison below looks at differences and would cancel a constant
  // margin.
  board->SetMargins(5);
  AddRing(*board, 4, {0, 50}, 2);
  const auto drawTree = [&] {
    zCNull2dRenderModule recorder;
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &recorder;
    // Both places of the board, 40 to 150 by 60 to 120 and 70 to 180 by 20 to 80, lie inside this
    // clip rectangle.
    context.m_oClip = zCIntRect(zCInt2(0, 0), zCInt2(400, 300));
    scene.m_pDesktop->Render(&context);
    return BoardLines(recorder);
  };
  const std::vector<zSBoardLine> before = drawTree();
  board->SetPosition(70, 20);
  const std::vector<zSBoardLine> after = drawTree();
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  // From (40, 60) to (70, 20) is a shift of (30, -40). Comparing differences keeps the test
  // independent of how the desktop offsets its children.
  EXPECT_EQ(after[0].m_v2From - before[0].m_v2From, zCVec2(30.0f, -40.0f));
  EXPECT_EQ(after[0].m_v2To - before[0].m_v2To, zCVec2(30.0f, -40.0f));
}

TEST(zSUIBoardCurve, ARingFillsThenOverwritesItsOldestSlot) {
  zCUI2DBoard board;
  zSUIBoardCurve* curve = board.AddCurve(zCColor(), 3, false);
  // The first three values fill slots 0 to 2. Then 40 goes to slot 3 % 3 = 0 and 50 to slot 4 % 3
  // = 1, which leaves 30 as the oldest. The written count runs on to 5 instead of stopping at the
  // ring size.
  for (zInt32 v : {10, 20, 30, 40, 50}) curve->AddSample(v);
  ASSERT_EQ(curve->m_aiSamples.GetCount(), 3u);
  EXPECT_EQ(curve->m_aiSamples[0], 40);
  EXPECT_EQ(curve->m_aiSamples[1], 50);
  EXPECT_EQ(curve->m_aiSamples[2], 30);
  EXPECT_EQ(curve->m_iWritten, 5);
  EXPECT_EQ(curve->m_iLastValue, 50);
}

TEST(zSUIBoardCurve, WithTheDifferenceFlagASampleIsItsValueLessTheLastOne) {
  zCUI2DBoard board;
  zSUIBoardCurve* curve = board.AddCurve(zCColor(), 50, true);
  // Differences are taken between raw values, not stored ones: 5 - 0, 12 - 5, then 9 - 12 = -3.
  // The first sample is measured against the initial last value of 0.
  for (zInt32 v : {5, 12, 9}) curve->AddSample(v);
  ASSERT_EQ(curve->m_aiSamples.GetCount(), 3u);
  EXPECT_EQ(curve->m_aiSamples[0], 5);
  EXPECT_EQ(curve->m_aiSamples[1], 7);
  EXPECT_EQ(curve->m_aiSamples[2], -3);
}

TEST(zSUIBoardCurve, ARingOfSizeZeroKeepsNothing) {
  zCUI2DBoard board;
  zSUIBoardCurve* curve = board.AddCurve(zCColor(), 0, false);
  curve->AddSample(7);
  EXPECT_EQ(curve->m_aiSamples.GetCount(), 0u);
  // The count covers stored samples, so a dropped one leaves it at 0.
  EXPECT_EQ(curve->m_iWritten, 0);
}

TEST(zSUIBoardCurve, ANewCurveHasTheDefaultsOfARecordExceptWhatAddCurveSets) {
  const zSUIBoardCurve record;
  EXPECT_EQ(record.m_uRingSize, 50u);
  EXPECT_EQ(record.m_cColor, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  // A bare record starts with the difference flag on, while AddCurve takes it as an argument. Code
  // that fills a record itself has to clear the flag to store plain values.
  EXPECT_EQ(record.m_bDifference, 1);
  EXPECT_EQ(record.m_iWritten, 0);
  EXPECT_EQ(record.m_iLastValue, 0);
  zCUI2DBoard board;
  EXPECT_EQ(board.m_aoCurves.GetCount(), 0u);
  const zSUIBoardCurve* curve = board.AddCurve(zCColor(0.5f, 0.5f, 0.5f, 1.0f), 8, false);
  EXPECT_EQ(curve->m_uRingSize, 8u);
  EXPECT_EQ(curve->m_bDifference, 0);
  EXPECT_EQ(curve->m_cColor, zCColor(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(curve->m_aiSamples.GetCount(), 0u);
}
