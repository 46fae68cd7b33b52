/*
 * Draws the HUD's framed tool tips: a stretched frame picture and, depending on the kind, a title,
 * a value, a bonus line and a grid of level pictures. Each kind's Draw passes its own splits to
 * the shared DrawFrame first and lays the rest over the result. The ship and group tips draw
 * nothing at all, not even the frame, while their list of levels is empty. Sizes follow the HUD
 * manager's scale, and the text depends on that manager for its fonts.
 */
#include "game/hud/zVhFramedToolTips.h"

#include "common/core/zRoutines.h"
#include "common/core/zString.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"

#include <cmath>

namespace {

constexpr zUInt32 kTextFont = 4;
constexpr zUInt32 kActionTitleFont = 2;
// Multiplied by half a cell's width, these give a step of about 0.866 of a cell between columns
// and a shift of about 0.433 for an odd row.
constexpr zFloat kSqrt3 = 1.7320508f;
constexpr zFloat kHalfSqrt3 = 0.8660254f;
const zCColor kActionTitleColour(0.0f, 1.0f, 0.9294f, 1.0f);

zCColor White(zFloat fAlpha) { return zCColor(1.0f, 1.0f, 1.0f, fAlpha); }

}  // namespace

// The limits belong to the higher level: 0.75 is high and 0.5 medium, and anything above 0 is at
// least low. Zero, negative values and NaN, which fails every comparison, end as empty.
zEVhLevelPicture zVhLevelPictureOf(zFloat fValue) {
  if (fValue >= 0.75f) return kVhLevelHigh;
  if (fValue >= 0.5f) return kVhLevelMedium;
  if (fValue > 0.0f) return kVhLevelLow;
  return kVhLevelEmpty;
}

// ---------------------------------------------------------------------------------------------------
// What the four kinds share

zCVhFramedToolTip::zCVhFramedToolTip() {
  SetMargins(0);
  // Like every tool tip, it never takes the pointer from the element it describes.
  SetTakesMouse(false);
}

zCVhFramedToolTip::~zCVhFramedToolTip() { m_rFrame.Release(); }

zFloat zCVhFramedToolTip::Scale() const { return m_pHudManager ? m_pHudManager->GetUIScale() : 1.0f; }

zInt32 zCVhFramedToolTip::T(zFloat fValue) const { return zSaturateToInt32(fValue * Scale()); }

zFloat zCVhFramedToolTip::FrameAlpha() const {
  const zFloat fAlpha = GetEffectiveOpacity();
  // Being disabled anywhere up the tree leaves a quarter of the opacity: 0.8 becomes 0.2.
  return IsEnabledInTree() ? fAlpha : fAlpha * 0.25f;
}

void zCVhFramedToolTip::DrawFrame(zSUIRenderContext& context, const zSVhFrameSplits& splits) const {
  zCTResourceRef<zCTexture>& frame = const_cast<zCTResourceRef<zCTexture>&>(m_rFrame);
  const zCInt2 texture = zVhPictureSize(frame);
  zI2dRenderModule* pModule = context.GetModule();
  // A picture without a size has nothing to split, so the frame is left out; the caller's text and
  // pictures still follow.
  if (texture.m_iX == 0 || texture.m_iY == 0 || !pModule) return;
  const zFloat s = Scale();
  const auto round = [this](zInt32 v) { return m_pHudManager ? m_pHudManager->ScaleRounded(zFloat(v)) : v; };
  const zInt32 w = GetWidth(), h = GetHeight();
  // Four points along the diagonal, in texture pixels here and in window pixels below, mark off
  // three columns and three rows: corners, edges and middle.
  const zCVec2 texels[4] = {zCVec2(0.0f, 0.0f), zCVec2(zFloat(splits.m_iLeft), zFloat(splits.m_iTop)),
                            zCVec2(zFloat(splits.m_iRight), zFloat(splits.m_iBottom)),
                            zCVec2(zFloat(texture.m_iX), zFloat(texture.m_iY))};
  // The borders keep their scaled thickness and the middle takes what is left, so the far splits
  // are measured back from the window's edge. With a texture 64 wide, a right split at 48, a
  // window 300 wide and scale 1, the right border starts at 300 - 16 = 284.
  const zCInt2 local[4] = {zCInt2(0, 0), zCInt2(round(splits.m_iLeft), round(splits.m_iTop)),
                           zCInt2(w - zSaturateToInt32(zFloat(texture.m_iX - splits.m_iRight) * s),
                                  h - zSaturateToInt32(zFloat(texture.m_iY - splits.m_iBottom) * s)),
                           zCInt2(w, h)};
  const zCInt2 origin = context.m_i2Origin;
  zCVec2 corners[4];
  for (int k = 0; k < 4; ++k)
    corners[k] = context.m_oDraw.ToScreen(zCVec2(zFloat(origin.m_iX + local[k].m_iX), zFloat(origin.m_iY + local[k].m_iY)));
  pModule->DrawFrameEx(frame.Peek(), texels, corners, White(FrameAlpha()));
}

