// The four framed tool tips drawn by the null module at the UI scale 0.75 (H = 30, m = 9): their
// frames' nine-slice corners and alpha, the ship's cells by level and place, the group's rows, and
// the texts each shows.

#include "game/hud/zVhFramedToolTips.h"

#include "zVhHudWidgetScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

// Named, so that its helpers never meet those of the other files of a test batch.
namespace zframed_tool_tip_tests {
namespace {

const zCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const zCColor kCyan(0.0f, 1.0f, 0.9294f, 1.0f);

// A 400 x 300 tool tip of the kind in the front layer, tied to the HUD, with a frame picture.
template <class T>
struct TipScreen : zSVhHudWidgetScreen {
  zSVhTestTexture m_oFrame{256, 192};
  T* m_pTip = new T();
  TipScreen() {
    zCUIWindow::SetParent(m_pTip, m_oHud.GetLayer("FrontLayer"_zl));
    m_pTip->m_pHudManager = &m_oHud;
    m_pTip->SetSizeRaw(400, 300);
    m_oFrame.Into(m_pTip->m_rFrame);
  }
  ~TipScreen() { delete m_pTip; }
};

const zSRenderCall* Text(const zSVhDrawn& drawn, const std::string& text) {
  for (const zSRenderCall* c : drawn.m_oModule.Calls(zRENDER_CALL_DRAW_TEXT_BOX))
    if (std::string(c->m_sText.GetText(), c->m_sText.GetLength()) == text) return c;
  return nullptr;
}

void ExpectBox(const zSRenderCall& c, zFloat x0, zFloat y0, zFloat x1, zFloat y1, zUInt32 uHAlign) {
  EXPECT_FLOAT_EQ(c.m_av2Points[0].m_fX, x0);
  EXPECT_FLOAT_EQ(c.m_av2Points[0].m_fY, y0);
  EXPECT_FLOAT_EQ(c.m_av2Points[1].m_fX, x1);
  EXPECT_FLOAT_EQ(c.m_av2Points[1].m_fY, y1);
  EXPECT_EQ(c.m_uValue, uHAlign | (1u << 8)) << "vertically centred";
}

// The ship and group kinds draw only with contents: one cell, one level.
void GiveContents(zCVhShipToolTip& tip) {
  tip.m_oCells.SetSize(zCUInt2(1, 1));
  tip.m_oCells.m_aoCells[0] = {-1.0f, -1.0f};
}
void GiveContents(zCVhGroupToolTip& tip) { tip.m_afLevels.Append(0.0f); }
void GiveContents(zCVhFramedToolTip&) {}

// The frame's nine quads: the texture, the inner corners in screen pixels and the colour.
template <class T>
void ExpectFrame(zInt32 iInnerLeft, zInt32 iInnerTop, zInt32 iInnerRight, zInt32 iInnerBottom, zUInt32 uTexW,
                 zUInt32 uTexH) {
  SCOPED_TRACE(T::GetStaticClassInfo().GetText());
  TipScreen<T> screen;
  screen.m_oFrame.m_oTexture.SetDimensions(zCUInt2(uTexW, uTexH));
  GiveContents(*screen.m_pTip);
  for (const bool bEnabled : {true, false}) {
    screen.m_oHud.GetLayer("FrontLayer"_zl)->SetEnabled(bEnabled);
    const zSVhDrawn drawn(*screen.m_pTip);
    ASSERT_FALSE(drawn.Textures().empty());
    ASSERT_EQ(drawn.Textures()[0], &screen.m_oFrame.m_oTexture);
    const zSRenderCall& frame = drawn.Quads(0);
    ASSERT_EQ(frame.m_aQuads.GetCount(), 9u);
    const zS2dQuad& outerTopLeft = frame.m_aQuads[0];
    const zS2dQuad& centre = frame.m_aQuads[4];
    const zS2dQuad& outerBottomRight = frame.m_aQuads[8];
    EXPECT_FLOAT_EQ(outerTopLeft.m_fX0, 100.0f);
    EXPECT_FLOAT_EQ(outerTopLeft.m_fY0, 200.0f);
    EXPECT_FLOAT_EQ(centre.m_fX0, 100.0f + zFloat(iInnerLeft));
    EXPECT_FLOAT_EQ(centre.m_fY0, 200.0f + zFloat(iInnerTop));
    EXPECT_FLOAT_EQ(centre.m_fX1, 100.0f + zFloat(iInnerRight));
    EXPECT_FLOAT_EQ(centre.m_fY1, 200.0f + zFloat(iInnerBottom));
    EXPECT_FLOAT_EQ(outerBottomRight.m_fX1, 500.0f);
    EXPECT_FLOAT_EQ(outerBottomRight.m_fY1, 500.0f);
    // A disabled ancestor quarters the alpha.
    EXPECT_EQ(centre.m_cColor, zCColor(1.0f, 1.0f, 1.0f, bEnabled ? 1.0f : 0.25f));
  }
}

}  // namespace

TEST(zVhFramedToolTips, EachKindSlicesItsFrameAtItsOwnSplitsOverTheWholeWindow) {
  // Inner top-left (R(left), R(top)): 18 x 0.75 = 13.5 rounds down on the exact half; inner
  // bottom-right (400 - trunc((W - right) 0.75), 300 - trunc((H - bottom) 0.75)).
  ExpectFrame<zCVhHexToolTip>(13, 192, 400 - 61, 300 - 63, 512, 512);
  ExpectFrame<zCVhShipToolTip>(58, 30, 400 - 64, 300 - 31, 256, 192);
  ExpectFrame<zCVhGroupToolTip>(58, 30, 400 - 64, 300 - 31, 256, 192);
  ExpectFrame<zCVhHexActionToolTip>(75, 34, 400 - 59, 300 - 39, 412, 200);
}

TEST(zVhFramedToolTips, AFreshToolTipHasNoMarginsNeverTakesThePointerAndHoldsNothing) {
  const zCVhShipToolTip ship;
  const zCVhGroupToolTip group;
  const zCVhHexToolTip hex;
  const zCVhHexActionToolTip action;
  for (const zCVhFramedToolTip* pTip : std::initializer_list<const zCVhFramedToolTip*>{&ship, &group, &hex, &action}) {
    EXPECT_EQ(pTip->GetMarginTopLeft(), zCInt2(0, 0));
    EXPECT_EQ(pTip->GetWidthLessRightMargin(), pTip->GetWidth());
    EXPECT_EQ(pTip->GetHeightLessBottomMargin(), pTip->GetHeight());
    EXPECT_FALSE(pTip->TakesMouse());
    EXPECT_EQ(pTip->m_pHudManager, nullptr);
  }
  EXPECT_EQ(ship.m_fBonus, 0.0f);
  EXPECT_EQ(ship.m_fValue, 0.0f);
  EXPECT_EQ(ship.m_oCells.m_aoCells.GetCount(), 0u);
  EXPECT_EQ(group.m_uColumns, 0u);
  EXPECT_EQ(group.m_afLevels.GetCount(), 0u);
  for (const zUInt32 u : hex.m_auWords) EXPECT_EQ(u, 0u);
  EXPECT_TRUE(action.m_sDescription.IsEmpty());
  EXPECT_FALSE(action.m_bFlag);
}

TEST(zVhFramedToolTips, LevelPicturesByValue) {
  const struct {
    zFloat fValue;
    zEVhLevelPicture eExpected;
  } cases[] = {{1.0f, kVhLevelHigh},   {0.75f, kVhLevelHigh},  {0.7499f, kVhLevelMedium}, {0.5f, kVhLevelMedium},
               {0.4999f, kVhLevelLow}, {0.001f, kVhLevelLow},  {0.0f, kVhLevelEmpty},     {-1.0f, kVhLevelEmpty},
               {std::nanf(""), kVhLevelEmpty}};
  for (const auto& c : cases) EXPECT_EQ(zVhLevelPictureOf(c.fValue), c.eExpected) << c.fValue;
}

TEST(zVhFramedToolTips, AShipToolTipWithoutCellsDrawsNothingAtAll) {
  TipScreen<zCVhShipToolTip> screen;
  screen.m_pTip->SetTitle("Hauler"_zl);
  screen.m_pTip->m_fValue = 40.0f;
  screen.m_pTip->m_fBonus = 3.0f;
  const zSVhDrawn drawn(*screen.m_pTip);
  EXPECT_EQ(drawn.m_oModule.m_aCalls.GetCount(), 0u);
}

TEST(zVhFramedToolTips, ShipCellsDrawTheirBackgroundAndForegroundLevelsOrLeaveAGap) {
  zSVhTestTexture levels[4] = {zSVhTestTexture(40, 32), zSVhTestTexture(), zSVhTestTexture(), zSVhTestTexture()};
  zSVhTestTexture backs[4];
  TipScreen<zCVhShipToolTip> screen;
  zCVhShipToolTip& tip = *screen.m_pTip;
  for (zUInt32 i = 0; i < 4; ++i) {
    levels[i].Into(tip.m_arLevelPictures[i]);
    backs[i].Into(tip.m_arBackLevelPictures[i]);
  }
  tip.m_oCells.SetSize(zCUInt2(4, 1));
  tip.m_oCells.m_aoCells[0] = {0.2f, 0.9f};   // low background, high foreground
  tip.m_oCells.m_aoCells[1] = {-1.0f, 0.6f};  // the medium foreground alone
  tip.m_oCells.m_aoCells[2] = {1.0f, -1.0f};  // a gap
  tip.m_oCells.m_aoCells[3] = {0.0f, 0.0f};   // both empty pictures
  const zSVhDrawn drawn(tip);
  EXPECT_EQ(drawn.Textures(),
            (std::vector<const void*>{&screen.m_oFrame.m_oTexture, &backs[kVhLevelLow].m_oTexture,
                                      &levels[kVhLevelHigh].m_oTexture, &levels[kVhLevelMedium].m_oTexture,
                                      &backs[kVhLevelEmpty].m_oTexture, &levels[kVhLevelEmpty].m_oTexture}));
  // Cells of 40 x 32 x 0.75 = 30 x 24; cell (1, 0) half a column right and 0.75 of a cell down.
  const struct {
    zUInt i;
    zFloat fX, fY;
  } places[] = {{1, 109.0f, 239.0f}, {2, 109.0f, 239.0f}, {3, 121.0f, 257.0f}, {4, 121.0f, 293.0f}, {5, 121.0f, 293.0f}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.i);
    const zS2dQuad& q = drawn.Quads(p.i).m_aQuads[0];
    EXPECT_FLOAT_EQ(q.m_fX0, p.fX);
    EXPECT_FLOAT_EQ(q.m_fY0, p.fY);
    EXPECT_FLOAT_EQ(q.m_fX1 - q.m_fX0, 30.0f);
    EXPECT_FLOAT_EQ(q.m_fY1 - q.m_fY0, 24.0f);
  }
}

