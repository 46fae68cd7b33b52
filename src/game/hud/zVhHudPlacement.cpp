/*
 * Projects world points onto the desktop to place HUD windows there, and builds the bullet texts
 * and picto rows of the tool tips. For placement, the view-projection is taken at the root
 * window's size, the point becomes x and y around the screen centre, and those become a top-left
 * pixel. The picto helpers share one zSVhPictoRows record, whose counts decide where the next item
 * goes.
 */
#include "game/hud/zVhHudPlacement.h"

#include "common/core/zRoutines.h"
#include "common/math/zScalar.h"
#include "engine/scene3d/zCamera.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhToolTip.h"

#include <algorithm>
#include <cmath>

namespace {

// How far out a point on the camera plane is put: beyond every allowed extent (at most 1), and
// small enough that positions computed from it stay well inside the 32-bit range.
constexpr zDouble kCameraPlaneReach = 1e4;

// The card-description keys of the two titles.
constexpr zUInt32 kNotesTitleKey = 17;
constexpr zUInt32 kDetailsTitleKey = 18;

}  // namespace

zSVhScreenPoint zVhProjectToScreen(const zCVec3& point, const zCMatrix4& m) {
  const zDouble px = point.m_fX, py = point.m_fY, pz = point.m_fZ;
  // Elements c, 4 + c, 8 + c and 12 + c form one column; the last is the translation, added whole
  // because the point's w is 1.
  auto clip = [&](zInt c) {
    return px * zDouble(m[c]) + py * zDouble(m[4 + c]) + pz * zDouble(m[8 + c]) + zDouble(m[12 + c]);
  };
  const zDouble x = clip(0), y = clip(1), z = clip(2), w = clip(3);
  zSVhScreenPoint out;
  // Tested before any division by w. Only the direction of (x, y) is kept: clip (3, 4) has length
  // 5 and lands at (6000, 8000). A zero or non-finite length leaves the point at the centre.
  if (std::fabs(w) < kVhCameraPlaneW) {
    const zDouble length = std::sqrt(x * x + y * y);
    out.m_bBehind = true;
    if (length > 0.0 && std::isfinite(length)) {
      out.m_fX = zFloat(x / length * kCameraPlaneReach);
      out.m_fY = zFloat(y / length * kCameraPlaneReach);
    }
    return out;
  }
  out.m_fX = zFloat(x / w);
  out.m_fY = zFloat(y / w);
  out.m_bBehind = zFloat(z / w) > 1.0f;
  // With a negative w the division has flipped both signs, and this turns them back: clip (2, 1,
  // -3, -2) divides to (-1, -0.5) at depth 1.5 and ends as (1, 0.5).
  if (out.m_bBehind) {
    out.m_fX = -out.m_fX;
    out.m_fY = -out.m_fY;
  }
  return out;
}

void zVhViewProjectionFor(const zCUIWindow& window, const zCCamera& camera, zCMatrix4& out) {
  // A window without a root is measured against itself. Negative sizes count as 0, since the
  // unsigned cast would turn them into huge ones.
  const zCUIWindow* pScreen = window.GetRoot() ? window.GetRoot() : &window;
  camera.GetViewProjection(zUInt32(std::max(pScreen->GetWidth(), 0)), zUInt32(std::max(pScreen->GetHeight(), 0)), out);
}

zFloat zVhDirectionAngle(zFloat fX, zFloat fY) {
  const zDouble length = std::sqrt(zDouble(fX) * fX + zDouble(fY) * fY);
  // The zero direction, and one that overflowed, count as (0, 0): acos(0) is pi/2.
  if (!(length > 0.0) || !std::isfinite(length)) return zHALF_PI;
  // The clamp keeps a rounded quotient inside the domain of acos, which covers only 0 to pi. The
  // sign of x picks the half: (-1, 0) stays at pi/2, (1, 0) becomes 3 pi/2.
  const zFloat fAngle = zFloat(std::acos(std::clamp(zDouble(fY) / length, -1.0, 1.0)));
  return fX / zFloat(length) > 0.0f ? z2PI - fAngle : fAngle;
}

zFloat zVhScreenDirectionAngle(const zCVec3& p, const zCMatrix4& m, zFloat fAspect) {
  const zFloat a = (p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8]) * fAspect;
  const zFloat b = p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9];
  return zVhDirectionAngle(a, b);
}

