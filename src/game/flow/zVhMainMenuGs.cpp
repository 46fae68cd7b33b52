#include "game/flow/zVhMainMenuGs.h"

#include "engine/audio/zAudioModule.h"
#include "engine/components/zGoCptSound.h"
#include "common/files/zArchive.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGame.h"
#include "game/flow/zVhGameScene.h"
#include "game/flow/zVhPlayer.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhStandInPanel.h"
#include "game/hud/zVhKeyTables.h"
#include "game/ship/zVhLibraryGo.h"

#include <algorithm>
#include <iterator>

namespace {

// The content library's music of the menu ("eMenu").
constexpr zInt32 kMenuMusicId = 10;
// The back camera's distance never reaches 0.
constexpr zFloat kMinBackDistance = 1e-7f;

// The index of the key in the menu's key table.
zUInt32 MenuKey(const zCStringView& key) {
  return zUInt32(std::find(std::begin(zVhMenuKeys), std::end(zVhMenuKeys), key) - std::begin(zVhMenuKeys));
}

template <class T>
T* NewState() {
  return static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
}

}  // namespace

zCVhMainMenuGs::zCVhMainMenuGs() {
  m_oLoadingScreen.SetLoadCallback(zSTCallback<void(const zSTimePair*)>::Bind<&zCVhMainMenuGs::StartCampaign>(this));
}

zCVhMainMenuGs::~zCVhMainMenuGs() {
  for (zCUIWindow*& pPanel : m_apPanels) zVhDestroyStandInPanel(pPanel);
  for (zCVhPlayer* pProfile : m_apProfiles) delete pProfile;
  if (m_oScene.IsPlaying()) m_oScene.Stop();
}

zCVhPlayer* zCVhMainMenuGs::GetProfile(zInt32 iIndex) const {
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
  BuildStandInPanel();
  SelectProfile(-1);
  PlayMenuMusic(true);
  EnterFirstPhase(&zCVhMainMenuGs::MainPhase, pTime);
}

void zCVhMainMenuGs::OnDeactivate(const zSTimePair* pTime) {
  LeavePhase(pTime);
  m_oLoadingScreen.Hide();
  PlayMenuMusic(false);
  for (zCUIWindow*& pPanel : m_apPanels) zVhDestroyStandInPanel(pPanel);
  UnloadLevels();
  if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) pGame->SetBackAndFrontScenes(nullptr, nullptr);
  for (zCVhPlayer* pProfile : m_apProfiles) delete pProfile;
  m_apProfiles.Clear();
  m_apProfileButtons.Clear();
  m_apDeleteButtons.Clear();
  zIGameState::OnDeactivate(pTime);
}

void zCVhMainMenuGs::LoadLevels() {
  m_rMenuLevel.Set("Zt"_zl, "MenuBg.level.zt"_zl);
  if (m_pGameScene) {
    m_pGameScene->m_oLevelManager.LoadMaster(m_rMenuLevel, true);
    const zSTimePair time{m_pGameScene->m_fTimeFactor * (m_pGame ? m_pGame->m_oTime.m_fDt : 0.0f),
                          m_pGame ? m_pGame->m_oTime.m_fTime : 0.0f};
    m_pGameScene->Update(&time);
  }
  if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) pGame->SetBackAndFrontScenes(nullptr, &m_oScene);
  m_rBackLevel.Set("Zt"_zl, "BackScene\\background3.level.zt"_zl);
  // The background level is another issue's data: until it exists the menu's own scene stays empty.
  if (zFindStreamByFilePath("Zt/BackScene/background3.level.zt"_zl) && m_oScene.m_oLevelManager.LoadMaster(m_rBackLevel, true))
    m_oScene.Start();
}

void zCVhMainMenuGs::UnloadLevels() {
  if (m_pGameScene) m_pGameScene->m_oLevelManager.UnloadMaster(m_rMenuLevel, false);
  if (m_oScene.IsPlaying()) m_oScene.Stop();
  m_oScene.m_oLevelManager.UnloadMaster(m_rBackLevel, false);
}

void zCVhMainMenuGs::PlayMenuMusic(bool bPlay) {
  zCVhLibraryGo* pLibrary = m_pGameScene ? m_pGameScene->m_pLibrary : nullptr;
  zCGoCptMusic* pMusic = pLibrary ? pLibrary->GetMusicCpt(kMenuMusicId) : nullptr;
  if (!pMusic) return;
  if (bPlay)
    pMusic->Play();
  else if (pMusic->IsPlaying())
    pMusic->Stop();
}

