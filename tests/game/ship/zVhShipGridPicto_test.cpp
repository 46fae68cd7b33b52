// The slide, stretch and ship-grid pictures: the slide's easing, the stretch's corner sizes at UI
// scale, and the ship-grid picto's cells by module kind and by health, its neighbours and its size.

#include "game/ship/zVhShipGridPicto.h"

#include "engine/ui/zUIManager.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHexGo.h"
#include "reflect/zProgramStartup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

using Quad = std::tuple<zUInt32, zInt32, zInt32>;  // picture, offset x, offset y

// Sorting makes the comparison blind to the order in which the picto emits its quads. Duplicates
// stay in, so a quad drawn twice still fails against an expected list that holds it once.
std::vector<Quad> Quads(const zCVhShipGridPicto& picto, zCInt2 cell) {
  std::vector<zSVhShipGridQuad> quads;
  picto.CollectQuads(cell, quads);
  std::vector<Quad> out;
  for (const zSVhShipGridQuad& q : quads) out.emplace_back(q.m_uPicture, q.m_i2Offset.m_iX, q.m_i2Offset.m_iY);
  std::sort(out.begin(), out.end());
  return out;
}

// Takes the offset from the same function the picto tests rely on, so these tests check which
// pictures land on which cells; the offsets themselves are pinned to plain numbers in the
// CellOffsets test.
Quad At(zUInt32 picture, zInt32 x, zInt32 y, zCInt2 cell) {
  const zCInt2 o = zVhShipGridCellOffset(x, y, cell);
  return Quad(picture, o.m_iX, o.m_iY);
}

// A library whose slots 0-2 hold modules of the given categories and cover flags, and a shape laid
// out by the caller.
struct GridScene {
  zCVhLibraryGo m_oLibrary;
  zCVhShipHexGo m_aoHexes[3];
  zCHexShape m_oShape;
  // Declared last and so destroyed first, while the library and the shape whose addresses it was
  // given still exist.
  zCVhShipGridPicto m_oPicto;

  // Binds slots 0 to 2 and leaves the rest of the library unbound, which the unknown-module test
  // uses. In the one-row grids below, cell i lies at x = i minus the origin's x. The shape is not
  // handed over here: a test fills its cells first and then calls SetShape.
  GridScene(zUInt uWidth, zUInt uHeight, zCInt2 origin) {
    zStartProgramRegistry();
    for (zInt32 i = 0; i < 3; ++i) m_oLibrary.m_apShipHexes[i].Bind(&m_aoHexes[i], 0);
    m_oShape.m_oGrid.SetSize(zCUInt2(uWidth, uHeight));
    m_oShape.m_oGrid.m_i2Center = origin;
    m_oPicto.SetLibrary(&m_oLibrary);
  }
  zCVhShipHexSettings& Module(zInt32 i) { return m_aoHexes[i].m_oShipHexSettings; }
  zCHexCell& Cell(zUInt i) { return m_oShape.m_oGrid.m_aoCells[i]; }
};

const zCInt2 kCell(40, 40);

}  // namespace

TEST(zVhSlidePicture, TheSlideCoversThreeQuartersAtProgressOneAndFifteenSixteenthsAtThree) {
  zCVhSlidePicture picture;
  picture.m_v2Offset = zCVec2(160.0f, -32.0f);
  struct Case {
    zFloat progress, x, y;
  };
  // With an offset of (160, -32), progress 1 gives 160 * 3/4 = 120 and -32 * 3/4 = -24; progress 3
  // gives 160 * 15/16 = 150 and -30. The three points fit 1 - 1/(1 + p)^2, which nears the full
  // offset without reaching it.
  for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{1.0f, 120.0f, -24.0f}, Case{3.0f, 150.0f, -30.0f}}) {
    picture.m_fProgress = c.progress;
    EXPECT_FLOAT_EQ(picture.GetSlideOffset().m_fX, c.x) << c.progress;
    EXPECT_FLOAT_EQ(picture.GetSlideOffset().m_fY, c.y) << c.progress;
  }
  EXPECT_DOUBLE_EQ(zCVhSlidePicture::SlideFraction(1.0f), 0.75);
  EXPECT_DOUBLE_EQ(zCVhSlidePicture::SlideFraction(3.0f), 15.0 / 16.0);
}

