/*
 * Draws a list button in layers: background and icon stretched over the inner area, then the title
 * and two rows of picture and number. One white colour with the effective opacity serves them all,
 * so the button fades as a whole. Title and rows are laid out in unscaled units that the HUD
 * manager scales, so without a manager or a render module only the background and icon appear.
 */
#include "game/hud/zVhPlayerButton.h"

#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "game/hud/zVhGameUiManager.h"

namespace {

// A picture that is not loaded yet is left out of this frame and tested again at the next draw.
bool PictureReady(zCTResourceRef<zCTexture>& picture) {
  const zCTexture* pTexture = picture.Peek();
  return pTexture && pTexture->IsLoaded();
}

}  // namespace

void zCVhPlayerButton::Draw(zSUIRenderContext* pContext) {
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCColor colour(1.0f, 1.0f, 1.0f, GetEffectiveOpacity());
  const zCInt2 inner = GetInnerSize();
  const zCVec2 topLeft(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY));
  const zCVec2 bottomRight(topLeft.m_fX + zFloat(inner.m_iX), topLeft.m_fY + zFloat(inner.m_iY));
  if (zCTResourceRef<zCTexture>* pBackground = GetBackgroundPicture(); pBackground && PictureReady(*pBackground))
    zDraw2dTexturePart(draw, topLeft, pBackground->GetHandle(), bottomRight, colour);
  if (zCTResourceRef<zCTexture>* pIcon = GetIconPicture(); pIcon && PictureReady(*pIcon))
    zDraw2dTexturePart(draw, topLeft, pIcon->GetHandle(), bottomRight, colour);

  const zCVhGameUiManager* pHud = m_pHudManager;
  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = PeekFont();
  if (!pHud || !pModule) return;
  const auto at = [&](zInt32 iX, zInt32 iY) {
    return zCVec2(topLeft.m_fX + zFloat(pHud->ScaleRounded(zFloat(iX))), topLeft.m_fY + zFloat(pHud->ScaleRounded(zFloat(iY))));
  };
  const auto text = [&](const zCStringView& value, const zCVec2& corner, zInt32 iWidth, zInt32 iHeight, zInt32 iVAlign) {
    if (!pFont || value.GetLength() == 0) return;
    const zCInt2 size = pHud->ScaleSizeTruncated(zCInt2(iWidth, iHeight));
    const zCVec2 end(corner.m_fX + zFloat(size.m_iX), corner.m_fY + zFloat(size.m_iY));
    // The text call does not receive the draw context, so both corners are turned into screen
    // positions here; the picture calls take the context itself.
    pModule->DrawTextBox(pFont, value, draw.ToScreen(corner), draw.ToScreen(end), colour, draw.m_fScale, 0, iVAlign, false);
  };
  text(m_sTitle, at(16, 16), 296, 64, 0);
  const zInt32 aiFigures[2] = {m_iFirstFigure, m_iSecondFigure};
  const zInt32 aiRows[2] = {12, 52};
  for (zUInt32 i = 0; i < 2; ++i) {
    if (const zCTexture* pPicture = zTextureOf(m_ahFigurePictures[i]); pPicture && pPicture->IsLoaded()) {
      // Pictures start at 320 and numbers at 364, so a texture wider than 44 units reaches under
      // its number.
      const zCVec2 corner = at(320, aiRows[i]);
      const zCInt2 size = pHud->ScaleSizeTruncated(zCInt2(zInt32(pPicture->GetWidth()), zInt32(pPicture->GetHeight())));
      zDraw2dTexturePart(draw, corner, m_ahFigurePictures[i], zCVec2(corner.m_fX + zFloat(size.m_iX), corner.m_fY + zFloat(size.m_iY)),
                         colour);
    }
    // The formatted text is a temporary that lives until this statement ends; a view of it must
    // not be kept for later.
    text(zCStringView::FromSz(zCFormattedText("%d", aiFigures[i]).GetText()), at(364, aiRows[i]), 138, 32, 1);
  }
}
