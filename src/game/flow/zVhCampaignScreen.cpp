// The campaign screen: the panel with the player's labels and four tabs, the pages that show one
// board each, the mission board and the communication board.

#include "common/core/zFormatBraces.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/records/zVhCommunication.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGame.h"
#include "game/run/zVhGameScene.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/flow/zVhMissionTiers.h"
#include "game/records/zVhPlayer.h"
#include "game/board/zVhWindowBoards.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexToolTips.h"

#include <algorithm>
#include <vector>

namespace {

// Menu texts by their index among the menu keys; name texts among the name keys.
constexpr zUInt32 kCsTextCommonNext = 2;
constexpr zUInt32 kCsTextCommonClose = 3;
constexpr zUInt32 kCsTextDelivery = 28;
constexpr zUInt32 kCsTextEngineering = 29;
constexpr zUInt32 kCsTextStartMission = 30;
constexpr zUInt32 kCsTextDeliveryList = 31;
constexpr zUInt32 kCsTextDeliveryInfo = 32;
constexpr zUInt32 kCsTextUnlockLine = 34;
constexpr zUInt32 kCsNameVovu = 1;
// Company names and descriptions lie in runs ordered by company index, so an index is added to the
// first number: company 2 has its name at 8 + 2 = 10 and its description at 13 + 2 = 15.
constexpr zUInt32 kCsNameFirstCompany = 8;
constexpr zUInt32 kCsDescFirstCompany = 13;

constexpr zUInt32 kCsLabelFont = 1;
constexpr zUInt32 kCsBubbleFont = 3;
constexpr zCColor kCsRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr zFloat kCsBackgroundFadeTime = 1.0f;
constexpr zFloat kCsBubbleFadeTime = 0.5f;
// The mission type of the board's delivery missions.
constexpr zInt32 kCsMissionTypeDelivery = 1;
// The hex category whose starting abilities the board shows.
constexpr zInt32 kCsShownAbilityCategory = 3;
// New-game state from which the logbook tab is offered.
constexpr zUInt32 kCsNewGameEngineering = 3;
constexpr zUInt32 kCsCommunicationSound = 25;

// The picture starts hidden at once, without a fade. The duration set last counts for the later
// SetVisibleFaded calls, which the pages and SelectCompany use to bring a background in or out.
zCUIPicture* CampaignNewHiddenBackground(zCVhGameUiManager& hud, const zCResourceHandle& texture, zCUIWindow* pParent) {
  zCUIPicture* pPicture = zCreateUIPicture(texture, pParent);
  pPicture->SetSize(zVhUiSize(hud, 2560, 1440));
  pPicture->CenterInParent();
  pPicture->HideNow();
  pPicture->SetFadeDuration(kCsBackgroundFadeTime);
  return pPicture;
}

zCUIPicture* CampaignNewPicture(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCResourceHandle& texture, zInt32 iX, zInt32 iY,
                        zInt32 iWidth, zInt32 iHeight) {
  zCUIPicture* pPicture = zCreateUIPicture(texture, pParent);
  pPicture->SetPosition(zVhUiPosition(hud, iX, iY));
  pPicture->SetSize(zVhUiSize(hud, iWidth, iHeight));
  return pPicture;
}

// The zone owns its tool tip: the one of the mission shown before is taken out and destroyed.
void CampaignSwapToolTip(zCVhToolTipZone& zone, zCUIWindow* pToolTip) {
  // The order matters: the zone lets go of the old tip first, then the tip leaves its parent, and
  // only then is it deleted, so neither is left with a pointer to a dead window. On the first use
  // there is no old tip and the new one is simply set.
  if (zCUIWindow* pOld = zone.m_pToolTip) {
    zone.ClearToolTip();
    if (zCUIWindow* pParent = pOld->GetParent()) zCUIWindow::RemoveChild(pParent, pOld);
    delete pOld;
  }
  zone.SetToolTip(pToolTip);
}

zCVhScrollPanel* CampaignNewScroll(zCVhGameUiManager& hud, zCUIWindow* pParent, zInt32 iX, zInt32 iY, zInt32 iWidth, zInt32 iHeight) {
  zCVhScrollPanel* pScroll = zCVhScrollPanel::New();
  zCUIWindow::SetParent(pScroll, pParent);
  pScroll->SetPosition(zVhUiPosition(hud, iX, iY));
  pScroll->CreateLayers(zVhUiSize(hud, iWidth, iHeight), hud.ScaleRounded(16.0f), hud.ScaleRounded(64.0f), false, false);
  return pScroll;
}

// Writes the state whatever the button was in before, so a disabled button can be made active
// through it. A null button is ignored, which lets the pages run before the screen is built.
void SetButtonState(zCVhButton* pButton, zCVhButton::EState eState) {
  if (pButton) pButton->m_eState = eState;
}

// Changes the state only if the button is in eFrom now. Going from Active to Standard this way
// leaves a disabled tab disabled, which a plain write would not.
void MoveButtonState(zCVhButton* pButton, zCVhButton::EState eFrom, zCVhButton::EState eTo) {
  if (pButton && pButton->m_eState == eFrom) pButton->m_eState = eTo;
}

}  // namespace

// Gives null as long as there is no game scene, so callers test the result before they read texts
// or scale from it.
zCVhGameUiManager* zCVhCampaignGs::Hud() const { return m_pGameScene ? &m_pGameScene->GetRunManager().m_oHudManager : nullptr; }

// The per-mission and per-ship arrays only grow here. With 40 missions in the library, a profile
// with 30 scores gets 40, while one with 50 keeps its 50, so no earned score is cut off. The
// reputation is flagged as not valid even without a library.
void zCVhCampaignGs::FitProfileToLibrary() {
  if (!m_pPlayer) return;
  if (m_pLibrary) {
    m_pPlayer->m_aoLevelScore.Resize(std::max<zUInt>(m_pPlayer->m_aoLevelScore.GetCount(), m_pLibrary->m_apMissionData.GetCount()));
    m_pPlayer->m_aoAiShipThreatUnlock.Resize(std::max<zUInt>(m_pPlayer->m_aoAiShipThreatUnlock.GetCount(), m_pLibrary->m_apAIShips.GetCount()));
  }
  m_pPlayer->m_bReputationValid = 0;
}

