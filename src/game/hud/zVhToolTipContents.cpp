/*
 * Builds the HUD's tool tips and fits them to their text. A builder creates a hidden tip, hangs
 * labels and pictures under it at provisional places and stores their pointers in a record. The
 * caller then sets the texts, and the matching layout measures the wrapped labels, restacks the
 * rows and sets the tip's height, so a layout has to run after the texts are in. Threat tips
 * differ: a begin call makes the tip, picto rows are added to it, and an end call sets the height
 * from the rows.
 */
#include "game/hud/zVhToolTipContents.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhToolTip.h"

#include <algorithm>

void zCVhToolTipSpaceCredit::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("ToolTip SpaceCredit"_zl); }
void zCVhToolTipReputation::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("ToolTip Reputation"_zl); }
void zCVhToolTipPictoDesc::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("ToolTip Picto Desc"_zl); }
void zCVhToolTipTrackDesc::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("ToolTip Thrust Desc"_zl); }
void zCVhToolTipMissionDesc::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("ToolTip Mission Desc"_zl); }
void zCVhToolTipRunThreatDesc::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("ToolTip RunThreat Desc"_zl); }

namespace {

const zCColor kTipCyan(0.0f, 1.0f, 0.9294f, 1.0f);
const zCColor kTipWhite(1.0f, 1.0f, 1.0f, 1.0f);
const zCColor kTipRed(1.0f, 0.0f, 0.0f, 1.0f);

// T(v): truncated; R(v): rounded the HUD way.
zInt32 TipT(const zCVhGameUiManager& hud, zFloat v) { return zSaturateToInt32(v * hud.GetUIScale()); }
// TipT and TipR can differ by a pixel for the same value: 48 at scale 0.7 is 33.6, which TipT cuts
// to 33. Edges that must line up need the same helper in builder and layout.
zInt32 TipR(const zCVhGameUiManager& hud, zFloat v) { return hud.ScaleRounded(v); }

// The rectangle comes in already scaled, as callers pass TipT and TipR results; uFont is a slot of
// the HUD manager's fonts.
zCUILabel* TipLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, zInt32 iX, zInt32 iY, zInt32 iW, zInt32 iH,
                    zUInt32 uFont, const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign) {
  zCUILabel* pLabel = zVhAddHudLabel(pParent, zCInt2(iX, iY), zCInt2(iW, iH), hud.GetFont(uFont), colour, iHAlign, iVAlign);
  // The builders and layouts size the label; its text never does.
  pLabel->SetAutoWidth(false);
  pLabel->SetAutoHeight(false);
  pLabel->SetSizeRaw(iW, iH);
  return pLabel;
}

// An empty handle is accepted: the picture then holds its place until a texture is set, as the
// picto tip does.
zCUIPicture* TipPicture(zCUIWindow* pParent, const zCResourceHandle& texture, zInt32 iX, zInt32 iY, zInt32 iSide) {
  zCUIPicture* pPicture = zNewUIPicture();
  zCUIWindow::SetParent(pPicture, pParent);
  pPicture->SetTexture(texture);
  pPicture->SetPosition(iX, iY);
  pPicture->SetSizeRaw(iSide, iSide);
  return pPicture;
}

// A blink picture of two pictures of the White archive, stepped by the HUD's frame callbacks, unlit.
zCVhBlinkPicture* TipBlink(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCStringView& lit,
                           const zCStringView& unlit, zInt32 iX, zInt32 iY, zInt32 iSide) {
  zCVhBlinkPicture* pBlink = zCVhBlinkPicture::New();
  zCUIWindow::SetParent(pBlink, pParent);
  pBlink->AttachToHud(&hud);
  for (const auto& [uWhich, stream] : {std::pair{zUInt32(zCVhBlinkPicture::Lit), lit},
                                       std::pair{zUInt32(zCVhBlinkPicture::Unlit), unlit}}) {
    // The loop holds each picture just long enough to hand it over: bind, set, then release its
    // own reference.
    zCTResourceRef<zCTexture> picture("White"_zl, stream);
    picture.Bind(zTEXTURE_UI_FLAGS);
    pBlink->SetPicture(uWhich, picture);
    picture.Release();
  }
  pBlink->SetPosition(iX, iY);
  pBlink->SetSizeRaw(iSide, iSide);
  pBlink->ClearLit();
  return pBlink;
}

