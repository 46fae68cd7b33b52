#pragma once
// The campaign state and its rules on the profile it opens with.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "engine/app/zGameState.h"
#include "game/flow/zVhLoadingScreen.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/records/zVhSoundOwner.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/board/zVhWindowRecords.h"

#include <vector>

class zCVhPlayer;

// Opening the campaign: a profile that has not finished the intro (new-game state below 2) starts
// over, one step on, and is saved. Answers whether the intro loads at once (new-game state 1).
bool zVhOpenCampaignProgress(zCVhPlayer& player);
// Uncovered (the run above it closed), the campaign goes back to the main menu while the profile
// has not finished the intro.
bool zVhCampaignClosesWhenUncovered(const zCVhPlayer& player);

class zCUILabel;
class zCUIPicture;
class zCUIWindow;
class zCVhBlinkPicture;
class zCVhBoard;
class zCVhButton;
class zCVhDialogLine;
class zCVhGameScene;
class zCVhGameUiManager;
class zCVhScrollPanel;
class zCVhToolTipZone;
class zCVhWindowLayer;
struct zSUIEvent;
class zCVhLibraryGo;
class zCVhCommunicationGo;
class zCVhMissionDataGo;

// The campaign state: the profile's campaign between the main menu and the runs. It picks the
// mission, loads it behind the loading screen and pushes the run.
class zCVhCampaignGs : public zIGameState, public zIVhHelpTipTarget {
  Z_REFLECT_OBJECT(zCVhCampaignGs, zIGameState, 0x2f8f5c5, concrete)
  static constexpr const char* kReflectLabel = "Vh Main menu";

 public:
  static constexpr zInt32 kCompanyCount = 5;
  static constexpr zInt32 kAbilitySlotCount = 3;
  // Lines of a lock tool tip: a fourth mission of one requirement is left out.
  static constexpr zInt32 kUnlockLineCount = 3;

  // What a mission button's lock tool tip shows; the tool tip itself draws it.
  struct zSLockTip {
    struct zSLine {
      bool m_bShown = false;
      bool m_bDone = false;  // drawn in the standard colour with its icon on, else red
      zCString m_sText;
    };
    bool m_bOn = false;
    bool m_bIconOn = false;
    zCColor m_cRequirement;
    zCString m_sRequirement;
    zSLine m_aoLines[kUnlockLineCount];
  };
  struct zSMissionButton {
    zCVhButton* m_pButton = nullptr;
    zInt32 m_iMission = -1;
  };
  struct zSAbilitySlot {
    zCVhToolTipZone* m_pZone = nullptr;
    zCUIPicture* m_pPicture = nullptr;
    zCUILabel* m_pCount = nullptr;
  };
  using zFnPage = void (zCVhCampaignGs::*)(zUInt32, const zSTimePair*);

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

  // The start button of the mission board: a mission with a starting communication not yet done
  // plays it first; otherwise the panel slides out left and the main phase loads the mission once
  // it has closed.
  void StartMission();
  void RequestClose() { m_bDone = 1; }

  // The screen, built on every entry of the main phase and freed on its leave.
  void BuildScreen(zCVhGameUiManager& hud);
  // The profile's scores and unlocks follow the library's lists, which may have grown since the
  // profile was saved; done before anything (the intro's run included) reads a mission's score.
  void FitProfileToLibrary();
  void ClearScreens();
  void BuildMissionBoard(zCVhGameUiManager& hud);
  void BuildCommunicationBoard(zCVhGameUiManager& hud);
  void BuildWindowBoards(zCVhGameUiManager& hud);

  // The mission board.
  void SelectMission(zInt32 iMission);
  void SelectCompany(zInt32 iCompany);
  void ShowMissionInfo(zInt32 iMission);
  void RefreshMissionLocks();
  void RefreshPlayerLabels();
  void OnCompanyClicked(zSUIEvent* pEvent);
  void OnMissionClicked(zSUIEvent* pEvent);
  void OnStartClicked(zSUIEvent*) { StartMission(); }
  void OnBackClicked(zSUIEvent*) { RequestClose(); }
  // The logbook's purchases spend the player's credits.
  void OnLogbookPurchase(zCVhLogbook*) { RefreshPlayerLabels(); }

