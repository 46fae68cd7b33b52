/*
 * Runs one mission as a state of the game: it loads the mission, background and foreground levels,
 * builds the boards and the console, and moves through phases until the run closes. An intro run
 * goes from IntroPhase to StartPhase to IntroEndPhase; a warm-up mission goes from WarmupPhase to
 * PlayPhase and then to ScorePhase or GameOverPhase. Most changes of phase come from callbacks
 * that m_oPlay and m_oWarmup call, while pause and credits are child states whose outcome
 * OnPoppingChild reads. The scene's run manager is the shared ground: it points to this state's
 * play and warm-up from OnActivate to OnDeactivate.
 */
#include "game/flow/zVhRunGs.h"

#include "common/core/zLog.h"
#include "common/math/zRandom.h"
#include "common/reflection/zMetaClass.h"
#include "engine/app/zEngine.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/glengine/zGlEngine.h"
#include "game/kit/zVhKindOf.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGame.h"
#include "game/run/zVhGameScene.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/records/zVhPlayer.h"
#include "game/board/zVhWindowBoards.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunWarmupBoards.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhShip.h"

#include <cstring>

namespace {

// The hex kinds the intro unlocks, and the new-game states around it.
constexpr zUInt32 kIntroHexKinds[] = {4, 19};
constexpr zUInt32 kNewGameIntroRun = 1;
constexpr zUInt32 kNewGameIntroDone = 2;
constexpr zUInt32 kNewGamePastIntro = 3;

// The library's musics of the intro and of the end of the intro run.
constexpr zInt32 kMenuMusic = 10;
constexpr zInt32 kScoreScreenMusic = 11;
// The library's cinematic that ends the intro run.
constexpr zInt32 kEndCinematic = 0;
// The library's material of the bonus catch circle ("Bonus Line Catch") and the override it is
// drawn through.
constexpr zInt32 kBonusCatchMaterial = 5;
constexpr zInt32 kBonusCatchOverride = 1;

// The game-over texts among the menu keys: the title, the reasons by reason and three tips each.
constexpr zUInt32 kGameOverTitle = 193;
constexpr zUInt32 kGameOverFirstReason = 194;
// Three reasons fill 194 to 196, so the tips start at 197 and run to 205, three in a row for each
// reason.
constexpr zUInt32 kGameOverFirstTip = 197;
constexpr zInt32 kReasonCount = 3;
constexpr zUInt32 kTipsPerReason = 3;
constexpr zCColor kYellow{1.0f, 0.9f, 0.0f, 1.0f};

// The run's callbacks.
template <auto Method>
zCVhRunPlay::zSCallback RunCallback(zCVhRunGs* pRun) {
  return zCVhRunPlay::zSCallback::Bind<Method>(pRun);
}

// A level leaves its scene or comes back; each only once.
void DetachLevel(zCGameScene& scene, zCGameLevel* pLevel) {
  // The m_bInScene test lets the phases and the unloading call these two helpers without tracking
  // where a level currently is.
  if (pLevel && pLevel->m_bInScene) scene.RemoveLevel(pLevel);
}
void AttachLevel(zCGameScene& scene, zCGameLevel* pLevel) {
  if (pLevel && !pLevel->m_bInScene) scene.AddLevel(pLevel, true);
}

zCString LevelName(const zCResourceRefPath& path) {
  zCString name(path.m_sArchive);
  name += "/"_zl;
  name += path.m_sStream;
  return name;
}

// The level of the reference loaded into the scene, or null: a null reference (no such level for
// this mission) silently, a level that does not load with one line.
zCGameLevel* LoadSceneLevel(zCGameScene& scene, const zCResourceRefPath& path, const char* what) {
  if (path.IsNull()) return nullptr;
  zCStreamedLevel* pRecord = scene.m_oLevelManager.LoadMaster(path, true);
  if (pRecord) return &pRecord->m_oLevel;
  zLog(zSLogLevel::Error, zCFormattedText("Run: the %s \"%s\" could not be loaded; the run goes on without it", what,
                                          LevelName(path).GetText())
                              .GetText());
  return nullptr;
}

void UnloadSceneLevel(zCGameScene& scene, const zCResourceRefPath& path, zCGameLevel*& pLevel) {
  if (!pLevel) return;
  // Unloading removes the level from its scene: it must be there.
  AttachLevel(scene, pLevel);
  // The pointer is cleared with the level, so a second call for the same level does nothing.
  scene.m_oLevelManager.UnloadMaster(path, false);
  pLevel = nullptr;
}

}  // namespace

void zVhRecordSkippedIntro(zCVhPlayer& player) {
  // A player already past the intro keeps the state reached; setting it again would throw the
  // progress back to 2.
  if (player.m_uNewGameState >= kNewGamePastIntro) return;
  for (zUInt32 uKind : kIntroHexKinds) player.m_aoShipHexUnlock[uKind].m_bUnlocked = true;
  player.m_uNewGameState = kNewGameIntroDone;
  player.Save();
}

// Picks which foreground prefab fits the speed. The limits are exclusive: a ratio of 1.2 still
// gives 0, 1.5 gives 2 and 2.3 gives 4. Slow motion has its own level 5, whatever the speed.
zInt32 zVhFrontSpeedLevel(zFloat fSpeed, bool bSlowMotion) {
  if (bSlowMotion) return 5;
  if (fSpeed > 2.25f) return 4;
  if (fSpeed > 1.8f) return 3;
  if (fSpeed > 1.45f) return 2;
  if (fSpeed > 1.2f) return 1;
  return 0;
}

void zCVhRunGs::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Run Gs"_zl); }

zCVhRunGs::~zCVhRunGs() {
  // A run freed without its deactivation takes its console with it while the HUD's layers stand:
  // the mission panels' zones own tool tips that live in the front layer, which goes first.
  m_oPlay.ReleaseFrame();
  zVhReleaseConsole(m_oPlay);
  DestroyRunWindows();
  if (m_oBackScene.IsPlaying()) m_oBackScene.Stop();
  if (m_oFrontScene.IsPlaying()) m_oFrontScene.Stop();
}

