#pragma once
// The run's play record: the stretch in which the mission is flown. It tells the run state of the
// outcomes through the callbacks the state gives it when the play starts, drives the build menu,
// the hex pop-up and the pointer, and holds the console framing the screen (built and torn down
// by the run state, opened and closed with the play; zVhRunConsole.h), the radar band around the
// ship and the pick of the hex under the cursor. Its class record has no class-id operation: the
// registry finds it by its id, nothing saves it.

#include "common/core/zArray.h"
#include "common/reflection/zReflect.h"
#include "engine/render/zMaterialOverride.h"
#include "common/files/zResource.h"
#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/math/zVec.h"
#include "game/hud/zVhManualMesh.h"
#include "game/hud/zVhToolTipContents.h"

class zCBasic3dGraphNode;
class zCUILabel;
class zCUIPicture;
class zCUIWindow;
class zCVhBlinkPicture;
class zCVhBoard;
class zCVhBuildHexAbility;
class zCVhButton;
class zCVhLibraryGo;
class zCVhShip;
class zCVhToolTipZone;
class zCVhWindowLayer;
struct zSUIDrawEvent;
struct zSUIEvent;
struct zSUIKeyboardEvent;
class zCVhControlSettings;
class zCVhRunManager;
class zIVhAbility;
struct zSVhRunInput;

class zCVhRunPlay {
  Z_REFLECT(zCVhRunPlay, zCNullClass, 0x2c89e8f, concrete)

 public:
  // Label "Run Play", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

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
  // The console's pictures and the radar are let go; the console's windows belong to the HUD's
  // layers.
  virtual ~zCVhRunPlay();
  zCVhRunPlay(const zCVhRunPlay&) = delete;
  zCVhRunPlay& operator=(const zCVhRunPlay&) = delete;

  void SetCallbacks(const zSCallbacks& callbacks) { m_oCallbacks = callbacks; }
  void ClearCallbacks() { m_oCallbacks = zSCallbacks(); }
  // Playing, or not; stopping clears the counters.
  void Start();
  void Stop();
  bool IsPlaying() const { return m_bPlaying; }

  // The frame: while playing, the chrono, the bonus catch, the pointer, the ship's progress along
  // the track, the race's rank markers and boards, the end of the track and the two ways to lose,
  // the keys, the radar and the build timers; then, playing or not, the console's refresh. The
  // outcomes (end of track, lost, Escape) are queued on the scene's deferred calls, so that the run
  // state switches its phase after the frame's update, never inside it.
  void Update(const zSTimePair& time);
  // The speed of a rank marker with that thrust ratio, in track units per second: from the
  // library's speed at zero thrust up to 1 at thrust 1, then one more for each step of the thrust
  // that doubles the speed.
  static zFloat RankMarkerSpeed(zFloat fThrust, zFloat fZeroThrustSpeed, zFloat fTwiceSpeedThrust);

  // The outcomes, told to the run while the play runs (a stopped play reports nothing).
  void ReportDelivered() { Report(m_oCallbacks.m_oOnDelivered, 0); }
  void ReportLost(zInt32 iReason) { Report(m_oCallbacks.m_oOnLost, iReason); }
  void ReportIntroRunDone() { Report(m_oCallbacks.m_oOnIntroRunDone, 0); }
  void RequestPause() { Report(m_oCallbacks.m_oOnPause, 0); }