  // The pages: one board and one tab each; the page handler switches them as SetPhase does.
  void SetPage(zFnPage pfnPage, const zSTimePair* pTime);
  void DeliveryPage(zUInt32 uEvent, const zSTimePair* pTime);
  void EngineeringPage(zUInt32 uEvent, const zSTimePair* pTime);
  void HelpPage(zUInt32 uEvent, const zSTimePair* pTime);
  void OptionPage(zUInt32 uEvent, const zSTimePair* pTime);
  void CommunicationPage(zUInt32 uEvent, const zSTimePair* pTime);
  void OpenDeliveryPage(zSUIEvent*);
  void OpenEngineeringPage(zSUIEvent*);
  void OpenHelpPage(zSUIEvent*);
  // A help tip's more button: the help book opened on the tip's page.
  void OnHelpTipMore(const void* pPage) override {
    OpenHelpPage(nullptr);
    m_oHelpbook.ShowPage(*static_cast<const zInt32*>(pPage));
  }
  void OpenOptionPage(zSUIEvent*);
  void ResetTabs();
  // Delivery, Help and Settings back from disabled; Engineering only from new-game state 3.
  void RestoreTabs();
  // The communication, option, help-book, logbook and mission boards all rest closed.
  bool BoardsClosed() const;

  // The communication board.
  void ShowDialogLine(zCVhDialogLine& line);
  void NextDialogLine(zSUIEvent* pEvent = nullptr);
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
  zUInt8 m_bSelectNextMission = 1;
  zCVhLogbook m_oLogbook;
  zCVhHelpbook m_oHelpbook;
  zCVhOption m_oOption;

  // The screen (null until built). The layer, the crew background and the panel are owned and
  // hold every other window.
  zCVhWindowLayer* m_pCampaignLayer = nullptr;
  zCUIPicture* m_apCompanyBackgrounds[kCompanyCount] = {};
  zCUIPicture* m_pCrewBackground = nullptr;
  zCVhBoard* m_pCampaignPanel = nullptr;
  zCUILabel* m_pNameLabel = nullptr;
  zCUILabel* m_pReputationLabel = nullptr;
  zCUILabel* m_pCreditsLabel = nullptr;
  zCVhButton* m_pDeliveryButton = nullptr;
  zCVhButton* m_pEngineeringButton = nullptr;
  zCVhButton* m_pHelpButton = nullptr;
  zCVhButton* m_pSettingsButton = nullptr;
  zCVhBoard* m_pCommunicationBoard = nullptr;
  zCVhBoard* m_pMissionBoard = nullptr;
  zCVhBoard* m_pLogbookBoard = nullptr;
  zCVhBoard* m_pHelpBoard = nullptr;
  zCVhBoard* m_pOptionBoard = nullptr;
  zFnPage m_pfnPage = nullptr;

  // The mission board.
  zCVhButton* m_apCompanyTabs[kCompanyCount] = {};
  zCVhScrollPanel* m_apMissionLists[kCompanyCount] = {};
  std::vector<zSMissionButton> m_aaoMissionButtons[kCompanyCount];
  // One per library mission.
  std::vector<zSLockTip> m_aoLockTips;
  zCVhButton* m_pStartButton = nullptr;
  zCUIPicture* m_pCompanyPicture = nullptr;
  zCVhScrollPanel* m_pDescriptionScroll = nullptr;
  zCUILabel* m_pDescriptionLabel = nullptr;
  zCUILabel* m_pMissionNameLabel = nullptr;
  zCVhBlinkPicture* m_pCommunicationMarker = nullptr;
  zSAbilitySlot m_aoAbilitySlots[kAbilitySlotCount];

  // The communication board.
  zCVhScrollPanel* m_pMessageScroll = nullptr;
  zCUIPicture* m_pCommunicationBackground = nullptr;
  zCUIPicture* m_pLeftPortrait = nullptr;
  zCUIPicture* m_pRightPortrait = nullptr;
  zCUILabel* m_pCommunicationTitle = nullptr;
  zCVhButton* m_pNextButton = nullptr;
  std::vector<zCUIWindow*> m_apBubbles;  // in the message scroll's content
  zInt32 m_iLineIndex = -1;
  zUInt8 m_bLineStarted = 0;
  zFloat m_fLineTimer = 0.0f;
  // The current line's speech.
  zCVhSoundOwner m_oSpeech;

 private:
  zCVhGameUiManager* Hud() const;
  zCVhDialogLine* CurrentLine() const;
  // A page's board opens once every board rests closed; its leave closes it.
  void UpdatePageBoard(zUInt32 uEvent, zCVhBoard* pBoard, zCVhButton* pTab, zCUIWindow* pBackground);
};
