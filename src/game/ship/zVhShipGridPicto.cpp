/*
 * Draws three kinds of HUD picture: one that slides by an eased offset, one that stretches its
 * middle between borders of scaled size, and a hex map of a ship shape. A map gets its HUD
 * manager, library, shape and pictures before any fit to the shape, because the fit is measured
 * from them. On each draw the shape's modules, or the cells' health, become a list of picture
 * indices and pixel offsets, which is then painted around the window's centre. In the map's
 * coordinates x counts rows downwards and y counts columns across.
 */
#include "game/ship/zVhShipGridPicto.h"

#include "common/core/zRoutines.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/ui/zUIManager.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// For a hex of side 1, neighbours in a row lie the square root of 3 apart, and an odd row is
// shifted by half of that.
constexpr zFloat kSqrt3 = 1.7320508f;
constexpr zFloat kHalfSqrt3 = 0.8660254f;

zFloat GridPictoScale(const zCVhGameUiManager* pHud) { return pHud ? pHud->GetUIScale() : 1.0f; }

zCColor GridPictoWhite(zFloat fAlpha) { return zCColor(1.0f, 1.0f, 1.0f, fAlpha); }

// |x| mod 2: odd grid rows are shifted by half a column, whichever side of the origin they lie.
zInt32 GridRowParity(zInt32 x) { return x < 0 ? (-(x % 2)) : x % 2; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The slide picture

zCVhSlidePicture::zCVhSlidePicture() { zVhFixedWidgetFrame(*this); }

// The frame callback is bound to this object, so it must be disconnected before the object goes.
zCVhSlidePicture::~zCVhSlidePicture() {
  m_rPicture.Release();
  m_oFrameConnection.Disconnect();
}

// Sets speed and offset and hooks Update to the desktop's frame callbacks. m_fProgress and
// m_bSliding stay as they are, and when the HUD's root is not a desktop nothing is connected here.
void zCVhSlidePicture::StartSlide(zFloat fSpeed, zFloat fOffsetX, zFloat fOffsetY) {
  m_fSpeed = fSpeed;
  m_v2Offset = zCVec2(fOffsetX, fOffsetY);
  zCUIWindow* pRoot = m_pHudManager ? m_pHudManager->m_pRoot : nullptr;
  if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(pRoot))
    m_oFrameConnection.Connect(&pDesktop->m_oFrameCallbacks, zCConnection::Entry::Bind<&zCVhSlidePicture::Update>(this));
}

void zCVhSlidePicture::Update(const zSTimePair* pTime) {
  if (m_bSliding && pTime) m_fProgress += m_fSpeed * pTime->m_fDt;
}

// Eases out: fast at first, then ever slower towards 1 without a fixed end. Progress 0 gives 0, 1
// gives 1 - 1/4 = 0.75, and 3 gives 1 - 1/16 = 0.9375. Progress is expected to be 0 or more.
double zCVhSlidePicture::SlideFraction(zFloat fProgress) {
  const double p = double(fProgress) + 1.0;
  return 1.0 - 1.0 / (p * p);
}

zCVec2 zCVhSlidePicture::GetSlideOffset() const {
  const double f = SlideFraction(m_fProgress);
  return zCVec2(zFloat(f * m_v2Offset.m_fX), zFloat(f * m_v2Offset.m_fY));
}

void zCVhSlidePicture::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  // The slide shifts only the painted rectangle; the window keeps its own position and size.
  const zCVec2 slide = GetSlideOffset();
  zVhDrawPicture(*pContext, m_rPicture, zCVec2(topLeft.m_fX + slide.m_fX, topLeft.m_fY + slide.m_fY),
                 zCVec2(bottomRight.m_fX + slide.m_fX, bottomRight.m_fY + slide.m_fY), GridPictoWhite(GetEffectiveOpacity()));
}

// ---------------------------------------------------------------------------------------------------
// The stretch picture

zCVhStretchPicture::zCVhStretchPicture() { zVhFixedWidgetFrame(*this); }

zCVhStretchPicture::~zCVhStretchPicture() { m_rPicture.Release(); }