  // The build menu and the pointer (their own source file).
  static constexpr zUInt32 kBuildTimerCount = 5;
  static constexpr zFloat kBuildTimerSeconds = 5.0f;
  static constexpr zUInt32 kCategoryCount = 3;
  static constexpr zUInt32 kBindingCount = 22;
  // The keys of the build menu: the categories' three bindings, then one binding for each of the
  // first six build places; a place past them is reached by the pointer only.
  static constexpr zUInt32 kCategoryBinding = 9;
  static constexpr zUInt32 kBuildPlaceBinding = 12;
  static constexpr zUInt32 kKeyedBuildPlaces = 6;
  // Achievement of five placements within five seconds.
  static constexpr zUInt32 kQuickBuilderAchievement = 13;
  // One button per hex kind on offer; its key is the kind's library index.
  struct zSBuildButton {
    zCVhButton* m_pButton = nullptr;
    zInt32 m_iKey = -1;
    // Made by the console's builder, which deletes it with the console even when it was taken out
    // of its panel.
    bool m_bOwned = false;
  };
  // Starts building kind k: the previous build ability is dropped, a new one placed at the next
  // angle, kind k's buttons marked and the categories closed.
  void SelectBuildHex(zInt32 k);
  // A placement: the quick-builder timers, then the same kind again at the same angle while the
  // player ship's hex nuts pay for it, else the build ends.
  void OnBuildConfirmed(zIVhAbility* pAbility);
  void OnBuildCancelled(zIVhAbility* pAbility) { EndBuild(); }
  // The build ability forgotten (its callbacks cleared), every build button back to Standard.
  void EndBuild();
  // The same, the ability asked to cancel first.
  void CancelBuild();
  void OpenCategory(zInt32 j);
  void CloseCategories();
  // The category hand-over: losing the current widget to something outside the menu closes it.
  void OnCategoryHandedOver(zCUIWindow* pNext);
  // The console's buttons and panels: a category button opens its panel (the button first made
  // the current window) and its second click closes it; a panel that stops being current hands
  // over; a build button that becomes current makes its panel current instead; a build button's
  // click builds its kind (its window id is the kind's library index).
  void OnCategoryActivated(zSUIEvent* pEvent);
  void OnCategoryDeactivated(zSUIEvent*) { CloseCategories(); }
  void OnCategoryPanelCurrentChanged(zSUIKeyboardEvent* pEvent);
  void OnBuildButtonActivated(zSUIEvent* pEvent);
  void OnBuildButtonCurrentChanged(zSUIKeyboardEvent* pEvent);
  // The container grid's drawing, in place of its window's own.
  void DrawContainerGrid(zSUIDrawEvent* pEvent);
  // A rank cursor's drawing (its window id is the rank): the arrow of the player's thrust against
  // the rank's, then whether the player is ahead, then the hover picture; nothing once the marker is
  // past the end with the player still behind it.
  void DrawRankCursor(zSUIDrawEvent* pEvent);
  // The player's cursor, and its hover picture while its zone is hovered.
  void DrawYouCursor(zSUIDrawEvent* pEvent);
  // The console's four boards slide in or out; the top board and the borders go.
  void SlideFrameIn();
  void SlideFrameOut();
  void ReleaseFrame();
  // The radar band between the run track's view and unspawn distances and its border just outside
  // the view distance, turned by the sweep angle; both emptied while the HUD hides its details.
  void UpdateRadarRings();
  // The radar's meshes destroyed, then its node.
  void ReleaseRadar();
  // The player ship's hex under the cursor becomes the HUD's hovered hex; none while the cursor was
  // over the HUD or a hex's menu is open.
  void UpdateSelectedHex(const zSVhRunInput& input);
  // The frame's keys by binding (true: went down): hex menu buttons, categories, menu positions.
  void HandleBuildKeys(const bool (&abWentDown)[kBindingCount]);
  // The player's bindings read through the input module.
  static void ReadBindings(const zCVhControlSettings& controls, bool (&abWentDown)[kBindingCount]);
  // A click in the 3D view opens the hex menu on the selected hex, or closes an open one.
  void HandleViewClick(const zSVhRunInput& input);
  // Groups and AI ships under the cursor; what it left is hovered no more.
  void UpdatePointerHover(const zSVhRunInput& input, zFloat fDt);
  // Bonuses under the cursor start toward the ship (a new catch lights the catch circle), and the
  // circle shows where the catch reaches.
  void UpdateMagnet(const zSVhRunInput& input);
  // The catch circle turns a full turn a second and its light fades.
  void StepBonusCatch(zFloat fDt);
  // The frame's part of the quick-builder timers.
  void StepBuildTimers(zFloat fDt);
  // The windows of the build panel go: the categories hidden and deleted with their build buttons
  // (a locked kind's button, kept outside its panel, goes too), then forgotten.
  void ReleaseBuildMenu();