// Starts by clearing the earlier screen, so it can be called again to rebuild everything. If one
// of the two layers is missing it returns with nothing built, and the member pointers stay null. A
// game scene must be set before the call, because its run manager is handed to the windows.
void zCVhCampaignGs::BuildScreen(zCVhGameUiManager& hud) {
  ClearScreens();
  zCUIWindow* pBack = hud.GetLayer("BackLayer"_zl);
  zCUIWindow* pMid = hud.GetLayer("MidLayer"_zl);
  if (!pBack || !pMid) return;
  FitProfileToLibrary();
  // The three windows get their run manager, and the logbook its purchase callback, before
  // BuildWindowBoards creates them further down.
  m_oHelpbook.m_pRunManager = m_oLogbook.m_pRunManager = m_oOption.m_pRunManager = &m_pGameScene->GetRunManager();
  m_oLogbook.m_oOnPurchase = zSTCallback<void(zCVhLogbook*)>::Bind<&zCVhCampaignGs::OnLogbookPurchase>(this);

  // This layer is the common parent of the company backgrounds. DeliveryPage fades the layer as a
  // whole, while SelectCompany chooses which picture inside it shows, so the two can change
  // independently.
  m_pCampaignLayer = new zCVhWindowLayer();
  zCUIWindow::SetParent(m_pCampaignLayer, pBack);
  m_pCampaignLayer->SetSize(zVhUiSize(hud, 2560, 1440));
  m_pCampaignLayer->CenterInParent();
  m_pCampaignLayer->HideNow();
  m_pCampaignLayer->SetFadeDuration(kCsBackgroundFadeTime);
  for (zInt32 c = 0; c < kCompanyCount; ++c)
    m_apCompanyBackgrounds[c] = CampaignNewHiddenBackground(hud, zVhCompanyBackgroundPictures[c].m_hResource, m_pCampaignLayer);
  // The crew background hangs on the back layer itself and not on the campaign layer, because the
  // other pages show it while the campaign layer is hidden.
  m_pCrewBackground = CampaignNewHiddenBackground(hud, zVhLoadMenuPicture("UI\\Mission&Crew\\bkg_crew.png"_zl), pBack);

  m_pCampaignPanel = zVhNewPictureBoard(hud, pMid, "UI\\Mission&Crew\\UI_Mission&Crew_mainpanel.png"_zl, m_pLibrary,
                                        kVhDoorOutSound, kVhDoorGoSound);
  // Centres the panel along the top edge. The sum is in pixels, since both widths are already
  // scaled: a panel of 1440 on a layer of 2560 lands at (2560 - 1440) * 0.5 = 560.
  m_pCampaignPanel->Place(zCInt2(zInt32(zFloat(pMid->GetWidth() - m_pCampaignPanel->GetWidth()) * 0.5f), 0),
                          zCVhPanelAnim::kRight, false);
  using zAction = zSTCallback<void(zSUIEvent*)>;
  zCVhButton* pBackButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pCampaignPanel, zVhSolidButtonPictures, zCInt2(24, 80),
                                                zCInt2(96, 96), zCStringView(), kVhWhite, zAction::Bind<&zCVhCampaignGs::OnBackClicked>(this));
  // The button is created with the common solid pictures and no text, then gets the pictures of a
  // back button for its states.
  zVhSetButtonStatePictures(*pBackButton, kVhBackButtonPictures);
  const zCResourceHandle grade = zVhLoadMenuPicture("UI\\Grades\\grade-01.png"_zl);
  zCUIPicture* pGrade = zVhCreateMenuPicture(hud, grade, m_pCampaignPanel);
  pGrade->SetPosition(zVhUiPosition(hud, 752, 64));
  zCString name;
  zFormatBraces("{0} ({1})", name, hud.GetNameText(kCsNameVovu), m_pPlayer ? m_pPlayer->GetName() : zCString());
  m_pNameLabel = zVhCreateMenuLabel(hud, m_pCampaignPanel, name, zCInt2(908, 50), zCInt2(450, 54), kCsLabelFont, kVhWhite, 0, 1);
  // This label and the credits label start empty. RefreshPlayerLabels fills them, and it tests
  // only this one because both are created together.
  m_pReputationLabel = zVhCreateMenuLabel(hud, m_pCampaignPanel, zCStringView(), zCInt2(974, 112), zCInt2(310, 40), kCsLabelFont, kVhWhite, 0, 1);
  m_pCreditsLabel = zVhCreateMenuLabel(hud, m_pCampaignPanel, zCStringView(), zCInt2(974, 168), zCInt2(310, 40), kCsLabelFont, kVhWhite, 0, 1);
  m_pDeliveryButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pCampaignPanel, zVhSolidButtonPictures, zCInt2(110, 270), zCInt2(512, 96),
                                          hud.GetMenuText(kCsTextDelivery), kVhWhite, zAction::Bind<&zCVhCampaignGs::OpenDeliveryPage>(this));
  // Only the look of the tab is set here. The page itself is entered through SetPage, whose enter
  // phase sets the same state again.
  m_pDeliveryButton->m_eState = zCVhButton::Active;
  m_pEngineeringButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pCampaignPanel, zVhSolidButtonPictures, zCInt2(814, 270), zCInt2(512, 96),
                                             hud.GetMenuText(kCsTextEngineering), kVhWhite,
                                             zAction::Bind<&zCVhCampaignGs::OpenEngineeringPage>(this));
  m_pHelpButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pCampaignPanel, zVhHelpButton80Pictures, zCInt2(1336, 54), zCInt2(80, 80), zCStringView(),
                                      kVhWhite, zAction::Bind<&zCVhCampaignGs::OpenHelpPage>(this));
  m_pSettingsButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pCampaignPanel, zVhSettingsButton80Pictures, zCInt2(1336, 144), zCInt2(80, 80),
                                          zCStringView(), kVhWhite, zAction::Bind<&zCVhCampaignGs::OpenOptionPage>(this));

  // These calls come after the panel is built because each board is created as its child and the
  // first two are placed by its height.
  BuildCommunicationBoard(hud);
  BuildMissionBoard(hud);
  BuildWindowBoards(hud);
  // The screen places its windows itself; the desktop's own layout would move them on a resize.
  if (zCUIManager* pManager = zCUIManager::Get())
    if (zCUIWindow* pDesktop = pManager->FirstDesktop()) pDesktop->SetLayout(&zUIFixedLayout);
}

// Each board is created first and then takes in its window, so the window is built with the board
// as its parent. The option window goes through a helper of its own, which also needs the game and
// the scene.
void zCVhCampaignGs::BuildWindowBoards(zCVhGameUiManager& hud) {
  m_pLogbookBoard = zVhBuildWindowBoard(hud, m_pCampaignPanel, kVhCampaignLogbookBoardPicture, m_pLibrary);
  zVhHostInBoard(hud, m_pLogbookBoard, zVhBuildLogbookWindow(m_oLogbook, m_pLogbookBoard, true));
  m_pHelpBoard = zVhBuildWindowBoard(hud, m_pCampaignPanel, kVhHelpBookBoardPicture, m_pLibrary);
  zVhHostInBoard(hud, m_pHelpBoard, zVhBuildHelpbookWindow(m_oHelpbook, m_pHelpBoard));
  m_pOptionBoard = zVhBuildWindowBoard(hud, m_pCampaignPanel, kVhHelpBookBoardPicture, m_pLibrary);
  zVhHostOptionWindow(hud, m_pOptionBoard, m_oOption, m_pGame, m_pGameScene);
}