void zCVhFramedToolTip::DrawText(zSUIRenderContext& context, const zCStringView& text, const zCInt2& corner,
                                 const zCInt2& size, zUInt32 uFont, const zCColor& colour, zUInt32 uHAlign) const {
  zI2dRenderModule* pModule = context.GetModule();
  // Without a HUD manager there is no font and so no text, though the frame and pictures are still
  // drawn at scale 1.
  const zCFont* pFont = m_pHudManager ? m_pHudManager->GetFont(uFont).Peek() : nullptr;
  if (!pModule || !pFont || text.GetLength() == 0) return;
  const zS2dDrawContext& draw = context.m_oDraw;
  // The corner counts from the window's origin, not from its client area: callers add the margin
  // themselves where they want it.
  const zCVec2 min(zFloat(context.m_i2Origin.m_iX + corner.m_iX), zFloat(context.m_i2Origin.m_iY + corner.m_iY));
  const zCVec2 max(min.m_fX + zFloat(size.m_iX), min.m_fY + zFloat(size.m_iY));
  pModule->DrawTextBox(pFont, text, draw.ToScreen(min), draw.ToScreen(max), colour, draw.m_fScale, uHAlign, 1, false);
}

void zCVhFramedToolTip::DrawPictureAt(zSUIRenderContext& context, zCTResourceRef<zCTexture>& picture,
                                      const zCInt2& corner, const zCInt2& size) const {
  const zCVec2 min(zFloat(context.m_i2Origin.m_iX + corner.m_iX), zFloat(context.m_i2Origin.m_iY + corner.m_iY));
  zVhDrawPicture(context, picture, min, zCVec2(min.m_fX + zFloat(size.m_iX), min.m_fY + zFloat(size.m_iY)),
                 White(FrameAlpha()));
}

zCInt2 zCVhFramedToolTip::LevelCellSize(zCTResourceRef<zCTexture>& picture) const {
  const zCInt2 size = zVhPictureSize(picture);
  return zCInt2(T(zFloat(size.m_iX)), T(zFloat(size.m_iY)));
}

void zCVhFramedToolTip::DrawTitleAndValue(zSUIRenderContext& context, zFloat fValue) const {
  const zInt32 H = T(40.0f), m = T(12.0f);
  const zCInt2 client = GetMarginTopLeft();
  const zCColor colour = White(FrameAlpha());
  // The title stops where the value's box begins. In a client width of 300 at scale 1 it runs from
  // 12 to 208, and the value's box from 208 to 288.
  DrawText(context, m_sTitle, zCInt2(client.m_iX + m, client.m_iY), zCInt2(GetClientWidth() - 2 * (H + m), H), kTextFont,
           colour, 0);
  // Written as a negated test so that NaN is left out along with zero and negative values.
  if (!(fValue > 0.0f)) return;
  const zCFormattedText text("%1.0f", double(fValue));
  const zInt32 iRight = client.m_iX + GetClientWidth() - m;
  DrawText(context, zCStringView::FromSz(text.GetText()), zCInt2(iRight - 2 * H, client.m_iY), zCInt2(2 * H, H),
           kTextFont, colour, 2);
}

// ---------------------------------------------------------------------------------------------------
// The hex tool tip

zCVhHexToolTip::~zCVhHexToolTip() {
  for (zCTArray<zUInt32>& list : m_aauLists) list.FreeStorage();
  for (zCTResourceRef<zCTexture>& picture : m_arPictures) picture.Release();
}

void zCVhHexToolTip::Draw(zSUIRenderContext* pContext) { DrawFrame(*pContext, kSplits); }

// ---------------------------------------------------------------------------------------------------
// The ship tool tip

zCVhShipToolTip::~zCVhShipToolTip() {
  m_oCells.Clear();
  for (zCTResourceRef<zCTexture>& picture : m_arLevelPictures) picture.Release();
  for (zCTResourceRef<zCTexture>& picture : m_arBackLevelPictures) picture.Release();
}

zCInt2 zCVhShipToolTip::CellCorner(zUInt32 uIndex, const zCInt2& cell) const {
  const zInt32 H = T(40.0f), m = T(12.0f);
  const zInt32 ox = m_oCells.m_i2Center.m_iX, oy = m_oCells.m_i2Center.m_iY;
  const zFloat cw = zFloat(cell.m_iX), ch = zFloat(cell.m_iY);
  // The start is moved by the centre cell's own offset. With a 40 x 40 cell, scale 1 and a centre
  // of (1, 2), that is about 86.6 pixels past the margin across, and 40 + 12 + 30 = 82 down. A
  // cell with coordinates (0, 0) lands exactly there.
  const zInt32 x0 = m + zSaturateToInt32(0.5f * cw * (kSqrt3 * zFloat(oy) + kHalfSqrt3 * zFloat(ox % 2)));
  const zInt32 y0 = H + m + zSaturateToInt32(0.75f * ch * zFloat(ox));
  const zCInt2 at = zVhGridIndexToCell(m_oCells, uIndex);
  // m_iX counts rows and m_iY columns. Rows are three quarters of a cell apart, so they interlock:
  // in the same 40 x 40 case, cell (1, 0) lies 30 lower and about 17.3 to the right of (0, 0).
  return zCInt2(x0 + zSaturateToInt32(0.5f * cw * (kSqrt3 * zFloat(at.m_iY) + kHalfSqrt3 * zFloat(at.m_iX % 2))),
                y0 + zSaturateToInt32(0.75f * ch * zFloat(at.m_iX)));
}

