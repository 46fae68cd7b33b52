/*
 * Drives the engine pass by pass until the quit flag is set. Run measures the time since the
 * previous pass and hands it to Step, which either plays a full frame or, out of focus, may only
 * sleep. A full frame runs the frame updaters and then Update, which refreshes the cursor and
 * feeds the UI before the games are updated. A false answer from Update raises the quit flag, and
 * that ends the loop in Run.
 */
#include "engine/app/zEngine.h"

#include "common/math/zDebugDrawer.h"
#include "engine/app/zFrameStep.h"
#include "engine/app/zGame.h"
#include "engine/app/zPulse.h"
#include "engine/input/zInputModule.h"
#include "engine/render/zRenderSettings.h"

#include <utility>

void zIEngine::Run() {
  zUInt64 uPrevious = zReadFrameClock();
  zUInt64 uAccumulated = 0;
  if (m_bQuit) return;
  do {
    // Normally until the millisecond clock moves; at least a LowFPS period when low rates are simulated.
    const zUInt64 uWait = m_bSimulateLowFps ? 1000000u / zUInt64(m_uLowFps ? m_uLowFps : 1) : 1u;
    zUInt64 uNow = zReadFrameClock();
    while (uNow < uPrevious + uWait) uNow = zReadFrameClock();
    zUInt64 uDt = uNow - uPrevious;
    // A simulated rate of 5 waits 200000 us but still steps 100000, so game time then runs slower
    // than the clock.
    if (uDt >= zMAX_FRAME_STEP_US) uDt = zMAX_FRAME_STEP_US;
    uAccumulated += uDt;
    const zDouble dMicro = zDouble(1e-6f);
    const zSTimePair pair{zFloat(zDouble(uDt) * dMicro), zFloat(zDouble(uAccumulated) * dMicro)};
    Step(&pair);
    // Measured from before Step: the time this frame takes, its sleep included, counts in the next
    // dt.
    uPrevious = uNow;
  } while (!m_bQuit);
}

void zIEngine::Step(const zSTimePair* pTime) {
  const zFloat fDt = pTime->m_fDt;
  zSFrameStepState& state = zGetFrameStepState();
  if (!state.m_bStarted) {
    state.m_bStarted = 1;
    state.m_fNoFocusTime = fDt;
  }
  const zSRenderSettings& settings = g_oRenderSettings;
  // At 10 frames per second without focus the period is 0.1 s: passes sleep and add up their dt
  // until the sum exceeds it, then one full frame runs and the sum restarts at 0. A setting of 0
  // counts as 1.
  const zFloat fNoFocusPeriod = 1.0f / zFloat(settings.m_uFpsIfNoFocus ? settings.m_uFpsIfNoFocus : 1);
  if (HasFocus() || state.m_fNoFocusTime > fNoFocusPeriod || settings.m_bRunIfNoFocus) {
    m_oTime.m_fDt = fDt;
    m_oTime.m_fTime += fDt;
    if (zCFrameUpdaters* pUpdaters = *zGetGlobalFrameUpdaters()) pUpdaters->Run(&m_oTime);
    if (!Update(&m_oTime)) {
      m_bQuit = 1;
      Stop();
    }
    if (const zUInt32 uSleep = zFrameCapSleepMilliseconds(settings.m_uMaxFps, fDt)) zFrameSleep(uSleep);
    state.m_fNoFocusTime = 0.0f;
  } else {
    zFrameSleep(1);
    state.m_fNoFocusTime += fDt;
  }
  // Skipped passes advance the pulse too, unlike m_oTime.
  zGetPulse().Advance(fDt);
}

bool zIEngine::Update(const zSTimePair* pTime) {
  zCInputModule* pInput = zGetInputModule();
  if (pInput && m_pMainWindow) {
    const zFloat fX = zFloat(m_pMainWindow->m_iCursorX);
    const zFloat fY = zFloat(m_pMainWindow->m_iCursorY);
    pInput->m_fMoveX = fX - pInput->m_fCursorX;
    pInput->m_fMoveY = fY - pInput->m_fCursorY;
    pInput->m_fCursorX = fX;
    pInput->m_fCursorY = fY;
  }
  if (g_pTimedDebugSpheres) zCTimedDebugSpheres::Update(*g_pTimedDebugSpheres, pTime->m_fDt);
  DispatchUiInput(pTime);
  // The first game that fails one of these tests ends the whole run, and the games after it are
  // not updated. Without games the answer is true.
  for (zUInt32 i = 0; i < m_apGames.GetCount(); ++i) {
    zIGame* pGame = m_apGames[i];
    if (!pGame->IsActive()) return false;
    if (!pGame->Update(pTime)) return false;
    pGame->PostUpdate(pTime);
    if (pGame->GetStateCount() == 0) return false;
  }
  return true;
}

void zIEngine::DispatchUiInput(const zSTimePair* pTime) {
  zIUIDesktop* pDesktop = m_pUIDesktop;
  zCInputModule* pInput = zGetInputModule();
  if (!pInput) return;
  if (!pDesktop) {
    // Without a UI nothing takes the characters; they must not pile up.
    pInput->m_sTypedText.Clear();
    return;
  }
  pDesktop->Update(pTime);

  zSUiMouseRecord mouse;
  zBuildUiMouseRecord(*pInput, mouse);
  m_bDispatching = 1;
  // Windows that a handler appends wait for the next frame; the second test in the loop covers a
  // list that shrinks meanwhile.
  const zUInt32 uWindowCount = m_apWindows.GetCount();
  for (zUInt32 i = 0; i < uWindowCount && i < m_apWindows.GetCount(); ++i) {
    zIEngineWindow* pWindow = m_apWindows[i];
    if (!pWindow->HasFocus()) continue;
    const zInt32 iX = pWindow->m_iCursorX, iY = pWindow->m_iCursorY;
    if (iX >= 1 && iX < pWindow->m_iClientWidth && iY >= 1 && iY < pWindow->m_iClientHeight)
      pDesktop->DispatchMouse(pWindow->GetUiRootWindow(), iX, iY, &mouse);
    // Double clicks reach the UI even with the cursor outside the window.
    for (zUInt32 j = 0; j < pInput->m_aDoubleClicks.GetCount(); ++j)
      pDesktop->DoubleClick(iX, iY, pInput->m_aDoubleClicks[j]);
  }
  m_bDispatching = 0;
  DestroyDeferredWindows();

  if (!pInput->m_sTypedText.IsEmpty()) {
    // A handler may type in turn: the characters of this frame are taken out first.
    const zCString text(std::move(pInput->m_sTypedText));
    for (zUInt32 i = 0; i < text.GetLength(); ++i) pDesktop->Char(text.GetText()[i]);
  }

  for (zInt32 iKey = 0; iKey < zKEY_COUNT; ++iKey) {
    // The left button travels in the mouse record.
    if (iKey == zKEY_MOUSE_LEFT) continue;
    const zSInputKey& key = pInput->m_aKeys[iKey];
    if (!key.m_bUsable) continue;
    // A key pressed and released within one frame sends both events, the press (0) first.
    if (key.m_bWentDown) pDesktop->KeyEvent(zUInt32(iKey), 0);
    if (key.m_bWentUp) pDesktop->KeyEvent(zUInt32(iKey), 1);
  }
}
