#pragma once
// The run's play record: the stretch in which the mission is flown. It tells the run state of the
// outcomes through the callbacks the state gives it when the play starts. For now it reports what
// the run's objects and the pointer tell it; the build menu, the hex pop-up and the play's windows
// join it with the play screen.

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"

class zCVhRunPlay {
 public:
  // The run's callbacks take a value: the outcome's reason where there is one, else 0.
  using zSCallback = zSTCallback<void(zInt32)>;
  // Why a run is lost.
  enum : zInt32 { kLostCargo = 0, kLostTime = 1, kLostDestroyed = 2 };

  struct zSCallbacks {
    zSCallback m_oOnQuit;
    zSCallback m_oOnDelivered;
    zSCallback m_oOnLost;  // with the reason
    zSCallback m_oOnIntroRunDone;
    zSCallback m_oOnPause;
  };

  zCVhRunPlay() = default;
  zCVhRunPlay(const zCVhRunPlay&) = delete;
  zCVhRunPlay& operator=(const zCVhRunPlay&) = delete;

  void SetCallbacks(const zSCallbacks& callbacks) { m_oCallbacks = callbacks; }
  void ClearCallbacks() { m_oCallbacks = zSCallbacks(); }
  // Playing, or not; stopping clears the counters.
  void Start();
  void Stop();
  bool IsPlaying() const { return m_bPlaying; }

  // The frame of a playing record: Escape asks for the pause.
  void Update(const zSTimePair& time);

  // The outcomes, told to the run while the play runs (a stopped play reports nothing).
  void ReportDelivered() { Report(m_oCallbacks.m_oOnDelivered, 0); }
  void ReportLost(zInt32 iReason) { Report(m_oCallbacks.m_oOnLost, iReason); }
  void ReportIntroRunDone() { Report(m_oCallbacks.m_oOnIntroRunDone, 0); }
  void ReportQuit() { Report(m_oCallbacks.m_oOnQuit, 0); }
  void RequestPause() { Report(m_oCallbacks.m_oOnPause, 0); }

  zSCallbacks m_oCallbacks;
  bool m_bPlaying = false;
  // Frames played since the start.
  zUInt32 m_uFrameCount = 0;

 private:
  void Report(const zSCallback& callback, zInt32 iValue);
};
