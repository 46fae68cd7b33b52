/*
 * Paints the two ramp editors and edits the value of the grabbed key. Both Draw methods walk the
 * keys with FindIf, answering false so that the walk goes on, and turn a key's time into an x
 * across the client width. EditGrabbedKey opens a modal window whose callback writes the new value
 * back with SetKey at m_fGrabbedTime, notifies the editor's listeners and then runs OnRampEdited.
 * The grabbed time therefore has to stay the same while that window is open.
 */
#include "engine/ui/zUIRampWindows.h"

#include "common/core/zFormatBraces.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/ui/zUIColorPick.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIManager.h"

#include <cstdlib>

#include <cfloat>

namespace {

const zCColor kRampBlack(0.0f, 0.0f, 0.0f, 1.0f);
const zCColor kRampWhite(1.0f, 1.0f, 1.0f, 1.0f);
const zCColor kRampRed(1.0f, 0.0f, 0.0f, 1.0f);
const zCColor kRampCurve(0.0f, 0.0f, 0.5f, 1.0f);

// Window pixels to the module's through the context's scale and offset.
struct zSRampPainter {
  // Both are references, so a painter is made for one Draw call and not kept.
  zSUIRenderContext& m_rContext;
  zI2dRenderModule& m_rModule;

  zCVec2 At(zFloat x, zFloat y) const { return m_rContext.m_oDraw.ToScreen(zCVec2(x, y)); }
  zCVec2 Size(zFloat w, zFloat h) const { return m_rContext.m_oDraw.ToScreenSize(zCVec2(w, h)); }
  zFloat LineWidth() const { return m_rContext.m_oDraw.m_fScale; }
  void Fill(zFloat x, zFloat y, zFloat w, zFloat h, const zCColor& colour) const {
    m_rModule.FillRect(At(x, y), Size(w, h), colour);
  }
  void Outline(zFloat x, zFloat y, zFloat w, zFloat h, const zCColor& colour) const {
    m_rModule.DrawRect(At(x, y), Size(w, h), LineWidth(), colour);
  }
  // A horizontal gradient from one colour on the left to the other on the right.
  void Gradient(zFloat x, zFloat y, zFloat w, zFloat h, const zCColor& from, const zCColor& to) const {
    const zCColor corners[4] = {from, from, to, to};
    m_rModule.FillGradientRect(At(x, y), Size(w, h), corners);
  }
  // The key marker, red for the grabbed key, with its swatch.
  void Key(zFloat x, zFloat y, bool bGrabbed, const zCColor& swatch) const {
    // The swatch goes second because it overlaps the marker: at y 100 the marker covers 102 to 106
    // and the swatch 103 to 107.
    Fill(x - 2.0f, y + 2.0f, 6.0f, 4.0f, bGrabbed ? kRampRed : kRampBlack);
    Fill(x - 1.0f, y + 3.0f, 2.0f, 4.0f, swatch);
  }
};

// The ramp area of an editor: its left and top in window pixels and its inner size.
struct zSRampArea {
  zInt32 m_iLeft, m_iTop, m_iWidth, m_iHeight;
  // Truncates to whole pixels: with left 10 and width 200, time 0.333 gives 10 + 66 = 76.
  zInt32 KeyX(zFloat t) const { return m_iLeft + zInt32(zFloat(m_iWidth) * t); }
};

// The top is moved down by 10 but the height stays the full client height, so callers take 20 off
// it. With a height of 120 the ramp gets 100 rows, which leaves 10 above it and 10 below for the
// key markers.
zSRampArea zRampAreaOf(const zCUIWindow& window, const zSUIRenderContext& context) {
  return {context.m_i2Origin.m_iX + window.GetLeftMargin(), context.m_i2Origin.m_iY + window.GetTopMargin() + 10,
          window.GetClientWidth(), window.GetClientHeight()};
}

// Alpha is forced to 1 so that a transparent key still shows its colour; the alpha itself is drawn
// apart, as grey.
zCColor zRampOpaque(const zCColor& c) { return zCColor(c.m_fR, c.m_fG, c.m_fB, 1.0f); }
zCColor zRampAlphaGrey(const zCColor& c) { return zCColor(c.m_fA, c.m_fA, c.m_fA, 1.0f); }

}  // namespace

