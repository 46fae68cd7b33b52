/*
 * Runs the menu as a set of phases: button callbacks and closing child states change the phase or
 * set a request, and Update drives the current phase, then the panels and the background scene.
 * Playing goes through the wait phase, which puts the levels away and lets the loading screen's
 * callback push the campaign. When the campaign is popped, leaving that phase loads the levels
 * again. The profile array owns the players, its indices match those of the profile buttons, and a
 * negative index means no selection.
 */
#include "game/flow/zVhMainMenuGs.h"

#include "engine/audio/zAudioModule.h"
#include "engine/components/zGoCptSound.h"
#include "common/files/zArchive.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGame.h"
#include "game/run/zVhGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/flow/zVhRootGs.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhPlayerButton.h"
#include "game/ship/zVhLibraryGo.h"

namespace {

// Makes the state through its reflection data, so T has to be a concrete reflected class.
template <class T>
T* NewState() {
  return static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
}

}  // namespace

zCVhMainMenuGs::zCVhMainMenuGs() {
  m_oLoadingScreen.SetLoadCallback(zSTCallback<void(const zSTimePair*)>::Bind<&zCVhMainMenuGs::StartCampaign>(this));
}

zCVhMainMenuGs::~zCVhMainMenuGs() {
  DestroyScreen();
  // After OnDeactivate the list is already empty, so no profile is deleted twice.
  for (zCVhPlayer* pProfile : m_apProfiles) delete pProfile;
  if (m_oScene.IsPlaying()) m_oScene.Stop();
}

zCVhPlayer* zCVhMainMenuGs::GetProfile(zInt32 iIndex) const {
  // Both -1 and an index past the end give null, which the callers take as no profile.
  return iIndex >= 0 && zUInt32(iIndex) < m_apProfiles.GetCount() ? m_apProfiles[zUInt32(iIndex)] : nullptr;
}

void zCVhMainMenuGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  m_pGameScene = zGetRootGameScene(*this);
  // The game moves the listener to its camera every frame; until then it hears from above.
  if (zIAudioModule* pAudio = zGetAudioModule())
    pAudio->SetListener(zCVec3(0.0f, 1000.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f), zCVec3(0.0f, 1.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f));
  m_oScene.m_pGame = m_pGame;
  LoadLevels();
  // The order matters: the labels must exist before a profile is selected, and the selection is
  // reset before the new list is read, so that no index from an earlier activation survives. The
  // main phase comes last because it shows the selection on entry.
  BuildScreen();
  for (zCVhPlayer* pProfile : m_apProfiles) delete pProfile;
  m_apProfiles.Clear();
  SelectProfile(-1);
  ListProfiles();
  PlayMenuMusic(true);
  EnterFirstPhase(&zCVhMainMenuGs::MainPhase, pTime);
}

void zCVhMainMenuGs::OnDeactivate(const zSTimePair* pTime) {
  // This has to come first: leaving the wait phase loads the levels and starts the music again,
  // which the steps below then undo.
  LeavePhase(pTime);
  m_oLoadingScreen.Hide();
  PlayMenuMusic(false);
  DestroyScreen();
  UnloadLevels();
  // The game was given a pointer to this state's own scene, so it is taken back here.
  if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) pGame->SetBackAndFrontScenes(nullptr, nullptr);
  for (zCVhPlayer* pProfile : m_apProfiles) delete pProfile;
  m_apProfiles.Clear();
  zIGameState::OnDeactivate(pTime);
}

