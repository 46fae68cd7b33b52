#pragma once
// The run's warm-up: the stretch before the play in which the player readies the ship. It holds
// its start button and the run's callback of its end; the starting builds, the counter and the
// track's approach to the start join it with the warm-up boards. Its saved form is what level files
// of older versions still hold inside their level settings (read and dropped there).

#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

#include "common/core/zArray.h"

class zCUILabel;
class zCUIWindow;
class zCVhBoard;
class zCVhButton;
class zCVhBuildHexAbility;
class zCVhLibraryGo;
class zCVhMissionStartingAbility;
class zCVhRunManager;
class zCVhShipHex;
class zCVhTrackMessageScreenGo;
class zCVhTrackObjectiveGo;
class zCVhWindowLayer;
class zIVhAbility;
struct zSUIEvent;
struct zSVhRunInput;

// One hex of an older warm-up's list of hexes placed at its start: nothing current saves or reads
// it. Three values, copied member by member.
class zCVhRunWarmupStartingShipHex {
  Z_REFLECT(zCVhRunWarmupStartingShipHex, zCNullClass, 0x19cf1026, concrete)

 public:
  // Label "Warmup Starting ShipHex", version 1.1; no field.
  static void StaticConstructor(zCMetaClass* meta);

  zInt32 m_iColumn = 0;
  zInt32 m_iRow = 0;
  zInt32 m_iHexIndex = -1;
};

// A starting ability of the mission during the warm-up: its source, how many are still to place
// (none for a fake one) and the hex kind to place. Not saved.
struct zSVhWarmupEntry {
  zCVhMissionStartingAbility* m_pAbility = nullptr;
  zUInt32 m_uRemaining = 0;
  zInt32 m_iHexIndex = -1;
};

