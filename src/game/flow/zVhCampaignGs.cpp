/*
 * Picks the mission a profile plays next, puts up the campaign screen and starts the run.
 * OnActivate fetches the scene and the library, then enters LoadRunPhase for an unfinished intro
 * or MainPhase otherwise. MainPhase builds the screen, drives one page at a time and, once the
 * panel has slid shut, switches to LoadRunPhase, whose loading screen calls StartRun to push the
 * run. m_iSelectedMission carries the choice through these steps, and a set
 * m_pRequestedCommunication brings up the communication page first.
 */
#include "game/flow/zVhCampaignGs.h"

#include "engine/input/zInputModule.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/flow/zVhMissionTiers.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"

#include <vector>

namespace {

// New-game states: 0 a new profile, 1 the intro to play, 2 the campaign proper.
constexpr zUInt32 kNewGameIntro = 1;
constexpr zUInt32 kNewGameCampaign = 2;
// Mission types: the intro and the ending (which rolls the credits).
constexpr zInt32 kMissionTypeIntro = 0;
constexpr zInt32 kMissionTypeEnding = 3;
// The company screens that complete an achievement, and those achievements.
constexpr zInt32 kScreenDelivery5 = 3;
constexpr zInt32 kScreenFinal = 11;
// The number is not the digit in the achievement's name: 4 is "ACHIEVEMENT_DELIVERY_5" and 2 is
// "ACHIEVEMENT_DELIVERY_3".
constexpr zUInt32 kAchievementDelivery5 = 4;
constexpr zUInt32 kAchievementDelivery3 = 2;

}  // namespace

bool zVhOpenCampaignProgress(zCVhPlayer& player) {
  if (player.m_uNewGameState < kNewGameCampaign) {
    // The reset clears the new-game state too, so every unfinished intro starts from state 1.
    player.ResetProgress();
    ++player.m_uNewGameState;
    player.Save();
  }
  // A profile that came in at 0 or 1 leaves at 1 and answers true; one at 2 or above is neither
  // reset nor saved here and answers false.
  return player.m_uNewGameState == kNewGameIntro;
}

bool zVhCampaignClosesWhenUncovered(const zCVhPlayer& player) { return player.m_uNewGameState < kNewGameCampaign; }

zCVhCampaignGs::zCVhCampaignGs() {
  m_oLoadingScreen.SetLoadCallback(zSTCallback<void(const zSTimePair*)>::Bind<&zCVhCampaignGs::StartRun>(this));
}

// Screens are also cleared when the main phase leaves and again in OnDeactivate, so ClearScreens
// has to cope with a screen that is already gone.
zCVhCampaignGs::~zCVhCampaignGs() { ClearScreens(); }

// Null for -1, for an index past the end and without a library, so callers can pass
// m_iSelectedMission unchecked.
zCVhMissionDataGo* zCVhCampaignGs::GetMission(zInt32 iIndex) const {
  if (!m_pLibrary || iIndex < 0 || zUInt32(iIndex) >= m_pLibrary->m_apMissionData.GetCount()) return nullptr;
  return m_pLibrary->m_apMissionData[zUInt32(iIndex)];
}

