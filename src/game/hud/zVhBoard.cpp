#include "game/hud/zVhBoard.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/components/zGoCptSound.h"
#include "engine/render/z2dRenderModule.h"
#include "game/flow/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"

#include <cassert>
#include <cmath>

zCString zVhFormatTime(zFloat fSeconds) {
  zCString text;
  if (std::isinf(fSeconds) && fSeconds > 0.0f) {
    text.Assign("99:59");
    return text;
  }
  // Negative and NaN times read as nothing elapsed.
  const zFloat t = fSeconds >= 0.0f ? fSeconds : 0.0f;
  // Each digit from the float remainder the previous one left.
  const zFloat r1 = std::fmod(t, 600.0f), r2 = std::fmod(r1, 60.0f), r3 = std::fmod(r2, 10.0f);
  zFormatBraces("{0}{1}:{2}{3}", text, zSaturateToInt32(std::floor(t / 600.0f)),
                zSaturateToInt32(std::floor(r1 / 60.0f)), zSaturateToInt32(std::floor(r2 / 10.0f)),
                zSaturateToInt32(r3));
  return text;
}

zCVhBoard::zCVhBoard() { SetMargins(0); }

void zCVhBoard::SetTitle(const zCStringView& title) {
  zCUIWindow::SetTitle(title);
  if (m_pTitleLabel) m_pTitleLabel->SetTitle(title);
}

void zCVhBoard::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  if (m_pHudManager) m_pHudManager->MarkInputTaken();
}

namespace {

bool BoardPictureReady(const zCResourceHandle& texture) {
  const zCTexture* pTexture = zTextureOf(texture);
  return pTexture && pTexture->IsLoaded();
}

}  // namespace

void zCVhBoard::Draw(zSUIRenderContext* pContext) {
  if (!BoardPictureReady(m_hBackground)) return;
  const zCColor colour(1.0f, 1.0f, 1.0f, GetEffectiveOpacity());
  const zCVec2 topLeft(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY));
  const zCVec2 bottomRight(topLeft.m_fX + zFloat(GetClientWidth()), topLeft.m_fY + zFloat(GetClientHeight()));
  zDraw2dTexturePart(pContext->m_oDraw, topLeft, m_hBackground, bottomRight, colour);
}

void zCVhBoard::PlaySound(zCGoCptSound* pSound) {
  if (pSound) pSound->Play();
}

void zCVhBoard::Update(const zSTimePair& time) {
  const bool bWasOpen = m_oPanel.IsOpen();
  SetPosition(m_oPanel.Step(time));
  if (!bWasOpen && m_oPanel.IsOpen()) PlaySound(m_pOpenedSound);
  // The first step away from the open end clears the open flag: once per closing.
  if (bWasOpen && !m_oPanel.m_bTargetOpen) PlaySound(m_pClosingSound);
}

void zCVhBoard::Place(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen) {
  SetPosition(m_oPanel.Setup(bStartOpen, zCInt2(GetWidth(), GetHeight()), kSlideSpeed, anchor, iDirection, kSlideAcc,
                             kSlideBrake));
}

void zCVhBoard::Build(const zCInt2& anchor, zInt32 iDirection, bool bStartOpen, const zCInt2& titlePosition,
                      const zCInt2& titleSize, const zCTResourceRef<zCFont>& font, const zCColor& textColour) {
  Place(anchor, iDirection, bStartOpen);
  zCUILabel* pLabel = zNewUILabel();
  zCUIWindow::SetParent(pLabel, this);
  if (!m_sTitle.IsEmpty()) pLabel->SetTitle(m_sTitle);
  pLabel->m_bDrawFrame = 0;
  pLabel->SetPosition(titlePosition);
  pLabel->SetSizeRaw(titleSize.m_iX, titleSize.m_iY);
  pLabel->SetFont(font);
  pLabel->SetTextColor(textColour);
  pLabel->SetHAlign(1);
  pLabel->SetVAlign(1);
  m_pTitleLabel = pLabel;
}

