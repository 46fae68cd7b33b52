/*
 * Draws the button kinds that put figures, prices, titles or stars over the common button picture,
 * and builds the board that carries a picture button. Each button's Draw first calls
 * zVhDrawButtonBackground, which paints the background and the blink and hands back the inner
 * rectangle's corners; everything after it is laid out from those corners. Fixed layout numbers go
 * through zSButtonUnits, so they follow the HUD's scale, and text and pictures end in the small
 * helpers at the top. The board is different: it draws nothing here and makes its child button
 * while it is being placed.
 */
#include "game/hud/zVhButtonKinds.h"

#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIInputWidgets.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"

#include <cmath>

namespace {

// The alpha of 1 is a placeholder: the build button replaces it with its own opacity before
// drawing.
const zCColor kFigureColour(0.0f, 1.0f, 0.9294f, 1.0f);

// The HUD's units inside one button's drawing: R rounds positions, T truncates sizes, the natural
// size is a picture's size at the scale. A button without its HUD manager draws at scale 1.
struct zSButtonUnits {
  const zCVhGameUiManager* m_pHud;
  zCVec2 m_v2Origin;

  zInt32 R(zInt32 v) const { return m_pHud ? m_pHud->ScaleRounded(zFloat(v)) : v; }
  // The product is taken in double and cut toward zero: 33 units at a scale of 1.5 give 49.5 and
  // so 49 pixels.
  zInt32 T(zInt32 v) const {
    return m_pHud ? zInt32(std::trunc(double(v) * double(m_pHud->GetUIScale()))) : v;
  }
  // The offset is rounded on its own before the corner is added, so the layout inside a button
  // does not shift by a pixel when the button moves.
  zCVec2 At(zInt32 x, zInt32 y) const { return zCVec2(m_v2Origin.m_fX + zFloat(R(x)), m_v2Origin.m_fY + zFloat(R(y))); }
  zCInt2 Natural(zCTResourceRef<zCTexture>& picture) const {
    const zCInt2 size = zVhPictureSize(picture);
    if (!m_pHud) return size;
    return m_pHud->ScaleSizeTruncated(size);
  }
};

// The text in the box of the corner and size, aligned by the codes, with the button's font.
void DrawBoxText(zCUIWindow& window, zSUIRenderContext* pContext, const zCStringView& text, const zCVec2& corner,
                 const zCInt2& size, const zCColor& colour, zUInt32 uHAlign, zUInt32 uVAlign) {
  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = window.PeekFont();
  // An unset title ends here too, so callers need not test for one.
  if (!pModule || !pFont || text.GetLength() == 0) return;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCVec2 end(corner.m_fX + zFloat(size.m_iX), corner.m_fY + zFloat(size.m_iY));
  pModule->DrawTextBox(pFont, text, draw.ToScreen(corner), draw.ToScreen(end), colour, draw.m_fScale, uHAlign, uVAlign,
                       false);
}

// The view points into the local formatted text, so the drawing has to finish inside this call.
void DrawNumber(zCUIWindow& window, zSUIRenderContext* pContext, zInt32 iValue, const zCVec2& corner, const zCInt2& size,
                const zCColor& colour, zUInt32 uHAlign, zUInt32 uVAlign) {
  const zCFormattedText text("%d", iValue);
  DrawBoxText(window, pContext, zCStringView::FromSz(text.GetText()), corner, size, colour, uHAlign, uVAlign);
}

void DrawAt(zSUIRenderContext* pContext, zCTResourceRef<zCTexture>& picture, const zCVec2& corner, const zCInt2& size,
            const zCColor& colour) {
  zVhDrawPicture(*pContext, picture, corner, zCVec2(corner.m_fX + zFloat(size.m_iX), corner.m_fY + zFloat(size.m_iY)),
                 colour);
}

// Replaces the alpha and does not multiply it: callers pass a value that already holds the
// button's opacity.
zCColor WithAlpha(const zCColor& colour, zFloat fAlpha) { return zCColor(colour.m_fR, colour.m_fG, colour.m_fB, fAlpha); }

}  // namespace

// Both corners are written before any drawing and also when there is no background, so a caller
// can lay out from them in every case.
void zVhDrawButtonBackground(zCVhButton& button, zSUIRenderContext* pContext, zCVec2& topLeft, zCVec2& bottomRight) {
  const zCInt2 inner = button.GetInnerSize();
  topLeft = zCVec2(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY));
  bottomRight = zCVec2(topLeft.m_fX + zFloat(inner.m_iX), topLeft.m_fY + zFloat(inner.m_iY));
  const zCColor colour(1.0f, 1.0f, 1.0f, button.GetEffectiveOpacity());
  // A state past Disabled has no background picture; the blink below still gets its turn.
  if (zCTResourceRef<zCTexture>* pBackground = button.GetBackgroundPicture())
    zVhDrawPicture(*pContext, *pBackground, topLeft, bottomRight, colour);
  // The blink comes before the kind's own figures, which therefore stay on top of it.
  button.DrawBlink(pContext, button.m_arPictures[zCVhButton::Selected], topLeft, bottomRight, colour);
}