// Releases the screen and sets the borrowed pointers to null. It also works on a screen that was
// never built, as deleting null does nothing. The selected mission, the current page and the
// requested communication are not touched.
void zCVhCampaignGs::ClearScreens() {
  // The bubbles go first, while their list still points to live windows. They sit inside the
  // message scroll under the campaign panel, so deleting them after the panel would free them
  // twice.
  for (zCUIWindow* pBubble : m_apBubbles) delete pBubble;
  m_apBubbles.clear();
  m_oOption.DestroyWindow();
  // These three deletes take the rest of the screen with them: boards, tabs, labels and lists are
  // descendants of the panel, and the company backgrounds are children of the layer. That is why
  // the pointers below are only set to null and not deleted.
  delete m_pCampaignPanel;
  delete m_pCrewBackground;
  delete m_pCampaignLayer;
  m_pCampaignLayer = nullptr;
  m_pCrewBackground = nullptr;
  m_pCampaignPanel = nullptr;
  for (auto*& p : m_apCompanyBackgrounds) p = nullptr;
  m_pNameLabel = m_pReputationLabel = m_pCreditsLabel = nullptr;
  m_pDeliveryButton = m_pEngineeringButton = m_pHelpButton = m_pSettingsButton = nullptr;
  m_pCommunicationBoard = m_pMissionBoard = m_pLogbookBoard = m_pHelpBoard = m_pOptionBoard = nullptr;
  for (zInt32 c = 0; c < kCompanyCount; ++c) {
    m_apCompanyTabs[c] = nullptr;
    m_apMissionLists[c] = nullptr;
    m_aaoMissionButtons[c].clear();
  }
  m_aoLockTips.clear();
  m_pStartButton = nullptr;
  m_pCompanyPicture = nullptr;
  m_pDescriptionScroll = nullptr;
  m_pDescriptionLabel = m_pMissionNameLabel = nullptr;
  m_pCommunicationMarker = nullptr;
  for (zSAbilitySlot& slot : m_aoAbilitySlots) slot = zSAbilitySlot();
  m_pMessageScroll = nullptr;
  m_pCommunicationBackground = m_pLeftPortrait = m_pRightPortrait = nullptr;
  m_pCommunicationTitle = nullptr;
  m_pNextButton = nullptr;
  // Both windows were hosted in boards of the panel and are gone with it, so their owners must
  // forget them before BuildWindowBoards makes new ones.
  m_oLogbook.m_pWindow = nullptr;
  m_oHelpbook.m_pWindow = nullptr;
}

// The mission board ---------------------------------------------------------------------------

void zCVhCampaignGs::BuildMissionBoard(zCVhGameUiManager& hud) {
  using zAction = zSTCallback<void(zSUIEvent*)>;
  // The board is placed flush with the lower edge of the panel: its top is the panel's height less
  // its own.
  m_pMissionBoard = zVhNewPictureBoard(hud, m_pCampaignPanel, "UI\\Mission&Crew\\UI_Mission_panel.png"_zl, m_pLibrary, kVhDoorOutSound, kVhDoorGoSound);
  m_pMissionBoard->Place(zCInt2(0, m_pCampaignPanel->GetHeight() - m_pMissionBoard->GetHeight()), zCVhPanelAnim::kDown, true);
  // The tabs are spaced in pixels: the tab width and an 8-unit gap, each truncated.
  const zInt32 iStep = zInt32(128.0f * hud.GetUIScale()) + zInt32(8.0f * hud.GetUIScale());
  // 2.5 steps are half of a row of five tabs. At scale 1 the step is 136, so on a board 1440 wide
  // the first tab starts at 720 - 340 = 380. Another number of companies needs another factor.
  const zInt32 iFirst = m_pMissionBoard->GetWidth() / 2 - zInt32(2.5f * zFloat(iStep));
  for (zInt32 c = 0; c < kCompanyCount; ++c) {
    zCVhButton* pTab = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pMissionBoard, zVhCompaniesButtonPictures, zCInt2(0, 62), zCInt2(128, 96),
                                           zCStringView(), kVhWhite, zAction::Bind<&zCVhCampaignGs::OnCompanyClicked>(this));
    // The button was created at x 0 and now gets its column in pixels. Its y is read back because
    // it has already been scaled from 62.
    pTab->SetPosition(zCInt2(iFirst + iStep * c, pTab->GetY()));
    // The company's picto names the tab; a tab without an enabled mission shows the lock.
    pTab->SetPicture(zCVhButton::kIconOffset + zCVhButton::Standard, zVhCompanyPictos[c]);
    pTab->SetPicture(zCVhButton::kIconOffset + zCVhButton::Disabled, zVhCompanyLockPicto);
    m_apCompanyTabs[c] = pTab;
    zCString listName;
    zFormatBraces("MissionListScroll{0}", listName, c);
    // The lists of all companies lie on the same spot. SelectMission keeps just the one of the
    // chosen company visible.
    m_apMissionLists[c] = CampaignNewScroll(hud, m_pMissionBoard, 80, 626, 696, 390);
    m_apMissionLists[c]->SetSectionName(listName);
  }
  const zUInt32 uMissions = m_pLibrary ? m_pLibrary->m_apMissionData.GetCount() : 0;
  // There is one lock tip for each mission in the library, also for those that get no button, so a
  // tip is found by the mission's library index. RefreshMissionLocks compares this size with the
  // library and does nothing if they differ.
  m_aoLockTips.assign(uMissions, zSLockTip());
  for (zUInt32 i = 0; i < uMissions; ++i) {
    zCVhMissionDataGo* pMission = m_pLibrary->m_apMissionData[i];
    const zInt32 c = pMission->m_iCompanyIndex;
    // Only delivery missions with a company in range get a button. A company index of -1, for a
    // mission without a company, falls out here as well.
    if (pMission->m_iMissionType != kCsMissionTypeDelivery || c < 0 || c >= kCompanyCount) continue;
    // The row is the number of buttons the company already has, not the library index. The third
    // mission of a company gets k = 2 and sits at 64 * 2 = 128 units, whatever missions of others
    // lie between.
    const zInt32 k = zInt32(m_aaoMissionButtons[c].size());
    // The button draws its title and the stars the player earned on the mission.
    zCVhMissionButton* pMissionButton = zCVhMissionButton::New();
    for (zUInt32 j = 0; j < 2; ++j) pMissionButton->SetStarPicture(j, zVhMissionStarPictures[j]);
    zCVhButton* pButton = zVhSetUpMenuButton(pMissionButton, hud, zVhMenuSounds(m_pGameScene), m_apMissionLists[c]->GetContent(),
                                             zVhMissionButtonPictures, zCInt2(0, 64 * k), zCInt2(656, 64),
                                             pMission->GetMissionName().GetText(), kVhWhite,
                                             zAction::Bind<&zCVhCampaignGs::OnMissionClicked>(this));
    // The library index is kept beside the button because the row in the list doesn't tell it.
    // Later look-ups of scores, locks and mission data go through this index.
    m_aaoMissionButtons[c].push_back(zSMissionButton{pButton, zInt32(i)});
  }
  for (zInt32 c = 0; c < kCompanyCount; ++c) {
    // The content can be sized only now that the number of rows is known. Seven buttons make 64 *
    // 7 = 448 units, more than the 390 of the list, so they need scrolling. The scroll ratio
    // depends on this height and is updated after it.
    m_apMissionLists[c]->GetContent()->SetSize(zVhUiSize(hud, 738, 64 * zInt32(m_aaoMissionButtons[c].size())));
    m_apMissionLists[c]->UpdateScrollRatio();
  }
  m_pStartButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pMissionBoard, zVhSolidButtonPictures, zCInt2(830, 945), zCInt2(512, 96),
                                       hud.GetMenuText(kCsTextStartMission), kVhWhite, zAction::Bind<&zCVhCampaignGs::OnStartClicked>(this));
  // Nothing is selected yet. SelectMission enables the button as soon as it is given a mission.
  m_pStartButton->m_eState = zCVhButton::Disabled;
  m_pCompanyPicture = CampaignNewPicture(hud, m_pMissionBoard, zCResourceHandle(), 84, 168, 1264, 392);
  m_pCompanyPicture->SetSectionName("Company Bkg"_zl);
  m_pDescriptionScroll = CampaignNewScroll(hud, m_pMissionBoard, 380, 434, 954, 118);
  // The text and the height of 1000 are provisional. SelectCompany puts in the company's text and
  // cuts the label to its wrapped height, while the width of 938 stays and decides where lines
  // break.
  m_pDescriptionLabel = zVhCreateMenuLabel(hud, m_pDescriptionScroll->GetContent(), "Company Description"_zl, zCInt2(0, 0),
                                           zCInt2(938, 1000), kCsBubbleFont, kVhStandardTextColour, 0, 0);
  zVhCreateMenuLabel(hud, m_pMissionBoard, hud.GetMenuText(kCsTextDeliveryList), zCInt2(128, 570), zCInt2(523, 52), kCsLabelFont,
                     kVhStandardTextColour, 0, 1);
  zVhCreateMenuLabel(hud, m_pMissionBoard, hud.GetMenuText(kCsTextDeliveryInfo), zCInt2(808, 570), zCInt2(523, 52), kCsLabelFont,
                     kVhStandardTextColour, 0, 1);
  m_pMissionNameLabel = zVhCreateMenuLabel(hud, m_pMissionBoard, "Mission Name"_zl, zCInt2(808, 630), zCInt2(523, 78), kCsLabelFont,
                                           kVhWhite, 0, 1);
  m_pCommunicationMarker = zCVhBlinkPicture::New();
  zCUIWindow::SetParent(m_pCommunicationMarker, m_pMissionBoard);
  m_pCommunicationMarker->AttachToHud(&hud);
  // Bound here: the marker only borrows the picture, and an unbound one reads as missing.
  zCTResourceRef<zCTexture> pirate("White"_zl, "UI\\Mission&Crew\\picto_pirate.png"_zl);
  pirate.Bind(zTEXTURE_UI_FLAGS);
  m_pCommunicationMarker->SetPicture(zCVhBlinkPicture::Lit, pirate);
  pirate.Release();
  m_pCommunicationMarker->SetPosition(zVhUiPosition(hud, 1264, 624));
  m_pCommunicationMarker->SetSize(zVhUiSize(hud, 80, 80));
  m_pCommunicationMarker->HideNow();
  for (zInt32 j = 0; j < kAbilitySlotCount; ++j) {
    zSAbilitySlot& slot = m_aoAbilitySlots[j];
    slot.m_pZone = zCVhToolTipZone::New();
    zCUIWindow::SetParent(slot.m_pZone, m_pMissionBoard);
    // A step of 160 leaves 32 units between zones of 128. The slots start at 854, 1014, 1174 and
    // so on.
    slot.m_pZone->SetPosition(zVhUiPosition(hud, 854 + 160 * j, 730));
    slot.m_pZone->SetSize(zVhUiSize(hud, 128, 128));
    // Above the slot the tip would hide the delivery's name, below it the Start button: beside the
    // slot, between the two, it covers neither.
    slot.m_pZone->SetPlacement(zCVhToolTipZone::RightTop);
    slot.m_pPicture = zCreateUIPicture(zVhWarmUpButtonPictures[0].m_hResource, slot.m_pZone);
    // The zone's size is already in pixels, so it is passed on as it is. Scaling it again would
    // make the picture too small or too large on a scaled screen.
    slot.m_pPicture->SetSize(slot.m_pZone->GetWidth(), slot.m_pZone->GetHeight());
    zCUIPicture* pKey = zVhCreateMenuPicture(hud, zVhLoadMenuPicture("UI\\HexButtons\\icone-touche-clavier.png"_zl), slot.m_pPicture);
    // The key picture sits in the upper right corner of the slot. The count label is its child and
    // has the same size, so the centred number moves and hides together with it.
    pKey->SetPosition(zCInt2(slot.m_pPicture->GetWidth() - pKey->GetWidth(), 0));
    slot.m_pCount = zCreateUILabel(pKey, "x0"_zl, false);
    slot.m_pCount->SetFont(hud.GetFont(kCsBubbleFont));
    slot.m_pCount->SetTextColor(kVhWhite);
    slot.m_pCount->SetHAlign(1);
    slot.m_pCount->SetVAlign(1);
    slot.m_pCount->SetSize(pKey->GetWidth(), pKey->GetHeight());
  }
}