TEST(zVhFramedToolTips, ShipCellsStandFromTheShapesOriginWithASignedRowParity) {
  TipScreen<zCVhShipToolTip> screen;
  zCVhShipToolTip& tip = *screen.m_pTip;
  const zCInt2 cell(30, 24);
  // X0 = 9 + trunc(15 (sqrt 3 oy + sqrt 3 / 2 (ox mod 2))), Y0 = 39 + trunc(18 ox); a cell adds the
  // same of its own (x, y). Column -1 shifts half a column left, not right.
  const struct {
    zCUInt2 size;
    zCInt2 origin;
    zUInt32 uIndex;
    zCInt2 expected;
  } cases[] = {
      {zCUInt2(3, 1), zCInt2(0, 0), 0, zCInt2(9, 39)},  {zCUInt2(3, 1), zCInt2(0, 0), 1, zCInt2(21, 57)},
      {zCUInt2(3, 1), zCInt2(1, 0), 0, zCInt2(9, 39)},  {zCUInt2(3, 1), zCInt2(1, 0), 1, zCInt2(21, 57)},
      {zCUInt2(3, 1), zCInt2(1, 0), 2, zCInt2(33, 75)}, {zCUInt2(3, 2), zCInt2(0, 1), 0, zCInt2(9, 39)},
      {zCUInt2(3, 2), zCInt2(0, 1), 3, zCInt2(34, 39)}, {zCUInt2(3, 3), zCInt2(-1, 0), 0, zCInt2(9, 39)},
  };
  for (const auto& c : cases) {
    tip.m_oCells.SetSize(c.size);
    tip.m_oCells.m_i2Center = c.origin;
    const zCInt2 at = tip.CellCorner(c.uIndex, cell);
    EXPECT_EQ(at.m_iX, c.expected.m_iX) << c.origin.m_iX << "," << c.origin.m_iY << " #" << c.uIndex;
    EXPECT_EQ(at.m_iY, c.expected.m_iY) << c.origin.m_iX << "," << c.origin.m_iY << " #" << c.uIndex;
  }
}

