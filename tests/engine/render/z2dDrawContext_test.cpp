/*
 * Draws through a null 2D module that records its calls, then compares the recordings with
 * coordinates worked out by hand. A zS2dDrawContext carries the module, a scale and an offset; the
 * shape functions turn a point into point * scale + offset, while sizes and widths take the scale
 * alone. The circle ignores both, and the polyline and frame tests call the module directly.
 * zS2dDrawing sorts the recorded calls by kind at the moment it is built, so it must be made after
 * the drawing, and a module used twice still holds its earlier calls unless they are cleared.
 */
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// What reached the primitives of a null 2D module (the base's composite shapes reach DrawLine and
// FillRectGradient, so they show as the lines and fills they become), and its texts and text boxes.
struct zS2dDrawing {
  struct zSLine {
    zCVec2 m_v2From, m_v2To;
    zFloat m_fWidth;
  };
  struct zSText {
    std::string m_sText;
    zCVec2 m_v2Min, m_v2Max;
    zFloat m_fScale;
    // Tells a text box from a text at a point; the latter has the same point in m_v2Min and
    // m_v2Max.
    bool m_bBox;
  };

  // Order is kept within each kind, not between kinds: a line drawn after a fill cannot be told
  // from one drawn before it.
  explicit zS2dDrawing(const zCNull2dRenderModule& module) {
    for (const zSRenderCall& c : module.m_aCalls) {
      const zCVec2 &a = c.m_av2Points[0], &b = c.m_av2Points[1];
      switch (c.m_eCall) {
        // The first recorded value depends on the call: the width for a line, the scale for both
        // kinds of text.
        case zRENDER_CALL_DRAW_LINE: m_aLines.push_back({a, b, c.m_afValues[0]}); break;
        // The second point of a fill is its size, not its far corner. The colours are not kept, so
        // the tests check the place only.
        case zRENDER_CALL_FILL_RECT_GRADIENT: m_aFills.push_back({a, b}); break;
        case zRENDER_CALL_DRAW_TEXT: m_aTexts.push_back({c.m_sText.GetText(), a, a, c.m_afValues[0], false}); break;
        case zRENDER_CALL_DRAW_TEXT_BOX: m_aTexts.push_back({c.m_sText.GetText(), a, b, c.m_afValues[0], true}); break;
        case zRENDER_CALL_DRAW_TEXTURED_QUADS:
          // One entry per call, so a test can tell nine quads in one call from nine calls of one
          // quad.
          m_aQuadCalls.push_back(std::vector<zS2dQuad>(c.m_aQuads.begin(), c.m_aQuads.end()));
          break;
        default: break;
      }
    }
  }

  std::vector<zSLine> m_aLines;
  std::vector<std::vector<zS2dQuad>> m_aQuadCalls;
  std::vector<std::pair<zCVec2, zCVec2>> m_aFills;
  std::vector<zSText> m_aTexts;
};

using zTLine2 = std::vector<zFloat>;  // x0, y0, x1, y1, width

std::vector<zTLine2> Recorded2dLines(const zCNull2dRenderModule& module) {
  std::vector<zTLine2> out;
  // The range is a member of a temporary; binding to the member directly keeps the whole
  // zS2dDrawing alive until the loop ends.
  for (const auto& l : zS2dDrawing(module).m_aLines)
    out.push_back({l.m_v2From.m_fX, l.m_v2From.m_fY, l.m_v2To.m_fX, l.m_v2To.m_fY, l.m_fWidth});
  return out;
}

const zCColor k2dContextInk(1.0f, 0.0f, 0.0f, 1.0f);