// Gives the four cut lines per axis that split both texture and window into three by three pieces.
// The outer pieces keep their scaled size and the middle takes the rest, so the window must be at
// least as large as both scaled borders or the lines cross.
void zCVhStretchPicture::ComputeSlices(zCInt2 texture, zCVec2 (&texels)[4], zCVec2 (&corners)[4]) const {
  const zFloat s = GridPictoScale(m_pHudManager);
  texels[0] = zCVec2(0.0f, 0.0f);
  texels[1] = zCVec2(zFloat(m_iLeftBorder), zFloat(m_iTopBorder));
  texels[2] = zCVec2(zFloat(m_iRightStart), zFloat(m_iBottomStart));
  texels[3] = zCVec2(zFloat(texture.m_iX), zFloat(texture.m_iY));
  const zInt32 iLeft = m_pHudManager ? m_pHudManager->ScaleRounded(zFloat(m_iLeftBorder)) : m_iLeftBorder;
  const zInt32 iTop = m_pHudManager ? m_pHudManager->ScaleRounded(zFloat(m_iTopBorder)) : m_iTopBorder;
  // The right and bottom lines are measured back from the window's far edge. With a texture 64
  // wide, a right start of 48, scale 1.5 and a window 200 wide, the line falls at 200 - 16 * 1.5 =
  // 176.
  const zInt32 iRight = GetWidth() - zSaturateToInt32(zFloat(texture.m_iX - m_iRightStart) * s);
  const zInt32 iBottom = GetHeight() - zSaturateToInt32(zFloat(texture.m_iY - m_iBottomStart) * s);
  corners[0] = zCVec2(0.0f, 0.0f);
  corners[1] = zCVec2(zFloat(iLeft), zFloat(iTop));
  corners[2] = zCVec2(zFloat(iRight), zFloat(iBottom));
  corners[3] = zCVec2(zFloat(GetWidth()), zFloat(GetHeight()));
}

void zCVhStretchPicture::Draw(zSUIRenderContext* pContext) {
  const zCInt2 size = zVhPictureSize(m_rPicture);
  zI2dRenderModule* pModule = pContext->m_oDraw.m_pModule;
  if (size.m_iX == 0 || size.m_iY == 0 || !pModule) return;
  zFloat a = GetEffectiveOpacity();
  // A disabled picture is drawn at a quarter of its opacity, so 0.8 becomes 0.2.
  if (!IsEnabledInTree()) a *= 0.25f;
  zCVec2 texels[4], corners[4];
  ComputeSlices(size, texels, corners);
  // The whole window, margins included: the window's origin is the content origin less the margins.
  const zCVec2 origin(zFloat(pContext->m_i2Origin.m_iX), zFloat(pContext->m_i2Origin.m_iY));
  for (zCVec2& corner : corners)
    corner = pContext->m_oDraw.ToScreen(zCVec2(origin.m_fX + corner.m_fX, origin.m_fY + corner.m_fY));
  pModule->DrawFrameEx(m_rPicture.Peek(), texels, corners, GridPictoWhite(a));
}

// ---------------------------------------------------------------------------------------------------
// The ship-grid picto

zCInt2 zVhShipGridCellOffset(zInt32 x, zInt32 y, const zCInt2& cell) {
  // Works in units of half a cell picture. For a 100 by 100 cell, x = 1, y = 0 lies about 43
  // pixels right (0.866 * 50) and 75 down (1.5 * 50); x = -1 gives the same shift right but 75 up.
  const zFloat fAcross = zFloat(y) * kSqrt3 + zFloat(GridRowParity(x)) * kHalfSqrt3;
  const zFloat fDown = zFloat(x) * 1.5f;
  return zCInt2(zSaturateToInt32(fAcross * zFloat(cell.m_iX) / 2.0f), zSaturateToInt32(fDown * zFloat(cell.m_iY) / 2.0f));
}