// ---------------------------------------------------------------------------------------------------
// Build button.

zCVhBuildButton::~zCVhBuildButton() {
  for (zCTResourceRef<zCTexture>& picture : m_arBuildPictures) picture.Release();
}

void zCVhBuildButton::SetBuildPicture(zUInt32 uIndex, const zCTStaticResourceRef<zCTexture>& picture) {
  // An index of 7 or more changes nothing. Row and rank pictures share the array, so the picture
  // of rank 2 is set at index 5.
  if (uIndex < kBuildPictureCount) zVhTakeStaticPicture(m_arBuildPictures[uIndex], picture);
}

void zCVhBuildButton::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhDrawButtonBackground(*this, pContext, topLeft, bottomRight);
  const zCInt2 inner = GetInnerSize();
  const zFloat fAlpha = GetEffectiveOpacity();
  const zCColor white(1.0f, 1.0f, 1.0f, fAlpha);
  // Integer division: an inner width of 101 gives a half of 50, and the left part below takes the
  // other 51 pixels, so no column is lost.
  const zInt32 half = inner.m_iX / 2;
  const zCVec2 leftEnd(topLeft.m_fX + zFloat(inner.m_iX - half), bottomRight.m_fY);
  if (zCTResourceRef<zCTexture>* pIcon = GetIconPicture()) zVhDrawPicture(*pContext, *pIcon, topLeft, leftEnd, white);
  // The rank is clamped again because m_iRank is public and can be written without SetRank; an
  // unclamped value would index outside the rank pictures. It shares the icon's rectangle and is
  // drawn over it.
  zVhDrawPicture(*pContext, m_arBuildPictures[kRankPictureOffset + zUInt32(m_iRank < 0 ? 0 : (m_iRank > 3 ? 3 : m_iRank))], topLeft, leftEnd, white);

  const zSButtonUnits u{m_pHudManager, topLeft};
  const bool bDisabled = m_eState == Disabled;
  const zCColor picture = bDisabled ? WithAlpha(white, fAlpha * 0.5f) : white;
  // At scale 1 the three rows start at 12, 48 and 84 below the top: a 32-pixel picture and a gap
  // of 4 each time. The figure starts 40 right of its picture's left edge.
  const zInt32 side = u.T(32);
  zFloat fY = topLeft.m_fY + zFloat(u.R(12));
  const zFloat fX = topLeft.m_fX + zFloat(half + u.R(8));
  for (zUInt32 i = 0; i < 3; ++i) {
    const zCVec2 corner(fX, fY);
    DrawAt(pContext, m_arBuildPictures[i], corner, zCInt2(side, side), picture);
    zCColor figure = WithAlpha(kFigureColour, fAlpha);
    // A disabled button shows its first figure in red, while the other two keep their colour at
    // half opacity.
    if (bDisabled) figure = i == 0 ? zCColor(1.0f, 0.0f, 0.0f, 1.0f) : WithAlpha(kFigureColour, fAlpha * 0.5f);
    DrawNumber(*this, pContext, m_aiFigures[i], zCVec2(fX + zFloat(side + u.R(8)), fY), zCInt2(half - side, side), figure,
               0, 1);
    fY += zFloat(side + u.R(4));
  }
}

// ---------------------------------------------------------------------------------------------------
// Info button.

zCVhInfoButton::~zCVhInfoButton() { m_rCaptionPicture.Release(); }

void zCVhInfoButton::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhDrawButtonBackground(*this, pContext, topLeft, bottomRight);
  const zCInt2 inner = GetInnerSize();
  const zCColor white(1.0f, 1.0f, 1.0f, GetEffectiveOpacity());
  // The band height is used as it stands, without the HUD's scale. With an inner height of 100 and
  // the default of 10, the icon gets the upper 90 pixels.
  const zInt32 band = m_iBandHeight;
  const zFloat fBandTop = topLeft.m_fY + zFloat(inner.m_iY - band);
  if (zCTResourceRef<zCTexture>* pIcon = GetIconPicture())
    zVhDrawPicture(*pContext, *pIcon, topLeft, zCVec2(bottomRight.m_fX, fBandTop), white);
  zCVec2 titleCorner(topLeft.m_fX, fBandTop);
  zInt32 titleWidth = inner.m_iX;
  // Either test is enough to reserve the square. With an inner width of 200 and a band of 10, the
  // title then starts 10 pixels in and is 190 wide.
  if (m_rCaptionPicture.IsBound() || !m_rCaptionPicture.IsNull()) {
    // The caption picture fills the square the title leaves at the band's left end.
    DrawAt(pContext, m_rCaptionPicture, titleCorner, zCInt2(band, band), white);
    titleCorner.m_fX += zFloat(band);
    titleWidth -= band;
  }
  DrawBoxText(*this, pContext, m_sTitle, titleCorner, zCInt2(titleWidth, band), white, 1, 1);
}

// ---------------------------------------------------------------------------------------------------
// Buy button.