namespace {

// The library's missions with the profile's scores, as the tier rules read them.
std::vector<zSVhMissionTierEntry> TierEntries(const zCVhCampaignGs& campaign) {
  std::vector<zSVhMissionTierEntry> entries;
  // Entry i describes mission i, which lets an index found by the tier rules serve as
  // m_iSelectedMission. The walk ends at the first null mission.
  for (zInt32 i = 0; zCVhMissionDataGo* pMission = campaign.GetMission(i); ++i) {
    zSVhMissionTierEntry entry;
    entry.m_uRequirement = pMission->m_uReputationRequirement;
    // Done means a reputation score other than 0; a mission the profile has no score for yet
    // counts as not done.
    entry.m_bDone = campaign.m_pPlayer && zUInt32(i) < campaign.m_pPlayer->m_aoLevelScore.GetCount() &&
                    campaign.m_pPlayer->m_aoLevelScore[zUInt32(i)].m_uReputation != 0;
    entry.m_bHasCompany = pMission->m_iCompanyIndex != -1;
    entry.m_iMissionType = pMission->m_iMissionType;
    entry.m_uMissionIndex = pMission->m_uMissionIndex;
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace

zInt32 zCVhCampaignGs::FindLastIntroMission() const {
  const std::vector<zSVhMissionTierEntry> entries = TierEntries(*this);
  return zVhFindLastMissionOfType(entries.data(), zUInt32(entries.size()), kMissionTypeIntro);
}

zInt32 zCVhCampaignGs::FindLastEndingMission() const {
  const std::vector<zSVhMissionTierEntry> entries = TierEntries(*this);
  return zVhFindLastMissionOfType(entries.data(), zUInt32(entries.size()), kMissionTypeEnding);
}

bool zCVhCampaignGs::AreTierMissionsDone(zUInt32 uThreshold) const {
  const std::vector<zSVhMissionTierEntry> entries = TierEntries(*this);
  return zVhAreTierMissionsDone(entries.data(), zUInt32(entries.size()), uThreshold);
}

bool zCVhCampaignGs::AreCompanyMissionsDone() const {
  const std::vector<zSVhMissionTierEntry> entries = TierEntries(*this);
  return zVhAreCompanyMissionsDone(entries.data(), zUInt32(entries.size()));
}

void zCVhCampaignGs::CheckCompanyUnlocks() {
  if (m_pRequestedCommunication || !m_pPlayer) return;
  // One threshold fewer than there are screens: the last screen is given none.
  zUInt32 auThresholds[kVhCompanyScreenCount - 1];
  for (zUInt32 i = 0; i + 1 < kVhCompanyScreenCount; ++i) auThresholds[i] = zCVhLibraryGo::GetCommunicationReputation(zInt32(i));
  const std::vector<zSVhMissionTierEntry> entries = TierEntries(*this);
  const zInt32 iScreen = zVhFindCompanyScreenUnlock(entries.data(), zUInt32(entries.size()), m_pPlayer->GetReputation(),
                                                    auThresholds, m_pPlayer->m_abCompanyScreenUnlock);
  if (iScreen < 0) return;
  // The main phase repeats this scan every frame, and the unlock flags are part of its input, so
  // the flag is raised as soon as the screen is reached.
  m_pPlayer->UnlockCompanyScreen(zUInt32(iScreen));
  if (iScreen == kScreenDelivery5) m_pPlayer->CompleteAchievement(kAchievementDelivery5, m_pLibrary);
  if (iScreen == kScreenFinal) {
    m_pPlayer->CompleteAchievement(kAchievementDelivery3, m_pLibrary);
    // The ending replaces whatever mission the player had selected, and the flag below has it
    // start once the communication is over.
    m_iSelectedMission = FindLastEndingMission();
    m_bStartAfterCommunication = 1;
  }
  m_pRequestedCommunication = m_pLibrary ? m_pLibrary->GetCommunicationGo(iScreen) : nullptr;
}

zInt32 zCVhCampaignGs::FindNextMission() const {
  const std::vector<zSVhMissionTierEntry> entries = TierEntries(*this);
  return zVhFindNextMission(entries.data(), zUInt32(entries.size()));
}

void zCVhCampaignGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  m_pGameScene = zGetRootGameScene(*this);
  m_pLibrary = m_pGameScene ? m_pGameScene->m_pLibrary : nullptr;
  if (m_pGameScene) m_pGameScene->GetRunManager().m_pPlayer = m_pPlayer;
  // Needs m_pLibrary from above, and must come before FindLastIntroMission, which reads the scores
  // through TierEntries.
  FitProfileToLibrary();
  const bool bIntro = m_pPlayer && zVhOpenCampaignProgress(*m_pPlayer);
  m_bSelectNextMission = 1;
  if (bIntro) m_iSelectedMission = FindLastIntroMission();
  // A library without an intro mission gives -1, and the campaign then opens on its main screen
  // even for a new profile.
  if (bIntro && m_iSelectedMission >= 0)
    EnterFirstPhase(&zCVhCampaignGs::LoadRunPhase, pTime);
  else
    EnterFirstPhase(&zCVhCampaignGs::MainPhase, pTime);
}

void zCVhCampaignGs::OnDeactivate(const zSTimePair* pTime) {
  // Comes first because the phase's own leave still uses the panel, the boards and the library.
  LeavePhase(pTime);
  m_oLoadingScreen.Hide();
  ClearScreens();
  if (m_pGameScene) m_pGameScene->GetRunManager().m_pPlayer = nullptr;
  zIGameState::OnDeactivate(pTime);
}

// LoadRunPhase remains the current phase while the run lies on top. Switching to MainPhase
// therefore runs its leave, which brings the menu music back, and builds the screen anew.
void zCVhCampaignGs::OnChildPopped(const zSTimePair* pTime) {
  if (m_pPlayer && zVhCampaignClosesWhenUncovered(*m_pPlayer))
    m_bDone = 1;
  else
    SetPhase(&zCVhCampaignGs::MainPhase, pTime);
}

void zCVhCampaignGs::Update(const zSTimePair* pTime) { UpdatePhase(pTime); }

void zCVhCampaignGs::MainPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    // Built before any selection, since SelectMission and the fallback below work on the mission
    // buttons. Without a HUD the board pointers stay null, hence the tests on them.
    if (zCVhGameUiManager* pHud = Hud()) BuildScreen(*pHud);
    // Set on activation and cleared here, so a return from a run keeps the mission just played
    // selected. When no next mission is found, the earlier selection stays.
    if (m_bSelectNextMission) {
      const zInt32 iNext = FindNextMission();
      if (iNext >= 0) m_iSelectedMission = iNext;
      m_bSelectNextMission = 0;
    }
    // The ending is not kept as the selection: the first company's first mission takes its place
    // if its button is enabled, otherwise nothing is selected.
    if (m_iSelectedMission < 0 || m_iSelectedMission == FindLastEndingMission()) {
      const std::vector<zSMissionButton>& first = m_aaoMissionButtons[0];
      SelectMission(!first.empty() && !first[0].m_pButton->IsDisabled() ? first[0].m_iMission : -1);
    } else {
      SelectMission(m_iSelectedMission);
    }
    RefreshPlayerLabels();
    if (m_pCampaignPanel) {
      m_pCampaignPanel->SetVisible(true);
      m_pCampaignPanel->Open(false);
    }
    RestoreTabs();
    // Has to follow the selection above: reaching screen 11 selects the ending, which the fallback
    // would otherwise replace at once.
    CheckCompanyUnlocks();
    if (m_pRequestedCommunication) {
      if (m_pMissionBoard) m_pMissionBoard->Close(true);
      SetPage(&zCVhCampaignGs::CommunicationPage, &kZeroTimePair);
    } else {
      SetPage(&zCVhCampaignGs::DeliveryPage, &kZeroTimePair);
    }
  } else if (uEvent == kGamePhaseUpdate) {
    // A binding that waits when the frame starts takes this frame's Escape as its cancel, and only it.
    const bool bBindingWaited = m_oOption.WaitsForKey();
    CheckCompanyUnlocks();
    // Also catches a communication requested by StartMission. The page test keeps the page from
    // being entered again on each frame that the request stands.
    if (m_pRequestedCommunication && m_pfnPage != &zCVhCampaignGs::CommunicationPage)
      SetPage(&zCVhCampaignGs::CommunicationPage, &kZeroTimePair);
    if (m_pfnPage) (this->*m_pfnPage)(kGamePhaseUpdate, pTime);
    for (zCVhBoard* pBoard : {m_pCampaignPanel, m_pCommunicationBoard, m_pMissionBoard, m_pLogbookBoard, m_pHelpBoard, m_pOptionBoard})
      if (pBoard) pBoard->Update(*pTime);
    if (zVhKeyWentDown(zKEY_ESCAPE) && !bBindingWaited) RequestClose();
    // The panel slid out (StartMission, or the last communication's end): the mission loads.
    if (GetMission(m_iSelectedMission) && m_pCampaignPanel && !m_pCampaignPanel->m_oPanel.m_bTargetOpen &&
        m_pCampaignPanel->IsClosed())
      SetPhase(&zCVhCampaignGs::LoadRunPhase, pTime);
  } else if (uEvent == kGamePhaseLeave) {
    // The page's leave closes its board, so it runs while the boards still exist; ClearScreens
    // comes last.
    SetPage(nullptr, pTime);
    if (m_pCampaignPanel) m_pCampaignPanel->HideNow();
    if (m_pDeliveryButton) m_pDeliveryButton->m_eState = zCVhButton::Standard;
    ClearScreens();
  }
}