void zCVhMainMenuGs::BuildStandInPanel() {
  zCUIWindow*& pPanel = m_apPanels[0];
  zVhDestroyStandInPanel(pPanel);
  pPanel = zVhNewStandInPanel(*this, 64, 160);
  zVhAddStandInButton(pPanel, "Play"_zl, zVhStandInAction<&zCVhMainMenuGs::OnPlayButton>(this));
  zVhAddStandInButton(pPanel, "New profile"_zl, zVhStandInAction<&zCVhMainMenuGs::OnNewProfileButton>(this));
  zVhAddStandInButton(pPanel, "Delete profile"_zl, zVhStandInAction<&zCVhMainMenuGs::OnDeleteButton>(this));
  zVhAddStandInButton(pPanel, "Credits"_zl, zVhStandInAction<&zCVhMainMenuGs::OnCreditsButton>(this));
  zVhAddStandInButton(pPanel, "Quit"_zl, zVhStandInAction<&zCVhMainMenuGs::OnQuitButton>(this));
}

void zCVhMainMenuGs::ShowPanels(bool bShow) {
  for (zCUIWindow* pPanel : m_apPanels)
    if (pPanel) pPanel->SetVisible(bShow);
}

void zCVhMainMenuGs::OnDeleteButton(zSUIActionEvent*) {
  if (m_iSelectedProfile >= 0) OpenDeleteMessage(m_iSelectedProfile);
}

void zCVhMainMenuGs::SetSwapper(zCVhBackGroundSwapGo* pSwapper, bool bFront) {
  if (!bFront) m_pSwapper = pSwapper;
}

void zCVhMainMenuGs::PlaceBackCamera() {
  auto* pGame = dynamic_cast<zCVhGame*>(m_pGame);
  zCVhLibraryGo* pLibrary = m_pGameScene ? m_pGameScene->m_pLibrary : nullptr;
  if (!pGame || !pLibrary || pLibrary->m_fBkgSizeFactor == 0.0f) return;
  const zCCamera& active = pGame->GetActiveCamera();
  zCCamera& back = pGame->m_oBackCamera;
  back.m_v3Target = active.m_v3Target / pLibrary->m_fBkgSizeFactor;
  back.m_v3Position = back.m_v3Target + (active.m_v3Position - active.m_v3Target);
  back.m_fFov = active.m_fFov;
  const zFloat fDistance = (active.m_v3Position - active.m_v3Target).GetNorm();
  back.m_fDistance = fDistance > kMinBackDistance ? fDistance : kMinBackDistance;
  back.m_fNear = 0.1f;
  back.m_bExplicit = false;
}

void zCVhMainMenuGs::Update(const zSTimePair* pTime) {
  PlaceBackCamera();
  const zFloat fDt = pTime ? pTime->m_fDt : 0.0f;
  m_fRotation += kBackdropSpin * fDt;
  if (m_pSwapper) zVhSetBackdropRotation(*m_pSwapper, m_fRotation, kBackdropTilt);
  UpdatePhase(pTime);
  if (!(m_pGameScene && m_pGameScene->IsPaused()) && m_oScene.IsPlaying()) {
    const zSTimePair time{fDt * m_oScene.m_fTimeFactor, pTime ? pTime->m_fTime : 0.0f};
    m_oScene.Update(&time);
  }
}

void zCVhMainMenuGs::OnPoppingChild(const zSTimePair* pTime) {
  if (auto* pName = dynamic_cast<zCVhGetPlayerNameGs*>(m_pChild)) {
    if (!pName->m_bCancelled) CreatePlayer(pName->m_sName);
    SetPhase(&zCVhMainMenuGs::MainPhase, pTime);
  } else if (auto* pMessage = dynamic_cast<zCVhMessageGs*>(m_pChild)) {
    if (pMessage->m_bConfirmed) DeletePlayer(m_iPendingDeletion);
  } else if (dynamic_cast<zCVhCreditsGs*>(m_pChild)) {
    SetPhase(&zCVhMainMenuGs::MainPhase, pTime);
  }
}

void zCVhMainMenuGs::OnChildPopped(const zSTimePair* pTime) {
  if (IsPhase(&zCVhMainMenuGs::WaitPhase)) SetPhase(&zCVhMainMenuGs::MainPhase, pTime);
}

