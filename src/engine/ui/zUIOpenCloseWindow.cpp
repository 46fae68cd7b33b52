/*
 * Builds a collapsible section out of a header label and a content panel stacked by the vertical
 * layout. Every change of state goes through SetOpen, whether it comes from a click or from a
 * key's remembered state, so the panel's visibility, the stored state and the listener stay in
 * step. The header's anchors leave room for the icon and the arrow, which Draw paints around the
 * label itself.
 */
#include "engine/ui/zUIOpenCloseWindow.h"

#include "common/core/zCursor.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIUnit.h"

namespace {

// A shared picture's size; nothing for a picture that is missing or still loading.
zCInt2 OpenClosePictureSize(zEUIPicture ePicture) {
  // The zero size lets callers do their sums without a check of their own: the space reserved for
  // a missing arrow shrinks to the fixed 2 pixels.
  const zCTexture* pPicture = zGetUIPicture(ePicture);
  if (!pPicture || !pPicture->HasSize()) return zCInt2(0, 0);
  return zCInt2(zInt32(pPicture->GetWidth()), zInt32(pPicture->GetHeight()));
}

}  // namespace

zCUIOpenCloseWindow::zCUIOpenCloseWindow() {
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0;
  m_pLayout = &zUIVerticalLayout;
  m_pHeader = zNewUILabel();
  m_pHeader->m_bDrawFrame = 0;
  m_pHeader->SetTitle("Open-Close"_zl);
  zCUIWindow::SetParent(m_pHeader, this);
  m_pPanel = zNewUIOpenCloseWindowPanel(this);
  zCUIWindow::SetParent(m_pPanel, this);
  // An empty reference still sets the header's anchors and runs the first layout, so this comes
  // after both children exist.
  SetIcon(zCTResourceRef<zCTexture>());
}

zCUIOpenCloseWindow* zNewUIOpenCloseWindow() { return new zCUIOpenCloseWindow(); }

// The flag and the panel change before the listener fires, so a listener that looks at the window
// sees the new state.
void zCUIOpenCloseWindow::SetOpen(bool bOpen) {
  m_bOpen = bOpen ? 1 : 0;
  m_pPanel->SetVisible(bOpen, false);
  if (!m_sKey.IsEmpty()) zUIOpenCloseStates::Set(m_sKey, bOpen);
  zSUIOpenCloseEvent event{this, m_bOpen};
  m_oOnToggled.Fire(&event);
}

void zCUIOpenCloseWindow::SetKey(const zCStringView& key, bool bDefaultOpen) {
  // Copied: the key outlives the caller's text.
  m_sKey.Clear();
  m_sKey.AppendRange(key, 0, key.GetLength());
  const bool* pOpen = zUIOpenCloseStates::Find(m_sKey);
  // SetOpen runs with the key already in place, so a default used for an unknown key is written to
  // the map too, and the toggled listener fires.
  SetOpen(pOpen ? *pOpen : bDefaultOpen);
}

void zCUIOpenCloseWindow::SetIcon(const zCTResourceRef<zCTexture>& icon) {
  m_rIcon = icon;
  // The icon is drawn in a square about as wide as the header is high, so the title starts 4
  // pixels beyond it: a header 20 high gives an anchor of 24, against 2 without an icon.
  m_pHeader->m_iAnchorLeft = m_rIcon.IsBound() ? m_pHeader->GetHeight() + 4 : 2;
  m_pHeader->m_iAnchorRight = OpenClosePictureSize(zEUIPicture::OpenCloseOpen).m_iX + 2;
  m_pHeader->m_iAnchorTop = m_pHeader->m_iAnchorBottom = 0;
  Layout(true);
}

void zCUIOpenCloseWindow::SetIconFromPath(const zCStringView& path) {
  zCTResourceRef<zCTexture> icon;
  if (icon.FromText(path)) icon.Bind();
  SetIcon(icon);
}

void zCUIOpenCloseWindow::SetTitle(const zCStringView& title) {
  zCUIWindow::SetTitle(title);
  m_pHeader->SetTitle(title);
  UpdateContentSize();
}

void zCUIOpenCloseWindow::UpdateContentSize() {
  m_pHeader->UpdateContentSize();
  const zCInt2 header = m_pHeader->GetMinimumSize();
  // A header that needs 80 by 16 gives the section a minimum of 90 by 21. The panel's content is
  // not counted here.
  SetContentMinSize(header.m_iX + 10, header.m_iY + 5);
}

void zCUIOpenCloseWindow::HandleMouse(zSUIEvent* pEvent) {
  zCUIWindow::HandleMouse(pEvent);
  // Only the header toggles: the panel's own content takes the clicks below it.
  if (pEvent->m_iY >= m_pPanel->GetY()) return;
  zSetSystemCursor(zSYSTEM_CURSOR_HAND);
  if (pEvent->m_oMouse.m_aButtons[0].m_bReleased) SetOpen(!m_bOpen);
}

void zCUIOpenCloseWindow::Draw(zSUIRenderContext* pContext) {
  DrawFrame(pContext, 0, 0.0f);
  const zS2dDrawContext& draw = pContext->m_oDraw;
  if (!draw.m_pModule) return;
  const zCColor grey(0.7f, 0.7f, 0.7f, 1.0f);
  const zFloat fX = zFloat(pContext->m_i2ContentOrigin.m_iX), fY = zFloat(pContext->m_i2ContentOrigin.m_iY);
  const zFloat fHeader = zFloat(m_pHeader->GetHeight());
  zFill2dRectF(draw, zCVec2(fX + 1.0f, fY + 1.0f), zCVec2(zFloat(GetClientWidth() - 2), fHeader - 2.0f), grey);
  // An open section also gets a bar 3 pixels wide down its left side, which ties the content to
  // its header.
  if (m_bOpen) zFill2dRectF(draw, zCVec2(fX + 1.0f, fY + 1.0f), zCVec2(3.0f, zFloat(GetClientHeight() - 2)), grey);

  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f);
  const zFloat fLeft = zFloat(pContext->m_i2Origin.m_iX), fTop = zFloat(pContext->m_i2Origin.m_iY);
  if (m_rIcon.IsBound())
    zDraw2dTexturePart(draw, zCVec2(fLeft + 2.0f, fTop), m_rIcon.GetHandle(),
                       zCVec2(fLeft + fHeader, fTop + fHeader - 2.0f), white);

  // The close arrow's size places both arrows.
  const zCInt2 arrow = OpenClosePictureSize(zEUIPicture::OpenCloseClose);
  // The arrow shows what a click will do, so an open section carries the close picture.
  const zEUIPicture eArrow = m_bOpen ? zEUIPicture::OpenCloseClose : zEUIPicture::OpenCloseOpen;
  if (!zGetUIPicture(eArrow)) return;
  const zFloat fRight = fX + zFloat(GetClientWidth() - 2);
  zDraw2dTextureAt(draw, white, zCVec2(fRight - zFloat(arrow.m_iX), fTop), zCVec2(zFloat(arrow.m_iX), zFloat(arrow.m_iY)),
                   zGetUIPictureRef(eArrow).m_hResource);
}