void zCVhMainMenuGs::LoadLevels() {
  m_rMenuLevel.Set("Zt"_zl, "MenuBg.level.zt"_zl);
  if (m_pGameScene) {
    m_pGameScene->m_oLevelManager.LoadMaster(m_rMenuLevel, true);
    // The scene's update expects time already multiplied by its factor: a frame of 0.02 at factor
    // 0.5 is passed as 0.01.
    const zSTimePair time{m_pGameScene->m_fTimeFactor * (m_pGame ? m_pGame->m_oTime.m_fDt : 0.0f),
                          m_pGame ? m_pGame->m_oTime.m_fTime : 0.0f};
    m_pGameScene->Update(&time);
  }
  if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) pGame->SetBackAndFrontScenes(nullptr, &m_oScene);
  m_rBackLevel.Set("Zt"_zl, "BackScene\\background3.level.zt"_zl);
  // A data root without the background level leaves the menu's own scene empty rather than failing.
  // The level is looked up by its stream in the archive: the archive keeps host paths, not the
  // root's relative ones.
  zCArchive* pLevels = zFindArchive(m_rBackLevel.m_sArchive, false);
  // The scene starts only if the level was found and loaded. Otherwise it is not playing, and
  // Update and UnloadLevels skip it by that test.
  if (pLevels && pLevels->FindStream(m_rBackLevel.m_sStream) && m_oScene.m_oLevelManager.LoadMaster(m_rBackLevel, true))
    m_oScene.Start();
}

void zCVhMainMenuGs::UnloadLevels() {
  if (m_pGameScene) m_pGameScene->m_oLevelManager.UnloadMaster(m_rMenuLevel, false);
  if (m_oScene.IsPlaying()) m_oScene.Stop();
  m_oScene.m_oLevelManager.UnloadMaster(m_rBackLevel, false);
  // The swapper was an object of that level: the menu turns nothing until it loads again.
  m_pSwapper = nullptr;
}

void zCVhMainMenuGs::PlayMenuMusic(bool bPlay) {
  zVhPlayMenuMusic(m_pGameScene ? m_pGameScene->m_pLibrary : nullptr, bPlay);
}

void zCVhMainMenuGs::SetSwapper(zCVhBackGroundSwapGo* pSwapper, bool bFront) {
  if (!bFront) m_pSwapper = pSwapper;
}

void zCVhMainMenuGs::PlaceBackCamera() {
  auto* pGame = dynamic_cast<zCVhGame*>(m_pGame);
  zCVhLibraryGo* pLibrary = m_pGameScene ? m_pGameScene->m_pLibrary : nullptr;
  // Without the game or the library the back camera keeps its last placement.
  if (pGame && pLibrary) zVhFollowCamera(pGame->GetActiveCamera(), pLibrary->m_fBkgSizeFactor, pGame->m_oBackCamera);
}

void zCVhMainMenuGs::Update(const zSTimePair* pTime) {
  PlaceBackCamera();
  const zFloat fDt = pTime ? pTime->m_fDt : 0.0f;
  // At 0.1 radians a second a full turn takes about 63 seconds. The angle grows even without a
  // swapper, so one set later takes up the current angle.
  m_fRotation += kBackdropSpin * fDt;
  if (m_pSwapper) zVhSetBackdropRotation(*m_pSwapper, m_fRotation, kBackdropTilt);
  UpdatePhase(pTime);
  if (pTime) {
    // The panels move after the phase has run, so an Open or Close it asked for counts in the same
    // frame.
    if (m_pMainPanel) m_pMainPanel->Update(*pTime);
    if (m_pProfilePanel) m_pProfilePanel->Update(*pTime);
  }
  // The background stops while the game scene is paused, and otherwise runs at its own time
  // factor.
  if (!(m_pGameScene && m_pGameScene->IsPaused()) && m_oScene.IsPlaying()) {
    const zSTimePair time{fDt * m_oScene.m_fTimeFactor, pTime ? pTime->m_fTime : 0.0f};
    m_oScene.Update(&time);
  }
}

