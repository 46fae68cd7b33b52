#include "game/run/zVhRunPlay.h"

#include "engine/input/zInputModule.h"
#include "game/flow/zVhPlayer.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunManager.h"

void zCVhRunPlay::Start() {
  m_uFrameCount = 0;
  m_bPlaying = true;
}

void zCVhRunPlay::Stop() {
  m_bPlaying = false;
  m_uFrameCount = 0;
}

void zCVhRunPlay::Update(const zSTimePair& time) {
  // The console slides in and out whether or not the play runs.
  zVhStepConsoleBoards(*this, time);
  if (!m_bPlaying) return;
  ++m_uFrameCount;
  const zCInputModule* pModule = zGetInputModule();
  if (pModule && pModule->GetKey(zKEY_ESCAPE).m_bWentDown) RequestPause();
  // The pause may have stopped the play.
  if (!m_bPlaying || !m_pRunManager || !m_bControls) return;
  StepBuildTimers(time.m_fDt);
  if (const zCVhPlayer* player = m_pRunManager->m_pPlayer) {
    bool keys[kBindingCount] = {};
    ReadBindings(player->m_oControlSettings, keys);
    HandleBuildKeys(keys);
  }
  const zSVhRunInput& input = m_pRunManager->m_oInput;
  HandleViewClick(input);
  UpdatePointerHover(input, time.m_fDt);
  UpdateMagnet(input);
}

void zCVhRunPlay::Report(const zSCallback& callback, zInt32 iValue) {
  if (!m_bPlaying) return;
  // The run may stop the play and clear its callbacks from inside the call: called from a copy.
  const zSCallback call = callback;
  call.InvokeIfSet(iValue);
}