TEST(z2dDrawContext, ShapesBecomeTheLinesOfTheirOffsetAndScale) {
  const struct {
    const char* m_pName;
    zFloat m_fScale;
    zCVec2 m_v2Offset;
    std::function<void(const zS2dDrawContext&)> m_fnDraw;
    // Lines in drawing order, compared exactly. In the scaled float rectangle, corner (1, 1) gives
    // 1 * 2 + 5 = 7, and size (2, 1) puts the far corner at (3 * 2 + 5, 2 * 2 + 5) = (11, 9); the
    // width doubles too. The arrow's head of 2 reaches 4 back from the tip and 2 to each side,
    // hence (6, -2) and (6, 2) for a tip at (10, 0).
    std::vector<zTLine2> m_aLines;
  } cases[] = {
      {"arrow", 1.0f, zCVec2(0, 0),
       [](const zS2dDrawContext& c) { zDraw2dArrow(c, zCVec2(0, 0), zCVec2(10, 0), 2.0f, 1.0f, k2dContextInk); },
       {{0, 0, 10, 0, 1}, {10, 0, 6, -2, 1}, {10, 0, 6, 2, 1}}},
      // The head vector stays b - a = 0: both head lines run from the tip to the tip.
      {"zero-length arrow", 1.0f, zCVec2(0, 0),
       [](const zS2dDrawContext& c) { zDraw2dArrow(c, zCVec2(3, 4), zCVec2(3, 4), 2.0f, 1.0f, k2dContextInk); },
       {{3, 4, 3, 4, 1}, {3, 4, 3, 4, 1}, {3, 4, 3, 4, 1}}},
      {"empty rectangle", 1.0f, zCVec2(0, 0),
       [](const zS2dDrawContext& c) { zDraw2dRect(c, zCInt2(5, 6), zCInt2(0, 0), 1.0f, k2dContextInk); },
       {{5, 6, 5, 6, 1}, {5, 6, 5, 6, 1}, {5, 6, 5, 6, 1}, {5, 6, 5, 6, 1}}},
      {"scaled line", 2.0f, zCVec2(5, 5),
       [](const zS2dDrawContext& c) { zDraw2dLine(c, zCInt2(1, 1), zCInt2(2, 1), 1.5f, k2dContextInk); },
       {{7, 7, 9, 7, 3}}},
      {"scaled float rectangle", 2.0f, zCVec2(5, 5),
       [](const zS2dDrawContext& c) { zDraw2dRectF(c, zCVec2(1, 1), zCVec2(2, 1), 1.0f, k2dContextInk); },
       {{7, 7, 11, 7, 2}, {11, 7, 11, 9, 2}, {11, 9, 7, 9, 2}, {7, 9, 7, 7, 2}}},
      {"scaled arrow", 2.0f, zCVec2(1, 0),
       [](const zS2dDrawContext& c) { zDraw2dArrow(c, zCVec2(0, 0), zCVec2(5, 0), 1.0f, 1.0f, k2dContextInk); },
       {{1, 0, 11, 0, 2}, {11, 0, 7, -2, 2}, {11, 0, 7, 2, 2}}},
  };
  for (const auto& c : cases) {
    // A new module per case, as recorded lines would otherwise pile up from one case to the next.
    zCNull2dRenderModule module;
    zS2dDrawContext context{&module, c.m_fScale, c.m_v2Offset};
    c.m_fnDraw(context);
    EXPECT_EQ(Recorded2dLines(module), c.m_aLines) << c.m_pName;
  }
}

TEST(z2dDrawContext, TheModulesTransformedPolylineDrawsItsSegmentsScaledAndMoved) {
  zCNull2dRenderModule module;
  const zCVec2 points[] = {zCVec2(0, 0), zCVec2(1, 1)};
  // Point (1, 1) becomes (1 * 2 + 10, 1 * 2 + 0) = (12, 2). The width stays 1: this call scales
  // the points only.
  module.DrawPolylineScaled(points, 2, 1.0f, k2dContextInk, zCVec2(2, 2), zCVec2(10, 0));
  EXPECT_EQ(Recorded2dLines(module), (std::vector<zTLine2>{{10, 0, 12, 2, 1}}));
  module.m_aCalls.Clear();
  // One point makes no segment, so nothing is drawn. The calls were cleared first, or the line
  // above would still be found.
  module.DrawPolylineScaled(points, 1, 1.0f, k2dContextInk, zCVec2(2, 2), zCVec2(10, 0));
  EXPECT_TRUE(Recorded2dLines(module).empty());
}

