#include "game/hud/zVhBoard.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/components/zGoCptSound.h"
#include "engine/render/z2dRenderModule.h"
#include "game/hud/zVhGameUiManager.h"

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

void zCVhBoard::Draw(zSUIRenderContext* pContext) {
  const zCTexture* pTexture = zTextureOf(m_hBackground);
  if (!pTexture || !pTexture->IsLoaded()) return;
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