void zCUIColorRamp::Draw(zSUIRenderContext* pContext) {
  zI2dRenderModule* pModule = pContext->GetModule();
  if (!pModule) return;
  const zSRampPainter paint{*pContext, *pModule};
  const zSRampArea area = zRampAreaOf(*this, *pContext);
  const zInt32 iArea = area.m_iHeight - 20;
  const zFloat fLeft = zFloat(area.m_iLeft), fTop = zFloat(area.m_iTop), fBand = zFloat(iArea) / 3.0f;
  // The three bands are the backdrop. The gradients painted over them are opaque, so the bands
  // stay visible only where no span is drawn.
  paint.Fill(fLeft, fTop, zFloat(area.m_iWidth), fBand, kRampWhite);
  paint.Fill(fLeft, fTop + fBand, zFloat(area.m_iWidth), fBand, kRampBlack);
  paint.Fill(fLeft, fTop + 2.0f * fBand, zFloat(area.m_iWidth), fBand, kRampWhite);
  paint.Outline(fLeft, fTop - 1.0f, zFloat(area.m_iWidth + 1), zFloat(area.m_iHeight - 19), kRampBlack);

  // With a top of 50 and a height of 120, y0 is 49, ys 82 and yb 149: alpha takes the upper third
  // and colour the rest.
  const zInt32 y0 = area.m_iTop - 1, yb = y0 + iArea, ys = y0 + iArea / 3;
  // Fills from x to x2: the colours below, their alphas as grey above.
  const auto span = [&](zInt32 x, zInt32 x2, const zCColor& from, const zCColor& to) {
    paint.Gradient(zFloat(x), zFloat(ys), zFloat(x2 - x), zFloat(yb - ys), zRampOpaque(from), zRampOpaque(to));
    paint.Gradient(zFloat(x), zFloat(y0), zFloat(x2 - x), zFloat(ys - y0), zRampAlphaGrey(from), zRampAlphaGrey(to));
  };
  // Points at the pair of the visit before, so the ramp must not change during the walk.
  const zCColorRamp::Pair* pPrevious = nullptr;
  zUInt32 uKeys = 0;
  m_oRamp.FindIf([&](const zCColorRamp::Pair& pair) {
    const zInt32 x = area.KeyX(pair.m_Key);
    // Compared exactly: the grabbed time has to be the key's own time, not a recomputed one.
    paint.Key(zFloat(x), zFloat(yb), pair.m_Key == m_fGrabbedTime, zRampOpaque(pair.m_Value));
    if (pPrevious) span(area.KeyX(pPrevious->m_Key), x, pPrevious->m_Value, pair.m_Value);
    pPrevious = &pair;
    ++uKeys;
    return false;
  });
  if (!pPrevious) return;
  const zInt32 iRight = area.m_iLeft + area.m_iWidth;
  // Past the last key its value holds to the right edge, and a single key fills the whole width.
  // With width 200 and the last key at 0.75, the closing span runs from 150 to 200; a last key at
  // 1 leaves no width to fill.
  if (uKeys == 1) span(area.m_iLeft, iRight, pPrevious->m_Value, pPrevious->m_Value);
  else if (pPrevious->m_Key != 1.0f) span(area.KeyX(pPrevious->m_Key), iRight, pPrevious->m_Value, pPrevious->m_Value);
}

// Values 2 and 5 give the range 0 to 5, while -3 and -1 give -3 to -1, as only the lower end is
// pulled to 0. Draw scales by the stored range and does not recompute it, so code that changes
// m_oRamp directly has to call this too.
void zCUIFloatRamp::OnRampEdited() {
  zFloat fMin = FLT_MAX, fMax = -FLT_MAX;
  m_oRamp.FindIf([&](const zCFloatRamp::Pair& pair) {
    if (pair.m_Value < fMin) fMin = pair.m_Value;
    if (pair.m_Value > fMax) fMax = pair.m_Value;
    return false;
  });
  if (fMin > 0.0f) fMin = 0.0f;
  m_fMinimum = fMin;
  m_fMaximum = fMax;
}

