/*
 * Implements a drag handle, a picture that blinks between two textures, and a progress indicator,
 * each a window that draws its textures over its client rectangle. Mouse calls set the hover,
 * capture, drag and tool tip state, which drawing or the drag listener then uses. The blink is
 * stepped by the desktop's frame callbacks once AttachToHud has connected it, while the
 * indicator's pop and fade advance only through Animate.
 */
#include "game/hud/zVhBlinkPicture.h"

#include "common/core/zRoutines.h"
#include "common/math/zScalar.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/ui/zUIManager.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhHudPlacement.h"

#include <algorithm>

namespace {

// The HUD cyan of the ring and the progress picture.
const zCColor kHudCyan(0.0f, 1.0f, 0.9294f, 1.0f);

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The 2D handle

zCVh2dHandle::zCVh2dHandle() { zVhFixedWidgetFrame(*this); }

zCVh2dHandle::~zCVh2dHandle() {
  zCUIManager* pManager = zCUIManager::Get();
  // A handle destroyed in the middle of a drag gives the capture back, or the manager would go on
  // pointing at a deleted window.
  if (pManager && pManager->m_pCapture == this) pManager->ReleaseCapture();
  for (zCTResourceRef<zCTexture>& picture : m_arPictures) picture.Release();
}

void zCVh2dHandle::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  m_bHovered = true;
  if (!pMouse) return;
  const zSUiMouseButton& button = pMouse->m_aButtons[0];
  zCUIManager* pManager = zCUIManager::Get();
  if (button.m_bPressed) {
    // Adding the handle's own position keeps the point steady when a listener moves the handle.
    // Pressed at 5 in a handle at 100 gives 105; once the handle stands at 110, the same pointer
    // reads -5 and still gives 105.
    m_iDragStartX = iX + GetX();
    m_iDragStartY = iY + GetY();
    m_bDragging = true;
    if (pManager) pManager->SetCapture(this);
  }
  // Handled before the drag test, so the call that brings the release fires no drag event, even if
  // the pointer moved with it.
  if (button.m_bReleased) {
    m_bDragging = false;
    if (pManager && pManager->m_pCapture == this) pManager->ReleaseCapture();
  }
  if (!m_bDragging || !button.m_bDown) return;
  m_iDragX = iX + GetX();
  m_iDragY = iY + GetY();
  // The comparison is with the press point, not the last position: a pointer held still away from
  // the start fires on each call, and one back exactly on the start fires nothing.
  if (m_iDragX == m_iDragStartX && m_iDragY == m_iDragStartY) return;
  // Tested after the drag position is stored, so m_iDragX and m_iDragY follow the pointer even
  // while the listener is not told.
  if (!IsInputEnabled()) return;
  zSUIEvent event;
  event.m_pWindow = this;
  // The event carries the position within the handle; a listener that wants the steady coordinates
  // reads m_iDragX and m_iDragY.
  event.m_iX = iX;
  event.m_iY = iY;
  event.m_oMouse = *pMouse;
  m_oOnDrag.Fire(&event);
}

void zCVh2dHandle::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  m_bHovered = false;
}

void zCVh2dHandle::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  // Disabled wins over hovered, since m_bHovered can still be set when input is switched off under
  // the pointer.
  const EPicture e = !IsInputEnabled() ? DisabledPicture : (m_bHovered ? Hovered : Normal);
  zVhDrawPicture(*pContext, m_arPictures[e], topLeft, bottomRight, zCColor(1.0f, 1.0f, 1.0f, GetEffectiveOpacity()));
}

// ---------------------------------------------------------------------------------------------------
// The blink picture

zCVhBlinkPicture::zCVhBlinkPicture() { zVhFixedWidgetFrame(*this); }

zCVhBlinkPicture::~zCVhBlinkPicture() {
  delete m_pToolTip;
  m_pToolTip = nullptr;
  m_rLitPicture.Release();
  m_rUnlitPicture.Release();
  // Ends the link AttachToHud made to the desktop's frame callbacks, which must not step a blink
  // that no longer exists.
  m_oBlink.m_oRegistration.Disconnect();
}

void zCVhBlinkPicture::AttachToHud(zCVhGameUiManager* pHud) {
  m_pHudManager = pHud;
  m_oBlink.m_bBlinking = false;
  m_oBlink.m_fBlinkValue = 0.0f;
  m_oBlink.m_fPhase = 0.0f;
  zCUIWindow* pRoot = pHud ? pHud->m_pRoot : nullptr;
  // Only a desktop root has frame callbacks; with no HUD, or a root of another type, no connection
  // is made here.
  if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(pRoot)) m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
}

void zCVhBlinkPicture::SetPicture(zUInt32 uWhich, const zCTResourceRef<zCTexture>& picture) {
  zVhTakePicture(uWhich == Lit ? m_rLitPicture : m_rUnlitPicture, picture);
}

void zCVhBlinkPicture::StartBlinking() {
  // A second call must not throw the phase back, or the blink would visibly jump.
  if (m_oBlink.m_bBlinking) return;
  m_oBlink.m_fBlinkValue = 0.0f;
  // Minus a quarter turn is where a sine is lowest, which agrees with the blink value of 0 set
  // above.
  m_oBlink.m_fPhase = -zHALF_PI;
  m_oBlink.m_bBlinking = true;
}

void zCVhBlinkPicture::StopBlinking() {
  if (!m_oBlink.m_bBlinking) return;
  m_oBlink.m_bBlinking = false;
  m_oBlink.m_fBlinkValue = 0.0f;
}