void zCVhBoard::Open(bool bImmediately) {
  m_oPanel.m_bTargetOpen = true;
  if (!bImmediately) return;
  m_oPanel.SnapOpen();
  SetPosition(m_oPanel.ComputePosition());
}

void zCVhBoard::Close(bool bImmediately) {
  m_oPanel.m_bTargetOpen = false;
  if (!bImmediately) return;
  m_oPanel.SnapClosed();
  SetPosition(m_oPanel.ComputePosition());
}

void zCVhTimerBoard::SetTime(zFloat fSeconds) {
  const zInt32 iSecond = zSaturateToInt32(fSeconds);
  if (iSecond == m_iLastSecond) return;
  m_iLastSecond = iSecond;
  SetTitle(zVhFormatTime(fSeconds));
}

void zCVhHexNutBoard::Update(const zSTimePair& time) {
  zCVhBoard::Update(time);
  const zFloat fStep = kCountSpeed * time.m_fDt;
  if (m_fShown < m_fTarget)
    m_fShown = m_fShown + fStep >= m_fTarget ? m_fTarget : m_fShown + fStep;
  else if (m_fShown > m_fTarget)
    m_fShown = m_fShown - fStep <= m_fTarget ? m_fTarget : m_fShown - fStep;
  const zInt32 iShown = zSaturateToInt32(m_fShown);
  if (iShown == m_iLastShown) return;
  m_iLastShown = iShown;
  zCString title;
  zFormatBraces("{0}", title, iShown);
  SetTitle(title);
}

void zCVhCargoBoard::SetCargo(zInt32 iFilled, zInt32 iCapacity) {
  m_iFilled = iFilled;
  m_iCapacity = iCapacity;
  const zInt32 iSum = iFilled + iCapacity;
  if (iSum == m_iLastSum) return;
  m_iLastSum = iSum;
  zCString title;
  zFormatBraces(iFilled < 10 ? "0{0}" : "{0}", title, iFilled);
  SetTitle(title);
}

zUInt32 zCVhCargoBoard::Layout(zSContainer (&out)[kRows * kColumns]) const {
  assert(m_pHudManager);
  const zInt32 iCount = m_iCapacity < 0 ? 0 : (m_iCapacity > kRows * kColumns ? kRows * kColumns : m_iCapacity);
  for (zInt32 i = 0; i < iCount; ++i) {
    const zInt32 row = i / kColumns, column = i % kColumns;
    const zFloat x = zFloat(26 * column + 14), y = zFloat(20 * row + 51);
    out[i].m_i2Position = m_pHudManager ? zCInt2(m_pHudManager->ScaleRounded(x), m_pHudManager->ScaleRounded(y))
                                        : zCInt2(zInt32(x), zInt32(y));
    out[i].m_bLit = i < m_iFilled;
  }
  return zUInt32(iCount);
}

void zCVhCargoBoard::Draw(zSUIRenderContext* pContext) {
  zCVhBoard::Draw(pContext);
  const zCTexture* pUnlit = zTextureOf(m_hUnlit);
  if (!pUnlit || !pUnlit->IsLoaded() || !m_pHudManager) return;
  const zCInt2 size = m_pHudManager->ScaleSizeTruncated(zCInt2(zInt32(pUnlit->GetWidth()), zInt32(pUnlit->GetHeight())));
  const bool bLitReady = BoardPictureReady(m_hLit);
  const zCColor colour(1.0f, 1.0f, 1.0f, GetEffectiveOpacity());
  zSContainer containers[kRows * kColumns];
  const zUInt32 uCount = Layout(containers);
  for (zUInt32 i = 0; i < uCount; ++i) {
    const zCVec2 at(zFloat(pContext->m_i2Origin.m_iX + containers[i].m_i2Position.m_iX),
                    zFloat(pContext->m_i2Origin.m_iY + containers[i].m_i2Position.m_iY));
    const zCVec2 end(at.m_fX + zFloat(size.m_iX), at.m_fY + zFloat(size.m_iY));
    zDraw2dTexturePart(pContext->m_oDraw, at, m_hUnlit, end, colour);
    if (containers[i].m_bLit && bLitReady) zDraw2dTexturePart(pContext->m_oDraw, at, m_hLit, end, colour);
  }
}