TEST(zVhFramedToolTips, ShipTitleValueAndBonusTexts) {
  TipScreen<zCVhShipToolTip> screen;
  zCVhShipToolTip& tip = *screen.m_pTip;
  GiveContents(tip);
  tip.SetTitle("Hauler"_zl);
  const struct {
    zFloat fValue, fBonus;
    const char* pszValue;
    const char* pszBonus;
  } cases[] = {{0.0f, 0.0f, nullptr, nullptr},
               {12.4f, 2.6f, "12", "Bonus : 3"},
               {12.6f, 0.4f, "13", "Bonus : 0"},
               {-5.0f, -1.0f, nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fValue);
    tip.m_fValue = c.fValue;
    tip.m_fBonus = c.fBonus;
    const zSVhDrawn drawn(tip);
    EXPECT_EQ(drawn.Texts().size(), 1u + (c.pszValue ? 1u : 0u) + (c.pszBonus ? 1u : 0u));
    const zSRenderCall* pTitle = Text(drawn, "Hauler");
    ASSERT_NE(pTitle, nullptr);
    // (m, 0), client width less 2 (H + m), H high, white, left-aligned.
    ExpectBox(*pTitle, 109.0f, 200.0f, 109.0f + 322.0f, 230.0f, 0);
    EXPECT_EQ(pTitle->m_acColours[0], kWhite);
    if (c.pszValue) {
      const zSRenderCall* pValue = Text(drawn, c.pszValue);
      ASSERT_NE(pValue, nullptr);
      // 2H wide, its right edge m from the client's.
      ExpectBox(*pValue, 500.0f - 9.0f - 60.0f, 200.0f, 491.0f, 230.0f, 2);
    }
    if (c.pszBonus) {
      const zSRenderCall* pBonus = Text(drawn, c.pszBonus);
      ASSERT_NE(pBonus, nullptr);
      // At the client's bottom less m and trunc(32 s) = 24.
      ExpectBox(*pBonus, 109.0f, 500.0f - 9.0f - 24.0f, 491.0f, 491.0f, 0);
    }
  }
}