// The single place where the choice changes: it brings buttons, tabs, lists, details and the Start
// button in line with one mission. The value -1 matches no button, so every list is hidden, the
// details are emptied and Start is disabled, while the company picture stays as it was.
void zCVhCampaignGs::SelectMission(zInt32 iMission) {
  for (zInt32 c = 0; c < kCompanyCount; ++c) {
    bool bHolds = false;
    for (const zSMissionButton& b : m_aaoMissionButtons[c]) {
      if (b.m_iMission == iMission) {
        b.m_pButton->m_eState = zCVhButton::Active;
        bHolds = true;
      } else {
        // Only the button that was active falls back to Standard. Locked missions keep the
        // Disabled state that RefreshMissionLocks gave them.
        MoveButtonState(b.m_pButton, zCVhButton::Active, zCVhButton::Standard);
      }
    }
    // Before the mission board is built there are no lists, and the tabs and pictures can't be
    // updated either.
    if (!m_apMissionLists[c]) continue;
    if (bHolds) {
      m_apMissionLists[c]->SetVisible(true);
      SetButtonState(m_apCompanyTabs[c], zCVhButton::Active);
      SelectCompany(c);
    } else {
      MoveButtonState(m_apCompanyTabs[c], zCVhButton::Active, zCVhButton::Standard);
      m_apMissionLists[c]->HideNow();
    }
  }
  m_iSelectedMission = iMission;
  ShowMissionInfo(iMission);
  SetButtonState(m_pStartButton, iMission == -1 ? zCVhButton::Disabled : zCVhButton::Standard);
}

// An index out of range empties the panel picture and leaves description and backgrounds alone. A
// valid one changes all of them.
void zCVhCampaignGs::SelectCompany(zInt32 iCompany) {
  if (!m_pCompanyPicture) return;
  if (iCompany < 0 || iCompany >= kCompanyCount) {
    m_pCompanyPicture->SetTexture(zCResourceHandle());
    return;
  }
  m_pCompanyPicture->SetTexture(zVhCompanyPanelPictures[iCompany].m_hResource);
  // Exactly one background is faded in and the others out. This is seen only while the campaign
  // layer is visible, so a company may be chosen before the delivery page opens.
  for (zInt32 c = 0; c < kCompanyCount; ++c)
    if (m_apCompanyBackgrounds[c]) m_apCompanyBackgrounds[c]->SetVisibleFaded(c == iCompany);
  zCVhGameUiManager* pHud = Hud();
  if (!pHud) return;
  m_pDescriptionLabel->SetTitle(pHud->GetNameText(kCsDescFirstCompany + zUInt32(iCompany)));
  // The steps depend on each other: the new text decides the wrapped height, the label takes that
  // height, the content takes the label's, and the scroll ratio is worked out from the content
  // last.
  m_pDescriptionLabel->SetSize(zCInt2(m_pDescriptionLabel->GetWidth(), m_pDescriptionLabel->GetWrappedTextHeight()));
  m_pDescriptionScroll->GetContent()->SetSize(zCInt2(m_pDescriptionScroll->GetContent()->GetWidth(), m_pDescriptionLabel->GetHeight()));
  m_pDescriptionScroll->UpdateScrollRatio();
}