zCInt2 zVhScreenPosition(zFloat fX, zFloat fY, zFloat fHalfScreenW, zFloat fHalfScreenH, zFloat fHalfW, zFloat fHalfH) {
  // Each term is truncated by itself, and y is subtracted because pixels count downwards. On a
  // 1920 x 1080 screen, (0.5, 0.5) with a 100 x 40 window gives (1440 - 50, 270 - 20) = (1390,
  // 250).
  return zCInt2(zSaturateToInt32(fX * fHalfScreenW + fHalfScreenW) - zSaturateToInt32(fHalfW),
                zSaturateToInt32(fHalfScreenH - fY * fHalfScreenH) - zSaturateToInt32(fHalfH));
}

void zVhPlaceWindowAtWorldPoint(const zCVec3& point, zCUIWindow& window, const zCCamera& camera) {
  zCMatrix4 m;
  zVhViewProjectionFor(window, camera, m);
  const zCUIWindow* pScreen = window.GetRoot() ? window.GetRoot() : &window;
  const zSVhScreenPoint p = zVhProjectToScreen(point, m);
  const zFloat fHalfW = zFloat(pScreen->GetWidth()) * 0.5f, fHalfH = zFloat(pScreen->GetHeight()) * 0.5f;
  // Uses the window's present size, so size it before placing it; a later resize leaves it off
  // centre.
  const zCInt2 at = zVhScreenPosition(p.m_fX, p.m_fY, fHalfW, fHalfH, zFloat(window.GetWidth()) * 0.5f,
                                      zFloat(window.GetHeight()) * 0.5f);
  window.SetX(at.m_iX);
  window.SetY(at.m_iY);
}

void zVhFormatInfoBulletList(zCString& out, zCVhGameUiManager& hud, const zCStringView& detail1,
                             const zCStringView& detail2, const zCStringView& detail3, const zCStringView& note) {
  out.Clear();
  if (!detail1.IsEmpty()) {
    out.Append(hud.GetCardDescText(kDetailsTitleKey));
    for (const zCStringView* pDetail : {&detail1, &detail2, &detail3}) {
      if (pDetail->IsEmpty()) continue;
      out.Append("\n- "_zl);
      out.Append(*pDetail);
    }
    // Added only between the two parts, so a note without details starts at the top.
    if (!note.IsEmpty()) out.Append("\n\n"_zl);
  }
  if (!note.IsEmpty()) {
    out.Append(hud.GetCardDescText(kNotesTitleKey));
    out.Append("\n- "_zl);
    out.Append(note);
  }
}

zCUIPicture* zVhNewPictoItem(zSVhPictoRows& rows, const zCResourceHandle& texture) {
  zCUIPicture* pPicto = zNewUIPicture();
  const zCInt2 size = rows.m_pHudManager->ScaleSizeTruncated(zCInt2(kVhPictoSize, kVhPictoSize));
  pPicto->SetSizeRaw(size.m_iX, size.m_iY);
  pPicto->SetTexture(texture);
  // A provisional place: zVhAddItemToRow replaces it with the row's slot.
  if (rows.m_pParent)
    pPicto->SetPosition(rows.m_pParent->m_iInsetX, rows.m_pParent->m_iHeaderHeight + rows.m_pParent->m_iInsetY);
  return pPicto;
}

zCInt2 zVhPictoSlot(const zCVhGameUiManager& hud, zUInt32 uRow, zUInt32 uIndex) {
  // Before scaling, index 2 of the first row is at 88 * 2 + 16 = 192 across and 72 down; the
  // second row's top is 160. The row is not checked, so it must be 0 or 1.
  static constexpr zInt32 kRowTops[2] = {kVhPictoRowMargin + 56, kVhPictoRowMargin + 144};
  return zCInt2(hud.ScaleRounded(zFloat(kVhPictoPitch * zInt32(uIndex) + kVhPictoRowMargin)),
                hud.ScaleRounded(zFloat(kRowTops[uRow])));
}

zCUIPicture* zVhAddItemToRow(zSVhPictoRows& rows, zCUIPicture* pItem, zUInt32 uRow) {
  zUInt32& uCount = uRow == 0 ? rows.m_uFirstRowCount : rows.m_uSecondRowCount;
  if (rows.m_pParent) zCUIWindow::SetParent(pItem, rows.m_pParent);
  // The count is read before it grows, so it is the index of the next free slot.
  pItem->SetPosition(zVhPictoSlot(*rows.m_pHudManager, uRow, uCount));
  ++uCount;
  rows.m_pLastPicto = pItem;
  return pItem;
}

zCUIPicture* zVhAddPictoToFirstRow(zSVhPictoRows& rows, const zCResourceHandle& texture) {
  return zVhAddItemToRow(rows, zVhNewPictoItem(rows, texture), 0);
}

zCUIPicture* zVhAddPictoToSecondRow(zSVhPictoRows& rows, const zCResourceHandle& texture) {
  return zVhAddItemToRow(rows, zVhNewPictoItem(rows, texture), 1);
}