TEST(zVhFramedToolTips, AGroupDrawsOneLevelPictureAValueInRowsOfItsColumns) {
  zSVhTestTexture levels[4] = {zSVhTestTexture(40, 32), zSVhTestTexture(), zSVhTestTexture(), zSVhTestTexture()};
  TipScreen<zCVhGroupToolTip> screen;
  zCVhGroupToolTip& tip = *screen.m_pTip;
  {
    const zSVhDrawn drawn(tip);
    EXPECT_EQ(drawn.m_oModule.m_aCalls.GetCount(), 0u) << "no levels, nothing drawn";
  }
  for (zUInt32 i = 0; i < 4; ++i) levels[i].Into(tip.m_arLevelPictures[i]);
  for (const zFloat f : {1.0f, 0.75f, 0.74f, 0.5f, 0.49f, 0.01f, 0.0f}) tip.m_afLevels.Append(f);
  tip.m_uColumns = 3;
  const zSVhDrawn drawn(tip);
  const zEVhLevelPicture expected[7] = {kVhLevelHigh, kVhLevelHigh, kVhLevelMedium, kVhLevelMedium,
                                        kVhLevelLow,  kVhLevelLow,  kVhLevelEmpty};
  ASSERT_EQ(drawn.Textures().size(), 8u);
  for (zUInt i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn.Textures()[1 + i], &levels[expected[i]].m_oTexture);
    // Rows of 3, 3 and 1 from (m, H + m), 30 x 24 each without spacing.
    const zS2dQuad& q = drawn.Quads(1 + i).m_aQuads[0];
    EXPECT_FLOAT_EQ(q.m_fX0, 109.0f + 30.0f * zFloat(i % 3));
    EXPECT_FLOAT_EQ(q.m_fY0, 239.0f + 24.0f * zFloat(i / 3));
    EXPECT_FLOAT_EQ(q.m_fX1 - q.m_fX0, 30.0f);
  }
  // Without a column count the levels stand in one row rather than dividing by zero.
  tip.m_uColumns = 0;
  const zSVhDrawn row(tip);
  ASSERT_EQ(row.Textures().size(), 8u);
  EXPECT_FLOAT_EQ(row.Quads(7).m_aQuads[0].m_fX0, 109.0f + 30.0f * 6.0f);
  EXPECT_FLOAT_EQ(row.Quads(7).m_aQuads[0].m_fY0, 239.0f);
}