// Fills the name, the ability slots and the communication marker for one mission. iSlot counts the
// slots used so far, and those from iSlot on are hidden at the end, so nothing of the mission
// shown before remains. Without a mission the name is emptied and all slots are hidden.
void zCVhCampaignGs::ShowMissionInfo(zInt32 iMission) {
  zCVhMissionDataGo* pMission = GetMission(iMission);
  zInt32 iSlot = 0;
  if (pMission && m_pMissionNameLabel) {
    m_pMissionNameLabel->SetTitle(pMission->GetMissionName().GetText());
    for (zCVhMissionStartingAbility* pAbility : pMission->m_vpStartingAbility) {
      if (iSlot >= kAbilitySlotCount) break;  // a fourth shown ability has no slot
      zCVhShipHexSettings* pHex = pAbility && m_pLibrary ? m_pLibrary->GetShipHexSettings(pAbility->m_iHexIndex) : nullptr;
      // An ability that is skipped uses up no slot. With hex categories 3, 1 and 3 the first and
      // third abilities fill slots 0 and 1 without a gap.
      if (!pHex || pHex->m_iCategory != kCsShownAbilityCategory) continue;
      zSAbilitySlot& slot = m_aoAbilitySlots[iSlot++];
      slot.m_pZone->SetVisible(true);
      slot.m_pPicture->SetTexture(pHex->m_rEnableTex.GetHandle());
      // Each selection builds a new tip, since its text depends on the hex. The swap destroys the
      // one the slot had before.
      if (zCVhGameUiManager* pHud = Hud()) CampaignSwapToolTip(*slot.m_pZone, zVhBuildHexToolTipDesc(*pHex, *pHud));
      zCString count;
      zFormatBraces("x{0}", count, pAbility->m_uCount);
      slot.m_pCount->SetTitle(count);
    }
  } else if (m_pMissionNameLabel) {
    m_pMissionNameLabel->SetTitle(zCStringView());
  }
  for (zInt32 j = iSlot; j < kAbilitySlotCount; ++j)
    if (m_aoAbilitySlots[j].m_pZone) m_aoAbilitySlots[j].m_pZone->HideNow();
  if (!m_pCommunicationMarker) return;
  // The marker shows for a mission that opens with a communication. In the other case blinking is
  // stopped as well as the picture hidden.
  if (pMission && pMission->m_pStartingCommunication.Get()) {
    m_pCommunicationMarker->SetVisible(true);
    m_pCommunicationMarker->StartBlinking();
  } else {
    m_pCommunicationMarker->HideNow();
    m_pCommunicationMarker->StopBlinking();
  }
}

void zCVhCampaignGs::RefreshMissionLocks() {
  const zUInt32 uMissions = m_pLibrary ? m_pLibrary->m_apMissionData.GetCount() : 0;
  // Without a player there is no reputation to compare. A different number of tips means the board
  // wasn't built for this library, and the indices below would not fit.
  if (!m_pPlayer || m_aoLockTips.size() != uMissions) return;
  // The entries cover the whole library, also missions without a button, because the tiers are
  // worked out from all of them and entries are looked up by library index.
  std::vector<zSVhMissionTierEntry> entries(uMissions);
  for (zUInt32 i = 0; i < uMissions; ++i) {
    const zCVhMissionDataGo* pMission = m_pLibrary->m_apMissionData[i];
    entries[i].m_uRequirement = pMission->m_uReputationRequirement;
    // A mission counts as done once its stored reputation is not zero. The index is tested first,
    // so a mission beyond the end of the profile's scores counts as not done.
    entries[i].m_bDone = i < m_pPlayer->m_aoLevelScore.GetCount() && m_pPlayer->m_aoLevelScore[i].m_uReputation != 0;
    entries[i].m_bHasCompany = pMission->m_iCompanyIndex != -1;
  }
  const zUInt32 uReputation = m_pPlayer->GetReputation();
  // Finds the tiers once from all requirements and the player's reputation. The lock of each
  // button is then derived from this one result, so the buttons can't disagree with each other.
  const zSVhMissionTiers tiers = zVhFindMissionTiers(entries.data(), uMissions, uReputation);
  zCVhGameUiManager* pHud = Hud();
  for (zInt32 c = 0; c < kCompanyCount; ++c) {
    bool bAnyEnabled = false;
    for (const zSMissionButton& b : m_aaoMissionButtons[c]) {
      zSLockTip& tip = m_aoLockTips[zUInt32(b.m_iMission)];
      const zUInt32 uRequirement = entries[zUInt32(b.m_iMission)].m_uRequirement;
      const zEVhMissionLock eLock = zVhMissionLockOf(tiers, uRequirement, uReputation);
      if (auto* pMissionButton = dynamic_cast<zCVhMissionButton*>(b.m_pButton)) {
        // Its stars are the best the player earned on the mission; a locked one shows what it asks.
        pMissionButton->m_uStarsEarned = m_pPlayer->GetLevelReputation(zUInt32(b.m_iMission));
        pMissionButton->m_bShowRequirement = eLock != zEVhMissionLock::kOpen;
        pMissionButton->m_iRequirement = zInt32(uRequirement);
      }
      if (eLock == zEVhMissionLock::kOpen) {
        b.m_pButton->Enable();
        b.m_pButton->SetVisible(true);
        tip.m_bOn = false;
        bAnyEnabled = true;
        continue;
      }
      // Set before the hidden case is split off, so hidden missions are disabled too.
      // OnCompanyClicked relies on this when it asks whether a company's first mission can be
      // chosen.
      b.m_pButton->m_eState = zCVhButton::Disabled;
      if (eLock == zEVhMissionLock::kHidden) {
        b.m_pButton->HideNow();
        tip.m_bOn = false;
        continue;
      }
      b.m_pButton->SetVisible(true);
      tip.m_bOn = true;
      zFormatBraces("{0}", tip.m_sRequirement, uRequirement);
      // A mission can be locked although the reputation is high enough, while its tier isn't open
      // yet. With a requirement of 12, a reputation of 9 shows red without the icon, and 12 shows
      // white with it.
      const bool bShort = uReputation < uRequirement;
      tip.m_cRequirement = bShort ? kCsRed : kVhWhite;
      tip.m_bIconOn = !bShort;
      zInt32 iLine = 0;
      for (zUInt32 i = 0; i < uMissions && iLine < kUnlockLineCount; ++i) {
        zCVhMissionDataGo* pTier = m_pLibrary->m_apMissionData[i];
        // The lines list the missions of the current tier, those whose requirement equals
        // m_uCurrent. Missions without a company are left out, and the loop ends when the lines
        // are used up.
        if (!entries[i].m_bHasCompany || entries[i].m_uRequirement != tiers.m_uCurrent) continue;
        zSLockTip::zSLine& line = tip.m_aoLines[iLine++];
        line.m_bShown = true;
        line.m_bDone = entries[i].m_bDone;
        const zInt32 iCompany = pTier->m_iCompanyIndex;
        const zCString company = pHud && iCompany >= 0 && iCompany < kCompanyCount
                                     ? pHud->GetNameText(kCsNameFirstCompany + zUInt32(iCompany)) : zCString();
        const zCString pattern = pHud ? pHud->GetMenuText(kCsTextUnlockLine) : zCString();
        zFormatBraces(pattern.GetText() ? pattern.GetText() : "", line.m_sText, pTier->GetMissionName().GetText(), company);
      }
      // Lines not needed this time are reset, otherwise missions of an earlier, longer list would
      // still show.
      for (; iLine < kUnlockLineCount; ++iLine) tip.m_aoLines[iLine] = zSLockTip::zSLine();
    }
    // A company without any mission button ends up here with bAnyEnabled false, so its tab is
    // disabled as well.
    if (zCVhButton* pTab = m_apCompanyTabs[c]) {
      if (bAnyEnabled)
        pTab->Enable();
      else
        pTab->m_eState = zCVhButton::Disabled;
    }
  }
}

