/*
 * Shows the loading windows and runs the owner's load routine behind them. Show builds the windows
 * and resets the clock, then Update, called once a frame, waits out the fade, runs the routine and
 * takes the windows down. The three window pointers are owned until they are deleted or, after a
 * fade-out, handed over to the layer. Calling Hide before the wait is over means that the routine
 * does not run.
 */
#include "game/flow/zVhLoadingScreen.h"

#include "engine/app/zFrameStep.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhGameUiManager.h"

namespace {

// Hidden at once, then shown with the fade of that length.
void FadeIn(zCUIWindow& window, zFloat fFadeTime) {
  window.HideNow();
  window.SetFadeDuration(fFadeTime);
  window.SetVisibleFaded(true);
}

}  // namespace

zCVhLoadingScreen::~zCVhLoadingScreen() { DestroyWindows(); }

zCStringView zCVhLoadingScreen::FontFor(zInt32 iLayerHeight) {
  if (iLayerHeight >= 1280) return "Font\\VoidHaul\\Glow\\VoidHaul_Glow_45.fnt"_zl;
  if (iLayerHeight >= 960) return "Font\\VoidHaul\\Glow\\VoidHaul_Glow_30.fnt"_zl;
  if (iLayerHeight >= 720) return "Font\\VoidHaul\\Glow\\VoidHaul_Glow_25.fnt"_zl;
  return "Font\\VoidHaul\\Glow\\VoidHaul_Glow_22.fnt"_zl;
}

void zCVhLoadingScreen::Show(zCVhGameUiManager& hud, zFloat fFadeTime, bool bSplash) {
  zCUIWindow* pLayer = hud.GetLoadingLayer();
  // An earlier screen's windows go first, and the state is set before the layer check, so that
  // Update runs the load even when nothing can be shown.
  DestroyWindows();
  m_fFadeTime = fFadeTime;
  m_bShowing = true;
  m_fElapsed = 0.0f;
  // A HUD without layers (a game without a window) shows nothing; the load still runs.
  if (!pLayer) return;
  const zFloat fScale = hud.GetUIScale();

  m_rFont.Release();
  if (m_rFont.FromText(FontFor(pLayer->GetHeight()))) m_rFont.Bind();
  if (!m_rFont.IsNull() && !(m_rFont.Peek() && m_rFont.Peek()->IsLoaded())) m_rFont.FailUnresolved();

  const zIRenderModule* pModule = zGetRenderModule();
  zCUIPicture* pBackdrop = zCreateUIPicture(pModule ? pModule->m_hDefaultTexture : zCResourceHandle(), pLayer);
  pBackdrop->FitToParent();
  pBackdrop->BringToFront();

  zCResourceRef path;
  path.m_pResourceClass = zCTexture::GetStaticMetaClass();
  path.FromText(bSplash ? "UI\\splash-screen.png"_zl : "UI\\loading-screen.png"_zl);
  zCResourceHandle texture = zUITextureAt(path);
  const zCTexture* pTexture = zTextureOf(texture);
  if (!pTexture || !pTexture->IsLoaded()) {
    // The picture then draws nothing; the screen and its load go on.
    path.FailUnresolved();
    texture = zCResourceHandle();
    pTexture = nullptr;
  }
  zCUIPicture* pPicture = zCreateUIPicture(texture, pLayer);
  // Fractions are cut off: a picture 1001 wide at scale 0.5 becomes 500.
  if (pTexture) pPicture->SetSize(zInt32(zFloat(pTexture->GetWidth()) * fScale), zInt32(zFloat(pTexture->GetHeight()) * fScale));
  pPicture->CenterInParent();

  if (fFadeTime != 0.0f) {
    FadeIn(*pPicture, fFadeTime);
    FadeIn(*pBackdrop, fFadeTime);
  }

  zCUILabel* pText = zCreateUILabel(pLayer, "Loading"_zl, false);
  pText->SetTextColor(kTextColor);
  if (!m_rFont.IsNull()) pText->SetFont(m_rFont);
  pText->SetSize(zInt32(560.0f * fScale), zInt32(128.0f * fScale));
  if (bSplash) {
    // In a client area of 1920 by 1080 at scale 0.5 the label is 280 by 64 and sits at 1640, 1016.
    pText->SetPosition(pLayer->GetClientWidth() - pText->GetWidth(), pLayer->GetClientHeight() - pText->GetHeight());
  } else {
    pText->SetY(hud.ScaleRounded(1280.0f));
    pText->CenterHorizontally();
  }

  m_pBackdrop = pBackdrop;
  m_pPicture = pPicture;
  m_pText = pText;
}

bool zCVhLoadingScreen::Update(const zSTimePair* pTime) {
  if (!m_bShowing) return false;
  // The test is strict, so even without a fade the first update only counts time. With a fade of
  // 0.25 and frames of 0.1, three updates bring the clock to 0.3 and the fourth runs the load.
  if (!(m_fElapsed > m_fFadeTime)) {
    m_fElapsed += pTime ? pTime->m_fDt : 0.0f;
    return false;
  }
  const zUInt64 uStart = zReadFrameClock();
  if (m_bHasCallback) m_oLoad.InvokeIfSet(pTime);
  const zUInt64 uTook = zReadFrameClock() - uStart;
  // A load that took 120000 microseconds leaves 380000, passed on as 380. The check before it
  // keeps the unsigned subtraction from wrapping.
  if (uTook < kMinimumLoadMicroseconds) zFrameSleep(zUInt32((kMinimumLoadMicroseconds - uTook) / 1000));
  if (m_fFadeTime == 0.0f) {
    DestroyWindows();
  } else {
    // Faded out, they stay in the layer, which frees them with itself.
    for (zCUIWindow** ppWindow : {&m_pBackdrop, &m_pPicture, &m_pText}) {
      if (*ppWindow) (*ppWindow)->SetVisibleFaded(false);
      *ppWindow = nullptr;
    }
  }
  m_bShowing = false;
  return true;
}

void zCVhLoadingScreen::Hide() {
  DestroyWindows();
  m_bShowing = false;
}

void zCVhLoadingScreen::DestroyWindows() {
  // The pointers are cleared after the delete, so a repeated call, as from Hide and then the
  // destructor, does nothing.
  for (zCUIWindow** ppWindow : {&m_pText, &m_pPicture, &m_pBackdrop}) {
    delete *ppWindow;
    *ppWindow = nullptr;
  }
}
