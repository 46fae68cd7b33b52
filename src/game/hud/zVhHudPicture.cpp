/*
 * Checks, measures and draws the HUD's textures, and prepares the plain frames and labels around
 * them. The size and draw helpers ask zVhPictureReady first, so a picture that cannot be drawn
 * measures (0, 0) and leaves the screen untouched. The two take helpers copy a reference's names
 * first and its held texture second.
 */
#include "game/hud/zVhHudPicture.h"

#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"

bool zVhPictureReady(zCTResourceRef<zCTexture>& picture) {
  if (!picture.IsBound()) {
    if (!picture.IsNull()) picture.FailUnresolved();
    return false;
  }
  // Being bound is not enough: an absent texture and one that is not loaded are both reported.
  const zCTexture* pTexture = picture.Peek();
  if (pTexture && pTexture->IsLoaded()) return true;
  picture.FailUnresolved();
  return false;
}

zCInt2 zVhPictureSize(zCTResourceRef<zCTexture>& picture) {
  if (!zVhPictureReady(picture)) return zCInt2(0, 0);
  return zCInt2(zInt32(picture.Peek()->GetWidth()), zInt32(picture.Peek()->GetHeight()));
}

void zVhClientCorners(const zCUIWindow& window, const zSUIRenderContext& context, zCVec2& topLeft,
                      zCVec2& bottomRight) {
  topLeft = zCVec2(zFloat(context.m_i2ContentOrigin.m_iX), zFloat(context.m_i2ContentOrigin.m_iY));
  // An origin of (100, 50) and a 200 x 80 client area give the corners (100, 50) and (300, 130).
  bottomRight = zCVec2(topLeft.m_fX + zFloat(window.GetClientWidth()), topLeft.m_fY + zFloat(window.GetClientHeight()));
}

void zVhDrawPicture(const zSUIRenderContext& context, zCTResourceRef<zCTexture>& picture, const zCVec2& topLeft,
                    const zCVec2& bottomRight, const zCColor& colour) {
  if (zVhPictureReady(picture)) zDraw2dTexturePart(context.m_oDraw, topLeft, picture.GetHandle(), bottomRight, colour);
}

void zVhClampPicture(zCTResourceRef<zCTexture>& picture) {
  // Without a held texture this does nothing and reports nothing, so it takes effect only once the
  // picture holds one.
  if (picture.IsBound() && picture.Peek()) picture.Peek()->SetUvClampMode(1);
}

void zVhTakePicture(zCTResourceRef<zCTexture>& picture, const zCTResourceRef<zCTexture>& from) {
  picture = from;
  // Must follow the assignment, which lets the held texture go.
  picture.GetHandle() = static_cast<zIResource*>(from.Peek());
}

void zVhTakeStaticPicture(zCTResourceRef<zCTexture>& picture, const zCTStaticResourceRef<zCTexture>& from) {
  static_cast<zCResourceRef&>(picture) = from.m_oRef;
  zCResourceHandle& handle = picture.GetHandle();
  handle = from.m_hResource;
  // Set after the handle is copied, so that the owner ends up as this picture.
  handle.m_pOwner = &picture;
}

void zVhFixedWidgetFrame(zCUIWindow& window) {
  window.SetMargins(0);
  window.SetAutoWidth(false);
  window.SetAutoHeight(false);
}

zCUILabel* zVhAddHudLabel(zCUIWindow* pParent, const zCInt2& position, const zCInt2& size, const zCTResourceRef<zCFont>& font,
                          const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign) {
  zCUILabel* pLabel = zNewUILabel();
  if (pParent) zCUIWindow::SetParent(pLabel, pParent);
  pLabel->m_bDrawFrame = 0;
  pLabel->SetPosition(position);
  pLabel->SetSizeRaw(size.m_iX, size.m_iY);
  pLabel->SetFont(font);
  pLabel->SetTextColor(colour);
  pLabel->SetHAlign(iHAlign);
  pLabel->SetVAlign(iVAlign);
  return pLabel;
}