// To be called when reputation, credits or scores have changed. The locks are refreshed even when
// the labels don't exist, since they have checks of their own.
void zCVhCampaignGs::RefreshPlayerLabels() {
  if (m_pPlayer && m_pReputationLabel) {
    // The format appends: each label gets a text of its own.
    zCString reputation, credits;
    zFormatBraces("{0}", reputation, m_pPlayer->GetReputation());
    m_pReputationLabel->SetTitle(reputation);
    zFormatBraces("{0}", credits, m_pPlayer->m_uSpaceCredit);
    m_pCreditsLabel->SetTitle(credits);
  }
  RefreshMissionLocks();
}

void zCVhCampaignGs::OnCompanyClicked(zSUIEvent* pEvent) {
  for (zInt32 c = 0; c < kCompanyCount; ++c) {
    if (!pEvent || pEvent->m_pWindow != m_apCompanyTabs[c]) continue;
    const std::vector<zSMissionButton>& buttons = m_aaoMissionButtons[c];
    // The company's first button decides. If it is missing or disabled, -1 is passed, which clears
    // the choice and hides the lists.
    SelectMission(!buttons.empty() && !buttons[0].m_pButton->IsDisabled() ? buttons[0].m_iMission : -1);
    return;
  }
}

// The sender is looked up by its window, since one handler serves the buttons of all companies. A
// null event or an unknown window changes nothing.
void zCVhCampaignGs::OnMissionClicked(zSUIEvent* pEvent) {
  for (const std::vector<zSMissionButton>& buttons : m_aaoMissionButtons)
    for (const zSMissionButton& b : buttons)
      if (pEvent && pEvent->m_pWindow == b.m_pButton) {
        SelectMission(b.m_iMission);
        return;
      }
}

// Pages ---------------------------------------------------------------------------------------

void zCVhCampaignGs::SetPage(zFnPage pfnPage, const zSTimePair* pTime) {
  // The old page is left before the new one is entered. Leaving the communication page gives the
  // tabs their normal states back, and entering the next page then marks its own tab active; the
  // other way round that mark could be lost. Passing the current page again runs both phases, and
  // a null page only leaves.
  if (m_pfnPage) (this->*m_pfnPage)(kGamePhaseLeave, pTime);
  m_pfnPage = pfnPage;
  if (m_pfnPage) (this->*m_pfnPage)(kGamePhaseEnter, pTime);
}

bool zCVhCampaignGs::BoardsClosed() const {
  zCVhBoard* const apBoards[] = {m_pCommunicationBoard, m_pOptionBoard, m_pHelpBoard, m_pLogbookBoard, m_pMissionBoard};
  // The 5 is the length of the array above and must change with it. The same list stands in
  // UpdatePageBoard, so a new board belongs in both.
  return zVhBoardsClosed(apBoards, 5);
}

// The common course of the pages with a single board. Entering marks the tab and fades the
// background in but doesn't open the board. The updates open it once the other boards are closed,
// and leaving asks it to close. One board thus goes out before the next comes in. Tab, background
// and board may be null where they are tested here.
void zCVhCampaignGs::UpdatePageBoard(zUInt32 uEvent, zCVhBoard* pBoard, zCVhButton* pTab, zCUIWindow* pBackground) {
  if (uEvent == kGamePhaseEnter) {
    SetButtonState(pTab, zCVhButton::Active);
    if (pBackground) pBackground->SetVisibleFaded(true);
  } else if (uEvent == kGamePhaseUpdate) {
    zCVhBoard* const apBoards[] = {m_pCommunicationBoard, m_pOptionBoard, m_pHelpBoard, m_pLogbookBoard, m_pMissionBoard};
    zVhOpenBoardWhenOthersClosed(pBoard, apBoards, 5);
  } else if (uEvent == kGamePhaseLeave) {
    MoveButtonState(pTab, zCVhButton::Active, zCVhButton::Standard);
    if (pBackground) pBackground->SetVisibleFaded(false);
    if (pBoard) pBoard->Close(false);
  }
}

// The only page that uses the campaign layer, and so the company backgrounds. The other pages show
// the crew background.
void zCVhCampaignGs::DeliveryPage(zUInt32 uEvent, const zSTimePair*) {
  UpdatePageBoard(uEvent, m_pMissionBoard, m_pDeliveryButton, m_pCampaignLayer);
}

void zCVhCampaignGs::EngineeringPage(zUInt32 uEvent, const zSTimePair*) {
  UpdatePageBoard(uEvent, m_pLogbookBoard, m_pEngineeringButton, m_pCrewBackground);
}

void zCVhCampaignGs::HelpPage(zUInt32 uEvent, const zSTimePair*) {
  UpdatePageBoard(uEvent, m_pHelpBoard, m_pHelpButton, m_pCrewBackground);
}

void zCVhCampaignGs::OptionPage(zUInt32 uEvent, const zSTimePair*) {
  // The option window gets the phase before its board does, so on leaving it is told first and the
  // board closes afterwards.
  zVhOptionPhaseEvent(m_oOption, uEvent);
  UpdatePageBoard(uEvent, m_pOptionBoard, m_pSettingsButton, m_pCrewBackground);
}

void zCVhCampaignGs::ResetTabs() {
  // Has to run before SetPage. Entering the new page sets its tab active, and a reset after that
  // would take the mark away again. Disabled tabs are left alone.
  for (zCVhButton* pTab : {m_pDeliveryButton, m_pEngineeringButton, m_pHelpButton, m_pSettingsButton})
    MoveButtonState(pTab, zCVhButton::Active, zCVhButton::Standard);
}

void zCVhCampaignGs::OpenDeliveryPage(zSUIEvent*) {
  ResetTabs();
  // A click comes with no frame time, so the phases get a zero time pair. The other tab handlers
  // do the same.
  SetPage(&zCVhCampaignGs::DeliveryPage, &kZeroTimePair);
}

void zCVhCampaignGs::OpenEngineeringPage(zSUIEvent*) {
  ResetTabs();
  SetPage(&zCVhCampaignGs::EngineeringPage, &kZeroTimePair);
}

