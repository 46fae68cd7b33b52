#pragma once
// The run's warm-up: the stretch before the play in which the player readies the ship. For now it
// holds its start button and the run's callback of its end; the starting builds, the counter and
// the track's approach to the start join it with the warm-up boards.

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"

class zCUIWindow;
struct zSUIEvent;

class zCVhRunWarmup {
 public:
  // The run's callbacks take a value: the outcome's reason where there is one, else 0.
  using zSCallback = zSTCallback<void(zInt32)>;

  zCVhRunWarmup() = default;
  zCVhRunWarmup(const zCVhRunWarmup&) = delete;
  zCVhRunWarmup& operator=(const zCVhRunWarmup&) = delete;

  // Active, with the callback of its end; the start button shows.
  void Start(const zSCallback& onDone);
  // Inactive, the counters and the callback cleared, the start button hidden. Stopping a warm-up
  // that is not running changes nothing else.
  void Stop();
  bool IsActive() const { return m_bActive; }
  // The start button's click: an active warm-up ends (once) and tells the run.
  void OnStartMission(zSUIEvent*);

  // The start button, built with the run's windows; not owned.
  zCUIWindow* m_pStartButton = nullptr;
  zSCallback m_oOnDone;
  // Starting builds placed in this warm-up.
  zUInt32 m_uPlacedCount = 0;
  bool m_bActive = false;
};