TEST(zVhSlidePicture, StartSlideStepsWithTheRootsFrameCallbacksOnlyWhileSliding) {
  zCUIManager manager;
  zCUIDesktop* pDesktop = static_cast<zCUIDesktop*>(manager.CreateDesktop(nullptr));
  zCVhGameUiManager hud;
  hud.m_pRoot = pDesktop;
  zCVhSlidePicture* pPicture = zCVhSlidePicture::New();
  pPicture->m_pHudManager = &hud;
  // The first argument acts as the rate: one frame of 0.25 at rate 2 moves the progress by 0.5.
  // Starting alone moves nothing until m_bSliding is set, so the first frame must leave the
  // progress at 0.
  pPicture->StartSlide(2.0f, 10.0f, 0.0f);
  const zSTimePair frame{0.25f, 0.0f};
  pDesktop->m_oFrameCallbacks.Invoke(&frame);
  EXPECT_FLOAT_EQ(pPicture->m_fProgress, 0.0f) << "not sliding yet";
  pPicture->m_bSliding = true;
  pDesktop->m_oFrameCallbacks.Invoke(&frame);
  EXPECT_FLOAT_EQ(pPicture->m_fProgress, 0.5f);
  // The picture is on the heap so that it can go before the desktop does. If its callback stayed
  // registered, the frame below would call into freed memory.
  delete pPicture;
  pDesktop->m_oFrameCallbacks.Invoke(&frame);  // the destructor left the list
  hud.m_pRoot = nullptr;
}

TEST(zVhStretchPicture, CornersKeepTheirScaledSizeWhileTheMiddleStretches) {
  zCUIManager manager;
  zCUIDesktop* pDesktop = static_cast<zCUIDesktop*>(manager.CreateDesktop(nullptr));
  pDesktop->SetSize(1920, 1080);
  zCVhGameUiManager hud;
  hud.m_bReadsCursorFile = false;
  hud.CreateLayers(pDesktop);
  // The corner sizes below depend on this scale, so a different one stops the test here.
  ASSERT_FLOAT_EQ(hud.GetUIScale(), 0.75f);
  zCVhStretchPicture picture;
  picture.m_pHudManager = &hud;
  picture.SetSizeRaw(200, 100);
  zCVec2 texels[4], corners[4];
  // The four points run from the outer corner to the opposite one. In the 32-texel picture the
  // cuts lie at 8 and 32 - 8 = 24. On screen a corner is 8 * 0.75 = 6 wide, so a 200 by 100
  // picture is cut at 6 and at 194 by 94.
  picture.ComputeSlices(zCInt2(32, 32), texels, corners);
  EXPECT_FLOAT_EQ(texels[1].m_fX, 8.0f);
  EXPECT_FLOAT_EQ(texels[2].m_fY, 24.0f);
  EXPECT_FLOAT_EQ(texels[3].m_fX, 32.0f);
  EXPECT_FLOAT_EQ(corners[1].m_fX, 6.0f);
  EXPECT_FLOAT_EQ(corners[1].m_fY, 6.0f);
  EXPECT_FLOAT_EQ(corners[2].m_fX, 194.0f);
  EXPECT_FLOAT_EQ(corners[2].m_fY, 94.0f);
  EXPECT_FLOAT_EQ(corners[3].m_fX, 200.0f);
  EXPECT_FLOAT_EQ(corners[3].m_fY, 100.0f);
  hud.DestroyLayers();
}

TEST(zVhShipGridPicto, CellOffsetsShiftOddRowsByHalfAColumnOnBothSidesOfTheOrigin) {
  struct Case {
    zInt32 x, y, across, down;
  };
  // The first coordinate is the row and runs down, 30 a step; the second runs across, 34 a step,
  // and odd rows add 17. So (-1, -1) gives -34 + 17 = -17 across and -30 down. Row -1 must count
  // as odd, although -1 % 2 is -1 in C++.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 0, 17, 30}, Case{-1, 0, 17, -30}, Case{0, 1, 34, 0},
                        Case{-1, -1, -17, -30}, Case{2, -1, -34, 60}}) {
    const zCInt2 o = zVhShipGridCellOffset(c.x, c.y, kCell);
    EXPECT_EQ(o.m_iX, c.across) << c.x << "," << c.y;
    EXPECT_EQ(o.m_iY, c.down) << c.x << "," << c.y;
  }
}