TEST(z2dDrawContext, FillsAndTextsTakeTheContextsPlaceSizeAndScale) {
  zCNull2dRenderModule module;
  // Asked for before any text is drawn, because the test reads back the strings and boxes of these
  // two kinds.
  module.KeepWhole({zRENDER_CALL_DRAW_TEXT, zRENDER_CALL_DRAW_TEXT_BOX});
  const zS2dDrawContext context{&module, 2.0f, zCVec2(5, 5)};
  // The place takes scale and offset, (1 * 2 + 5, 2 * 2 + 5) = (7, 9); the size takes the scale
  // alone, (3 * 2, 4 * 2) = (6, 8).
  zFill2dRect(context, zCInt2(1, 2), zCInt2(3, 4), k2dContextInk);
  const zCColor corners[4] = {k2dContextInk, k2dContextInk, k2dContextInk, k2dContextInk};
  zFill2dGradientRect(context, zCInt2(0, 0), zCInt2(1, 1), corners);
  const zS2dDrawing filled(module);
  ASSERT_EQ(filled.m_aFills.size(), 2u);
  EXPECT_EQ(filled.m_aFills[0].first, zCVec2(7, 9));
  EXPECT_EQ(filled.m_aFills[0].second, zCVec2(6, 8));
  EXPECT_EQ(filled.m_aFills[1].first, zCVec2(5, 5));
  EXPECT_EQ(filled.m_aFills[1].second, zCVec2(2, 2));

  zDraw2dTextAt(context, nullptr, "at"_zl, zCInt2(1, 0), k2dContextInk, 1.5f);
  // The box is given as a place and a size but recorded as two corners: (1, 1) gives (7, 7), and
  // the size (10, 4) doubled gives (27, 15).
  zDraw2dTextF(context, nullptr, "box"_zl, zCVec2(1, 1), zCVec2(10, 4), k2dContextInk, 1.0f, zTEXT_ALIGN_CENTRE,
               zTEXT_ALIGN_MIDDLE, false);
  zDraw2dTextAt(context, nullptr, ""_zl, zCInt2(1, 0), k2dContextInk, 1.0f);
  const zS2dDrawing written(module);
  ASSERT_EQ(written.m_aTexts.size(), 2u);
  EXPECT_EQ(written.m_aTexts[0].m_sText, "at");
  EXPECT_EQ(written.m_aTexts[0].m_v2Min, zCVec2(7, 5));
  EXPECT_EQ(written.m_aTexts[0].m_fScale, 3.0f);
  EXPECT_FALSE(written.m_aTexts[0].m_bBox);
  EXPECT_EQ(written.m_aTexts[1].m_v2Min, zCVec2(7, 7));
  EXPECT_EQ(written.m_aTexts[1].m_v2Max, zCVec2(27, 15));
  EXPECT_EQ(written.m_aTexts[1].m_fScale, 2.0f);
  EXPECT_TRUE(written.m_aTexts[1].m_bBox);

  // Without a module nothing is drawn and nothing fails.
  zFill2dRect(zS2dDrawContext{}, zCInt2(1, 2), zCInt2(3, 4), k2dContextInk);
}

TEST(z2dDrawContext, ACircleIsAClosedStripOfThirteenPointsInTheModulesPixels) {
  zCNull2dRenderModule module;
  // The context's scale and offset do not apply to the circle.
  const zS2dDrawContext context{&module, 3.0f, zCVec2(100, 100)};
  // With the context applied, the first point would be (130, 100) and not (10, 0).
  zDraw2dCircle(context, zCVec2(0, 0), 10.0f, 1.0f, k2dContextInk);
  const zS2dDrawing drawn(module);
  ASSERT_EQ(drawn.m_aLines.size(), 12u);
  EXPECT_EQ(drawn.m_aLines.front().m_v2From, zCVec2(10, 0));
  EXPECT_EQ(drawn.m_aLines.back().m_v2To, zCVec2(10, 0));
  for (size_t i = 0; i < drawn.m_aLines.size(); ++i) {
    const zCVec2& p = drawn.m_aLines[i].m_v2From;
    EXPECT_NEAR(p.m_fX, 10.0f * std::cos(zFloat(i) * 0.5235988f), 1e-4f) << i;
    EXPECT_NEAR(p.m_fY, 10.0f * std::sin(zFloat(i) * 0.5235988f), 1e-4f) << i;
    EXPECT_EQ(drawn.m_aLines[i].m_fWidth, 1.0f);
    // Each line must start where the one before ended; the first has none before it.
    if (i > 0) {
      EXPECT_EQ(drawn.m_aLines[i - 1].m_v2To, p) << i;
    }
  }
}

