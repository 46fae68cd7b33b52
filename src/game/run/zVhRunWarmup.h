#pragma once
// The run's warm-up: the stretch before the play in which the player readies the ship. It holds
// its start button and the run's callback of its end; the starting builds, the counter and the
// track's approach to the start join it with the warm-up boards. Its saved form is what level files
// of older versions still hold inside their level settings (read and dropped there).

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCUIWindow;
struct zSUIEvent;

class zCVhRunWarmup : public zISerializable {
  Z_REFLECT_OBJECT(zCVhRunWarmup, zISerializable, 0x2c8b2df, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The run's callbacks take a value: the outcome's reason where there is one, else 0.
  using zSCallback = zSTCallback<void(zInt32)>;

  // Label "Run Warmup", version 1.3.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunWarmup() = default;

  // Versions 1.1 on hold the old starting hexes and 1.2 on a number after them, read and dropped;
  // written as an empty array and 0.
  bool Serialize(zISerializer& serializer) override;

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