void zCVhMainMenuGs::MainPhase(zUInt32 uEvent, const zSTimePair*) {
  if (uEvent == kGamePhaseEnter) {
    SelectProfile(m_iSelectedProfile);
  } else if (uEvent == kGamePhaseUpdate) {
    // A first start, or the last profile deleted, asks for a name at once.
    if (IsFront() && !zVhKeyWentDown(zKEY_ESCAPE) && m_iSelectedProfile < 0) OpenGetPlayerName();
    if (m_bPlayRequest) SetPhase(&zCVhMainMenuGs::WaitPhase, m_pGame ? &m_pGame->m_oTime : &kZeroTimePair);
  }
}

void zCVhMainMenuGs::WaitPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    ShowPanels(false);
    UnloadLevels();
    if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) pGame->SetBackAndFrontScenes(nullptr, nullptr);
    if (m_pGameScene) m_oLoadingScreen.Show(m_pGameScene->GetRunManager().m_oHudManager, 0.25f, false);
  } else if (uEvent == kGamePhaseUpdate) {
    m_oLoadingScreen.Update(pTime);
  } else {
    m_bPlayRequest = 0;
    ShowPanels(true);
    LoadLevels();
    PlayMenuMusic(true);
  }
}

void zCVhMainMenuGs::CreditsPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    ShowPanels(false);
    PushState(pTime, NewState<zCVhCreditsGs>());
  } else if (uEvent == kGamePhaseLeave) {
    ShowPanels(true);
  }
}

void zCVhMainMenuGs::OpenCredits() { SetPhase(&zCVhMainMenuGs::CreditsPhase, &kZeroTimePair); }

void zCVhMainMenuGs::OpenGetPlayerName() {
  auto* pName = NewState<zCVhGetPlayerNameGs>();
  pName->m_pMainMenu = this;
  PushState(&kZeroTimePair, pName);
}

void zCVhMainMenuGs::OpenDeleteMessage(zInt32 iIndex) {
  const zCVhPlayer* pProfile = GetProfile(iIndex);
  if (!pProfile) return;
  m_iPendingDeletion = iIndex;
  auto* pMessage = NewState<zCVhMessageGs>();
  zCVhGameUiManager* pHud = m_pGameScene ? &m_pGameScene->GetRunManager().m_oHudManager : nullptr;
  if (pHud) {
    pMessage->m_sTitle = pHud->GetMenuText(MenuKey("Main_DeleteProfilTitle"_zl));
    pMessage->m_sText = pHud->GetMenuText(MenuKey("Main_DeleteProfilText"_zl));
    pMessage->m_sText.ReplaceText("{0}"_zl, pProfile->GetName());
  }
  PushState(&kZeroTimePair, pMessage);
}

void zCVhMainMenuGs::StartCampaign(const zSTimePair* pTime) {
  zCVhPlayer* pProfile = GetProfile(m_iSelectedProfile);
  auto* pCampaign = NewState<zCVhCampaignGs>();
  pCampaign->m_pPlayer = pProfile;
  if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame); pGame && pProfile) {
    pGame->m_oLocalSettings.SetLastPlayer(pProfile->GetName());
    pGame->m_oLocalSettings.Save();
  }
  PushState(pTime, pCampaign);
}

void zCVhMainMenuGs::SelectProfile(zInt32 iIndex) { m_iSelectedProfile = GetProfile(iIndex) ? iIndex : -1; }

void zCVhMainMenuGs::CreatePlayer(const zCStringView& name) {
  auto* pProfile = new zCVhPlayer();
  pProfile->ResetProgress();
  pProfile->SetName(name);
  pProfile->Save();
  m_apProfiles.Append(pProfile);
  SelectProfile(zInt32(m_apProfiles.GetCount()) - 1);
}

void zCVhMainMenuGs::DeletePlayer(zInt32 iIndex) {
  zCVhPlayer* pProfile = GetProfile(iIndex);
  if (!pProfile) return;
  pProfile->DeleteFile();
  delete pProfile;
  m_apProfiles.RemoveAt(zUInt32(iIndex));
  auto removeButton = [iIndex](zCTArray<zCUIButton*>& buttons) {
    if (zUInt32(iIndex) >= buttons.GetCount()) return;
    delete buttons[zUInt32(iIndex)];
    buttons.RemoveAt(zUInt32(iIndex));
  };
  removeButton(m_apProfileButtons);
  removeButton(m_apDeleteButtons);
  SelectProfile(m_apProfiles.IsEmpty() ? -1 : 0);
}
