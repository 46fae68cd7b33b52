#pragma once
// The run state: plays one mission. It loads the mission's levels into the game scene and into its
// own back and front scenes, builds the run's windows and moves through its phases by the mission's
// type: the intro cinematic, the start, the warm-up, the play, the score, the end of the intro run
// and the game over. Every frame it moves the back and front cameras after the game camera, serves
// a restart request and runs its phase. It also reads the outcome of a pause or credits state that
// closes over it, and offers the openers that push the pause state from the run's buttons.

#include "common/files/zResource.h"
#include "engine/app/zGameState.h"
#include "engine/game/zGameScene.h"
#include "game/flow/zVhBackGroundSwapGo.h"
#include "game/flow/zVhGame.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/board/zVhRunScore.h"
#include "game/run/zVhRunWarmup.h"

struct zSUIEvent;

class zCCamera;
class zCCinematicGo;
class zCGameLevel;
class zCUILabel;
class zCUIWindow;
class zCVhBoard;
class zCVhButton;
class zCVhGameScene;
class zCVhLibraryGo;
class zCVhPauseMenuGs;
class zCVhPlayer;

// The intro skipped from the pause state: a profile that has not gone past the intro gets the two
// hex kinds the intro would have given and moves on to the campaign, and is saved.
void zVhRecordSkippedIntro(zCVhPlayer& player);

// The front backdrop's piece by run speed: 5 in slow motion whatever the speed, else 4 above 2.25,
// 3 above 1.8, 2 above 1.45, 1 above 1.2 and 0 up to 1.2.
zInt32 zVhFrontSpeedLevel(zFloat fSpeed, bool bSlowMotion);

// Whether the state's class is zCVhRunGs or derives from it; null answers false.
bool zVhIsRunGs(const zIGameState* pState);

class zCVhRunGs : public zIGameState, public zIVhSwapperSlots, public zIVhMoreTarget {
  Z_REFLECT_OBJECT(zCVhRunGs, zIGameState, 0x295cef5, concrete)

 public:
  // Mission types.
  static constexpr zInt32 kIntroMission = 0;
  static constexpr zInt32 kWarmupMission = 1;
  static constexpr zInt32 kStartMission = 2;
  static constexpr zInt32 kEndingMission = 3;
  // The game over's wait before its boards come, in seconds.
  static constexpr zFloat kGameOverDelay = 3.0f;

  static void StaticConstructor(zCMetaClass* meta);

  ~zCVhRunGs() override;

  // The pusher has set the scene, the mission and its levels: the levels, the windows, the first
  // phase by the mission's type.
  void OnActivate(const zSTimePair* pTime) override;
  // The phase left, the levels unloaded, the windows destroyed.
  void OnDeactivate(const zSTimePair* pTime) override;
  // Only while the run is the front state: the cameras and backdrops, a restart, the phase, then
  // the back and front scenes.
  void Update(const zSTimePair* pTime) override;

  // Reads the outcome of a closing pause or credits state, while it is still linked.
  void OnPoppingChild(const zSTimePair* pTime) override;

  // The swapper slots: a run keeps a back and a front swapper.
  bool IsRunState() const override { return true; }
  void SetSwapper(zCVhBackGroundSwapGo* pSwapper, bool bFront) override {
    (bFront ? m_pFrontSwapper : m_pBackSwapper) = pSwapper;
  }

  // The mission's level into the game scene, the background level into the back scene (in the
  // intro also its own background, detached again at once) and the foreground level into the
  // front scene. A level that does not load is reported in one line and the run goes on without it.
  void LoadRunLevels(bool bIntro);
  void UnloadRunLevels();
  // The play's bonus catch circle "BonusCatchCircleMesh" under the game scene's root, in the
  // library's bonus-catch material; none without the library's entry.
  void CreateBonusCatchCircle();
  // The game-over panel's two boards in "FrontLayer", closed and hidden.
  void BuildGameOverPanel();
  // The warm-up's start button and boards.
  void BuildRunWindows();
  void DestroyRunWindows();

  // The phases.
  void IntroPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void StartPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void WarmupPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void PlayPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void ScorePhase(zUInt32 uEvent, const zSTimePair* pTime);
  void IntroEndPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void GameOverPhase(zUInt32 uEvent, const zSTimePair* pTime);

  // The run's callbacks: each switches the phase.
  void OnWarmupDone(zInt32);
  void OnWarmupEscape(zInt32) { OpenPause(); }
  void OnDelivered(zInt32);
  void OnRunLost(zInt32 iReason);
  void OnIntroRunDone(zInt32);
  // The score sequence's exit, queued once its board has closed.
  void OnScoreExit(const void*) { RequestClose(); }
  void OnQuit(zInt32) { RequestClose(); }
  void OnPauseRestartable(zInt32) { OpenPauseRestartable(); }
  void OnPauseIntro(zInt32) { OpenPauseIntro(); }