// Directions run anticlockwise on screen from 0, the cell to the right. Odd rows are shifted
// right, so the diagonal steps depend on the row: direction 1, up and right, leads from (0, 0) to
// (-1, 0) but from (1, 0) to (0, 1).
zCInt2 zVhShipGridNeighbour(zInt32 x, zInt32 y, zUInt32 uDirection) {
  static constexpr zInt32 kEven[6][2] = {{0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
  static constexpr zInt32 kOdd[6][2] = {{0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, 0}, {1, 1}};
  const zInt32(&step)[2] = (GridRowParity(x) ? kOdd : kEven)[uDirection % 6];
  return zCInt2(x + step[0], y + step[1]);
}

zCVhShipGridPicto::zCVhShipGridPicto() { zVhFixedWidgetFrame(*this); }

zCVhShipGridPicto::~zCVhShipGridPicto() {
  m_aoCellStates.Clear();
  for (zCTResourceRef<zCTexture>& picture : m_arPictures) picture.Release();
}

namespace {

zCVhShipGridPicto* NewGridPicto(zCVhGameUiManager* pHud, const zCHexShape* pShape) {
  zCVhShipGridPicto* pPicto = zCVhShipGridPicto::New();
  pPicto->m_pHudManager = pHud;
  if (pHud && pHud->m_pRunManager) pPicto->SetLibrary(pHud->m_pRunManager->GetHudLibrary());
  pPicto->SetShape(pShape);
  pPicto->TakeStandardPictures();
  return pPicto;
}

}  // namespace

// The fit comes after NewGridPicto because it needs the library, shape and pictures set there.
zCVhShipGridPicto* zCVhShipGridPicto::Create(zCVhToolTipRunThreatDesc& record, const zCHexShape* pShape) {
  zCVhShipGridPicto* pPicto = NewGridPicto(record.m_pHudManager, pShape);
  pPicto->FitToShape();
  if (record.m_pHudManager) pPicto->SetPosition(zVhPictoSlot(*record.m_pHudManager, 0, record.m_uFirstRowCount));
  if (record.m_pParent) zCUIWindow::SetParent(pPicto, record.m_pParent);
  record.m_pLastPicto = pPicto;
  return pPicto;
}

zCVhShipGridPicto* zCVhShipGridPicto::CreateLarge(const zCHexShape* pShape, zCVhCardDesc& card) {
  zCVhGameUiManager* pHud = card.m_pRunManager ? &card.m_pRunManager->GetHudManager() : nullptr;
  zCVhShipGridPicto* pPicto = NewGridPicto(pHud, pShape);
  if (pHud) {
    // This variant has a fixed size instead of a fit to the shape: at UI scale 1.5 it is 660 by
    // 444.
    pPicto->SetSizeRaw(zSaturateToInt32(440.0f * pHud->GetUIScale()), zSaturateToInt32(296.0f * pHud->GetUIScale()));
    pPicto->SetPosition(pHud->ScaleRounded(88.0f), pHud->ScaleRounded(408.0f));
  }
  if (card.m_pPanel) zCUIWindow::SetParent(pPicto, card.m_pPanel);
  return pPicto;
}

void zCVhShipGridPicto::SetShape(const zCHexShape* pShape) {
  m_pShape = pShape;
  const zUInt uCount = pShape ? zUInt(pShape->m_oGrid.m_u2Size.m_uX) * pShape->m_oGrid.m_u2Size.m_uY : 0;
  // Clearing first keeps the old shape's states from carrying over, so health must be filled in
  // after this call. States follow the grid's cell order, with x running fastest.
  m_aoCellStates.Clear();
  m_aoCellStates.Resize(uCount);
}

void zCVhShipGridPicto::SetPicture(zUInt32 uIndex, const zCTResourceRef<zCTexture>& picture) {
  if (uIndex < kPictureCount) zVhTakePicture(m_arPictures[uIndex], picture);
}

void zCVhShipGridPicto::TakeStandardPictures() {
  for (zUInt32 i = 0; i < kPictureCount; ++i) zVhTakeStaticPicture(m_arPictures[i], zVhShipGridPictures[i]);
}

zCInt2 zCVhShipGridPicto::GetCellSize() {
  // The weapon picture sets the cell size for the whole map; Draw scales every other picture to
  // it.
  const zCInt2 pixels = zVhPictureSize(m_arPictures[Weapon]);
  const zFloat s = GridPictoScale(m_pHudManager);
  return zCInt2(zSaturateToInt32(zFloat(pixels.m_iX) * s), zSaturateToInt32(zFloat(pixels.m_iY) * s));
}

// Calls f for each module's own cell, then for each of its extension cells, all relative to the
// grid's centre. Without a shape or library it calls nothing. Extension cells are not checked
// against the grid's bounds, and a cell reached from two modules is reported twice.
template <class F>
void zCVhShipGridPicto::ForEachModuleCell(F&& f) const {
  if (!m_pShape || !m_pLibrary) return;
  const zCTHexGrid<zCHexCell>& grid = m_pShape->m_oGrid;
  const zUInt uWidth = grid.m_u2Size.m_uX;
  // A width of 0 makes the count 0, so the divisions by uWidth below are never reached.
  const zUInt uCount = std::min<zUInt>(grid.m_aoCells.GetCount(), uWidth * zUInt(grid.m_u2Size.m_uY));
  for (zUInt i = 0; i < uCount; ++i) {
    const zCHexCell& cell = grid.m_aoCells[i];
    if (cell.m_iHexLibraryIndex < 0) continue;
    const zCVhShipHexSettings* pSettings = m_pLibrary->GetShipHexSettings(cell.m_iHexLibraryIndex);
    if (!pSettings) continue;
    const zInt32 iCategory = pSettings->m_iCategory;
    // A category outside the known range falls back to the Standard picture.
    const zUInt32 uPicture = iCategory >= 0 && iCategory <= zInt32(Standard) ? zUInt32(iCategory) : zUInt32(Standard);
    const zInt32 x = zInt32(i % uWidth) - grid.m_i2Center.m_iX;
    const zInt32 y = zInt32(i / uWidth) - grid.m_i2Center.m_iY;
    f(x, y, uPicture);
    for (zUInt32 d = 0; d < 6; ++d) {
      if (!pSettings->m_abShipHexExt[d]) continue;
      // Extensions are stored for the unrotated hex, so the hex's angle is added: extension 5 at
      // angle 2 points in direction 7 % 6 = 1.
      const zCInt2 n = zVhShipGridNeighbour(x, y, (d + cell.m_uHexAngle) % 6);
      f(n.m_iX, n.m_iY, uPicture);
    }
  }
}

// The map is centred, so the farthest cell on either side sets the size: twice its offset plus one
// cell. The factors must match zVhShipGridCellOffset, which halves them. A farthest factor of
// 1.732 with cells 100 wide gives about 273; with no modules the size is one cell.
zCInt2 zCVhShipGridPicto::ComputeFitSize(const zCInt2& cell) const {
  zFloat fDown = 0.0f, fAcross = 0.0f;
  ForEachModuleCell([&](zInt32 x, zInt32 y, zUInt32) {
    fDown = std::max(fDown, std::fabs(zFloat(x) * 1.5f));
    fAcross = std::max(fAcross, std::fabs(zFloat(y) * kSqrt3 + zFloat(GridRowParity(x)) * kHalfSqrt3));
  });
  return zCInt2(cell.m_iX + zSaturateToInt32(zFloat(cell.m_iX) * fAcross),
                cell.m_iY + zSaturateToInt32(zFloat(cell.m_iY) * fDown));
}

void zCVhShipGridPicto::FitToShape() {
  const zCInt2 size = ComputeFitSize(GetCellSize());
  SetSize(size.m_iX, size.m_iY);
}

// Refills the list in paint order. The health view reads the cell states and needs no library,
// unlike the module view.
void zCVhShipGridPicto::CollectQuads(const zCInt2& cell, std::vector<zSVhShipGridQuad>& quads) const {
  quads.clear();
  if (!m_pShape) return;
  if (!m_bHealthView) {
    ForEachModuleCell([&](zInt32 x, zInt32 y, zUInt32 uPicture) {
      quads.push_back({uPicture, zVhShipGridCellOffset(x, y, cell)});
    });
    return;
  }
  const zCTHexGrid<zCHexCell>& grid = m_pShape->m_oGrid;
  const zUInt uWidth = grid.m_u2Size.m_uX;
  for (zUInt i = 0; i < m_aoCellStates.GetCount() && uWidth != 0; ++i) {
    const zSVhShipGridCellState& state = m_aoCellStates[i];
    const zFloat h = state.m_fHealth;
    // Written as a negation so that NaN is skipped along with negative health.
    if (!(h >= 0.0f)) continue;
    const zCInt2 at = zVhShipGridCellOffset(zInt32(i % uWidth) - grid.m_i2Center.m_iX,
                                            zInt32(i / uWidth) - grid.m_i2Center.m_iY, cell);
    // Pictures 5-7 grade the background of a plain cell, 8-10 the overlay of a flagged one.
    const zUInt32 uBase = state.m_bFlag ? zUInt32(GreenOverlay) : zUInt32(GreenBackground);
    // At health 0.6 a plain cell gets picture 6 and then 8 over it, while a flagged cell gets only
    // 9. At exactly 0 a plain cell keeps just picture 8 and a flagged one draws nothing.
    if (h > 0.0f) quads.push_back({uBase + (h >= 0.75f ? 0u : h >= 0.5f ? 1u : 2u), at});
    if (!state.m_bFlag) quads.push_back({GreenOverlay, at});
  }
}

void zCVhShipGridPicto::Draw(zSUIRenderContext* pContext) {
  if (!m_pShape) return;
  const zCInt2 cell = GetCellSize();
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  // Half a cell is taken off because the quad offsets place a picture's top left corner, and the
  // cell at (0, 0) must sit in the middle.
  const zFloat fCentreX = topLeft.m_fX + zFloat(GetWidth() / 2 - cell.m_iX / 2);
  const zFloat fCentreY = topLeft.m_fY + zFloat(GetHeight() / 2 - cell.m_iY / 2);
  CollectQuads(cell, m_aoQuads);
  const zCColor colour = GridPictoWhite(GetEffectiveOpacity());
  for (const zSVhShipGridQuad& quad : m_aoQuads) {
    const zCVec2 at(fCentreX + zFloat(quad.m_i2Offset.m_iX), fCentreY + zFloat(quad.m_i2Offset.m_iY));
    zVhDrawPicture(*pContext, m_arPictures[quad.m_uPicture], at,
                   zCVec2(at.m_fX + zFloat(cell.m_iX), at.m_fY + zFloat(cell.m_iY)), colour);
  }
}