class zCVhRunWarmup : public zISerializable {
  Z_REFLECT_OBJECT(zCVhRunWarmup, zISerializable, 0x2c8b2df, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The run's callbacks take a value: the outcome's reason where there is one, else 0.
  using zSCallback = zSTCallback<void(zInt32)>;
  // The further phases' two flags, raised by the start button: the run camera is left where it is,
  // and the pointer and keys are ignored.
  enum : zUInt32 { kViewFrozen, kInputLocked };

  // Label "Run Warmup", version 1.3.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunWarmup() = default;
  // Callbacks, values, flags and the five arrays' contents; the widgets and entries are shared.
  zCVhRunWarmup(const zCVhRunWarmup&) = default;
  zCVhRunWarmup& operator=(const zCVhRunWarmup&) = default;
  // Frees the arrays and lets go of the callbacks; the widgets and the entries are the starting
  // abilities' clean-up's (ClearStartingAbilities).
  ~zCVhRunWarmup() override = default;

  // Versions 1.1 on hold the old starting hexes and 1.2 on a number after them, read and dropped;
  // written as an empty array and 0.
  bool Serialize(zISerializer& serializer) override;

  // Active, with the callback of its end; the start button and the starting boards show, a free
  // build still in use is cancelled, the entries are made again from the mission at their full
  // counts and none is selected.
  void Start(const zSCallback& onDone);
  // Leaving the warm-up, in this order: the boards slide out, a free build in use is dropped and
  // cancelled, the run's cinematic slot frees and the camera goes back to its run height, the
  // selected hex is let go; last the warm-up turns inactive (counters, callback, start button and
  // starting boards cleared or hidden). Stopping a warm-up that is not running changes nothing else.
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
  // An entry button's click selects its entry (the button's window id).
  void OnEntryActivated(zSUIEvent* pEvent);
  // An entry button back to Standard gives up the second entry it was.
  void OnEntryStandard(zInt32 iEntry);

  // The starting abilities of the run's mission (the library's mission at the run manager's
  // mission index) become the entries, in their order: a fake one has nothing to place.
  void BuildStartingAbilities();
  // Every entry back to its source's count (0 when fake), its button, count text and picture with
  // it; then the counter.
  void RefreshStartingAbilities();
  // The free build of the selected entry placed its hex: the next build starts at its angle, the
  // entry counts one less (its button disabled at 0) and is selected again while some remain.
  void OnStartingAbilityPlaced(zIVhAbility* pAbility);
  // Placed of total, and the start picture and text: ready once nothing remains, when the waiting
  // objectives start and the fourth board slides out.
  void UpdateStartingCounter();
  // The counter and start widgets and every entry destroyed; the entries' widgets are the boards'.
  void ClearStartingAbilities();
  // The entry's button selected (the others back to Standard), its card shown on the description
  // board and a free build of its hex kind armed on the run's launcher with the next angle; -1 or an
  // entry with nothing left arms none.
  void SelectEntry(zInt32 iEntry);
  // A free build in use dropped and cancelled; then no entry is selected.
  void CancelStartingBuild();
  // The run's player ship's hex under the cursor becomes the HUD's hovered hex, when it was built for
  // free (a starting hex); none while the cursor was over the HUD or a hex's menu is open.
  void UpdateSelectedHex(const zSVhRunInput& input);
  // Placed and total counts of the entries.
  zUInt32 GetRemainingCount() const;
  zUInt32 GetTotalCount() const;

  // The frame of the warm-up. While active: Escape queues the first callback; unless input is
  // locked, the camera-centre key turns the camera to the player ship, the hovered starting hex
  // follows the pointer and a click on it takes it back (the primary button re-arms its entry);
  // then the track advances by the player ship's speed and, from position 0 on, the end callback is
  // queued every frame. Always: the boards' cascade (the start and description boards follow the
  // setup board in; the mission and setup boards leave only after the start board has left) and the
  // four boards' slides. The run camera is not moved here: the run manager moves it every frame,
  // and holds it while IsViewFrozen.
  void Update(const zSTimePair& time);
  // A running warm-up whose view is frozen: the run manager leaves the run camera where it is. Once
  // the warm-up is over the play moves the camera again.
  bool IsViewFrozen() const { return m_bActive && m_abFurtherPhases[kViewFrozen]; }
  // A setup button under the pointer shows its entry's description, unless an entry is armed.
  void OnComponentHovered(zSUIEvent* pEvent);
  // A setup button back to Standard (its window id the entry).
  void OnComponentStandard(zSUIEvent* pEvent);
  // The reset button: the ship is reset and every placed starting hex comes back.
  void OnReset(zSUIEvent* pEvent);
  // The description board shows the card of the library's hex kind (a bare card for an empty slot).
  void ShowComponentDesc(zInt32 iHexIndex);
  // A starting hex placed on the ship leaves it after this frame and its entry counts one more to
  // place; with reselect the entry is armed again at the hex's angle. A hex of a kind no entry
  // names is left alone.
  void TakeBackComponent(zCVhShipHex* pHex, bool bReselect);
  // Every starting hex on the player ship leaves it and every entry goes back to its full count.
  void TakeBackAllComponents();

  // Queued when Escape goes down during the warm-up.
  zSCallback m_oFirstCallback;
  // The start button, built with the run's windows; not owned.
  zCUIWindow* m_pStartButton = nullptr;
  zSCallback m_oOnDone;
  // Its mission list gives the starting abilities; the run manager's when null.
  zCVhLibraryGo* m_pLibrary = nullptr;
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
  // The hex angle the next free build starts with.
  zInt32 m_iNextAngle = 0;
  // Set when a placement was confirmed by the primary click of this frame: that click placed the
  // hex and must not also take it back as a click on the ship's hex.
  bool m_bPlacingClickSpent = false;
  // Owned entries, freed by ClearStartingAbilities.
  zCTArray<zSVhWarmupEntry*> m_apEntries;
  // Started once every starting hex is placed; not owned.
  zCTArray<zCVhTrackObjectiveGo*> m_apTrackObjectives;
  // The warm-up boards and their widgets (not owned, but for the counter's four, which
  // ClearStartingAbilities frees) and the phase's values.
  zCVhBoard* m_pFirstBoard = nullptr;
  zInt32 m_aiPhaseValues[3] = {};
  zInt32 m_aiPhaseData[5] = {};
  zCVhBoard* m_pSetupBoard = nullptr;
  zCTArray<zCVhButton*> m_apEntryButtons;
  zCTArray<zCUIWindow*> m_apEntryPictures;
  zCTArray<zCUILabel*> m_apEntryCountTexts;
  zInt32 m_iSetupValue = 0;
  zCVhBoard* m_pStartBoard = nullptr;
  zCUILabel* m_pPlacedCountText = nullptr;
  zCUILabel* m_pTotalText = nullptr;
  zCUILabel* m_pStartButtonText = nullptr;
  zCVhButton* m_pStartButtonPicture = nullptr;
  zCVhBoard* m_pFourthBoard = nullptr;
  zInt32 m_iLastValue = 0;

  // Named in the order the boards are built: the mission board's back button (the run state reads
  // it), the setup board's reset button, the card the description board shows (owned) and the
  // level's message screens of the warm-up (places 1 and 3; not owned).
  zCVhButton* m_pBackButton = nullptr;
  zCVhButton* m_pResetButton = nullptr;
  zCVhWindowLayer* m_pDescPanel = nullptr;
  zCTArray<zCVhTrackMessageScreenGo*> m_apWarmupMessages;

 private:
  // Cargo kinds of the mission's starting abilities that the player meets for the first time are
  // unlocked and announced, each message's more button leading to the kind's logbook entry; the
  // description board shows the first such kind's card.
  void AnnounceNewCargo();
  // The start and description boards slide out.
  void SlideStartBoardsOut();
  // The callbacks travel on the scene's deferred-call list.
  void PostCallback(void (zCVhRunWarmup::*pfnFire)(void*));
  void FireFirst(void*);
  void FireDone(void*);
};