  // The pause openers, by the run-screen button that calls them.
  void OpenPauseRestartable();
  void OpenPause();
  void OpenPauseIntro();
  // The logbook's category of threats.
  static constexpr zInt32 kLogbookCargos = 3;
  static constexpr zInt32 kLogbookThreats = 4;
  // The pause with the logbook at the entry; with a category (0 to 4), in that category.
  void OpenLogbookEntry(zInt32 iEntry, zInt32 iCategory = -1);
  void OpenLogbookList();
  void OpenHelpBookEntry(zInt32 iEntry);
  // A floating message's more button: the help book at the page the argument (a zInt32) names.
  void OnMessageMore(const void* pHelpIndex) override { OpenHelpBookEntry(*static_cast<const zInt32*>(pHelpIndex)); }
  // A floating message's more button: the logbook at the entry the argument (a zInt32) names.
  void OnLogbookMore(const void* pEntry) override { OpenLogbookEntry(*static_cast<const zInt32*>(pEntry)); }
  // A new threat's message: the logbook's threat category at the kind the argument (a zInt32) names.
  void OnThreatMore(const void* pKind) override {
    OpenLogbookEntry(*static_cast<const zInt32*>(pKind), kLogbookThreats);
  }
  // A new cargo kind's message: the logbook's cargo category at the kind the argument names.
  void OnCargoMore(const void* pKind) override { OpenLogbookEntry(*static_cast<const zInt32*>(pKind), kLogbookCargos); }
  void RequestRestart() { m_bRestartRequest = 1; }
  void RequestClose() { m_bDone = 1; }
  void OnRestartClicked(zSUIEvent*) { RequestRestart(); }
  void OnQuitClicked(zSUIEvent*) { RequestClose(); }

  // Every counter of the run's tally back to 0.
  void ResetTally();
  // The mission's type in the library; -1 without the mission.
  zInt32 GetMissionType() const;

  zCVhGameScene* m_pGameScene = nullptr;
  zInt32 m_iMissionIndex = -1;
  // The mission's levels: its own, the back scene's (the intro's own backdrop in the intro) and the
  // front scene's.
  zCResourceRefPath m_rMissionLevel;
  zCResourceRefPath m_rBackgroundLevel;
  zCResourceRefPath m_rIntroBackgroundLevel;
  zCResourceRefPath m_rForegroundLevel;
  zCGameLevel* m_pMissionLevel = nullptr;
  zCGameLevel* m_pBackgroundLevel = nullptr;
  zCGameLevel* m_pIntroBackgroundLevel = nullptr;
  zCGameLevel* m_pForegroundLevel = nullptr;
  zCGameScene m_oBackScene;
  zCGameScene m_oFrontScene;
  // What the front and back layers drew before the run bound its scenes.
  zCVhGame::zSSceneBinding m_oCoveredScenes;
  zCVhBackGroundSwapGo* m_pBackSwapper = nullptr;
  zCVhBackGroundSwapGo* m_pFrontSwapper = nullptr;
  zUInt8 m_bIntroRun = 0;    // the mission is the intro (mission type 0)
  zUInt8 m_bCreditsRun = 0;  // the mission rolls the credits (mission type 3)
  zUInt8 m_bRestartRequest = 0;
  zCVhRunWarmup m_oWarmup;
  zCVhRunPlay m_oPlay;
  zCVhRunScore m_oScore;
  zFloat m_fBackAngle = 0.0f;   // radians
  zFloat m_fFrontTravel = 0.0f;
  // The cinematic the intro run plays first; not owned (a level's object).
  zCCinematicGo* m_pIntroCinematic = nullptr;

  // The game-over panel: its boards (owned), their labels, the reason (0 cargo, 1 time, 2
  // destroyed) and the time left before the boards come.
  zCVhBoard* m_pGameOverUpper = nullptr;
  zCVhBoard* m_pGameOverLower = nullptr;
  zCUILabel* m_pGameOverReason = nullptr;
  zCUILabel* m_pGameOverTip = nullptr;
  zCVhButton* m_pGameOverRestart = nullptr;
  zInt32 m_iGameOverReason = 0;
  zFloat m_fGameOverTimer = 0.0f;
  bool m_bSecondDoorSoundPlayed = false;
  // The warm-up's start button (the start board's; not owned).
  zCUIWindow* m_pWarmupButton = nullptr;

 private:
  zCVhPlayer* Player() const;
  zCVhLibraryGo* Library() const;
  // The run speed: the player ship's speed value, 0 without a ship.
  zFloat RunSpeed() const;
  void SetTrackPosition(zFloat fPosition);
  void AdvanceTrack(zFloat fDistance);
  // The back and front cameras after the active camera, the backdrop turned and the front swapper
  // driven by the run speed.
  void MoveSceneCameras(zFloat fDt);
  // The phase of a restart by mission type.
  void Restart(const zSTimePair* pTime);
  // The game scene's frame updaters once, with a zero time.
  void RunSceneUpdatersOnce();
  void ClearRunMessages();
  // Plays a library music by id, or stops it (nothing without the library or the music).
  void PlayLibraryMusic(zInt32 iId, bool bPlay);
  void PlayDoorSound();
  // The player's ship and its node shown or hidden (the intro's cinematic hides it); nothing
  // without a ship.
  void ShowPlayerShip(bool bShown);
  // A new pause state with the run's scene, pushed once the caller has set its flags.
  zCVhPauseMenuGs& NewPause(bool bRestartAllowed);
  void Push(zCVhPauseMenuGs& pause);
  // Whether the pause may restart the mission from a logbook or help-book button: not while the
  // warm-up of a mission that starts with one plays.
  bool BookPauseMayRestart() const;
};