zCVhPlayer* zCVhRunGs::Player() const { return m_pGameScene ? m_pGameScene->GetRunManager().m_pPlayer : nullptr; }

zCVhLibraryGo* zCVhRunGs::Library() const { return m_pGameScene ? m_pGameScene->m_pLibrary : nullptr; }

// Answers -1 without a library or with an index outside its missions. OnActivate then keeps the
// flags the state came with, and Restart takes its default case.
zInt32 zCVhRunGs::GetMissionType() const {
  zCVhLibraryGo* pLibrary = Library();
  if (!pLibrary || m_iMissionIndex < 0 || zUInt32(m_iMissionIndex) >= pLibrary->m_apMissionData.GetCount()) return -1;
  return pLibrary->m_apMissionData[zUInt32(m_iMissionIndex)]->m_iMissionType;
}

zFloat zCVhRunGs::RunSpeed() const {
  // Without a scene or a ship the speed is 0, so backdrop, foreground and track simply stand
  // still.
  const zCVhShip* pShip = m_pGameScene ? m_pGameScene->GetRunManager().m_pPlayerShip : nullptr;
  return pShip ? pShip->m_fSpeedRatio : 0.0f;
}

void zCVhRunGs::SetTrackPosition(zFloat fPosition) {
  // A new start: every key and zone of the track is armed again.
  if (zCVhRunTrack* pTrack = m_pGameScene ? m_pGameScene->GetRunManager().m_pTrack : nullptr)
    pTrack->Reset(m_pGameScene->m_oRunTime, fPosition);
}

void zCVhRunGs::AdvanceTrack(zFloat fDistance) {
  // What the ship passes fires: messages, objectives, cinematics, zones, background keys.
  if (zCVhRunTrack* pTrack = m_pGameScene ? m_pGameScene->GetRunManager().m_pTrack : nullptr)
    pTrack->Advance(pTrack->m_fTrackPos + fDistance, m_pGameScene->m_oRunTime);
}

void zCVhRunGs::ResetTally() {
  // A fresh zCVhRunData replaces the whole tally, so new fields of it are reset here without
  // further work.
  if (m_pGameScene) m_pGameScene->GetRunManager().m_oRunData = zCVhRunData();
}

void zCVhRunGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  // A scene set before the push is kept; otherwise the root state's scene is looked up through the
  // parents.
  if (!m_pGameScene) m_pGameScene = zGetRootGameScene(*this);
  const zInt32 iType = GetMissionType();
  // A known mission type decides both flags, over anything set before the push. With an unknown
  // type they stay as they are.
  if (iType >= 0) {
    m_bCreditsRun = iType == kEndingMission;
    m_bIntroRun = iType == kIntroMission;
  }
  if (m_pGameScene) {
    zCVhRunManager& run = m_pGameScene->GetRunManager();
    run.m_iMissionIndex = m_iMissionIndex;
    run.m_pLibrary = m_pGameScene->m_pLibrary;
    // The manager only borrows these two members of the state; OnDeactivate sets the pointers back
    // to null before the state can go.
    run.m_pRunPlay = &m_oPlay;
    run.m_pRunWarmup = &m_oWarmup;
    m_oWarmup.m_pRunManager = &run;
    m_oWarmup.m_pLibrary = run.m_pLibrary;
    // The run's hexes show their details; only the intro's cinematic hides them.
    run.m_oHudManager.m_bHexDetails = true;
  }
  if (auto* pEngine = dynamic_cast<zGlEngine*>(zGetEngine())) pEngine->SetWindowPanelMode(true);
  m_oBackScene.m_pGame = m_pGame;
  m_oFrontScene.m_pGame = m_pGame;
  if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) {
    // The current binding is kept before it is replaced, as OnDeactivate hands it back to the
    // states below.
    m_oCoveredScenes = pGame->GetSceneBinding();
    pGame->SetBackAndFrontScenes(&m_oFrontScene, &m_oBackScene);
  }
  // The levels come before everything built below: the level settings read next belong to the
  // mission level.
  LoadRunLevels(m_bIntroRun != 0);
  // The mission level's settings name the cinematic the intro plays.
  const zCVhLevelSettingsGo* pSettings = m_pGameScene ? m_pGameScene->GetRunManager().m_pLevelSettings : nullptr;
  if (pSettings) m_pIntroCinematic = pSettings->m_pIntroCine.Get();
  BuildRunWindows();
  CreateBonusCatchCircle();
  BuildGameOverPanel();
  // The console needs the HUD's middle layer; without it the run goes on with no console.
  if (m_pGameScene && m_pGameScene->GetRunManager().m_oHudManager.GetLayer("MidLayer"_zl)) {
    // The console is built once per activation, closed until the play starts.
    zCVhRunManager& run = m_pGameScene->GetRunManager();
    m_oPlay.m_pLibrary = run.m_pLibrary;
    m_oPlay.m_pRunManager = &run;
    m_oPlay.m_pPlayerShip = run.m_pPlayerShip;
    zVhBuildRadarMeshes(m_oPlay);
    zVhBuildTopConsole(m_oPlay);
    zVhBuildBottomConsole(m_oPlay);
  }

  // Cleared before the first phase, so that a request left from an earlier activation cannot
  // restart the run on its first update.
  m_bRestartRequest = 0;
  const zSTimePair time = m_pGameScene ? m_pGameScene->m_oRunTime : kZeroTimePair;
  if (m_bIntroRun)
    EnterFirstPhase(&zCVhRunGs::IntroPhase, &time);
  else if (iType == kWarmupMission)
    EnterFirstPhase(&zCVhRunGs::WarmupPhase, &time);
  else
    EnterFirstPhase(&zCVhRunGs::StartPhase, &time);
}

