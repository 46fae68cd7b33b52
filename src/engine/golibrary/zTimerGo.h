#pragma once
// The timer: counts a number of equal loops of scene time and fires one signal at the end of each
// loop and another after the last. Scripts begin, end, extend and query it; it may also begin by
// itself at every start of its scene. The run state is not saved.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zGoSignals.h"

class zCTimerGo : public zTGoWithSignals<zIImmaterialGo> {
  Z_REFLECT_OBJECT(zCTimerGo, zIImmaterialGo, 0x1fae, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Timer", its icon, category "Script & structure", version 2.0, the flag of classes that
  // offer script methods, the members with their hints, and the script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCTimerGo();
  zCTimerGo(const zCTimerGo&) = delete;
  zCTimerGo& operator=(const zCTimerGo&) = delete;

  bool Serialize(zISerializer& serializer) override;
  // Idle, then begun when m_bBeginOnGameStart is set.
  void Start() override;
  // Idle without firing, then the object's own stop.
  void Stop() override;
  // Ends at most one loop per frame; the next loop is measured from the frame that saw the end.
  void Update(const zSTimePair* time) override;

  zBool Sc_IsRunning() const { return m_uRunLoopsLeft != 0; }
  // Restarts a running timer from loop 0, firing nothing; a loops count of 0 does nothing.
  void Sc_Begin();
  zFloat Sc_GetEndTime() const { return Sc_IsRunning() ? m_fRunEndTime : 0.0f; }
  zFloat Sc_GetCurrentLoopEndTime() const { return Sc_IsRunning() ? m_fRunLoopEndTime : 0.0f; }
  zUInt Sc_GetRunLoopsTotal() const { return m_uRunLoopsDone + m_uRunLoopsLeft; }
  zUInt Sc_GetRunLoopsDone() const { return m_uRunLoopsDone; }
  zUInt Sc_GetRunLoopsLeft() const { return m_uRunLoopsLeft; }
  // Idle at once; fires nothing.
  void Sc_End() { SetIdle(); }
  // 0 on an idle timer, which stays idle; else the new count left. The planned end stays. Signed,
  // as scripts pass it: a negative count takes loops away.
  zUInt Sc_AddRunLoopsLeft(zInt count);

  // Run state, not saved.
  zUInt m_uRunLoopsLeft = 0;
  zUInt m_uRunLoopsDone = 0;
  zFloat m_fRunLoopDuration = -1.0f;
  zFloat m_fRunEndTime = -1.0f;
  zFloat m_fRunLoopEndTime = -1.0f;

  zFloat m_fLoopDuration = 5.0f;
  zUInt m_uLoopsCount = 1;
  zBool m_bBeginOnGameStart = false;
  zBool m_bLog = false;  // saved and edited; the timer writes no log
  zCGameCallSignal m_oOneLoopEndSignal;
  zCGameCallSignal m_oAllLoopsEndSignal;

 private:
  void SetIdle();
  zFloat SceneTime() const;
};