TEST(zVhFramedToolTips, TheHexActionTitleIsCyanInFontSlotTwoAndTheHexToolTipOnlyFrames) {
  TipScreen<zCVhHexActionToolTip> screen;
  screen.m_pTip->SetTitle("Repair"_zl);
  screen.m_pTip->m_sDescription = zCString("Not drawn"_zl);
  const zSVhDrawn drawn(*screen.m_pTip);
  ASSERT_EQ(drawn.Texts(), std::vector<std::string>{"Repair"});
  const zSRenderCall& title = *Text(drawn, "Repair");
  // Band trunc(45 s) = 33: width 400 - 2 (33 + 9).
  ExpectBox(title, 109.0f, 200.0f, 109.0f + 316.0f, 233.0f, 0);
  EXPECT_EQ(title.m_acColours[0], kCyan);
  EXPECT_EQ(title.m_pObject, screen.m_oHud.GetFont(2).Peek());

  TipScreen<zCVhHexToolTip> hex;
  hex.m_pTip->SetTitle("Not drawn"_zl);
  const zSVhDrawn frameOnly(*hex.m_pTip);
  EXPECT_TRUE(frameOnly.Texts().empty());
  EXPECT_EQ(frameOnly.Textures(), std::vector<const void*>{&hex.m_oFrame.m_oTexture});
}

TEST(zVhFramedToolTips, AFrameThatDidNotLoadIsLeftOutAndTheRestStillDraws) {
  TipScreen<zCVhHexActionToolTip> screen;
  screen.m_oFrame.m_oTexture.m_uLoaded = 0;
  screen.m_pTip->SetTitle("Recycle"_zl);
  const zSVhDrawn drawn(*screen.m_pTip);
  EXPECT_TRUE(drawn.Textures().empty());
  EXPECT_EQ(drawn.Texts(), std::vector<std::string>{"Recycle"});
}

}  // namespace zframed_tool_tip_tests