void zCVhRunGs::LoadRunLevels(bool bIntro) {
  if (m_pGameScene) m_pMissionLevel = LoadSceneLevel(*m_pGameScene, m_rMissionLevel, "mission level");
  // The background and foreground have scenes of their own, each started only when its level has
  // loaded. Update skips a scene that is not playing.
  m_pBackgroundLevel = LoadSceneLevel(m_oBackScene, m_rBackgroundLevel, "background level");
  if (m_pBackgroundLevel && !m_oBackScene.IsPlaying()) m_oBackScene.Start();
  if (bIntro) {
    // The intro phase shows it in place of the background.
    m_pIntroBackgroundLevel = LoadSceneLevel(m_oBackScene, m_rIntroBackgroundLevel, "intro background level");
    // Loading puts the level into the scene, so it is taken out again at once and waits, loaded,
    // for IntroPhase to attach it.
    DetachLevel(m_oBackScene, m_pIntroBackgroundLevel);
  }
  m_pForegroundLevel = LoadSceneLevel(m_oFrontScene, m_rForegroundLevel, "foreground level");
  if (m_pForegroundLevel && !m_oFrontScene.IsPlaying()) m_oFrontScene.Start();
}

void zCVhRunGs::UnloadRunLevels() {
  if (m_pGameScene) UnloadSceneLevel(*m_pGameScene, m_rMissionLevel, m_pMissionLevel);
  // Each of the two side scenes is stopped before its levels are unloaded. The intro background
  // may be detached at this point; UnloadSceneLevel attaches it first.
  if (m_oBackScene.IsPlaying()) m_oBackScene.Stop();
  UnloadSceneLevel(m_oBackScene, m_rIntroBackgroundLevel, m_pIntroBackgroundLevel);
  UnloadSceneLevel(m_oBackScene, m_rBackgroundLevel, m_pBackgroundLevel);
  if (m_oFrontScene.IsPlaying()) m_oFrontScene.Stop();
  UnloadSceneLevel(m_oFrontScene, m_rForegroundLevel, m_pForegroundLevel);
  // MoveSceneCameras works through these pointers and skips them when null, so they must not
  // outlive the levels.
  m_pBackSwapper = m_pFrontSwapper = nullptr;
}

void zCVhRunGs::BuildRunWindows() {
  // Clearing first makes a repeated build start from nothing instead of leaving the old boards
  // behind.
  DestroyRunWindows();
  zCVhGameUiManager* pHud = m_pGameScene ? &m_pGameScene->GetRunManager().m_oHudManager : nullptr;
  if (!pHud) return;
  zVhBuildWarmupBoards(m_oWarmup);
  // The same button is held by the state and by the warm-up, and DestroyRunWindows clears both
  // pointers.
  m_pWarmupButton = m_oWarmup.m_pStartButtonPicture;
  m_oWarmup.m_pStartButton = m_pWarmupButton;
}

void zCVhRunGs::DestroyRunWindows() {
  zVhDestroyWarmupBoards(m_oWarmup);
  m_pWarmupButton = nullptr;
  for (zCUIWindow** ppWindow : {reinterpret_cast<zCUIWindow**>(&m_pGameOverUpper),
                                reinterpret_cast<zCUIWindow**>(&m_pGameOverLower)}) {
    delete *ppWindow;
    *ppWindow = nullptr;
  }
  m_oWarmup.m_pStartButton = nullptr;
  // The labels and the restart button were made as children of the lower board, so the pointers to
  // them are dropped along with it.
  m_pGameOverReason = m_pGameOverTip = nullptr;
  m_pGameOverRestart = nullptr;
}

void zCVhRunGs::CreateBonusCatchCircle() {
  zCVhManualMesh& circle = m_oPlay.m_oBonusCatchCircle;
  // Cleared before the checks, so a circle from an earlier run does not stay when this one cannot
  // be made.
  circle.Clear();
  zCVhLibraryGo* pLibrary = Library();
  zCTResourceRef<zCMaterial>* pMaterial = pLibrary ? pLibrary->GetMaterial(kBonusCatchMaterial) : nullptr;
  // A library without the entry draws no circle: the run plays on without it.
  if (!m_pGameScene || !pMaterial || pMaterial->IsNull()) return;
  circle.Create(&m_pGameScene->m_oSceneGraph.m_oRoot, *pMaterial, "BonusCatchCircleMesh"_zl,
                pLibrary->GetMaterialOverride(kBonusCatchOverride));
}

