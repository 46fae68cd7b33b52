#include "game/run/zVhRunPlay.h"

#include "engine/input/zInputModule.h"

void zCVhRunPlay::Start() {
  m_uFrameCount = 0;
  m_bPlaying = true;
}

void zCVhRunPlay::Stop() {
  m_bPlaying = false;
  m_uFrameCount = 0;
}

void zCVhRunPlay::Update(const zSTimePair&) {
  if (!m_bPlaying) return;
  ++m_uFrameCount;
  const zCInputModule* pModule = zGetInputModule();
  if (pModule && pModule->GetKey(zKEY_ESCAPE).m_bWentDown) RequestPause();
}

void zCVhRunPlay::Report(const zSCallback& callback, zInt32 iValue) {
  if (!m_bPlaying) return;
  // The run may stop the play and clear its callbacks from inside the call: called from a copy.
  const zSCallback call = callback;
  call.InvokeIfSet(iValue);
}