void zCVhMainMenuGs::OnPoppingChild(const zSTimePair* pTime) {
  // The child's type tells which outcome to read. A campaign matches none of these and is handled
  // in OnChildPopped.
  if (auto* pName = dynamic_cast<zCVhGetPlayerNameGs*>(m_pChild)) {
    // The profile is created before the phase changes, so the main phase finds it selected on
    // entry.
    if (!pName->m_bCancelled) CreatePlayer(pName->m_sName);
    SetPhase(&zCVhMainMenuGs::MainPhase, pTime);
  } else if (auto* pMessage = dynamic_cast<zCVhMessageGs*>(m_pChild)) {
    // The message carries no index, so the one stored when it was opened is used. The phase stays
    // as it is.
    if (pMessage->m_bConfirmed) DeletePlayer(m_iPendingDeletion);
  } else if (dynamic_cast<zCVhCreditsGs*>(m_pChild)) {
    SetPhase(&zCVhMainMenuGs::MainPhase, pTime);
  }
}

void zCVhMainMenuGs::OnChildPopped(const zSTimePair* pTime) {
  // The campaign is pushed from the wait phase, so the phase alone tells that it has closed.
  if (IsPhase(&zCVhMainMenuGs::WaitPhase)) SetPhase(&zCVhMainMenuGs::MainPhase, pTime);
}

void zCVhMainMenuGs::MainPhase(zUInt32 uEvent, const zSTimePair*) {
  if (uEvent == kGamePhaseEnter) {
    SelectProfile(m_iSelectedProfile);
  } else if (uEvent == kGamePhaseLeave) {
    if (m_pMainPanel) m_pMainPanel->Close(false);
  } else {
    // A first start, or the last profile deleted, asks for a name at once.
    if (IsFront() && !zVhKeyWentDown(zKEY_ESCAPE) && m_iSelectedProfile < 0) OpenGetPlayerName();
    // One panel at a time: the main panel slides in once the profile panel is out.
    if (m_pMainPanel && (!m_pProfilePanel || m_pProfilePanel->IsClosed())) m_pMainPanel->Open(false);
    // The click only sets a flag, and the phase changes here, during the update.
    if (m_bPlayRequest) SetPhase(&zCVhMainMenuGs::WaitPhase, m_pGame ? &m_pGame->m_oTime : &kZeroTimePair);
  }
}

void zCVhMainMenuGs::ProfilesPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    for (zUInt32 i = 0; i < m_apProfileButtons.GetCount(); ++i) {
      zCVhPlayer* pProfile = m_apProfiles[i];
      // The figures are read again on each entry, as they may have changed since the button was
      // made.
      m_apProfileButtons[i]->SetFigures(zInt32(pProfile->GetReputation()), zInt32(pProfile->m_uSpaceCredit));
      m_apProfileButtons[i]->Enable();
    }
  } else if (uEvent == kGamePhaseLeave) {
    // They stay visible on the closing panel.
    for (zCVhPlayerButton* pButton : m_apProfileButtons) pButton->SetEnabled(false);
    if (m_pProfilePanel) m_pProfilePanel->Close(false);
  } else {
    // The same rule as in the main phase: this panel waits until the other one is closed.
    if (m_pProfilePanel && (!m_pMainPanel || m_pMainPanel->IsClosed())) m_pProfilePanel->Open(false);
    if (zVhKeyWentDown(zKEY_ESCAPE)) SetPhase(&zCVhMainMenuGs::MainPhase, pTime);
  }
}

void zCVhMainMenuGs::WaitPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    ShowScreen(false);
    UnloadLevels();
    if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) pGame->SetBackAndFrontScenes(nullptr, nullptr);
    if (m_pGameScene) m_oLoadingScreen.Show(m_pGameScene->GetRunManager().m_oHudManager, 0.25f, false);
  } else if (uEvent == kGamePhaseUpdate) {
    // The callback pushes the campaign once. After that the loading screen is no longer showing
    // and further calls return at once.
    m_oLoadingScreen.Update(pTime);
  } else {
    // Cleared before the main phase runs again, which would otherwise start another campaign
    // straight away.
    m_bPlayRequest = 0;
    ShowScreen(true);
    // This also hands the background scene back to the game, which was detached on entry.
    LoadLevels();
    PlayMenuMusic(true);
  }
}