void zCVhRunGs::BuildGameOverPanel() {
  zCVhGameUiManager* pHud = m_pGameScene ? &m_pGameScene->GetRunManager().m_oHudManager : nullptr;
  zCUIWindow* pLayer = pHud ? pHud->GetLayer("FrontLayer"_zl) : nullptr;
  if (!pLayer) return;
  zCVhGameUiManager& hud = *pHud;
  // The door sound is the state's: it plays at the lower board's start and when it has opened.
  m_pGameOverUpper = zVhNewPictureBoard(hud, pLayer, "UI\\UI_GameOver_panel_up.png"_zl, nullptr, -1, -1);
  // Centred across the layer and flush with its top: a board 1600 wide in a layer 1920 wide is
  // placed at x 160.
  m_pGameOverUpper->Place(zCInt2(zInt32(zFloat(pLayer->GetWidth() - m_pGameOverUpper->GetWidth()) * 0.5f), 0),
                          zCVhPanelAnim::kUp, false);
  zVhCreateMenuLabel(hud, m_pGameOverUpper, hud.GetMenuText(kGameOverTitle), zCInt2(960, 80), zCInt2(640, 200), kVhTitleFont,
                     kVhWhite, 1, 1);

  m_pGameOverLower = zVhNewPictureBoard(hud, pLayer, "UI\\UI_GameOver_panel_down.png"_zl, nullptr, -1, -1);
  // The layer's height less the board's puts the lower board's bottom edge on the layer's.
  m_pGameOverLower->Place(zCInt2(zInt32(zFloat(pLayer->GetWidth() - m_pGameOverLower->GetWidth()) * 0.5f),
                                 pLayer->GetHeight() - m_pGameOverLower->GetHeight()),
                          zCVhPanelAnim::kDown, false);
  // The reason and tip labels start empty; GameOverPhase fills them when it is entered, since the
  // cause is not known before.
  m_pGameOverReason = zVhCreateMenuLabel(hud, m_pGameOverLower, zCStringView(), zCInt2(736, 144), zCInt2(1088, 400),
                                         kVhTitleFont, kYellow, 1, 1);
  zCUIWindow* pPortrait = zVhCreateMenuPicture(hud, zVhLoadMenuPicture("UI\\Portrait\\Tip.png"_zl), m_pGameOverLower);
  pPortrait->SetPosition(zVhUiPosition(hud, 944, 576));
  pPortrait->SetSize(zVhUiSize(hud, 128, 128));
  m_pGameOverTip = zVhCreateMenuLabel(hud, m_pGameOverLower, zCStringView(), zCInt2(1088, 576), zCInt2(528, 128),
                                      kVhStandardFont, kVhStandardTextColour, 0, 1);
  m_pGameOverRestart =
      zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pGameOverLower, zVhSolidButtonPictures, zCInt2(1392, 848),
                          zCInt2(512, 96), hud.GetMenuText(zVH_TEXT_MAIN_RESTART), kVhStandardTextColour,
                          zSTCallback<void(zSUIEvent*)>::Bind<&zCVhRunGs::OnRestartClicked>(this));
  zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pGameOverLower, zVhSolidButtonPictures, zCInt2(656, 848),
                      zCInt2(512, 96), hud.GetMenuText(zVH_TEXT_MAIN_QUIT), kVhStandardTextColour,
                      zSTCallback<void(zSUIEvent*)>::Bind<&zCVhRunGs::OnQuitClicked>(this));
  // Both boards are built at activation but stay hidden until GameOverPhase shows them.
  m_pGameOverUpper->SetVisibleNow(false);
  m_pGameOverLower->SetVisibleNow(false);
}

// Takes down what OnActivate set up. The phase is left first, as its leave step still works with
// the play, the boards and the levels; then the play stops and lets go of console and radar, and
// the levels and windows follow. The run manager's pointers are cleared last among these, so the
// steps before can still reach the run through it.
void zCVhRunGs::OnDeactivate(const zSTimePair* pTime) {
  zCVhRunManager* pRun = m_pGameScene ? &m_pGameScene->GetRunManager() : nullptr;
  if (pRun) pRun->m_oMessageBoxManager.Clear();
  const zSTimePair time = m_pGameScene ? m_pGameScene->m_oRunTime : kZeroTimePair;
  // There may be no phase to leave, so the pointer is tested first.
  if (m_pfnPhase) LeavePhase(&time);
  m_oWarmup.Stop();
  m_oPlay.Stop();
  m_oPlay.ClearCallbacks();
  m_oPlay.ReleaseFrame();
  zVhReleaseConsole(m_oPlay);
  m_oPlay.ReleaseRadar();
  m_oPlay.m_pRunManager = nullptr;
  m_oPlay.m_pPlayerShip = nullptr;
  // The circle hangs in the game scene, which outlives this state's run.
  m_oPlay.m_oBonusCatchCircle.Clear();
  UnloadRunLevels();
  DestroyRunWindows();
  if (pRun) {
    pRun->m_iMissionIndex = -1;
    pRun->m_pRunPlay = nullptr;
    pRun->m_pRunWarmup = nullptr;
  }
  // The cinematic came from the mission level's settings, and that level has just been unloaded.
  m_pIntroCinematic = nullptr;
  // The scenes of the states below (the menu's backdrop) are drawn again.
  if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) pGame->RestoreSceneBinding(m_oCoveredScenes);
  zIGameState::OnDeactivate(pTime);
}

// Moves the two side scenes along with the run: their cameras follow the active camera by the
// library's size factors, the backdrop turns and the foreground scrolls with the ship's speed.
// Without the game or the library it does nothing.
void zCVhRunGs::MoveSceneCameras(zFloat fDt) {
  auto* pGame = dynamic_cast<zCVhGame*>(m_pGame);
  zCVhLibraryGo* pLibrary = Library();
  if (!pGame || !pLibrary) return;
  const zCCamera& active = pGame->GetActiveCamera();
  const zFloat fSpeed = RunSpeed();
  zVhFollowCamera(active, pLibrary->m_fBkgSizeFactor, pGame->m_oBackCamera);
  // The angle adds up over frames, so a change of speed alters how fast the backdrop turns without
  // making it jump.
  m_fBackAngle += pLibrary->m_fBkgVelocityFactor * fSpeed * fDt;
  const zCVhRunCamera* pRunCamera = m_pGameScene->GetRunManager().m_pCamera;
  if (m_pBackSwapper)
    zVhSetBackdropRotation(*m_pBackSwapper, m_fBackAngle, pRunCamera ? pRunCamera->m_fCameraAngle : 0.0f);

  zVhFollowCamera(active, pLibrary->m_fFrontSizeFactor, pGame->m_oFrontCamera);
  const zCVhRunManager& run = m_pGameScene->GetRunManager();
  const zFloat fTimeFactor = m_pGameScene->m_fTimeFactor;
  // In slow motion the step is divided by the time factor, which takes the slowing out for the
  // foreground: 0.005 at factor 0.25 counts as 0.02. The test for a factor above 0 keeps the
  // division defined.
  const zFloat fFrontDt = run.m_bSlowMotion && fTimeFactor > 0.0f ? fDt / fTimeFactor : fDt;
  m_fFrontTravel += pLibrary->m_fFrontVelocityFactor * fSpeed * fFrontDt;
  if (!m_pFrontSwapper) return;
  // The speed level is written on every frame, before both Advance calls, so the next prefab taken
  // matches the current speed.
  m_pFrontSwapper->m_iNextIndex = zVhFrontSpeedLevel(fSpeed, run.m_bSlowMotion);
  m_pFrontSwapper->Advance();
  if (m_pFrontSwapper->m_fPrefabStep > 0.0f && m_fFrontTravel >= m_pFrontSwapper->m_fPrefabStep) {
    m_pFrontSwapper->Advance();
    // The step is subtracted rather than the travel set to 0, so the overshoot counts towards the
    // next prefab: 105 travelled with a step of 100 leaves 5.
    m_fFrontTravel -= m_pFrontSwapper->m_fPrefabStep;
  }
}