void zCVhCampaignGs::OpenHelpPage(zSUIEvent*) {
  ResetTabs();
  SetPage(&zCVhCampaignGs::HelpPage, &kZeroTimePair);
}

void zCVhCampaignGs::OpenOptionPage(zSUIEvent*) {
  ResetTabs();
  SetPage(&zCVhCampaignGs::OptionPage, &kZeroTimePair);
}

void zCVhCampaignGs::RestoreTabs() {
  // Undoes the lock that CommunicationPage puts on the tabs when it is entered. Only disabled tabs
  // are changed, so one that is already active keeps its mark.
  for (zCVhButton* pTab : {m_pDeliveryButton, m_pHelpButton, m_pSettingsButton}) MoveButtonState(pTab, zCVhButton::Disabled, zCVhButton::Standard);
  if (!m_pEngineeringButton) return;
  if (m_pPlayer && m_pPlayer->m_uNewGameState == kCsNewGameEngineering)
    MoveButtonState(m_pEngineeringButton, zCVhButton::Disabled, zCVhButton::Standard);
  else
    m_pEngineeringButton->m_eState = zCVhButton::Disabled;
}

// The communication board ---------------------------------------------------------------------

void zCVhCampaignGs::BuildCommunicationBoard(zCVhGameUiManager& hud) {
  m_pCommunicationBoard = zVhNewPictureBoard(hud, m_pCampaignPanel, "UI\\Communication\\UI_Communication_panel.png"_zl, m_pLibrary,
                                             kVhDoorOutSound, kVhDoorGoSound);
  m_pCommunicationBoard->Place(zCInt2(0, m_pCampaignPanel->GetHeight() - m_pCommunicationBoard->GetHeight()), zCVhPanelAnim::kDown,
                               false);
  m_pMessageScroll = CampaignNewScroll(hud, m_pCommunicationBoard, 80, 64, 1280, 376);
  m_pCommunicationBackground = CampaignNewPicture(hud, m_pCommunicationBoard, zCResourceHandle(), 88, 472, 1264, 440);
  // The portraits lie inside the background with the same margin of 16 units: the left one starts
  // at 104 against 88, and the right one ends at 776 + 560 = 1336 against 88 + 1264 = 1352. Their
  // textures stay empty until a line names a speaker.
  m_pLeftPortrait = CampaignNewPicture(hud, m_pCommunicationBoard, zCResourceHandle(), 104, 504, 560, 406);
  m_pRightPortrait = CampaignNewPicture(hud, m_pCommunicationBoard, zCResourceHandle(), 776, 504, 560, 406);
  m_pCommunicationTitle = zVhCreateMenuLabel(hud, m_pCommunicationBoard, "Incoming communication"_zl, zCInt2(120, 912),
                                             zCInt2(716, 112), kCsLabelFont, kVhStandardTextColour, 1, 1);
  // The title is provisional, since entering the communication page replaces it. The same handler
  // serves clicks here and the automatic advance after a speech.
  m_pNextButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pCommunicationBoard, zVhFloatingButtonPictures, zCInt2(834, 920), zCInt2(512, 96),
                                      "Start Mission"_zl, kVhWhite,
                                      zSTCallback<void(zSUIEvent*)>::Bind<&zCVhCampaignGs::NextDialogLine>(this));
  m_pNextButton->SetFont(hud.GetFont(kCsLabelFont));
  m_pNextButton->SetClickSound(m_pLibrary, kCsCommunicationSound);
}

zCVhDialogLine* zCVhCampaignGs::CurrentLine() const {
  // Gives null for no communication, for the -1 set on leaving the page and for an index past the
  // last line. The negative test must come before the cast, which would turn -1 into a huge
  // number.
  if (!m_pRequestedCommunication || m_iLineIndex < 0 ||
      zUInt32(m_iLineIndex) >= m_pRequestedCommunication->m_apDialogLines.GetCount())
    return nullptr;
  return m_pRequestedCommunication->m_apDialogLines[zUInt32(m_iLineIndex)];
}

// Adds one bubble for the line and puts the speaker's portrait on its side. The bubble is built
// hidden, measured and sized, then stacked under the earlier ones and faded in. Nothing happens
// without a HUD or before the board is built.
void zCVhCampaignGs::ShowDialogLine(zCVhDialogLine& line) {
  zCVhGameUiManager* pHud = Hud();
  if (!pHud || !m_pMessageScroll) return;
  zCUIWindow* pContent = m_pMessageScroll->GetContent();
  const zCResourceHandle texture = zVhLoadMenuPicture(line.m_bSpeakerOnTheRight ? "UI\\Communication\\UI_Communication_Philactere_Right.png"_zl
                                                                                : "UI\\Communication\\UI_Communication_Philactere.png"_zl);
  zCUIPicture* pBubble = zVhCreateMenuPicture(*pHud, texture, pContent);
  // Read before the bubble is resized, because it is the least height the bubble may have.
  const zInt32 iTextureHeight = pBubble->GetHeight();
  pBubble->HideNow();
  pBubble->SetFadeDuration(kCsBubbleFadeTime);
  zCUILabel* pSpeaker = zVhCreateMenuLabel(*pHud, pBubble, line.m_lsSpeaker.GetText(), zCInt2(40, 0), zCInt2(312, 32), kCsBubbleFont,
                                           kVhStandardTextColour, 0, 1);
  zCUILabel* pMessage = zVhCreateMenuLabel(*pHud, pBubble, line.m_lsMessage.GetText(), zCInt2(24, 32), zCInt2(720, 1440),
                                           kCsBubbleFont, kVhWhite, 0, 0);
  // The label is created far taller than needed so that the text can wrap freely at its width. It
  // is then cut to the height the text really takes.
  const zInt32 iTextHeight = pMessage->GetWrappedTextHeight();
  pMessage->SetSize(zCInt2(pMessage->GetWidth(), iTextHeight));
  // The height is the larger of the texture's and that of speaker, text and 48 units of padding.
  // At scale 1 with a texture of 120, a text of 100 gives 32 + 100 + 48 = 180, while one of 30
  // gives 110 and the bubble stays at 120.
  pBubble->SetSize(zCInt2(pBubble->GetWidth(),
                          std::max(iTextureHeight, pSpeaker->GetHeight() + iTextHeight + pHud->ScaleRounded(48.0f))));
  // The list decides the stacking order and is also what the bubbles are deleted through, in
  // ClearScreens and when a communication starts.
  m_apBubbles.push_back(pBubble);

  const zInt32 iMargin = pHud->ScaleRounded(64.0f);
  // Both sides keep a margin of 64 scaled units. In a content 1200 wide at scale 1, a bubble of
  // 768 goes to 64 on the left or to 1200 - 768 - 64 = 368 on the right.
  pBubble->SetX(line.m_bSpeakerOnTheRight ? pContent->GetWidth() - pBubble->GetWidth() - iMargin : iMargin);
  zCUIPicture* pSide = line.m_bSpeakerOnTheRight ? m_pRightPortrait : m_pLeftPortrait;
  zCUIPicture* pOther = line.m_bSpeakerOnTheRight ? m_pLeftPortrait : m_pRightPortrait;
  pSide->SetTexture(line.m_rSpeakerTexture.GetHandle());
  // Without this flag the other speaker's portrait stays, so both sides of a conversation can be
  // seen together.
  if (line.m_bClearOtherSpeaker) pOther->SetTexture(zCResourceHandle());
  // The whole stack is laid out again from the top. Bubbles of 180 and 120 get y 0 and 180, and
  // the content becomes 300 high.
  zInt32 iY = 0;
  for (zCUIWindow* p : m_apBubbles) {
    zCUIWindow::SetParent(p, pContent);
    p->SetVisibleFaded(true);
    p->SetY(iY);
    iY += p->GetHeight();
  }
  pContent->SetSize(zCInt2(pContent->GetWidth(), iY));
  m_pMessageScroll->UpdateScrollRatio();
}