void zCVhBlinkPicture::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  if (m_pHudManager) m_pHudManager->MarkInputTaken();
  if (m_pToolTip) ShowToolTip(iX, iY, m_pToolTip);
}

void zCVhBlinkPicture::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  if (m_pToolTip) m_pToolTip->SetVisible(false, false);
}

void zCVhBlinkPicture::Relayout() {
  if (!IsVisible() && m_pToolTip) m_pToolTip->SetVisible(false, false);
}

void zCVhBlinkPicture::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  const zFloat a = GetEffectiveOpacity();
  // The pair swaps with m_bLit, so the blink fades in whichever picture is not the current one.
  zCTResourceRef<zCTexture>& shown = m_bLit ? m_rLitPicture : m_rUnlitPicture;
  zCTResourceRef<zCTexture>& other = m_bLit ? m_rUnlitPicture : m_rLitPicture;
  zVhDrawPicture(*pContext, shown, topLeft, bottomRight, zCColor(1.0f, 1.0f, 1.0f, a));
  // The shares multiply: an opacity of 0.8 and a blink value of 0.5 draw the other picture at 0.4.
  if (m_oBlink.m_bBlinking)
    zVhDrawPicture(*pContext, other, topLeft, bottomRight, zCColor(1.0f, 1.0f, 1.0f, a * m_oBlink.m_fBlinkValue));
}

void zCVhBlinkPicture::ShowToolTip(zInt32 iX, zInt32 iY, zCUIWindow* pToolTip) {
  (void)iX, (void)iY;
  pToolTip->SetVisible(true, false);
  pToolTip->BringToFront();
  const zCInt2 at = GetScreenPosition();
  // Anchored to the picture, not the pointer: a picture 40 wide at (300, 200) puts a tip 60 high
  // at (340, 140). The clamp comes last because it corrects this position.
  pToolTip->SetPosition(at.m_iX + GetWidth(), at.m_iY - pToolTip->GetHeight());
  pToolTip->ClampToParent(false);
}

// ---------------------------------------------------------------------------------------------------
// The action indicator

zCVhActionIndicator::zCVhActionIndicator() {
  zVhFixedWidgetFrame(*this);
  SetTakesMouse(false);
}

zCVhActionIndicator::~zCVhActionIndicator() {
  for (zCTResourceRef<zCTexture>& picture : m_arPictures) picture.Release();
}

void zCVhActionIndicator::SetPicture(zUInt32 uIndex, const zCTResourceRef<zCTexture>& picture) {
  if (uIndex >= kPictureCount) return;
  zVhTakePicture(m_arPictures[uIndex], picture);
  // Works on the texture now held, so it has to follow the taking.
  zVhClampPicture(m_arPictures[uIndex]);
}

void zCVhActionIndicator::Animate(const zSTimePair& time) {
  const zFloat dt = time.m_fDt;
  if (m_fPopTimer > 0.0f) {
    m_fPopTimer = std::max(m_fPopTimer - dt, 0.0f);
    // Turns the remaining time into a size factor: 0.25 s gives 1 and so k = 3, 0.125 s gives k =
    // 2, and 0 gives k = 1. Because the timer stops at exactly 0, the last step leaves the window
    // at its base size.
    const zFloat fQuadruple = 4.0f * m_fPopTimer;
    const zFloat k = 1.0f + 2.0f * fQuadruple;
    const zCInt2 pixels = zVhPictureSize(m_arPictures[Base]);
    const zFloat s = m_pHudManager ? m_pHudManager->GetUIScale() : 1.0f;
    SetSize(zSaturateToInt32(zFloat(zSaturateToInt32(zFloat(pixels.m_iX) * s)) * k),
            zSaturateToInt32(zFloat(zSaturateToInt32(zFloat(pixels.m_iY) * s)) * k));
  }
  // Runs apart from the pop timer; at four per second, 0 to 1 also takes 0.25 s.
  if (m_fOwnOpacity < 1.0f) m_fOwnOpacity = std::min(m_fOwnOpacity + 4.0f * dt, 1.0f);
}

void zCVhActionIndicator::PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera) {
  zVhPlaceWindowAtWorldPoint(point, *this, camera);
}

void zCVhActionIndicator::Relayout() {
  if (!IsVisible()) return;
  // Only the timer and the opacity start over here; the enlarged size is set by the next Animate.
  m_fPopTimer = kPopTime;
  m_fOwnOpacity = 0.0f;
}

void zCVhActionIndicator::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  const zFloat p = m_fProgress;
  // A progress of 0.75 turns the ring by three quarters of a circle and picks AboveHalf; exactly
  // 0.5 still picks UpToHalf. Both are drawn in the plain cyan, so the fade-in touches only the
  // base picture.
  if (p > 0.0f) {
    if (zVhPictureReady(m_arPictures[Ring]))
      zDraw2dTextureRotated(pContext->m_oDraw, m_arPictures[Ring].GetHandle(), 1.0f, p * z2PI, topLeft, bottomRight,
                            kHudCyan);
    zVhDrawPicture(*pContext, m_arPictures[p > 0.5f ? AboveHalf : UpToHalf], topLeft, bottomRight, kHudCyan);
  }
  zVhDrawPicture(*pContext, m_arPictures[Base], topLeft, bottomRight,
                 zCColor(m_cTint.m_fR, m_cTint.m_fG, m_cTint.m_fB, m_cTint.m_fA * GetEffectiveOpacity() * m_fOwnOpacity));
}