void zCVhRunGs::RunSceneUpdatersOnce() {
  // A zero time step lets the updaters take up the new state of the run without moving anything by
  // time.
  if (m_pGameScene) m_pGameScene->RunUpdaters(&kZeroTimePair);
}

// Starts the mission again without reloading its levels: the current phase is left and a first
// phase is entered by mission type. An intro mission goes to StartPhase, so its cinematic is not
// played a second time.
void zCVhRunGs::Restart(const zSTimePair* pTime) {
  // Cleared at the start, or Update would restart the run on the next frame too.
  m_bRestartRequest = 0;
  if (m_pGameScene) m_pGameScene->GetRunManager().m_oMessageBoxManager.Clear();
  if (m_pfnPhase) LeavePhase(pTime);
  switch (GetMissionType()) {
    case kIntroMission:
    case kStartMission: EnterFirstPhase(&zCVhRunGs::StartPhase, pTime); break;
    case kWarmupMission: EnterFirstPhase(&zCVhRunGs::WarmupPhase, pTime); break;
    default: EnterFirstPhase(&zCVhRunGs::PlayPhase, pTime); break;
  }
  // Brings the scene's objects in line with the new phase before the frame goes on.
  RunSceneUpdatersOnce();
}

void zCVhRunGs::Update(const zSTimePair* pTime) {
  // With a pause or credits state on top nothing here moves, neither cameras nor phase nor side
  // scenes.
  if (!IsFront()) return;
  // The scene's run time gives the step for cameras and side scenes, while the phases get the time
  // passed in. Without a scene both use the passed time.
  const zFloat fDt = m_pGameScene ? m_pGameScene->m_oRunTime.m_fDt : (pTime ? pTime->m_fDt : 0.0f);
  MoveSceneCameras(fDt);
  const zSTimePair time = pTime ? *pTime : kZeroTimePair;
  // Handled before the phase update, so the phase that is updated in this frame is already the
  // restarted one.
  if (m_bRestartRequest) Restart(&time);
  UpdatePhase(&time);
  // Asked after the phase update, because the phase itself may have paused the scene in this
  // frame.
  if (m_pGameScene && m_pGameScene->IsPaused()) return;
  for (zCGameScene* pScene : {&m_oBackScene, &m_oFrontScene}) {
    if (!pScene->IsPlaying()) continue;
    const zSTimePair sceneTime{fDt * pScene->m_fTimeFactor, time.m_fTime};
    pScene->Update(&sceneTime);
  }
}

void zCVhRunGs::PlayLibraryMusic(zInt32 iId, bool bPlay) {
  zCGoCptMusic* pMusic = Library() ? Library()->GetMusicCpt(iId) : nullptr;
  // A library without this music leaves the phase silent; callers need no test of their own.
  if (!pMusic) return;
  if (bPlay)
    pMusic->Play();
  else if (pMusic->IsPlaying())
    pMusic->Stop();
}

void zCVhRunGs::ShowPlayerShip(bool bShown) {
  zCVhShip* pShip = m_pGameScene ? m_pGameScene->GetRunManager().m_pPlayerShip : nullptr;
  if (!pShip) return;
  pShip->SetShown(bShown);
  // The node is switched as well as the ship's own flag, so that both agree on whether it is seen.
  if (pShip->m_pNode) pShip->m_pNode->SetVisible(bShown);
}

void zCVhRunGs::PlayDoorSound() { zVhMenuSounds(m_pGameScene)->PlaySoundComponent("eUI_DoorOut"_zl); }

// Plays the mission's intro cinematic with the ship, the foreground and the hex details hidden.
// The leave branch undoes each of these, so the following phase finds the normal picture however
// the intro ended.
void zCVhRunGs::IntroPhase(zUInt32 uEvent, const zSTimePair*) {
  zCVhGameUiManager* pHud = m_pGameScene ? &m_pGameScene->GetRunManager().m_oHudManager : nullptr;
  if (uEvent == kGamePhaseEnter) {
    // The backgrounds are swapped only if the intro has one of its own; otherwise the normal
    // background stays in the scene.
    if (m_pIntroBackgroundLevel) {
      DetachLevel(m_oBackScene, m_pBackgroundLevel);
      AttachLevel(m_oBackScene, m_pIntroBackgroundLevel);
    }
    DetachLevel(m_oFrontScene, m_pForegroundLevel);
    PlayLibraryMusic(kMenuMusic, true);
    if (m_pIntroCinematic && !m_pIntroCinematic->Sc_IsPlayingCinematic()) m_pIntroCinematic->PlayOnce();
    ShowPlayerShip(false);
    if (pHud) pHud->m_bHexDetails = false;
  } else if (uEvent == kGamePhaseUpdate) {
    const zCInputModule* pInput = zGetInputModule();
    const bool bEscape = pInput && pInput->GetKey(zKEY_ESCAPE).m_bWentDown;
    // With no cinematic the first update already goes on to StartPhase. Escape skips one that is
    // playing.
    if (!m_pIntroCinematic || !m_pIntroCinematic->Sc_IsPlayingCinematic() || bEscape)
      SetPhase(&zCVhRunGs::StartPhase, &kZeroTimePair);
  } else {
    ShowPlayerShip(true);
    if (pHud) pHud->m_bHexDetails = true;
    if (m_pGameScene) m_pGameScene->GetRunManager().m_oMessageBoxManager.Clear();
    // Needed when Escape ended the phase, as the cinematic is still playing then.
    if (m_pIntroCinematic) m_pIntroCinematic->StopIfPlaying();
    PlayLibraryMusic(kMenuMusic, false);
    // The foreground was taken out on entering whether or not there is an intro background, so it
    // comes back outside the test below.
    AttachLevel(m_oFrontScene, m_pForegroundLevel);
    if (m_pIntroBackgroundLevel) {
      DetachLevel(m_oBackScene, m_pIntroBackgroundLevel);
      AttachLevel(m_oBackScene, m_pBackgroundLevel);
    }
  }
}