TEST(zVhShipGridPicto, NeighboursFollowTheRowParity) {
  const zInt32 even[6][2] = {{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  const zInt32 odd[6][2] = {{0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, 0}, {1, 1}};
  // Row 2 stands for the even rows and row -1 for the odd ones. Each table entry is a step in x
  // and y, listed by direction.
  for (zUInt32 d = 0; d < 6; ++d) {
    EXPECT_EQ(zVhShipGridNeighbour(2, 5, d).m_iX, 2 + even[d][0]) << d;
    EXPECT_EQ(zVhShipGridNeighbour(2, 5, d).m_iY, 5 + even[d][1]) << d;
    EXPECT_EQ(zVhShipGridNeighbour(-1, 5, d).m_iX, -1 + odd[d][0]) << "negative odd row " << d;
    EXPECT_EQ(zVhShipGridNeighbour(-1, 5, d).m_iY, 5 + odd[d][1]) << "negative odd row " << d;
  }
}

TEST(zVhShipGridPicto, AThreeCellModuleAtAngleOneDrawsAtItsDirectionsPlusOne) {
  GridScene scene(3, 3, zCInt2(1, 1));
  scene.Module(0).m_iCategory = 2;
  // Covers 0 and 3 turned by angle 1 become directions 1 and 4. From the even row 0 these step by
  // (-1, 0) and (1, -1), the two extra cells expected below, drawn with the module's own picture
  // 2.
  scene.Module(0).m_abShipHexExt[0] = true;
  scene.Module(0).m_abShipHexExt[3] = true;
  scene.Cell(4).m_iHexLibraryIndex = 0;  // grid (0, 0)
  scene.Cell(4).m_uHexAngle = 1;
  scene.m_oPicto.SetShape(&scene.m_oShape);
  std::vector<Quad> expected = {At(2, 0, 0, kCell), At(2, -1, 0, kCell), At(2, 1, -1, kCell)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Quads(scene.m_oPicto, kCell), expected);
}

TEST(zVhShipGridPicto, UnknownModulesAreSkippedAndStrayCategoriesDrawTheStandardPicture) {
  GridScene scene(4, 1, zCInt2(0, 0));
  // Both categories lie outside the range of pictures and fall back to picture 4. Cells 0 and 3
  // find no module at all and add no quad.
  scene.Module(0).m_iCategory = 7;
  scene.Module(1).m_iCategory = -3;
  scene.Cell(0).m_iHexLibraryIndex = 42;  // past the library's table
  scene.Cell(1).m_iHexLibraryIndex = 0;
  scene.Cell(2).m_iHexLibraryIndex = 1;
  scene.Cell(3).m_iHexLibraryIndex = 5;  // an unbound slot
  scene.m_oPicto.SetShape(&scene.m_oShape);
  std::vector<Quad> expected = {At(4, 1, 0, kCell), At(4, 2, 0, kCell)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Quads(scene.m_oPicto, kCell), expected);
}

TEST(zVhShipGridPicto, HealthViewGradesBackgroundsOfPlainCellsAndOverlaysOfFlaggedOnes) {
  GridScene scene(6, 1, zCInt2(0, 0));
  scene.m_oPicto.SetShape(&scene.m_oShape);
  scene.m_oPicto.SetHealthView(true);
  ASSERT_EQ(scene.m_oPicto.m_aoCellStates.GetCount(), 6u);
  const zSVhShipGridCellState states[6] = {{false, 0.5f}, {true, 0.0f}, {false, -1.0f},
                                           {true, 0.8f},  {false, 0.0f}, {true, 0.3f}};
  // Cell 0, plain at 0.5, gets a yellow background and a green overlay; plain cell 4 at 0 keeps
  // just the overlay. Flagged cells 3 and 5 turn green at 0.8 and red at 0.3. Flagged cell 1 at 0
  // and cell 2 at -1 draw nothing.
  for (zUInt i = 0; i < 6; ++i) scene.m_oPicto.m_aoCellStates[i] = states[i];
  using P = zCVhShipGridPicto;
  std::vector<Quad> expected = {At(P::YellowBackground, 0, 0, kCell), At(P::GreenOverlay, 0, 0, kCell),
                                At(P::GreenOverlay, 3, 0, kCell),     At(P::GreenOverlay, 4, 0, kCell),
                                At(P::RedOverlay, 5, 0, kCell)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Quads(scene.m_oPicto, kCell), expected);
}

TEST(zVhShipGridPicto, FittingCoversEveryModuleCellAndAnEmptyShapeGivesOneCell) {
  GridScene scene(3, 1, zCInt2(1, 0));
  for (zUInt i = 0; i < 3; ++i) scene.Cell(i).m_iHexLibraryIndex = 0;
  EXPECT_EQ(scene.m_oPicto.ComputeFitSize(kCell), zCInt2(40, 40)) << "no shape";
  scene.m_oPicto.SetShape(&scene.m_oShape);
  // The size is symmetric about the origin cell. Rows -1 to 1 reach 17 across and 30 down from it,
  // and half a cell adds 20, so the size is 2 * 37 = 74 by 2 * 50 = 100, although the cells
  // themselves span just 57 across.
  EXPECT_EQ(scene.m_oPicto.ComputeFitSize(kCell), zCInt2(74, 100));

  GridScene empty(3, 1, zCInt2(1, 0));
  empty.m_oPicto.SetShape(&empty.m_oShape);
  EXPECT_EQ(empty.m_oPicto.ComputeFitSize(kCell), zCInt2(40, 40));

  GridScene covering(1, 1, zCInt2(0, 0));
  covering.Module(0).m_abShipHexExt[2] = true;  // (-1, -1) from an even row
  covering.Cell(0).m_iHexLibraryIndex = 0;
  covering.m_oPicto.SetShape(&covering.m_oShape);
  // The covered cell lies at (-17, -30), which gives the same 74 by 100 about the origin, although
  // the two cells span 57 by 70.
  EXPECT_EQ(covering.m_oPicto.ComputeFitSize(kCell), zCInt2(40 + 34, 100)) << "the covered neighbour counts";
}