namespace {

zFloat ClampUnit(zFloat f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

// A flash running down by dt, stopping at 0.
void RunDown(zFloat& fFlash, zFloat fDt) {
  if (fFlash > 0.0f) fFlash = fFlash > fDt ? fFlash - fDt : 0.0f;
}

}  // namespace

zCVhProgressBoard::zCVhProgressBoard() { SetClipping(false); }

void zCVhProgressBoard::SetProgress(zFloat fProgress) { m_fProgress = ClampUnit(fProgress); }
void zCVhProgressBoard::SetGoal(zFloat fGoal) { m_fGoal = ClampUnit(fGoal); }

void zCVhProgressBoard::SetCheckpoint(zInt32 iIndex, zFloat fPosition) {
  if (iIndex >= 0 && iIndex < 3) m_afCheckpoints[iIndex] = ClampUnit(fPosition);
}

void zCVhProgressBoard::SetHexNuts(zFloat fAmount) {
  if (m_pHexNutBoard) m_pHexNutBoard->SetTarget(fAmount);
}

void zCVhProgressBoard::NextSlot() {
  const zInt32 iCount = GetSlotCount();
  m_iCurrentSlot = iCount > 0 ? (m_iCurrentSlot + 1) % iCount : 0;
  m_afSlotFlashes[m_iCurrentSlot] = 1.0f;
}

void zCVhProgressBoard::Update(const zSTimePair& time) {
  zCVhBoard::Update(time);
  if (m_pCargoBoard) m_pCargoBoard->Update(time);
  if (m_pTimerBoard) m_pTimerBoard->Update(time);
  if (m_pHexNutBoard) m_pHexNutBoard->Update(time);
  RunDown(m_fFlashA, time.m_fDt);
  RunDown(m_fFlashB, time.m_fDt);
  for (zInt32 i = 0; i < GetSlotCount(); ++i)
    if (i != m_iCurrentSlot) RunDown(m_afSlotFlashes[i], time.m_fDt);
}

void zCVhProgressBoard::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCVhBoard::RouteMouse(iX, iY, pMouse);
  if (!m_pToolTip) return;
  m_pToolTip->SetVisible(true, false);
  m_pToolTip->BringToFront();
  const zCInt2 screen = GetScreenPosition();
  const zFloat fScale = m_pHudManager ? m_pHudManager->GetUIScale() : 1.0f;
  m_pToolTip->SetPosition(screen.m_iX + iX,
                          screen.m_iY - zSaturateToInt32(7.0f * fScale) - m_pToolTip->GetHeight());
  m_pToolTip->ClampToParent(false);
}

void zCVhProgressBoard::OnMouseLeave() {
  zCVhBoard::OnMouseLeave();
  if (m_pToolTip) m_pToolTip->SetVisible(false, false);
}

zUInt32 zCVhStartMenuBoard::GetStarCount(zInt32 iRow) const {
  if (!m_pPlayer || iRow < 0 || zUInt(iRow) >= m_pPlayer->m_aoLevelScore.GetCount()) return 0;
  return m_pPlayer->m_aoLevelScore[zUInt(iRow)].m_uReputation;
}

void zCVhStartMenuBoard::Update(const zSTimePair& time) {
  zCVhBoard::Update(time);
  if (!m_pPlayer) return;
  zCString text;
  if (m_pReputationLabel) {
    zFormatBraces("{0} ", text, m_pPlayer->GetReputation());
    m_pReputationLabel->SetTitle(text);
  }
  if (m_pCreditLabel) {
    text.Clear();
    zFormatBraces("{0} ", text, m_pPlayer->m_uSpaceCredit);
    m_pCreditLabel->SetTitle(text);
  }
}