// Flies the opening stretch without player controls. For an intro run the ship starts before the
// track's zero point and OnIntroRunDone leads on; for a credits run the phase only serves to push
// the credits.
void zCVhRunGs::StartPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    zCVhRunPlay::zSCallbacks callbacks;
    callbacks.m_oOnQuit = RunCallback<&zCVhRunGs::OnQuit>(this);
    callbacks.m_oOnIntroRunDone = RunCallback<&zCVhRunGs::OnIntroRunDone>(this);
    // A credits run gets no pause callback, so it cannot be paused from here.
    if (!m_bCreditsRun) callbacks.m_oOnPause = RunCallback<&zCVhRunGs::OnPauseIntro>(this);
    m_oPlay.SetCallbacks(callbacks);
    if (m_pGameScene) {
      zCVhRunManager& run = m_pGameScene->GetRunManager();
      if (m_bIntroRun) {
        // The track starts at a negative position: with a starting distance of 50 the ship begins
        // at -50 and covers that stretch before the track proper.
        SetTrackPosition(-(Library() ? Library()->m_fStartingDist : 0.0f));
        run.m_bHold = true;
        run.m_bSecondHold = true;
        // Held, the ship still flies on to the track's end, which ends the intro: nothing else
        // would, and a player left waiting before a still screen would not know to press anything.
        run.m_bKeepMoving = true;
      } else {
        SetTrackPosition(0.0f);
      }
      // Reset after the track position is set, so the camera starts from the new place.
      if (run.m_pCamera) run.m_pCamera->Reset(true);
    }
    m_oPlay.Start();
    m_fBackAngle = 0.0f;
    m_fFrontTravel = 0.0f;
    ResetTally();
    RunSceneUpdatersOnce();
  } else if (uEvent == kGamePhaseUpdate) {
    if (m_bCreditsRun) {
      // Cleared before the push, so the credits are pushed once only. Their end closes the run
      // through OnPoppingChild.
      m_bCreditsRun = 0;
      auto* pCredits = static_cast<zCVhCreditsGs*>(zNewInstance(*zCVhCreditsGs::GetStaticMetaClass()));
      pCredits->m_pGameScene = m_pGameScene;
      PushState(pTime, pCredits);
      return;
    }
    if (pTime) m_oPlay.Update(*pTime);
  } else {
    m_oPlay.Stop();
    m_oPlay.ClearCallbacks();
    // The flag was raised for the held intro ship; left on, it would carry over into the next
    // phase.
    if (m_pGameScene) m_pGameScene->GetRunManager().m_bKeepMoving = false;
  }
}

// Runs the building time before the flight. The warm-up reports its end through OnWarmupDone,
// which moves on to PlayPhase, and Escape through OnWarmupEscape.
void zCVhRunGs::WarmupPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    m_fBackAngle = 0.0f;
    m_fFrontTravel = 0.0f;
    ResetTally();
    // Set again on each entry, because Restart can come back here without a new activation.
    m_oWarmup.m_pRunManager = m_pGameScene ? &m_pGameScene->GetRunManager() : nullptr;
    m_oWarmup.m_oFirstCallback = RunCallback<&zCVhRunGs::OnWarmupEscape>(this);
    m_oWarmup.Start(RunCallback<&zCVhRunGs::OnWarmupDone>(this));
  } else if (uEvent == kGamePhaseUpdate) {
    if (pTime) m_oWarmup.Update(*pTime);
  } else if (uEvent == kGamePhaseLeave) {
    m_oWarmup.Stop();
  }
}

// The flight proper, with controls. It ends through the callbacks: OnDelivered leads to ScorePhase
// and OnRunLost to GameOverPhase.
void zCVhRunGs::PlayPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    zCVhRunPlay::zSCallbacks callbacks;
    callbacks.m_oOnQuit = RunCallback<&zCVhRunGs::OnQuit>(this);
    callbacks.m_oOnDelivered = RunCallback<&zCVhRunGs::OnDelivered>(this);
    callbacks.m_oOnLost = RunCallback<&zCVhRunGs::OnRunLost>(this);
    callbacks.m_oOnPause = RunCallback<&zCVhRunGs::OnPauseRestartable>(this);
    // The callbacks, the manager, the ship and the controls flag are all in place before
    // zVhStartRunPlay, which starts the play with them.
    m_oPlay.SetCallbacks(callbacks);
    // Only the play proper builds and points: the intro's stretch has no controls.
    m_oPlay.m_pRunManager = m_pGameScene ? &m_pGameScene->GetRunManager() : nullptr;
    if (m_oPlay.m_pRunManager) m_oPlay.m_pPlayerShip = m_oPlay.m_pRunManager->m_pPlayerShip;
    m_oPlay.m_bControls = true;
    zVhStartRunPlay(m_oPlay);
  } else if (uEvent == kGamePhaseUpdate) {
    if (pTime) m_oPlay.Update(*pTime);
    // The warm-up's boards finish sliding out.
    if (pTime) m_oWarmup.Update(*pTime);
  } else {
    // The play is stopped before its callbacks are cleared, and the controls go off so that a
    // later StartPhase flies without them.
    zVhStopRunPlay(m_oPlay);
    m_oPlay.m_bControls = false;
    m_oPlay.ClearCallbacks();
  }
}