TEST(z2dDrawContext, ANineSliceCellKeepsItsCornersAtTheirTexelSizeAndMapsTexelCornersToCoordinates) {
  zCNull2dRenderModule module;
  zCTexture texture;
  // Width and height differ, so coordinates divided by the wrong one would not match.
  texture.SetDimensions(zCUInt2(256, 512));
  // The cell of 196 x 43 texels at (0, 86) with a border of 6.
  const zCVec2 texels[4] = {zCVec2(0, 86), zCVec2(6, 92), zCVec2(190, 123), zCVec2(196, 129)};
  // The four texel points run from the outer corner through the two inner ones to the opposite
  // outer corner. The borders keep their size, so x splits at 10 + 6 = 16 and 110 - 6 = 104. Only
  // the middle adapts: 184 texels across shrink to 88 pixels, and 31 down grow to 38.
  module.DrawFrame(&texture, texels, zCVec2(10, 20), zCVec2(110, 70), k2dContextInk);
  const zS2dDrawing drawn(module);
  ASSERT_EQ(drawn.m_aQuadCalls.size(), 1u) << "one call";
  const std::vector<zS2dQuad>& quads = drawn.m_aQuadCalls[0];
  ASSERT_EQ(quads.size(), 9u);
  const zFloat xs[4] = {10, 16, 104, 110}, ys[4] = {20, 26, 64, 70};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
      // Quads come row by row, left to right: row 1, column 2 is quad 5.
      const zS2dQuad& q = quads[std::size_t(row * 3 + col)];
      EXPECT_EQ(q.m_fX0, xs[col]);
      EXPECT_EQ(q.m_fX1, xs[col + 1]);
      EXPECT_EQ(q.m_fY0, ys[row]);
      EXPECT_EQ(q.m_fY1, ys[row + 1]);
      const zFloat u0 = texels[col].m_fX / 256.0f, u1 = texels[col + 1].m_fX / 256.0f;
      const zFloat v0 = texels[row].m_fY / 512.0f, v1 = texels[row + 1].m_fY / 512.0f;
      // Coordinate pairs go round the quad from (u0, v0) by way of (u1, v0), not row by row.
      const zFloat uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
      for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(q.m_afUv[k], uv[k]) << k;
      EXPECT_EQ(q.m_cColor, k2dContextInk);
    }
  // Corner quads keep the cell's 6 x 6.
  EXPECT_EQ(quads[8].m_fX1 - quads[8].m_fX0, 6.0f);
  EXPECT_EQ(quads[8].m_fY1 - quads[8].m_fY0, 6.0f);
}

TEST(z2dDrawContext, AnUnturnedUnzoomedTextureSamplesTheCornersOfTheCircleThroughItsCorners) {
  zCNull2dRenderModule module;
  zCTexture texture;
  texture.SetDimensions(zCUInt2(64, 32));
  zCResourceHandle handle;
  handle = &texture;
  zDraw2dTextureRotated(zS2dDrawContext{&module, 1.0f, zCVec2(0, 0)}, handle, 1.0f, 0.0f, zCVec2(0, 0), zCVec2(8, 8),
                        k2dContextInk);
  handle.Release();
  const zS2dDrawing drawn(module);
  ASSERT_EQ(drawn.m_aQuadCalls.size(), 1u);
  const zS2dQuad& q = drawn.m_aQuadCalls[0][0];
  // Radius sqrt(32^2 + 16^2) about the centre (32, 16), at -135, -45, 45 and 135 degrees.
  const double r = std::sqrt(32.0 * 32.0 + 16.0 * 16.0) / std::sqrt(2.0);
  // On each axis a corner lies the radius over the square root of 2 from the centre, about 25.3
  // texels. The first is near (6.7, -9.3), so v starts at about -0.29 and leaves the range 0 to 1,
  // while u stays inside it.
  const double corners[8] = {32 - r, 16 - r, 32 + r, 16 - r, 32 + r, 16 + r, 32 - r, 16 + r};
  // Steps by pairs: the even entry is divided by the texture's width, the odd one by its height.
  for (int k = 0; k < 8; k += 2) {
    EXPECT_NEAR(q.m_afUv[k], corners[k] / 64.0, 1e-6) << k;
    EXPECT_NEAR(q.m_afUv[k + 1], corners[k + 1] / 32.0, 1e-6) << k;
  }
}

}  // namespace