void zCVhCampaignGs::LoadRunPhase(zUInt32 uEvent, const zSTimePair* pTime) {
  if (uEvent == kGamePhaseEnter) {
    // The run plays its own music; the menu's comes back when the run is over.
    zVhPlayMenuMusic(m_pLibrary, false);
    if (m_pGameScene) m_oLoadingScreen.Show(m_pGameScene->GetRunManager().m_oHudManager, 0.25f, false);
  } else if (uEvent == kGamePhaseUpdate) {
    // The loading screen calls StartRun through the callback bound in the constructor.
    m_oLoadingScreen.Update(pTime);
  } else if (uEvent == kGamePhaseLeave) {
    zVhPlayMenuMusic(m_pLibrary, true);
  }
}

void zCVhCampaignGs::StartMission() {
  zCVhMissionDataGo* pMission = GetMission(m_iSelectedMission);
  if (!pMission) return;
  const bool bDone = m_pPlayer && zUInt32(m_iSelectedMission) < m_pPlayer->m_aoLevelScore.GetCount() &&
                     m_pPlayer->m_aoLevelScore[zUInt32(m_iSelectedMission)].m_uReputation != 0;
  // A starting communication plays only until the mission is done; a replay goes straight to the
  // panel. Nothing is loaded here: the main phase's next update sees the request and opens the
  // communication page.
  if (pMission->m_pStartingCommunication.Get() && !bDone) {
    m_pRequestedCommunication = pMission->m_pStartingCommunication.Get();
    m_bStartAfterCommunication = 1;
  } else if (m_pCampaignPanel) {
    m_pCampaignPanel->m_oPanel.m_iDirection = zCVhPanelAnim::kLeft;
    // Only starts the slide. The main phase's update finds the panel closed some frames later and
    // loads the mission then.
    m_pCampaignPanel->Close(false);
  } else {
    // Without a screen (no HUD layers) there is no panel to slide away first.
    SetPhase(&zCVhCampaignGs::LoadRunPhase, &kZeroTimePair);
  }
}