void zCVhCampaignGs::NextDialogLine(zSUIEvent*) {
  zCVhGameUiManager* pHud = Hud();
  if (m_pRequestedCommunication) {
    // The voice of the old line is stopped before the index moves on, so that it doesn't speak
    // over the next one.
    zVhStopSound(m_oSpeech);
    ++m_iLineIndex;
    if (zCVhDialogLine* pLine = CurrentLine()) {
      ShowDialogLine(*pLine);
      if (zUInt32(m_iLineIndex) + 1 == m_pRequestedCommunication->m_apDialogLines.GetCount() && pHud && m_pNextButton)
        m_pNextButton->SetTitle(pHud->GetMenuText(kCsTextCommonClose));
      return;
    }
  }
  if (m_pPlayer) m_pPlayer->Save();
  // Keeps the button from ending the communication a second time while the board closes.
  // CommunicationPage sets it back to Standard when it is next entered.
  SetButtonState(m_pNextButton, zCVhButton::Disabled);
  if (m_bStartAfterCommunication) {
    if (m_pCampaignPanel) {
      // The direction is changed before the close, since the panel was placed with kRight and
      // should now leave by the other side. The page is not changed on this path.
      m_pCampaignPanel->m_oPanel.m_iDirection = zCVhPanelAnim::kLeft;
      m_pCampaignPanel->Close(false);
    }
    return;
  }
  // The flag has to be read before SetPage: leaving the communication page sets
  // m_pRequestedCommunication to null.
  if (m_pRequestedCommunication && m_pRequestedCommunication->m_bOpenLogbook) {
    SetPage(&zCVhCampaignGs::EngineeringPage, &kZeroTimePair);
  } else {
    // The mission is selected first, so the board already shows it when the delivery page opens
    // it.
    SelectMission(FindNextMission());
    SetPage(&zCVhCampaignGs::DeliveryPage, &kZeroTimePair);
  }
}

void zCVhCampaignGs::CommunicationPage(zUInt32 uEvent, const zSTimePair* pTime) {
  zCVhGameUiManager* pHud = Hud();
  if (uEvent == kGamePhaseEnter) {
    if (m_pCrewBackground) m_pCrewBackground->SetVisibleFaded(true);
    // No other page can be chosen while the communication runs. RestoreTabs lifts this on leaving.
    for (zCVhButton* pTab : {m_pDeliveryButton, m_pEngineeringButton, m_pHelpButton, m_pSettingsButton}) SetButtonState(pTab, zCVhButton::Disabled);
    // Bubbles of an earlier communication are kept until here, so they stay visible while the
    // board closes.
    for (zCUIWindow* pBubble : m_apBubbles) delete pBubble;
    m_apBubbles.clear();
    m_iLineIndex = 0;
    m_bLineStarted = 0;
    // The first speech waits for the in delay. The countdown begins only when the board is fully
    // open, as the update returns before that.
    m_fLineTimer = m_pLibrary ? m_pLibrary->m_fSpeechInDelay : 0.0f;
    MoveButtonState(m_pNextButton, zCVhButton::Disabled, zCVhButton::Standard);
    // The button stands for the whole board here: portraits, background and title are created in
    // the same function.
    if (m_pRequestedCommunication && pHud && m_pNextButton) {
      m_pLeftPortrait->SetTexture(zCResourceHandle());
      m_pRightPortrait->SetTexture(zCResourceHandle());
      m_pNextButton->SetTitle(pHud->GetMenuText(kCsTextCommonNext));
      m_pCommunicationBackground->SetTexture(m_pRequestedCommunication->m_rBkgTexture.GetHandle());
      m_pCommunicationTitle->SetTitle(m_pRequestedCommunication->m_lsTitle.GetText());
      if (zCVhDialogLine* pLine = CurrentLine()) ShowDialogLine(*pLine);
    }
  } else if (uEvent == kGamePhaseUpdate) {
    // The board opens only after every board, itself included, is closed. The target test keeps it
    // from being asked again while it is already opening.
    if (m_pCommunicationBoard && !m_pCommunicationBoard->m_oPanel.m_bTargetOpen && BoardsClosed()) m_pCommunicationBoard->Open(false);
    zCVhDialogLine* pLine = CurrentLine();
    // While the board still moves, or after the last line has been passed, neither timer nor
    // speech goes on.
    if (!m_pCommunicationBoard || !m_pCommunicationBoard->IsOpen() || !pLine) return;
    m_bLineStarted = 1;
    // With speech muted there is no automatic advance either: a line stays until the player
    // presses the button.
    if (m_oSpeech.m_bMuted) return;
    const zFloat fDt = pTime ? pTime->m_fDt : 0.0f;
    const bool bLast = zUInt32(m_iLineIndex) + 1 >= m_pRequestedCommunication->m_apDialogLines.GetCount();
    // A speech that has run its course stays held by its handle (the speech group keeps the
    // channel): the next line follows after the out delay, unless this is the last line. A paused
    // speech lets it follow as well.
    if (m_oSpeech.m_pHandle) {
      if ((!zVhSoundIsPlaying(m_oSpeech) || zVhSoundIsPaused(m_oSpeech)) && !bLast) {
        // With an out delay of 0.5 and updates of 0.25 seconds, the second update after the end of
        // the speech brings the timer to 0 and shows the next line.
        m_fLineTimer -= fDt;
        if (m_fLineTimer <= 0.0f) NextDialogLine();
      }
    } else {
      m_fLineTimer -= fDt;
      if (m_fLineTimer <= 0.0f) {
        // The timer is loaded with the out delay before the speech starts. It stands still while
        // the speech plays and counts down when that is over.
        m_fLineTimer = m_pLibrary ? m_pLibrary->m_fSpeechOutDelay : 0.0f;
        if (auto* pGame = dynamic_cast<zCVhGame*>(m_pGame)) pLine->PlaySpeech(*pGame, &m_oSpeech);
      }
    }
  } else if (uEvent == kGamePhaseLeave) {
    if (m_pCommunicationBoard) m_pCommunicationBoard->Close(false);
    zVhStopSound(m_oSpeech);
    // The index of -1 and the null request make CurrentLine return null, and the cleared start
    // flag keeps the next communication from starting a mission by mistake.
    m_pRequestedCommunication = nullptr;
    m_iLineIndex = -1;
    m_bStartAfterCommunication = 0;
    // Runs inside the leave phase, before SetPage enters the next page and marks that page's tab.
    RestoreTabs();
    if (m_pCrewBackground) m_pCrewBackground->SetVisibleFaded(false);
  }
}
