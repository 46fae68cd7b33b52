#include "engine/cine/zCinematicPlayer.h"

#include "engine/cine/zCineBloc.h"
#include "engine/cine/zCinematic.h"

#include <algorithm>

namespace {

// The start wins over the end: a window that a damaged file made end before it starts has no
// inside, and std::clamp would not be defined for it.
zFloat ClampToWindow(zFloat t, zFloat start, zFloat end) {
  if (t <= start) return start;
  return t >= end ? end : t;
}

}  // namespace

void zCCinematicPlayer::Play(bool loop, zFloat startTime, bool beginNow) {
  if (m_bIsPlaying) Stop();
  m_fCurTime = startTime;
  m_bIsPlaying = true;
  m_bIsLooping = loop;
  if (beginNow) Advance(kZeroTimePair);
}

void zCCinematicPlayer::Update(const zSTimePair& time) {
  if (!m_pCinematic || !m_bIsPlaying) return;
  Advance(m_bIsStuck ? kZeroTimePair : time);
}

void zCCinematicPlayer::Advance(const zSTimePair& time) {
  zSTimePair step = time;
  // A loop's restart advances once more, from 0 with the zero pair; the loop stands for that.
  for (;;) {
    const zFloat t0 = m_fCurTime;
    const zFloat t1 = zFloat(double(t0) + double(step.m_fDt));
    m_fCurTime = t1;

    const zCTArray<zICineBloc*>& blocs = m_pCinematic->m_vpBlocs;
    // Taken once: a bloc call that adds or removes blocs does not change this frame's walk.
    const zUInt count = blocs.GetCount();
    for (zUInt i = 0; i < count; ++i) {
      zICineBloc* bloc = blocs[i];
      if (!bloc->m_bEnabled) continue;
      const zFloat s = bloc->m_fStartTime;
      const zFloat d = bloc->GetDuration();
      const zFloat e = zFloat(double(s) + double(d));
      const zFloat a = ClampToWindow(t0, s, e);
      const zFloat b = ClampToWindow(t1, s, e);
      const zSTimePair pair{zFloat(double(b) - double(a)), std::min(zFloat(double(b) - double(s)), d)};
      const bool overlaps = t1 >= s && e >= t0;
      if (overlaps) {
        if (bloc->m_bActive) {
          bloc->Update(pair);
        } else {
          bloc->Begin(pair);
          if (bloc->m_bActive) bloc->Update(pair);
        }
      } else if (bloc->m_bActive) {
        bloc->End(pair);
        if (bloc->m_bActive) bloc->Update(pair);
      }
    }

    // A duration of 0 is open-ended; so is a negative one, which only a damaged file holds and
    // which would otherwise restart a loop without end.
    const zFloat duration = m_pCinematic->m_fDuration;
    if (duration <= 0.0f || !(m_fCurTime > duration)) return;
    if (!m_bIsLooping) {
      Stop();
      return;
    }
    if (m_bIsPlaying) Stop();
    m_fCurTime = 0.0f;
    m_bIsPlaying = true;
    m_bIsLooping = true;
    step = kZeroTimePair;
  }
}

void zCCinematicPlayer::Stop() {
  const zCTArray<zICineBloc*>& blocs = m_pCinematic->m_vpBlocs;
  const zUInt count = blocs.GetCount();
  const zSTimePair pair{m_fCurTime, 0.0f};
  for (zUInt i = 0; i < count; ++i) {
    if (blocs[i]->m_bActive) blocs[i]->End(pair);
  }
  m_bIsPlaying = false;
  m_fCurTime = 0.0f;
}

void zCCinematicPlayer::ApplyState(const zSCinePlayState& state) {
  if (m_bIsPlaying) Stop();
  if (state.m_bIsPlaying) {
    m_fCurTime = state.m_fCurTime;
    m_bIsPlaying = true;
  }
  m_bIsLooping = state.m_bIsLooping;
  m_bIsStuck = state.m_bIsStuck;
}