void zCVhShipToolTip::Draw(zSUIRenderContext* pContext) {
  const zUInt32 uCount = m_oCells.m_aoCells.GetCount();
  if (uCount == 0) return;
  DrawFrame(*pContext, kSplits);
  DrawTitleAndValue(*pContext, m_fValue);
  const zInt32 m = T(12.0f), iBonusHeight = T(32.0f);
  // The bonus line is measured up from the bottom: with a client height of 200 at scale 1 it takes
  // 156 to 188.
  if (m_fBonus > 0.0f) {
    const zCFormattedText text("Bonus : %1.0f", double(m_fBonus));
    const zCInt2 client = GetMarginTopLeft();
    DrawText(*pContext, zCStringView::FromSz(text.GetText()),
             zCInt2(client.m_iX + m, client.m_iY + GetClientHeight() - m - iBonusHeight),
             zCInt2(GetClientWidth() - 2 * m, iBonusHeight), kTextFont, White(FrameAlpha()), 0);
  }
  // A shape without a width names no cell: the owner left it unset.
  if (m_oCells.m_u2Size.m_uX == 0) return;
  // The empty level's picture sets the size for every cell, and the other levels are stretched to
  // it.
  const zCInt2 cell = LevelCellSize(m_arLevelPictures[kVhLevelEmpty]);
  if (cell.m_iX == 0 || cell.m_iY == 0) return;
  for (zUInt32 i = 0; i < uCount; ++i) {
    const zSVhShipToolTipCell& c = m_oCells.m_aoCells[i];
    // A negative foreground marks a gap in the shape and drops the cell's background as well.
    if (c.m_fForeground < 0.0f) continue;
    const zCInt2 at = CellCorner(i, cell);
    // The background goes first so that the foreground covers it. Zero still draws the empty back
    // picture; a negative value draws none.
    if (c.m_fBackground >= 0.0f)
      DrawPictureAt(*pContext, m_arBackLevelPictures[zVhLevelPictureOf(c.m_fBackground)], at, cell);
    DrawPictureAt(*pContext, m_arLevelPictures[zVhLevelPictureOf(c.m_fForeground)], at, cell);
  }
}

// ---------------------------------------------------------------------------------------------------
// The group tool tip

zCVhGroupToolTip::~zCVhGroupToolTip() {
  m_afLevels.FreeStorage();
  for (zCTResourceRef<zCTexture>& picture : m_arLevelPictures) picture.Release();
}

void zCVhGroupToolTip::Draw(zSUIRenderContext* pContext) {
  const zUInt32 uCount = m_afLevels.GetCount();
  if (uCount == 0) return;
  DrawFrame(*pContext, kSplits);
  DrawTitleAndValue(*pContext, m_fValue);
  const zCInt2 cell = LevelCellSize(m_arLevelPictures[kVhLevelEmpty]);
  if (cell.m_iX == 0 || cell.m_iY == 0) return;
  const zInt32 H = T(40.0f), m = T(12.0f);
  // No column count would divide by zero: the levels then stand in one row.
  const zUInt32 uColumns = m_uColumns ? m_uColumns : uCount;
  for (zUInt32 i = 0; i < uCount; ++i) {
    // Levels fill row by row. With three columns, a 20 x 20 cell and scale 1, index 4 is column 1
    // of row 1 and stands at (32, 72).
    const zCInt2 at(m + zInt32(i % uColumns) * cell.m_iX, H + m + zInt32(i / uColumns) * cell.m_iY);
    DrawPictureAt(*pContext, m_arLevelPictures[zVhLevelPictureOf(m_afLevels[i])], at, cell);
  }
}

// ---------------------------------------------------------------------------------------------------
// The hex-action tool tip

zCVhHexActionToolTip::~zCVhHexActionToolTip() = default;

void zCVhHexActionToolTip::Draw(zSUIRenderContext* pContext) {
  DrawFrame(*pContext, kSplits);
  // The band is a little taller than the 40 units of the ship and group tips. At scale 1 and a
  // client width of 300, the title gets 300 - 2 * 57 = 186 pixels; an empty title leaves the frame
  // alone.
  const zInt32 iBand = T(45.0f), m = T(12.0f);
  const zCInt2 client = GetMarginTopLeft();
  DrawText(*pContext, m_sTitle, zCInt2(client.m_iX + m, client.m_iY), zCInt2(GetClientWidth() - 2 * (iBand + m), iBand),
           kActionTitleFont, kActionTitleColour, 0);
}