void zCUIFloatRamp::Draw(zSUIRenderContext* pContext) {
  zI2dRenderModule* pModule = pContext->GetModule();
  if (!pModule) return;
  const zSRampPainter paint{*pContext, *pModule};
  const zSRampArea area = zRampAreaOf(*this, *pContext);
  const zFloat fLeft = zFloat(area.m_iLeft), fTop = zFloat(area.m_iTop);
  paint.Fill(fLeft, fTop, zFloat(area.m_iWidth), zFloat(area.m_iHeight - 20), kRampWhite);
  paint.Outline(fLeft, fTop - 1.0f, zFloat(area.m_iWidth + 1), zFloat(area.m_iHeight - 19), kRampBlack);

  // One less than the filled height, so that the minimum falls on the last filled row and the
  // maximum on the first.
  const zInt32 h = area.m_iHeight - 21;
  const zFloat fRange = m_fMaximum - m_fMinimum;
  // An empty range has no height to scale by: such a curve lies on the bottom line.
  const auto yOf = [&](zFloat v) {
    // For a range of 0 to 5 and h = 99, value 2 lies 39 rows (39.6 truncated) above the bottom
    // line.
    return area.m_iTop + h - (fRange != 0.0f ? zInt32((v - m_fMinimum) * zFloat(h) / fRange) : 0);
  };
  bool bHasPrevious = false;
  zCVec2 previous;
  m_oRamp.FindIf([&](const zCFloatRamp::Pair& pair) {
    const zInt32 x = area.KeyX(pair.m_Key);
    paint.Key(zFloat(x), zFloat(area.m_iTop + h), pair.m_Key == m_fGrabbedTime, kRampWhite);
    const zCVec2 point(zFloat(x), zFloat(yOf(pair.m_Value)));
    // Lines join neighbouring keys only; nothing is drawn before the first key or after the last.
    if (bHasPrevious) pModule->DrawLine(paint.At(previous.m_fX, previous.m_fY), paint.At(point.m_fX, point.m_fY), paint.LineWidth(), kRampCurve);
    previous = point;
    bHasPrevious = true;
    return false;
  });

  const zCFont* pFont = PeekFont();
  const zFloat fLineHeight = zFloat(GetFontLineHeight());
  zCString maximum, minimum;
  zFormatBraces("{0}", maximum, m_fMaximum);
  zFormatBraces("{0}", minimum, m_fMinimum);
  pModule->DrawTextAt(pFont, maximum, paint.At(fLeft, fTop), kRampBlack);
  pModule->DrawTextAt(pFont, minimum, paint.At(fLeft, fTop + zFloat(h) - fLineHeight), kRampBlack);
  if (HasGrabbedKey()) {
    zCString grabbed;
    zFormatBraces("({0},{1})", grabbed, m_fGrabbedTime, m_oRamp.GetValue(m_fGrabbedTime));
    // The width is measured first because the label is aligned to the right edge; without a font
    // it counts as 0.
    const zFloat fWidth = pFont ? zFloat(zCFont::GetTextSizeInt(grabbed, *pFont, 1.0f, -1).m_iX) : 0.0f;
    pModule->DrawTextAt(pFont, grabbed, paint.At(fLeft + zFloat(area.m_iWidth) - fWidth, fTop), kRampBlack);
  }
}

// Expects a grabbed key. The picker reports later through OnPickResult, so this editor must still
// exist then.
void zCUIColorRamp::EditGrabbedKey() {
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return;
  zCColorPickWindow* pPicker = zNewColorPickWindow();
  pPicker->SetColor(m_oRamp.GetValue(m_fGrabbedTime));
  pPicker->m_oOnResult.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zCUIColorRamp::OnPickResult>(this));
  pManager->ShowModalAtPoint(pPicker);
}

// The event's window is cast to the picker without a check, so bind this to a colour picker only.
void zCUIColorRamp::OnPickResult(zSUIActionEvent* pEvent) {
  m_oRamp.SetKey(m_fGrabbedTime, static_cast<zCColorPickWindow*>(pEvent->m_pWindow)->m_cColor);
  // A new event names this editor as the source in place of the picker and passes the flag on. The
  // key is already set, so listeners read the new colour.
  zSUIActionEvent event{this, pEvent->m_bFlag};
  Notify(&event);
  OnRampEdited();
  if (pEvent->m_bFlag) MakeKeyWindow();
}

void zCUIFloatRamp::EditGrabbedKey() {
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return;
  zCUISpinner* pSpinner = zNewUISpinner();
  pSpinner->SetParent(GetTopAncestor());
  // The title carries the value both ways: it is filled here and parsed again in OnSpinnerChanged.
  zCString title;
  zFormatBraces("{0}", title, m_oRamp.GetValue(m_fGrabbedTime));
  pSpinner->SetTitle(title);
  pSpinner->SetSize(100, 20);
  pSpinner->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zCUIFloatRamp::OnSpinnerChanged>(this));
  pSpinner->m_oOnKeyBefore.Bind(zSTCallback<void(zSUIKeyEvent*)>::Bind<&zCUIFloatRamp::OnSpinnerKey>(this));
  pManager->ShowModalAtPoint(pSpinner);
}

void zCUIFloatRamp::OnSpinnerChanged(zSUIActionEvent* pEvent) {
  const zCString& title = pEvent->m_pWindow->GetTitleRef();
  // atof reads the leading number and gives 0 when there is none, so "1.5x" sets 1.5 and "abc"
  // sets 0.
  m_oRamp.SetKey(m_fGrabbedTime, zFloat(std::atof(title.GetText())));
  zSUIActionEvent event{this, pEvent->m_bFlag};
  Notify(&event);
  // The range is recomputed after Notify, so listeners still see the old m_fMinimum and
  // m_fMaximum.
  OnRampEdited();
}

void zCUIFloatRamp::OnSpinnerKey(zSUIKeyEvent* pEvent) {
  constexpr zInt32 kEscape = 73, kReturn = 74;
  if (pEvent->m_iKey != kEscape && pEvent->m_iKey != kReturn) return;
  // Queued, since the spinner is still handling this key. Neither key writes or restores a value
  // here; what OnSpinnerChanged has set stays.
  if (zCUIManager* pManager = zCUIManager::Get()) pManager->QueueDelete(pEvent->m_pWindow);
}