// The run's floating messages time out only while the play runs: once it has ended they would
// stand over the score screen or the game-over boards for good.
void zCVhRunGs::ClearRunMessages() {
  if (m_pGameScene) m_pGameScene->GetRunManager().m_oMessageBoxManager.Clear();
}

// Shows the result of a delivered run and, on leaving, records the progress and saves the player.
// The phase lasts until the score screen calls OnScoreExit.
void zCVhRunGs::ScorePhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    m_oScore.m_pRunManager = m_pGameScene ? &m_pGameScene->GetRunManager() : nullptr;
    m_oScore.m_pLibrary = Library();
    m_oScore.m_pMusic = Library() ? Library()->GetMusicCpt(kScoreScreenMusic) : nullptr;
    m_oScore.m_oExitCallback = zCMemberCallback::Make<zCVhRunGs, &zCVhRunGs::OnScoreExit>(this);
    // Done before the score starts, since nothing times the messages out once the play has ended.
    ClearRunMessages();
    m_oScore.Start();
  } else if (uEvent == kGamePhaseUpdate) {
    // The play's console slides out under the score: left where the play stopped it, its bottom
    // board would lie over the Continue button and take its clicks.
    if (pTime) m_oPlay.Update(*pTime);
    if (pTime) m_oScore.Update(*pTime);
  } else if (uEvent == kGamePhaseLeave) {
    m_oScore.Hide();
    m_oScore.Release();
    // The callback is bound to this state, so it is dropped when the score screen is released.
    m_oScore.m_oExitCallback.Clear();
    if (zCVhPlayer* pPlayer = Player()) {
      // Each scored run moves a new player one state on, up to 3: from 2 to 3, while 3 stays as it
      // is. The player is saved in either case.
      if (pPlayer->m_uNewGameState < kNewGamePastIntro) ++pPlayer->m_uNewGameState;
      pPlayer->Save();
    }
    // Tells the campaign below to move its selection on; a run pushed by another kind of state
    // skips this.
    if (auto* pCampaign = dynamic_cast<zCVhCampaignGs*>(m_pParent)) pCampaign->m_bSelectNextMission = 1;
  }
}

// Closes the intro run with the library's end cinematic while the ship brakes. The cinematic is
// looked up on each call and may be missing, so every use tests it.
void zCVhRunGs::IntroEndPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  zCCinematicGo* pEnd = Library() ? Library()->GetCinematicGo(kEndCinematic) : nullptr;
  if (uEvent == kGamePhaseEnter) {
    // The player's ship brakes out over the ending distance, the camera knows the run is ending.
    if (m_pGameScene) {
      zCVhRunManager& run = m_pGameScene->GetRunManager();
      if (auto* pShip = dynamic_cast<zCVhPlayerShip*>(run.m_pPlayerShip)) pShip->PostPlayerCall(zCVhPlayerShip::kEndRunCall);
      if (run.m_pCamera) run.m_pCamera->m_bEndOfRun = true;
    }
    PlayLibraryMusic(kScoreScreenMusic, true);
    if (pEnd && !pEnd->Sc_IsPlayingCinematic()) pEnd->PlayOnce();
  } else if (uEvent == kGamePhaseUpdate) {
    // The distance is the step times the speed ratio, so the track slows down together with the
    // braking ship.
    AdvanceTrack((pTime ? pTime->m_fDt : 0.0f) * RunSpeed());
    // Without an end cinematic the run asks to close on the first update.
    if (!pEnd || !pEnd->Sc_IsPlayingCinematic()) RequestClose();
  } else {
    PlayLibraryMusic(kScoreScreenMusic, false);
    zCVhPlayer* pPlayer = Player();
    // Only state 1 moves to 2 here. A player who replays the intro later is neither set back nor
    // saved again.
    if (pPlayer && pPlayer->m_uNewGameState == kNewGameIntroRun) {
      pPlayer->m_uNewGameState = kNewGameIntroDone;
      pPlayer->Save();
    }
  }
}

// Shows why the run was lost. After a delay the upper board opens, the lower one follows once the
// upper is open, and its buttons then offer restart or quit.
void zCVhRunGs::GameOverPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    // Reset on entry because the phase can come again after a restart.
    m_bSecondDoorSoundPlayed = false;
    m_fGameOverTimer = kGameOverDelay;
    ClearRunMessages();
    for (zCVhBoard* pBoard : {m_pGameOverUpper, m_pGameOverLower})
      if (pBoard) pBoard->SetVisibleNow(true);
    zCVhGameUiManager* pHud = m_pGameScene ? &m_pGameScene->GetRunManager().m_oHudManager : nullptr;
    if (pHud && m_pGameOverReason && m_pGameOverTip) {
      // A reason outside 0 to 2 shows the texts of reason 0, which keeps the text keys below
      // within their block.
      const bool bKnown = m_iGameOverReason >= 0 && m_iGameOverReason < kReasonCount;
      const zUInt32 uReason = bKnown ? zUInt32(m_iGameOverReason) : 0;
      const zUInt32 uTip = zUInt32(zRand()) % kTipsPerReason;
      m_pGameOverReason->SetTitle(pHud->GetMenuText(kGameOverFirstReason + uReason));
      // Each reason has its own block of three tips: reason 1 with tip 2 gives 197 + 3 + 2 = 202.
      m_pGameOverTip->SetTitle(pHud->GetMenuText(kGameOverFirstTip + uReason * kTipsPerReason + uTip));
    }
  } else if (uEvent == kGamePhaseUpdate) {
    const zSTimePair time = pTime ? *pTime : kZeroTimePair;
    // The console slides out behind the game-over boards, as it does under the score.
    m_oPlay.Update(time);
    // The track moves on behind the boards, so the scene does not freeze while the ship still has
    // speed.
    if (m_pGameScene && m_pGameScene->GetRunManager().m_pPlayerShip) AdvanceTrack(RunSpeed() * time.m_fDt);
    m_fGameOverTimer -= time.m_fDt;
    if (!m_pGameOverUpper || !m_pGameOverLower) return;
    // From the end of the delay on, Open is called on each update; the slide itself is carried by
    // the Update calls below.
    if (m_fGameOverTimer <= 0.0f) m_pGameOverUpper->Open(false);
    m_pGameOverUpper->Update(time);
    m_pGameOverLower->Update(time);
    // The target test matters: after Open the lower board still counts as closed until it has
    // moved, and without the test the sound could start again on the next update.
    if (m_pGameOverUpper->IsOpen() && m_pGameOverLower->IsClosed() && !m_pGameOverLower->m_oPanel.m_bTargetOpen) {
      PlayDoorSound();
      m_pGameOverLower->Open(false);
    }
    // The flag makes the second door sound play once, although the board stays open for the rest
    // of the phase.
    if (m_pGameOverLower->IsOpen() && !m_bSecondDoorSoundPlayed) {
      m_bSecondDoorSoundPlayed = true;
      PlayDoorSound();
    }
  } else {
    RunSceneUpdatersOnce();
    for (zCVhBoard* pBoard : {m_pGameOverUpper, m_pGameOverLower}) {
      if (!pBoard) continue;
      // Hidden and closed at once, without a slide, so that another lost run starts again from
      // closed boards.
      pBoard->SetVisibleNow(false);
      pBoard->Close(true);
    }
  }
}