void zCVhCampaignGs::StartRun(const zSTimePair* pTime) {
  const zCVhMissionDataGo* pMission = GetMission(m_iSelectedMission);
  if (!pMission) return;
  // Created by class id through the registry and filled in completely before PushState hands it to
  // the stack.
  auto* pRun = static_cast<zCVhRunGs*>(zNewInstance(*zCVhRunGs::GetStaticMetaClass()));
  pRun->m_pGameScene = m_pGameScene;
  pRun->m_iMissionIndex = m_iSelectedMission;
  pRun->m_rMissionLevel = pMission->m_rMissionLevel;
  pRun->m_rBackgroundLevel = pMission->m_rBackGroundLevel;
  pRun->m_rForegroundLevel.Set("Zt"_zl, kForegroundLevel);
  if (pMission->m_iMissionType == kMissionTypeIntro) pRun->m_rIntroBackgroundLevel = pMission->m_rIntroBackGroundLevel;
  // Type 0 sets the intro flag and also gets the intro background level above; type 3 sets the
  // credits flag; other types set neither.
  pRun->m_bIntroRun = pMission->m_iMissionType == kMissionTypeIntro;
  pRun->m_bCreditsRun = pMission->m_iMissionType == kMissionTypeEnding;
  PushState(pTime, pRun);
}
