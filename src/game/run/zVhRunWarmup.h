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
class zCVhBuildHexAbility;
class zCVhRunManager;
class zIVhAbility;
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
  // Leaving the warm-up, in this order: the boards slide out, a free build in use is dropped and
  // cancelled, the run's cinematic slot frees and the camera goes back to its run height, the
  // selected hex is let go; last the warm-up turns inactive (counters, callback and start button
  // cleared). Stopping a warm-up that is not running changes nothing else.
  void Stop();
  bool IsActive() const { return m_bActive; }
  // The start button's click, in this order: the player ship resumes its flight, the level's music
  // plays, the camera goes to its run height, the further phases are flagged, the message boxes go,
  // the selected hex is let go, the library's "Take Off" cinematic plays (with the run prepared for
  // it and the hex gauges hidden) when there is one, the boards slide out; then an active warm-up
  // ends (once) and tells the run.
  void OnStartMission(zSUIEvent*);
  // A free starting build the player gave up: forgotten, and no entry selected.
  void OnStartingBuildCancelled(zIVhAbility* pAbility);
  // An entry button back to Standard gives up the second entry it was.
  void OnEntryStandard(zInt32 iEntry);

  // The start button, built with the run's windows; not owned.
  zCUIWindow* m_pStartButton = nullptr;
  zSCallback m_oOnDone;
  // Starting builds placed in this warm-up.
  zUInt32 m_uPlacedCount = 0;
  bool m_bActive = false;
  // The run it readies; null outside one.
  zCVhRunManager* m_pRunManager = nullptr;
  // The free starting build in use, and the entries it came from.
  zCVhBuildHexAbility* m_pBuildAbility = nullptr;
  zInt32 m_iSelectedEntry = -1;
  zInt32 m_iSecondEntry = -1;
  // The boards' switch and slide-in flags, and the two phases after the start.
  bool m_bBoardSwitch = false;
  bool m_bStartBoardIn = false;
  bool m_bFourthBoardIn = false;
  bool m_abFurtherPhases[2] = {};
};