  zSCallbacks m_oCallbacks;
  zCVhLibraryGo* m_pLibrary = nullptr;
  bool m_bPlaying = false;
  // The controls (build menu, keys, pointer) answer only while the play phase runs.
  bool m_bControls = false;
  zCVhRunManager* m_pRunManager = nullptr;
  zCVhShip* m_pPlayerShip = nullptr;
  // The track positions of the rank markers and the play's time.
  zFloat m_afRankTrackPos[3] = {};
  zFloat m_fChrono = 0.0f;
  // The radar's angle: the frame lowers it by a quarter turn a second, within [-2 pi, 0].
  zFloat m_fRadarSweep = 0.0f;
  // The node the radar hangs from, under the scene's root (owned), its two meshes, and the band's
  // material override, which draws it in the "Radar" pass.
  zCBasic3dGraphNode* m_pRadarNode = nullptr;
  zCVhManualMesh m_oRadarBorderMesh;
  zCVhManualMesh m_oRadarCircleMesh;
  zCMaterialOverride m_oRadarMaterial;
  // The band's "u_fog_offset", in the override's first set (owned by it).
  zCFloatShaderParam* m_pFogOffsetParam = nullptr;
  // While set the console stays closed and the run's message boxes are cleared every frame.
  bool m_bSuppressed = false;
  // The Escape that was going down when the play started (the one that skipped the intro), by its
  // press time: it has done its job and opens no pause; the next press does.
  bool m_bPassOverEscape = false;
  zFloat m_fPassedEscapePress = 0.0f;
  zFloat m_afBuildTimers[kBuildTimerCount] = {};
  zCVhBoard* m_pTopBoard = nullptr;
  zCVhBoard* m_pLeftBorderBoard = nullptr;
  zCVhBoard* m_pRightBorderBoard = nullptr;
  zCVhBoard* m_pBottomBoard = nullptr;
  zCVhButton* m_apCategoryButtons[kCategoryCount] = {};
  zCUIPicture* m_apCategoryKeyPictures[kCategoryCount] = {};
  zCUILabel* m_apCategoryKeyLabels[kCategoryCount] = {};
  // The floating build panels, in the front layer.
  zCUIWindow* m_apCategoryPanels[kCategoryCount] = {};
  zCTArray<zSBuildButton> m_aBuildButtons;
  zCTArray<zCUILabel*> m_apBuildKeyLabels;
  zCVhBuildHexAbility* m_pBuildAbility = nullptr;
  // The angle the next build ability starts at, then 0 again.
  zUInt32 m_uNextBuildAngle = 0;
  zCVhWindowLayer* m_pCountersLayer = nullptr;
  zCUILabel* m_pHexNutLabel = nullptr;
  zCUILabel* m_pThrustLabel = nullptr;
  zCUIWindow* m_pContainerWindow = nullptr;
  zCResourceHandle m_hContainerLit;
  zCResourceHandle m_hContainerEmpty;
  // The mission panel, inside the bottom board: the ranking board of a race and the objective
  // board share one place. The rank cursors' pictures by role.
  enum ECursorPicture : zUInt32 { CursorOn, CursorOff, CursorGreen, ArrowLeft, ArrowNeutral, ArrowRight, CursorOver,
                                  kCursorPictureCount };
  static constexpr zUInt32 kRankCount = 3;
  static constexpr zUInt32 kObjectiveLineCount = 3;
  // Cargo half full, cargo full, rank B beaten, rank A beaten.
  zCVhBlinkPicture* m_apStars[4] = {};
  zCUILabel* m_pChronoLabel = nullptr;
  zCVhBoard* m_pRankingBoard = nullptr;
  zCUIWindow* m_pYouCursor = nullptr;
  // Its tool tip is the player ship's card, which the ship owns.
  zCVhToolTipZone* m_pPlayerZone = nullptr;
  zCUIWindow* m_apRankCursors[kRankCount] = {};
  zCVhBlinkPicture* m_apRankStars[kRankCount] = {};
  zCUILabel* m_apRankThrustLabels[kRankCount] = {};
  zCVhToolTipZone* m_apRankZones[kRankCount] = {};
  // Ranks A and B wear the star cursors, rank C the chrono ones.
  zCResourceHandle m_arChronoCursor[kCursorPictureCount];
  zCResourceHandle m_arStarCursor[kCursorPictureCount];
  zCResourceHandle m_rYouCursor;
  zCResourceHandle m_rYouCursorOver;
  zCVhBoard* m_pObjectiveBoard = nullptr;
  // Its tool tip belongs to the objective board's zone.
  zCVhToolTipPictoDesc m_oObjectiveTip;
  zCUILabel* m_pObjectiveTitle = nullptr;
  zCVhBlinkPicture* m_apObjectiveChecks[kObjectiveLineCount] = {};
  zCUIPicture* m_apObjectiveDone[kObjectiveLineCount] = {};
  zCUILabel* m_apObjectiveLabels[kObjectiveLineCount] = {};
  zCUIWindow* m_pBuildPanel = nullptr;
  // 1 when a bonus is caught, down to 0 in a second; the catch circle's angle, within [-2 pi, 0].
  zFloat m_fBonusCatchFlash = 0.0f;
  zFloat m_fBonusCatchAngle = 0.0f;
  // The ring round the player's ship inside which bonuses are caught; made by the run state when
  // it activates, under the game scene's root.
  zCVhManualMesh m_oBonusCatchCircle;
  // Frames played since the start.
  zUInt32 m_uFrameCount = 0;

 private:
  // The frame's play, before the console's refresh.
  void UpdatePlay(const zSTimePair& time);
  // The race's rank markers move on by the real time d, each over the objectives' loops it passes.
  void AdvanceRankMarkers(zFloat fRealDt);
  // The end of the track: the run's time, speed rank and container capacity recorded.
  void RecordTrackEnd(zFloat fPosition);
  // The core check and the race's check against rank C.
  void CheckLost();
  void Report(const zSCallback& callback, zInt32 iValue);
  // The outcomes travel through the scene's deferred calls; they reach the run state only while the
  // play still plays when they run, so that the first outcome of a frame is the one that counts.
  void Queue(void (*pfnThunk)(void*, void*), zInt32 iValue);
  void DropQueuedReports();
};

// The hex pick of the play and the warm-up: the ship's hex under the cursor's ground point (only one
// built for free when asked) becomes the HUD's hovered hex, the one before told it ended first; none
// while the cursor was over the HUD or a hex's menu is open.
void zVhPickHexUnderCursor(zCVhRunManager& run, const zSVhRunInput& input, const zCVhShip* pShip, bool bBuiltForFreeOnly);
// The camera-centre key of the play and the warm-up: when the key of the player's first binding went
// down this frame, the ship's radar call is queued, which turns the run camera to the ship.
void zVhCentreCameraOnKey(const zCVhRunManager& run, zCVhShip* pShip);
