// The credits screen: the title, a masked frame in which the column of credits scrolls, and the
// close button. The column is laid out once, in pixels: every distance is scaled and rounded on its
// own and the running position adds those pixel values, so that the gaps stay even at any scale.

#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhDialogStates.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"

namespace {

// The menu keys of the credits: consecutive in the menu key table.
constexpr zUInt32 kGameTitle = 206;
constexpr zUInt32 kStudio = 207;
constexpr zUInt32 kFirstDevPair = 208;
constexpr zUInt32 kDevPairCount = 12;
constexpr zUInt32 kPublisher = 232;
constexpr zUInt32 kFirstPublisherPair = 233;
constexpr zUInt32 kPublisherPairCount = 13;
constexpr zUInt32 kThanksTitle = 259;
constexpr zUInt32 kFirstThanksLine = 260;
constexpr zUInt32 kThanksLineCount = 4;

// The column, in UI units.
constexpr zFloat kStartY = 400.0f;
constexpr zFloat kHeadingWidth = 720.0f;
constexpr zFloat kLineIndent = 64.0f;
constexpr zFloat kInitialLabelHeight = 1000.0f;
constexpr zFloat kSmallGap = 16.0f;
constexpr zFloat kGap = 48.0f;
constexpr zFloat kLargeGap = 96.0f;
// The empty stretch after the last line, in large gaps: the column scrolls completely out.
constexpr zInt32 kTrailingGaps = 8;

constexpr zUInt32 kHeadingFont = 0;
constexpr zUInt32 kSubheadingFont = 1;
constexpr zUInt32 kLineFont = 2;

// The running position of the column and the pixel values it adds.
struct zSCreditsColumn {
  zCVhGameUiManager& m_oHud;
  zCUIWindow* m_pContent;
  zInt32 m_iY;
  zInt32 m_iHeadingWidth, m_iIndent, m_iLineWidth, m_iInitialHeight;

  zSCreditsColumn(zCVhGameUiManager& hud, zCUIWindow* pContent)
      : m_oHud(hud),
        m_pContent(pContent),
        m_iY(hud.ScaleRounded(kStartY)),
        m_iHeadingWidth(hud.ScaleRounded(kHeadingWidth)),
        m_iIndent(hud.ScaleRounded(kLineIndent)),
        m_iLineWidth(m_iHeadingWidth - m_iIndent),
        m_iInitialHeight(hud.ScaleRounded(kInitialLabelHeight)) {}

  zInt32 Gap(zFloat fUnits) const { return m_oHud.ScaleRounded(fUnits); }

  // One entry at the running position, as high as its text laid out in its width; the position
  // moves past it by the gap.
  void Add(zUInt32 uKey, bool bHeading, zUInt32 uFont, const zCColor& colour, zFloat fGap) {
    zCUILabel* pLabel = zCreateUILabel(m_pContent, m_oHud.GetMenuText(uKey), false);
    const zCTResourceRef<zCFont>& font = m_oHud.GetFont(uFont);
    pLabel->SetFont(font);
    // A font the HUD holds that its name does not find (one made in memory) is shared as it is: the
    // entry is measured with it at once.
    if (!pLabel->PeekFont()) pLabel->m_rFont.GetHandle() = static_cast<zIResource*>(font.Peek());
    pLabel->SetTextColor(colour);
    pLabel->SetPosition(bHeading ? 0 : m_iIndent, m_iY);
    const zInt32 iWidth = bHeading ? m_iHeadingWidth : m_iLineWidth;
    pLabel->SetSize(iWidth, m_iInitialHeight);
    const zInt32 iHeight = pLabel->GetWrappedTextHeight();
    pLabel->SetSize(iWidth, iHeight);
    m_iY += iHeight + Gap(fGap);
  }
  void Heading(zUInt32 uKey, zUInt32 uFont, zFloat fGap) { Add(uKey, true, uFont, kVhWhite, fGap); }
  void Line(zUInt32 uKey, zUInt32 uFont, zFloat fGap) { Add(uKey, false, uFont, kVhStandardTextColour, fGap); }
  // Title and description pairs from the first key on.
  void Pairs(zUInt32 uFirstKey, zUInt32 uCount, bool bExtraGapAfterFirst) {
    for (zUInt32 i = 0; i < uCount; ++i) {
      Heading(uFirstKey + 2 * i, kSubheadingFont, kSmallGap);
      Line(uFirstKey + 2 * i + 1, kLineFont, kGap);
      if (i == 0 && bExtraGapAfterFirst) m_iY += Gap(kLargeGap);
    }
  }
};

}  // namespace