zCVhBuyButton::~zCVhBuyButton() {
  for (zCTResourceRef<zCTexture>& picture : m_arCurrencyPictures) picture.Release();
}

void zCVhBuyButton::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhDrawButtonBackground(*this, pContext, topLeft, bottomRight);
  const zFloat fAlpha = GetEffectiveOpacity();
  const zSButtonUnits u{m_pHudManager, topLeft};
  // One flag picks both the currency picture here and the price below, so the two cannot disagree.
  const zUInt32 shown = m_bUseSecondPrice ? 1 : 0;
  const zInt32 side = u.T(32);
  DrawAt(pContext, m_arCurrencyPictures[shown], u.At(90, 20), zCInt2(side, side), zCColor(1.0f, 1.0f, 1.0f, fAlpha));
  // m_bAffordable counts for the first price alone. It starts false, so a new button shows red
  // until its owner sets it.
  zCColor price = m_bUseSecondPrice || !m_bAffordable ? zCColor(1.0f, 0.0f, 0.0f, fAlpha) : zCColor(1.0f, 1.0f, 1.0f, fAlpha);
  if (m_eState == Disabled) price.m_fA *= 0.5f;
  // At scale 1 the price's box runs from 2 to 86 across, ending 4 before the currency picture at
  // 90, and both end 52 below the top.
  const zCVec2 box(topLeft.m_fX + zFloat(u.T(2)), topLeft.m_fY + zFloat(u.T(20)));
  DrawNumber(*this, pContext, m_bUseSecondPrice ? m_iSecondPrice : m_iFirstPrice, box, zCInt2(u.T(84), u.T(32)), price, 2, 2);
}

// ---------------------------------------------------------------------------------------------------
// Mission button.

zCVhMissionButton::~zCVhMissionButton() {
  for (zCTResourceRef<zCTexture>& picture : m_arStarPictures) picture.Release();
}

void zCVhMissionButton::SetStarPicture(zUInt32 uIndex, const zCTStaticResourceRef<zCTexture>& picture) {
  if (uIndex < 2) zVhTakeStaticPicture(m_arStarPictures[uIndex], picture);
}

void zCVhMissionButton::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhDrawButtonBackground(*this, pContext, topLeft, bottomRight);
  const zFloat fAlpha = GetEffectiveOpacity();
  const zCColor white(1.0f, 1.0f, 1.0f, fAlpha);
  if (zCTResourceRef<zCTexture>* pIcon = GetIconPicture()) zVhDrawPicture(*pContext, *pIcon, topLeft, bottomRight, white);
  const zSButtonUnits u{m_pHudManager, topLeft};
  if (m_eState != Disabled) {
    DrawBoxText(*this, pContext, m_sTitle, u.At(32, 8), zCInt2(u.T(430), u.T(48)), white, 0, 1);
    // The full star's size serves for all five and is also the step between them, so an empty star
    // of another size is stretched to match.
    const zCInt2 star = u.Natural(m_arStarPictures[0]);
    zCVec2 corner = u.At(490, 28);
    for (zUInt32 i = 0; i < kStarCount; ++i) {
      // With three stars earned, indices 0 to 2 are full and 3 and 4 empty; a count above five
      // simply fills all five.
      DrawAt(pContext, m_arStarPictures[i < m_uStarsEarned ? 0 : 1], corner, star, white);
      corner.m_fX += zFloat(star.m_iX);
    }
    return;
  }
  const zCColor dim = WithAlpha(white, fAlpha * 0.5f);
  // The disabled title box ends at 540, which leaves 8 units before the requirement's star at 548.
  DrawBoxText(*this, pContext, m_sTitle, u.At(54, 8), zCInt2(u.T(486), u.T(48)), dim, 0, 1);
  if (!m_bShowRequirement) return;
  DrawAt(pContext, m_arStarPictures[0], u.At(548, 16), u.Natural(m_arStarPictures[0]), white);
  DrawNumber(*this, pContext, m_iRequirement, u.At(588, 16), zCInt2(u.T(32), u.T(32)), zCColor(1.0f, 0.0f, 0.0f, fAlpha * 0.5f),
             1, 1);
}

// ---------------------------------------------------------------------------------------------------
// Button on a board.

zCVhButtonOnBoard::~zCVhButtonOnBoard() {
  m_hPicture.Release();
  m_hHoverPicture.Release();
}

void zCVhButtonOnBoard::Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen) {
  // The base placing goes first: the width and height given to the new button are read after it.
  // On the first placing there is no old button, and deleting null does nothing.
  zCVhBoard::Place(anchor, iDirection, bStartOpen);
  // A new placing makes a new button: the one of the last placing goes first.
  delete m_pPictureButton;
  // Both picture handles are passed on during the placing, so they have to be set before Place is
  // called.
  m_pPictureButton = zCreateUIPictureButton(m_hPicture, this);
  m_pPictureButton->SetSize(GetWidth(), GetHeight());
  m_pPictureButton->m_hPictureHover = m_hHoverPicture;
}