// The standard tool tip: hidden in the front layer, font slot 2, as wide as its background at the
// UI scale and T(1000) high until a layout sizes it.
zCVhToolTip* NewStandardToolTip(zCVhGameUiManager& hud, zInt32 iInset, zInt32 iHeader) {
  const zCResourceHandle background = zVhBoardPicture("UI\\SimpleTooltip.png"_zl);
  zCVhToolTip* pTip = zCVhToolTip::New();
  // Without a front layer the tip is still built, but has no parent.
  if (zCUIWindow* pLayer = hud.GetLayer("FrontLayer"_zl)) zCUIWindow::SetParent(pTip, pLayer);
  pTip->m_pHudManager = &hud;
  pTip->m_rBackground = background;
  // Slices stay in unscaled texture pixels, because Draw applies the UI scale to them itself.
  pTip->m_iSliceLeft = 48;
  pTip->m_iSliceTop = 96;
  pTip->m_iSliceRight = 464;
  pTip->m_iSliceBottom = 208;
  pTip->m_iInsetX = iInset;
  pTip->m_iInsetY = iInset;
  pTip->m_iHeaderHeight = iHeader;
  const zCTexture* pTexture = zTextureOf(background);
  // The width is settled here and the layouts keep it: a background 512 pixels wide at scale 0.75
  // gives 384. A background that is not loaded gives 0.
  const zInt32 iWidth = pTexture && pTexture->IsLoaded() ? TipT(hud, zFloat(pTexture->GetWidth())) : 0;
  pTip->SetAutoWidth(false);
  pTip->SetAutoHeight(false);
  pTip->SetSizeRaw(iWidth, TipT(hud, 1000.0f));
  // Hidden at once, without a fade, so that a new tip does not flash up before its first hover.
  pTip->SetVisible(false, true);
  zCUIManager* pManager = zCUIManager::Get();
  // A hidden window must not keep the mouse capture.
  if (pManager && pManager->m_pCapture == pTip) pManager->ReleaseCapture();
  pTip->SetFont(hud.GetFont(2));
  pTip->UpdateContentSize();
  return pTip;
}

// At scale 1 this gives an inset of 16 and a header of 48, the numbers used in the examples below.
zCVhToolTip* StandardToolTip(zCVhGameUiManager& hud) { return NewStandardToolTip(hud, TipR(hud, 16.0f), TipT(hud, 48.0f)); }

// The label's height becomes the measured height of its wrapped text.
zInt32 FitLabelHeight(zCUILabel* pLabel) {
  // The text wraps at the label's current width, so the width has to be final before this call.
  pLabel->SetAutoHeight(false);
  const zInt32 h = pLabel->GetWrappedTextHeight();
  pLabel->SetSizeRaw(pLabel->GetWidth(), h);
  return h;
}

// Changes the height alone. The label widths were computed from the tip's width, so that must not
// move.
void SetTipHeight(zCVhToolTip* pTip, zInt32 iHeight) {
  pTip->SetAutoHeight(false);
  pTip->SetSizeRaw(pTip->GetWidth(), iHeight);
}