zInt32 zCVhCreditsGs::BuildColumn(zCVhGameUiManager& hud, zCUIWindow* pContent) {
  zSCreditsColumn column(hud, pContent);
  column.Heading(kGameTitle, kHeadingFont, kGap);
  column.Line(kStudio, kSubheadingFont, kLargeGap);
  column.Pairs(kFirstDevPair, kDevPairCount, true);
  column.m_iY += column.Gap(kLargeGap);
  column.Heading(kGameTitle, kHeadingFont, kGap);
  column.Line(kPublisher, kSubheadingFont, kGap);
  column.Pairs(kFirstPublisherPair, kPublisherPairCount, false);
  column.m_iY += column.Gap(kLargeGap);
  column.Heading(kThanksTitle, kSubheadingFont, kGap);
  for (zUInt32 i = 0; i < kThanksLineCount; ++i) column.Line(kFirstThanksLine + i, kLineFont, kGap);
  return column.m_iY;
}

void zCVhCreditsGs::BuildScreen(zCVhGameUiManager& hud) {
  zCUIWindow* pLayer = hud.GetLayer("MidLayer"_zl);
  if (!pLayer) return;

  zCUIWindow* pMask = zVhCreateMenuPicture(hud, zVhCreditMaskPicture.m_hResource, pLayer);
  pMask->SetPosition(0, (pLayer->GetHeight() - pMask->GetHeight()) / 2);
  pMask->SetFadeDuration(1.0f);
  m_apPanels[kMaskPanel] = pMask;

  zCUIWindow* pTitle = zVhCreateMenuPicture(hud, zVhTitlePicture.m_hResource, pLayer);
  pTitle->SetPosition((pLayer->GetWidth() - pTitle->GetWidth()) / 2, 0);
  m_apPanels[kTitlePanel] = pTitle;

  zCVhScrollPanel* pScroll = zCVhScrollPanel::New();
  zCUIWindow::SetParent(pScroll, pMask);
  // The name the credits' scroll panel has always had.
  pScroll->SetSectionName("reditsScroll"_zl);
  pScroll->SetHudManager(&hud);
  pScroll->SetPosition(zVhUiPosition(hud, 80, 448));
  pScroll->CreateLayers(zVhUiSize(hud, 736, 800), hud.ScaleRounded(16.0f), hud.ScaleRounded(kLargeGap), false, true);
  pScroll->UseDefaultBarPictures();
  m_pScrollWindow = pScroll;

  zCUIWindow* pContent = pScroll->GetScrollingLayer();
  const zInt32 iEnd = BuildColumn(hud, pContent);
  pContent->SetSize(pContent->GetWidth(), iEnd + kTrailingGaps * hud.ScaleRounded(kLargeGap));
  pScroll->UpdateScrollRatio();

  zCVhButton* pClose = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), pLayer, zVhFloatingMoreButtonPictures,
                                           zCInt2(80, 1360), zCInt2(256, 56), hud.GetMenuText(zVH_TEXT_COMMON_CLOSE),
                                           kVhStandardTextColour,
                                           zSTCallback<void(zSUIEvent*)>::Bind<&zCVhCreditsGs::OnCloseClicked>(this));
  pClose->SetFont(hud.GetFont(kVhStandardFont));
  m_apPanels[kClosePanel] = pClose;
}