void zCVhRunGs::OnWarmupDone(zInt32) { SetPhase(&zCVhRunGs::PlayPhase, &kZeroTimePair); }

void zCVhRunGs::OnDelivered(zInt32) { SetPhase(&zCVhRunGs::ScorePhase, &kZeroTimePair); }

void zCVhRunGs::OnRunLost(zInt32 iReason) {
  // Stored before the phase changes, as GameOverPhase picks its texts from it on entering.
  m_iGameOverReason = iReason;
  SetPhase(&zCVhRunGs::GameOverPhase, &kZeroTimePair);
}

void zCVhRunGs::OnIntroRunDone(zInt32) { SetPhase(&zCVhRunGs::IntroEndPhase, &kZeroTimePair); }


// Reads the outcome while the closing child is still reachable through m_pChild. Quit comes before
// restart, and a pause with neither request was a resume and changes nothing.
void zCVhRunGs::OnPoppingChild(const zSTimePair*) {
  if (auto* pPause = dynamic_cast<zCVhPauseMenuGs*>(m_pChild)) {
    if (pPause->m_bQuitRequest) {
      m_bDone = 1;
    } else if (pPause->m_bRestartRequest) {
      if (!pPause->m_bIntroRun) {
        // Only a request is left here; Update carries out the restart once this state is in front
        // again.
        m_bRestartRequest = 1;
        return;
      }
      // In an intro run the restart choice means skipping: the unlocks are recorded as if the
      // intro had been flown, and the run closes instead of starting over.
      if (zCVhPlayer* pPlayer = Player()) zVhRecordSkippedIntro(*pPlayer);
      m_bDone = 1;
    }
  } else if (dynamic_cast<zCVhCreditsGs*>(m_pChild)) {
    m_bDone = 1;
  }
}

// Makes the pause state but does not push it, so that the callers can set further fields first;
// the pause reads them when it is activated. NewPause and Push therefore belong together.
zCVhPauseMenuGs& zCVhRunGs::NewPause(bool bRestartAllowed) {
  auto* pPause = static_cast<zCVhPauseMenuGs*>(zNewInstance(*zCVhPauseMenuGs::GetStaticMetaClass()));
  pPause->m_pGameScene = m_pGameScene;
  pPause->m_bRestartAllowed = bRestartAllowed;
  return *pPause;
}

void zCVhRunGs::Push(zCVhPauseMenuGs& pause) { PushState(&kZeroTimePair, &pause); }

// Books opened during the warm-up offer no restart; in the other phases they do.
bool zCVhRunGs::BookPauseMayRestart() const { return !IsPhase(&zCVhRunGs::WarmupPhase); }

void zCVhRunGs::OpenPauseRestartable() { Push(NewPause(true)); }

void zCVhRunGs::OpenPause() { Push(NewPause(false)); }

void zCVhRunGs::OpenPauseIntro() {
  zCVhPauseMenuGs& pause = NewPause(false);
  // Passed on so that the pause's restart request is taken as skipping the intro when it closes.
  pause.m_bIntroRun = m_bIntroRun;
  Push(pause);
}

void zCVhRunGs::OpenLogbookEntry(zInt32 iEntry, zInt32 iCategory) {
  zCVhPauseMenuGs& pause = NewPause(BookPauseMayRestart());
  pause.m_bOpenLogbook = 1;
  // A category of -1 leaves the logbook on its own; any other value is the one it opens on.
  pause.m_iLogbookCategory = iCategory;
  pause.m_iLogbookPageKind = kVhLogbookEntryPage;
  pause.m_iLogbookEntry = iEntry;
  Push(pause);
}

void zCVhRunGs::OpenLogbookList() {
  zCVhPauseMenuGs& pause = NewPause(BookPauseMayRestart());
  pause.m_bOpenLogbook = 1;
  // No category is set, so the field's default of -1 stays and the list opens on the logbook's own
  // category.
  pause.m_iLogbookPageKind = zCVhPauseMenuGs::kLogbookListPage;
  Push(pause);
}

void zCVhRunGs::OpenHelpBookEntry(zInt32 iEntry) {
  zCVhPauseMenuGs& pause = NewPause(BookPauseMayRestart());
  pause.m_bOpenHelpBook = 1;
  pause.m_iHelpBookEntry = iEntry;
  Push(pause);
}

bool zVhIsRunGs(const zIGameState* pState) { return zVhIsKindOf<zCVhRunGs>(pState); }