void zCVhMainMenuGs::CreditsPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  // There is no work on update: the credits state runs on top, and OnPoppingChild switches back to
  // the main phase when it closes.
  if (uEvent == kGamePhaseEnter) {
    if (m_pMainPanel) m_pMainPanel->Close(false);
    if (m_pProfilePanel) m_pProfilePanel->Close(false);
    for (zCUIWindow* pWindow : {static_cast<zCUIWindow*>(m_pTitle), static_cast<zCUIWindow*>(m_pCreditsButton)})
      if (pWindow) pWindow->SetVisibleNow(false);
    PushState(pTime, NewState<zCVhCreditsGs>());
  } else if (uEvent == kGamePhaseLeave) {
    if (m_pMainPanel) m_pMainPanel->Open(false);
    for (zCUIWindow* pWindow : {static_cast<zCUIWindow*>(m_pTitle), static_cast<zCUIWindow*>(m_pCreditsButton)})
      if (pWindow) pWindow->SetVisibleNow(true);
  }
}

// Button events carry no frame time, so a zero time pair stands in for it here and in the
// callbacks below.
void zCVhMainMenuGs::OnPlayerClicked(zSUIEvent*) { SetPhase(&zCVhMainMenuGs::ProfilesPhase, &kZeroTimePair); }

void zCVhMainMenuGs::OnCloseProfilesClicked(zSUIEvent*) { SetPhase(&zCVhMainMenuGs::MainPhase, &kZeroTimePair); }

void zCVhMainMenuGs::OpenCredits() { SetPhase(&zCVhMainMenuGs::CreditsPhase, &kZeroTimePair); }

void zCVhMainMenuGs::OpenGetPlayerName() {
  auto* pName = NewState<zCVhGetPlayerNameGs>();
  pName->m_pMainMenu = this;
  // The prompt gets the live list, not a copy, so this state must outlast it.
  pName->m_pProfiles = &m_apProfiles;
  PushState(&kZeroTimePair, pName);
}

void zCVhMainMenuGs::OpenDeleteMessage(zInt32 iIndex) {
  const zCVhPlayer* pProfile = GetProfile(iIndex);
  if (!pProfile) return;
  // Kept until the message closes, when OnPoppingChild reads it.
  m_iPendingDeletion = iIndex;
  auto* pMessage = NewState<zCVhMessageGs>();
  zCVhGameUiManager* pHud = m_pGameScene ? &m_pGameScene->GetRunManager().m_oHudManager : nullptr;
  if (pHud) {
    pMessage->m_sTitle = pHud->GetMenuText(zVH_TEXT_MAIN_DELETE_PROFILE_TITLE);
    pMessage->m_sText = pHud->GetMenuText(zVH_TEXT_MAIN_DELETE_PROFILE_TEXT);
    // A text such as "Delete {0}?" with the name Ann becomes "Delete Ann?". Without a game scene
    // the message opens with its own default texts and can still confirm the deletion.
    pMessage->m_sText.ReplaceText("{0}"_zl, pProfile->GetName());
  }
  PushState(&kZeroTimePair, pMessage);
}

void zCVhMainMenuGs::StartCampaign(const zSTimePair* pTime) {
  zCVhPlayer* pProfile = GetProfile(m_iSelectedProfile);
  auto* pCampaign = NewState<zCVhCampaignGs>();
  // The campaign gets a plain pointer, null if nothing is selected, while the profile array goes
  // on owning the player. The last player is saved only when there is a profile.
  pCampaign->m_pPlayer = pProfile;
  if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame); pGame && pProfile) {
    pGame->m_oLocalSettings.SetLastPlayer(pProfile->GetName());
    pGame->m_oLocalSettings.Save();
  }
  PushState(pTime, pCampaign);
}

