#pragma once
// The campaign state and its rules on the profile it opens with.

#include "common/files/zResource.h"
#include "engine/app/zGameState.h"
#include "game/flow/zVhLoadingScreen.h"

class zCVhPlayer;

// Opening the campaign: a profile that has not finished the intro (new-game state below 2) starts
// over, one step on, and is saved. Answers whether the intro loads at once (new-game state 1).
bool zVhOpenCampaignProgress(zCVhPlayer& player);
// Uncovered (the run above it closed), the campaign goes back to the main menu while the profile
// has not finished the intro.
bool zVhCampaignClosesWhenUncovered(const zCVhPlayer& player);

class zCUIWindow;
class zCVhGameScene;
class zCVhLibraryGo;
class zCVhCommunicationGo;
class zCVhMissionDataGo;
struct zSUIActionEvent;

// The campaign state: the profile's campaign between the main menu and the runs. It picks the
// mission, loads it behind the loading screen and pushes the run.
class zCVhCampaignGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhCampaignGs, zIGameState, 0x2f8f5c5, concrete)

 public:
  // The run's front level, the same for every mission.
  static constexpr zCStringView kForegroundLevel = zCStringView::Literal("FrontScene\\foreground.level.zt");

  // The loading screen's routine starts the run.
  zCVhCampaignGs();
  ~zCVhCampaignGs() override;

  // The pusher sets the player first.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // The run gone: back to the menu while the intro is not done, else the main phase.
  void OnChildPopped(const zSTimePair* pTime) override;
  void Update(const zSTimePair* pTime) override;

  void MainPhase(zUInt32 uEvent, const zSTimePair* pTime);
  // The selected mission loads behind the loading screen.
  void LoadRunPhase(zUInt32 uEvent, const zSTimePair* pTime);

  // The start button of the mission board.
  void StartMission();
  void RequestClose() { m_bDone = 1; }
  // The loading screen's routine: a run of the selected mission, with its levels.
  void StartRun(const zSTimePair* pTime);

  // The library's missions as the tier rules read them.
  zCVhMissionDataGo* GetMission(zInt32 iIndex) const;
  zInt32 FindLastIntroMission() const;
  zInt32 FindLastEndingMission() const;
  zInt32 FindNextMission() const;
  bool AreTierMissionsDone(zUInt32 uThreshold) const;
  bool AreCompanyMissionsDone() const;

  // The company-screen scan: reaches at most one screen, and none while a communication is
  // requested, so that each screen's communication is played before the next can be reached.
  // The screen's flag is raised and its communication requested; screen 3 completes
  // "ACHIEVEMENT_DELIVERY_5", screen 11 "ACHIEVEMENT_DELIVERY_3" and selects the ending to start
  // after its communication.
  void CheckCompanyUnlocks();

  zCVhGameScene* m_pGameScene = nullptr;
  zCVhLibraryGo* m_pLibrary = nullptr;
  zCVhPlayer* m_pPlayer = nullptr;
  zCVhLoadingScreen m_oLoadingScreen;
  zUInt8 m_abFlags[2] = {};
  zInt32 m_iSelectedMission = -1;
  zCVhCommunicationGo* m_pRequestedCommunication = nullptr;
  zUInt8 m_bStartAfterCommunication = 0;
  zCUIWindow* m_pPanel = nullptr;  // owned

 private:
  void OnStartMissionButton(zSUIActionEvent*) { StartMission(); }
  void OnBackButton(zSUIActionEvent*) { RequestClose(); }
};