// The first row starts below the header band and one inset: 16 + 48 = 64 at scale 1.
zInt32 ContentTop(const zCVhToolTip* pTip) { return pTip->m_iInsetY + pTip->m_iHeaderHeight; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Builders

void zVhBuildSpaceCreditToolTip(zCVhToolTipSpaceCredit& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = StandardToolTip(hud);
  record.m_pToolTip = pTip;
  const zInt32 x0 = pTip->m_iInsetX, w = pTip->GetWidth() - 2 * x0, line = TipR(hud, 32.0f), gap = TipT(hud, 8.0f);
  // The second label skips one line, leaving a blank one after the first. At scale 1 the step is
  // 40, so the rows start at 64, 144 and 184.
  const zInt32 ys[3] = {ContentTop(pTip), ContentTop(pTip) + 2 * (line + gap), ContentTop(pTip) + 3 * (line + gap)};
  for (zUInt32 i = 0; i < 3; ++i) record.m_apLabels[i] = TipLabel(hud, pTip, x0, ys[i], w, line, 3, kTipCyan, 0, 1);
}

void zVhBuildReputationToolTip(zCVhToolTipReputation& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = StandardToolTip(hud);
  record.m_pToolTip = pTip;
  const zInt32 x0 = pTip->m_iInsetX, star = TipT(hud, 32.0f), gap = TipT(hud, 8.0f), step = star + gap;
  // Row offsets in steps of star plus gap; steps 1 and 4 are left blank. At scale 1 the rows start
  // at 64, 144, 184, 264 and 304. The layout makes the same breaks after rows 0 and 2, so a change
  // here needs one there.
  static constexpr zInt32 kRowSteps[zCVhToolTipReputation::kRowCount] = {0, 2, 3, 5, 6};
  for (zUInt32 i = 0; i < zCVhToolTipReputation::kRowCount; ++i) {
    const zInt32 y = ContentTop(pTip) + kRowSteps[i] * step;
    record.m_apStars[i] = TipBlink(hud, pTip, "UI\\icon-profil-star.png"_zl, "UI\\icon-profil-star-off.png"_zl, x0, y, star);
    record.m_apLabels[i] = TipLabel(hud, pTip, x0 + step, y, pTip->GetWidth() - 2 * x0 - step, star, 3, kTipCyan, 0, 1);
  }
}

void zVhBuildPictoToolTip(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = StandardToolTip(hud);
  record.m_pToolTip = pTip;
  // The energy cost is optional: this stays null until zVhAddEnergyCost runs, which therefore has
  // to come after the builder.
  record.m_pEnergy = nullptr;
  const zInt32 x0 = pTip->m_iInsetX, y0 = ContentTop(pTip), side = TipT(hud, 80.0f);
  record.m_pPicture = TipPicture(pTip, zCResourceHandle(), x0, y0, side);
  // Three insets are taken off: left of the picture, between picture and text, and right of the
  // text. For a tip 512 wide at scale 1 the text starts at 112, is 384 wide and ends at 496, one
  // inset from the edge.
  const zInt32 textX = side + 2 * x0, textW = pTip->GetWidth() - 3 * x0 - side;
  // A provisional height; the layout replaces it with the measured one.
  const zInt32 textH = zSaturateToInt32(zFloat(TipT(hud, 720.0f) - 2 * pTip->m_iInsetY) * hud.GetUIScale());
  record.m_pText = TipLabel(hud, pTip, textX, y0, textW, textH, 3, kTipCyan, 0, 0);
  record.m_pText->SetClipping(false);
  // The warning is parked far below the text. The layout pulls it up under the text when it has a
  // title and hides it otherwise.
  const zInt32 far = TipR(hud, 1000.0f);
  record.m_pWarning = TipLabel(hud, pTip, textX, y0 + far, textW, far, 3, kTipRed, 0, 0);
}

void zVhBuildTrackToolTip(zCVhToolTipTrackDesc& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = StandardToolTip(hud);
  record.m_pToolTip = pTip;
  // The star lies in the header band beside the title, from 10 to 42 of its 48 pixels at scale 1,
  // so the rows below need no room for it.
  record.m_pStar = TipBlink(hud, pTip, "UI\\icon-profil-star.png"_zl, "UI\\icon-profil-star-off.png"_zl,
                            TipR(hud, 466.0f), TipR(hud, 10.0f), TipT(hud, 32.0f));
  const zInt32 x0 = pTip->m_iInsetX, y0 = ContentTop(pTip), side = TipT(hud, 48.0f), gap = TipT(hud, 8.0f);
  const zInt32 labelW = pTip->GetWidth() - 2 * x0 - side - gap;
  record.m_pThrustPicture = TipPicture(pTip, zVhBoardPicture("UI\\Pictos48x48\\thruster.png"_zl), x0, y0, side);
  // The offset of 56 is the picture's 48 plus the gap of 8, but scaled as one number. At scale 0.7
  // it gives 39, while the two parts truncated separately give 33 + 5 = 38.
  record.m_pThrustLabel = TipLabel(hud, pTip, x0 + TipT(hud, 56.0f), y0, labelW, side, 1, kTipCyan, 0, 1);
  record.m_pTimePicture = TipPicture(pTip, zVhBoardPicture("UI\\Pictos48x48\\time.png"_zl), x0, y0 + side + gap, side);
  record.m_pTimeLabel = TipLabel(hud, pTip, x0 + TipT(hud, 56.0f), y0 + side + gap, labelW, side, 1, kTipCyan, 0, 1);
}

void zVhBuildMissionToolTip(zCVhToolTipMissionDesc& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = StandardToolTip(hud);
  record.m_pToolTip = pTip;
  const zInt32 x0 = pTip->m_iInsetX, w = pTip->GetWidth();
  // Equals the content top plus a title of one header height and one more inset: 64 + 48 + 16 =
  // 128 at scale 1. The layout recomputes it from the title's measured height.
  const zInt32 y1 = 2 * (pTip->m_iInsetY + pTip->m_iHeaderHeight);
  record.m_pTitle = TipLabel(hud, pTip, x0, ContentTop(pTip), w - 2 * x0, TipT(hud, 48.0f), 3, kTipCyan, 0, 0);
  const zInt32 check = TipT(hud, 24.0f), star = TipT(hud, 32.0f), gap = TipT(hud, 8.0f);
  const zInt32 r4 = TipR(hud, 4.0f), r32 = TipR(hud, 32.0f), r40 = TipR(hud, 40.0f);
  auto newCheck = [&](zInt32 y) {
    // The offset of 4 centres a check of 24 in a row of 32.
    return TipBlink(hud, pTip, "UI\\Pictos24x24\\check_validated.png"_zl, "UI\\Pictos24x24\\check.png"_zl, x0, y + r4, check);
  };
  record.m_pFirstCheck = newCheck(y1);
  record.m_pFirstPicture = TipPicture(pTip, zVhBoardPicture("UI\\icon-profil-star.png"_zl), x0 + r32, y1, star);
  // The 40 of both label widths is unscaled.
  record.m_pFirstLabel = TipLabel(hud, pTip, x0 + r32 + star + gap, y1, w - 2 * x0 - 40 - star - gap, r32, 2, kTipCyan, 0, 1);
  for (zUInt32 i = 0; i < zCVhToolTipMissionDesc::kObjectiveCount; ++i) {
    // Rows are 40 apart, 32 for the row and 8 between. The first objective comes one row below the
    // star line, at 168 at scale 1.
    const zInt32 y = y1 + zInt32(i + 1) * r40;
    record.m_apChecks[i] = newCheck(y);
    record.m_apLabels[i] = TipLabel(hud, pTip, x0 + r32, y, w - 2 * x0 - 40, r32, 3, kTipCyan, 0, 1);
    record.m_apLabels[i]->SetClipping(false);
  }
}

void zVhBeginThreatToolTip(zCVhToolTipRunThreatDesc& record, zCVhGameUiManager& hud) {
  // Kept in the record because zVhBuildMaskPicto takes the HUD manager from there; this call must
  // come before any picto is added.
  record.m_pHudManager = &hud;
  record.m_pParent = NewStandardToolTip(hud, TipR(hud, zFloat(kVhPictoRowMargin)), TipR(hud, 48.0f));
}

void zVhEndThreatToolTip(zCVhToolTipRunThreatDesc& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = record.m_pParent;
  if (!pTip) return;
  // The second row is tested first, since its height includes the first: 184 for two rows against
  // 96 for one at scale 1. With no row the content is 0 and the minimum height below decides.
  zInt32 iContent = record.m_uSecondRowCount ? TipR(hud, 184.0f) : record.m_uFirstRowCount ? TipR(hud, 96.0f) : 0;
  // A last picto taller than its row allows for raises the content height, with 16 of margin
  // added.
  if (record.m_pLastPicto) iContent = std::max(iContent, record.m_pLastPicto->GetHeight() + TipR(hud, 16.0f));
  SetTipHeight(pTip, std::max(TipT(hud, 144.0f), iContent + pTip->m_iHeaderHeight + 2 * pTip->m_iInsetY));
}

// ---------------------------------------------------------------------------------------------------
// Layouts

void zVhLayoutPictoToolTip(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud) {
  // Call this once text and warning are set. At scale 1, a text 100 high with a warning 20 high
  // gives a content of 100 + 16 + 20 = 136 and a tip of 48 + 32 + 136 = 216.
  zCVhToolTip* pTip = record.m_pToolTip;
  const zInt32 iMinimum = TipR(hud, 144.0f);
  record.m_pText->SetSizeRaw(record.m_pText->GetWidth(), TipT(hud, 720.0f));
  const zInt32 h1 = FitLabelHeight(record.m_pText);
  zInt32 iContent = h1;
  if (!record.m_pWarning->m_sTitle.IsEmpty()) {
    record.m_pWarning->SetPosition(record.m_pWarning->GetX(), record.m_pText->GetY() + h1 + pTip->m_iInsetY);
    iContent = h1 + FitLabelHeight(record.m_pWarning) + pTip->m_iInsetY;
  } else {
    record.m_pWarning->SetVisible(false, false);
  }
  // A short text must not cut the picture off. A text of 40 beside a picture of 80 counts as 80,
  // so the tip is 160 high, above the minimum of 144.
  if (record.m_pPicture) iContent = std::max(iContent, record.m_pPicture->GetHeight());
  SetTipHeight(pTip, std::max(iMinimum, pTip->m_iHeaderHeight + 2 * pTip->m_iInsetY + iContent));
}

void zVhLayoutSpaceCreditToolTip(zCVhToolTipSpaceCredit& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = record.m_pToolTip;
  const zInt32 x0 = pTip->m_iInsetX, gap = TipT(hud, 8.0f);
  zInt32 y = ContentTop(pTip);
  record.m_apLabels[0]->SetPosition(x0, y);
  const zInt32 h1 = FitLabelHeight(record.m_apLabels[0]);
  // Leaves a blank line of 32 with a gap on both sides. If the first label measures 32, the second
  // starts at 144 as in the builder; each extra line of text pushes the later labels down by its
  // height.
  y += h1 + TipR(hud, 32.0f) + 2 * gap;
  record.m_apLabels[1]->SetPosition(x0, y);
  const zInt32 h2 = FitLabelHeight(record.m_apLabels[1]);
  y += h2 + gap;
  record.m_apLabels[2]->SetPosition(x0, y);
  const zInt32 h3 = FitLabelHeight(record.m_apLabels[2]);
  // With three labels of 32 at scale 1 the last starts at 184, and the tip is 184 + 32 + 8 + 16 =
  // 240 high.
  SetTipHeight(pTip, y + h3 + gap + pTip->m_iInsetY);
}

void zVhLayoutReputationToolTip(zCVhToolTipReputation& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = record.m_pToolTip;
  const zInt32 x0 = pTip->m_iInsetX, star = TipT(hud, 32.0f), gap = TipT(hud, 8.0f);
  zInt32 y = pTip->m_iHeaderHeight + pTip->m_iInsetY, iLastY = y, iLastH = 0;
  for (zUInt32 i = 0; i < zCVhToolTipReputation::kRowCount; ++i) {
    record.m_apStars[i]->SetPosition(x0, y);
    record.m_apLabels[i]->SetPosition(x0 + star + gap, y);
    const zInt32 h = FitLabelHeight(record.m_apLabels[i]);
    // The last row is remembered because y has already moved past it, gap included, when the loop
    // ends. With labels of 32 at scale 1 the last row starts at 304 and the tip is 304 + 32 + 16 +
    // 8 = 360 high.
    iLastY = y;
    iLastH = h;
    y += h + gap;
    if (i == 0 || i == 2) y += star + gap;  // the free lines
  }
  SetTipHeight(pTip, iLastY + iLastH + pTip->m_iInsetY + gap);
}

void zVhLayoutMissionToolTip(zCVhToolTipMissionDesc& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = record.m_pToolTip;
  const zInt32 x0 = pTip->m_iInsetX, r4 = TipR(hud, 4.0f), r32 = TipR(hud, 32.0f), r40 = TipR(hud, 40.0f);
  const zInt32 hT = FitLabelHeight(record.m_pTitle);
  // A title measuring 48 puts the star line at 128, where the builder had it; a longer title moves
  // all rows below it down.
  zInt32 y = pTip->m_iHeaderHeight + 2 * pTip->m_iInsetY + hT;
  record.m_pFirstCheck->SetPosition(x0, y + r4);
  record.m_pFirstPicture->SetPosition(x0 + r32, y);
  record.m_pFirstLabel->SetPosition(x0 + r32 + record.m_pFirstPicture->GetWidth() + TipT(hud, 8.0f), y);
  y += r40;
  for (zUInt32 i = 0; i < zCVhToolTipMissionDesc::kObjectiveCount; ++i) {
    // The check's visibility alone decides whether the row counts. Its label is not touched here,
    // so whoever hides the check must hide the label too.
    if (!record.m_apChecks[i]->IsVisible()) continue;  // a hidden row takes no room
    record.m_apChecks[i]->SetPosition(x0, y + r4);
    record.m_apLabels[i]->SetPosition(x0 + r32, y);
    record.m_apLabels[i]->SetSizeRaw(record.m_apLabels[i]->GetWidth(), TipR(hud, 500.0f));
    // A row takes at least 40, or its full text height when that is larger. At scale 1, two
    // visible rows with texts of 20 and 64 start at 168 and 208 and end at 272, so the tip is 288
    // high.
    y += std::max(r40, FitLabelHeight(record.m_apLabels[i]));
  }
  SetTipHeight(pTip, y + pTip->m_iInsetY);
}

void zVhLayoutTrackToolTip(zCVhToolTipTrackDesc& record, zCVhGameUiManager& hud) {
  zCVhToolTip* pTip = record.m_pToolTip;
  // No text is measured, as both rows have a fixed height. Each takes 48 plus a gap of 8, which
  // with the header and two insets makes 48 + 2 * (16 + 48 + 8) = 192 at scale 1.
  SetTipHeight(pTip, pTip->m_iHeaderHeight + 2 * (pTip->m_iInsetY + TipT(hud, 48.0f) + TipT(hud, 8.0f)));
}

// ---------------------------------------------------------------------------------------------------
// Rows and pictos

void zVhAddEnergyCost(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud, zInt32 iValue) {
  // Icon and number share the header band, the number starting at 432 + 32 = 464, so the tip's
  // height does not change and the layout may run before or after. Each call adds a new pair; the
  // record keeps the latest label and not the icon.
  zCVhToolTip* pTip = record.m_pToolTip;
  const zInt32 side = TipT(hud, 32.0f), top = TipR(hud, 10.0f);
  TipPicture(pTip, zVhBoardPicture("UI\\Pictos32x32\\energy.png"_zl), TipR(hud, 432.0f), top, side);
  zCUILabel* pLabel = TipLabel(hud, pTip, TipR(hud, 464.0f), top, side, side, 2, kTipWhite, 1, 1);
  zCString text;
  zFormatBraces("{0}", text, iValue);
  pLabel->SetTitle(text);
  record.m_pEnergy = pLabel;
}

zCUIPicture* zVhBuildMaskPicto(zCVhToolTipRunThreatDesc& record, zInt32 iCount) {
  zCVhGameUiManager& hud = *record.m_pHudManager;
  // The item starts without a texture, and the mask laid over it takes the item's full size. The
  // count fills the lower part, from 48 to 80 at scale 1. The item is in no row yet: the two
  // functions below place it, passing row 0 or 1.
  zCUIPicture* pItem = zVhNewPictoItem(record, zCResourceHandle());
  zCUIPicture* pMask = zNewUIPicture();
  zCUIWindow::SetParent(pMask, pItem);
  pMask->SetTexture(zVhBoardPicture("UI\\Pictos80x80\\mask.png"_zl));
  pMask->SetSizeRaw(pItem->GetWidth(), pItem->GetHeight());
  zCUILabel* pCount = TipLabel(hud, pItem, TipR(hud, 0.0f), TipR(hud, 48.0f), TipT(hud, 80.0f), TipT(hud, 32.0f), 3, kTipWhite, 1, 0);
  zCString text;
  zFormatBraces("{0}", text, iCount);
  pCount->SetTitle(text);
  return pItem;
}

zCUIPicture* zVhAddCountedPictoToFirstRow(zCVhToolTipRunThreatDesc& record, zInt32 iCount) {
  return zVhAddItemToRow(record, zVhBuildMaskPicto(record, iCount), 0);
}

zCUIPicture* zVhAddCountedPictoToSecondRow(zCVhToolTipRunThreatDesc& record, zInt32 iCount) {
  return zVhAddItemToRow(record, zVhBuildMaskPicto(record, iCount), 1);
}

// Puts a picture on the card's panel and gives it a tool tip, returning null when the card has no
// run manager. The record is a local set of pointers: the windows outlive it, and the tip passes
// to the zone.
zCUIPicture* zVhCreatePictoWithToolTip(zCVhCardDesc& card, const zCResourceHandle& picture, const zCStringView& title,
                                       const zCStringView& text) {
  if (!card.m_pRunManager) return nullptr;
  zCVhGameUiManager& hud = card.m_pRunManager->GetHudManager();
  const zInt32 side = TipT(hud, 80.0f);
  zCUIPicture* pPicture = TipPicture(card.m_pPanel, picture, TipR(hud, 48.0f), TipR(hud, 496.0f), side);
  zCVhToolTipPictoDesc record;
  zVhBuildPictoToolTip(record, hud);
  record.m_pToolTip->SetTitle(title);
  record.m_pPicture->SetTexture(picture);
  record.m_pText->SetTitle(text);
  // Runs after title and text are set, because it measures them. No warning was given, so the
  // layout hides that label.
  zVhLayoutPictoToolTip(record, hud);
  // The zone is a child of the picture with the same size, so it follows the picture and covers it
  // fully.
  zCVhToolTipZone* pZone = zCVhToolTipZone::New();
  zCUIWindow::SetParent(pZone, pPicture);
  pZone->SetSizeRaw(side, side);
  // This placement ignores the pointer, so the tip stands still above the picture, left edges
  // aligned, unless clamping shifts it.
  pZone->SetPlacement(zCVhToolTipZone::AboveLeft);
  // From here on the zone owns the tip and deletes it in its destructor.
  pZone->SetToolTip(record.m_pToolTip);
  return pPicture;
}
