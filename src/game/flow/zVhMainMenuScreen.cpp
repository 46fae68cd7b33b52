// The main menu's windows and its profile list: the title, the main panel with the selected
// profile and the Play, Player and Quit buttons, the credits button, and the sliding profile panel
// listing every profile with a delete button each and a create button.

#include "engine/ui/zUIWidgets.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhGame.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhProfileList.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhPanelAnim.h"
#include "game/hud/zVhPlayerButton.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/ship/zVhLibraryGo.h"

#include <cstring>

namespace {

// The content library's door sounds of both panels: the first when a panel has opened, the second
// when it starts to close.
constexpr zInt32 kDoorOutSound = 16;
constexpr zInt32 kDoorGoSound = 15;

constexpr zInt32 kMenuButtonX = 62;
constexpr zInt32 kMenuButtonY = 280;
constexpr zInt32 kMenuButtonStep = 96;

template <auto Method>
zSTCallback<void(zSUIEvent*)> Click(zCVhMainMenuGs* pMenu) {
  // Ties a member function of the menu to a click callback at compile time, so a handler is named
  // once as a template argument and the callback carries only the menu pointer.
  return zSTCallback<void(zSUIEvent*)>::Bind<Method>(pMenu);
}

// The user value a profile or delete button carries: its profile's index.
zInt32 IndexOf(const zSUIEvent* pEvent) {
  // An event without a window gives -1, which SelectProfile treats as no selection when GetProfile
  // finds nothing there.
  return pEvent && pEvent->m_pWindow ? zInt32(pEvent->m_pWindow->GetWindowIdRef()) : -1;
}

// The screen's top windows; every other window of the screen is a child of one of them.
template <class F>
void ForEachTopWindow(zCVhMainMenuGs& menu, F&& f) {
  // Null entries are skipped because BuildScreen can stop before creating any window, and the
  // profile panel stays null when the front layer is not found.
  for (zCUIWindow* pWindow : {static_cast<zCUIWindow*>(menu.m_pTitle), static_cast<zCUIWindow*>(menu.m_pMainPanel),
                              static_cast<zCUIWindow*>(menu.m_pProfilePanel), static_cast<zCUIWindow*>(menu.m_pCreditsButton)})
    if (pWindow) f(pWindow);
}

}  // namespace

zCVhGameUiManager* zCVhMainMenuGs::GetHud() const {
  // The HUD manager is a member of the scene's run manager, so the pointer is valid only as long
  // as the scene; callers must expect null when there is no scene.
  return m_pGameScene ? &m_pGameScene->GetRunManager().m_oHudManager : nullptr;
}

// Builds one of the two sliding panels: its size comes from the background picture, its rest
// position from the layer. The right edge lies on the layer's right edge, and fRestHeight is a
// fraction of the layer's height measured from the top, so 0.5 in a layer 1000 high puts the
// panel's top at 500.
zCVhBoard* zCVhMainMenuGs::NewPanel(zCVhGameUiManager& hud, zCUIWindow* pLayer, const zCResourceHandle& background,
                                    zFloat fRestHeight, bool bStartOpen) {
  zCVhBoard* pBoard = zCVhBoard::New();
  zCUIWindow::SetParent(pBoard, pLayer);
  pBoard->SetHudManager(&hud);
  pBoard->SetBackground(background);
  const zCTexture* pTexture = zTextureOf(background);
  // A background that did not load gives a panel of size zero instead of reading dimensions from a
  // missing texture.
  pBoard->SetSize(pTexture && pTexture->IsLoaded()
                      ? hud.ScaleSizeTruncated(zCInt2(zInt32(pTexture->GetWidth()), zInt32(pTexture->GetHeight())))
                      : zCInt2(0, 0));
  // Without a scene or its library the panel still works and simply gets no door sounds.
  if (zCVhLibraryGo* pLibrary = m_pGameScene ? m_pGameScene->m_pLibrary : nullptr) {
    pBoard->SetOpenedSound(pLibrary->GetSoundCpt(kDoorOutSound));
    pBoard->SetClosingSound(pLibrary->GetSoundCpt(kDoorGoSound));
  }
  // This must follow SetSize, since the x position is worked out from the panel's own width.
  const zCInt2 rest(pLayer->GetWidth() - pBoard->GetWidth(), zInt32(zFloat(pLayer->GetHeight()) * fRestHeight));
  pBoard->Place(rest, zCVhPanelAnim::kRight, bStartOpen);
  return pBoard;
}

// Creates the whole screen with empty profile labels and an empty list; ListProfiles fills both
// afterwards. Without a HUD or its middle layer it returns with every window pointer null, which
// the other methods check for.
void zCVhMainMenuGs::BuildScreen() {
  // Removes the windows of an earlier build first, so building twice does not leave a second set
  // behind.
  DestroyScreen();
  zCVhGameUiManager* pHud = GetHud();
  zCUIWindow* pLayer = pHud ? pHud->GetLayer("MidLayer"_zl) : nullptr;
  if (!pLayer) return;
  zCVhGameUiManager& hud = *pHud;

  m_pTitle = zVhCreateMenuPicture(hud, zVhTitlePicture.m_hResource, pLayer);
  // Centres the title: a picture 800 wide in a layer 1920 wide starts at 560.
  m_pTitle->SetPosition((pLayer->GetWidth() - m_pTitle->GetWidth()) / 2, 0);

  m_pMainPanel = NewPanel(hud, pLayer, zVhMenuPanelPicture.m_hResource, 0.5f, true);
  zCUIWindow* pFrame = zVhCreateMenuPicture(hud, zVhProfilePanelPicture.m_hResource, m_pMainPanel);
  pFrame->SetPosition(zVhUiPosition(hud, 54, 112));
  zVhCreateMenuLabel(hud, m_pMainPanel, hud.GetMenuText(zVH_TEXT_MAIN_SELECTED_PROFILE), zCInt2(76, 122), zCInt2(328, 44),
                     kVhStandardFont, kVhWhite, 0, 1);
  // The name, reputation and credit labels start empty and are kept in members because
  // SelectProfile rewrites them at each change of selection.
  m_pNameLabel = zVhCreateMenuLabel(hud, m_pMainPanel, zCStringView(), zCInt2(76, 174), zCInt2(260, 44), kVhStandardFont,
                                    kVhWhite, 0, 1);
  m_pReputationLabel = zVhCreateMenuLabel(hud, m_pMainPanel, zCStringView(), zCInt2(412, 174), zCInt2(146, 42),
                                          kVhStandardFont, kVhWhite, 0, 1);
  m_pCreditLabel = zVhCreateMenuLabel(hud, m_pMainPanel, zCStringView(), zCInt2(412, 222), zCInt2(146, 42),
                                      kVhStandardFont, kVhWhite, 0, 1);

  // The step is rounded once and added, so that the three buttons stay evenly spaced.
  const zInt32 iX = hud.ScaleRounded(zFloat(kMenuButtonX));
  const zInt32 iY = hud.ScaleRounded(zFloat(kMenuButtonY));
  const zInt32 iStep = hud.ScaleRounded(zFloat(kMenuButtonStep));
  const struct {
    zEVhMenuText eText;
    zSTCallback<void(zSUIEvent*)> onClick;
    // Where the created button is stored, so that one loop can fill three different members.
    zCVhButton** ppButton;
  } buttons[] = {
      {zVH_TEXT_MAIN_PLAY, Click<&zCVhMainMenuGs::OnPlayButton>(this), &m_pPlayButton},
      {zVH_TEXT_MAIN_PLAYER, Click<&zCVhMainMenuGs::OnPlayerClicked>(this), &m_pPlayerButton},
      {zVH_TEXT_MAIN_QUIT, Click<&zCVhMainMenuGs::OnQuitButton>(this), &m_pQuitButton},
  };
  zInt32 k = 0;
  for (const auto& b : buttons) {
    zCVhButton* pButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pMainPanel, zVhFloatingButtonPictures, zCInt2(0, 0), zCInt2(512, 96),
                                              hud.GetMenuText(b.eText), kVhWhite, b.onClick);
    // At a scale of 1 the buttons start at y 280, 376 and 472; the step equals the button height
    // of 96, so they touch without overlapping.
    pButton->SetPosition(iX, iY + k++ * iStep);
    *b.ppButton = pButton;
  }

  // Its parent is the layer and not the main panel, so it does not slide with the panel, and
  // ForEachTopWindow has to list it separately.
  m_pCreditsButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), pLayer, zVhFloatingMoreButtonPictures, zCInt2(80, 1360), zCInt2(256, 56),
                                         hud.GetMenuText(zVH_TEXT_MAIN_CREDITS), kVhWhite,
                                         Click<&zCVhMainMenuGs::OnCreditsButton>(this));
  BuildProfilePanel();
}

// Builds the sliding list panel in its closed state. The rows are not made here: AddProfileButton
// adds them to the scroll panel's content, so that panel must exist before ListProfiles runs.
void zCVhMainMenuGs::BuildProfilePanel() {
  zCVhGameUiManager* pHud = GetHud();
  zCUIWindow* pLayer = pHud ? pHud->GetLayer("FrontLayer"_zl) : nullptr;
  if (!pLayer) return;
  zCVhGameUiManager& hud = *pHud;
  m_hProfilePanelTexture = zVhLoadMenuPicture("UI\\UI_MenuProfil.png"_zl);
  m_pProfilePanel = NewPanel(hud, pLayer, m_hProfilePanelTexture, 0.25f, false);
  zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pProfilePanel, zVhSolidButton48Pictures, zCInt2(635, 4), zCInt2(48, 48), zCStringView(), kVhWhite,
                      Click<&zCVhMainMenuGs::OnCloseProfilesClicked>(this));
  m_pProfileScroll = zCVhScrollPanel::New();
  zCUIWindow::SetParent(m_pProfileScroll, m_pProfilePanel);
  m_pProfileScroll->SetSectionName("PlayerListScroll"_zl);
  m_pProfileScroll->SetPosition(zVhUiPosition(hud, 58, 124));
  m_pProfileScroll->CreateLayers(zVhUiSize(hud, 576, 826), hud.ScaleSizeTruncated(zCInt2(16, 0)).m_iX,
                                 hud.ScaleRounded(96.0f), false, false);
  m_pProfileScroll->UseDefaultBarPictures();
  // The create button sits inside the scrolling content and therefore scrolls with the rows. Its
  // position here is a placeholder, replaced by LayoutProfileList.
  m_pCreateButton = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), m_pProfileScroll->GetContent(), zVhFloatingButtonPictures, zCInt2(0, 0),
                                        zCInt2(512, 96), hud.GetMenuText(zVH_TEXT_MAIN_CREATE), kVhStandardTextColour,
                                        Click<&zCVhMainMenuGs::OnCreateButton>(this));
  // With no rows yet, this still places the create button and gives the content its first size.
  LayoutProfileList();
}

// Deletes the top windows and then clears every pointer into them. Labels, buttons and rows are
// children of those windows, so they are only forgotten here and not deleted one by one. The
// loaded profiles in m_apProfiles are left alone.
void zCVhMainMenuGs::DestroyScreen() {
  ForEachTopWindow(*this, [](zCUIWindow* pWindow) { delete pWindow; });
  m_pTitle = nullptr;
  m_pMainPanel = m_pProfilePanel = nullptr;
  m_pNameLabel = m_pReputationLabel = m_pCreditLabel = nullptr;
  m_pPlayButton = m_pPlayerButton = m_pQuitButton = m_pCreditsButton = m_pCreateButton = nullptr;
  m_pProfileScroll = nullptr;
  m_apProfileButtons.Clear();
  m_apDeleteButtons.Clear();
}

// Hides or shows all top windows at once. Showing does not open a panel: both stay closed until a
// phase opens one.
void zCVhMainMenuGs::ShowScreen(bool bShow) {
  if (!bShow) {
    // The panels wait at their hidden positions, from which the main phase slides one in again.
    if (m_pMainPanel) m_pMainPanel->Close(true);
    if (m_pProfilePanel) m_pProfilePanel->Close(true);
  }
  ForEachTopWindow(*this, [bShow](zCUIWindow* pWindow) { pWindow->SetVisibleNow(bShow); });
}

// Loads the profiles and adds one row for each, then selects the one the loader reports. Rows are
// appended, so the button arrays must be empty beforehand, as DestroyScreen leaves them.
void zCVhMainMenuGs::ListProfiles() {
  // A menu without the game (tests) reads the player files as the settings' defaults say.
  auto* pGame = dynamic_cast<zCVhGame*>(m_pGame);
  // Lives only for this call; whatever the loader writes into it is dropped on return.
  zCVhLocalSettings defaults;
  zCVhLocalSettings& settings = pGame ? pGame->m_oLocalSettings : defaults;
  const zInt32 iSelected = zVhLoadProfiles(settings, m_apProfiles);
  // Rows are added in the order of m_apProfiles, so that row i and profile i belong together.
  // Clicks, selection and deletion all rely on this shared index.
  for (zCVhPlayer* pProfile : m_apProfiles) AddProfileButton(pProfile);
  SelectProfile(iSelected);
}

// Adds the row for one profile, made of a wide button and a small delete button. Without a HUD or
// a scroll panel no row is made, so there can be fewer rows than profiles.
void zCVhMainMenuGs::AddProfileButton(zCVhPlayer* pProfile) {
  zCVhGameUiManager* pHud = GetHud();
  if (!pHud || !m_pProfileScroll) return;
  zCVhGameUiManager& hud = *pHud;
  zCUIWindow* pContent = m_pProfileScroll->GetContent();

  zCVhPlayerButton* pButton = zCVhPlayerButton::New();
  pButton->m_pHudManager = &hud;
  pButton->m_pSounds = zVhMenuSounds(m_pGameScene);
  pButton->m_eMode = zCVhButton::Push;
  pButton->SetPictures(zVhFloatingButtonPictures);
  zCUIWindow::SetParent(pButton, pContent);
  pButton->SetFont(hud.GetFont(kVhButtonFont));
  pButton->SetTextColor(kVhWhite);
  pButton->SetTitle(pProfile->GetName());
  pButton->SetSize(zVhUiSize(hud, 512, 96));
  pButton->SetFigurePicture(0, zVhLoadMenuPicture("UI\\icon-profil-star.png"_zl));
  pButton->SetFigurePicture(1, zVhLoadMenuPicture("UI\\icon-profil-sc.png"_zl));
  pButton->m_aoListeners[zCVhButton::OnActivatedListener].Bind(Click<&zCVhMainMenuGs::OnProfileClicked>(this));
  // Enabled by the profiles phase only.
  pButton->SetEnabled(IsPhase(&zCVhMainMenuGs::ProfilesPhase));
  // The two button arrays must grow together, because LayoutProfileList indexes both with the
  // count of this one.
  m_apProfileButtons.Append(pButton);

  zCVhButton* pDelete = zVhCreateMenuButton(hud, zVhMenuSounds(m_pGameScene), pContent, zVhFloatingButton48Pictures, zCInt2(0, 0), zCInt2(48, 48),
                                            zCStringView(), kVhWhite, Click<&zCVhMainMenuGs::OnDeleteProfileClicked>(this));
  pDelete->Enable();
  m_apDeleteButtons.Append(pDelete);
  // Gives the new row its index and position, and moves the create button below it.
  LayoutProfileList();
}

// Puts each row in its place and renumbers it. The renumbering matters after a deletion: with row
// 1 of four removed, the former rows 2 and 3 become 1 and 2, and their click handlers read the new
// numbers.
void zCVhMainMenuGs::LayoutProfileList() {
  zCVhGameUiManager* pHud = GetHud();
  if (!pHud || !m_pProfileScroll) return;
  const zSVhProfileListLayout layout = zVhLayoutProfileList(*pHud, m_apProfileButtons.GetCount());
  for (zUInt32 i = 0; i < m_apProfileButtons.GetCount(); ++i) {
    const zInt32 iY = zVhProfileRowY(*pHud, i);
    m_apProfileButtons[i]->SetPosition(0, iY);
    m_apProfileButtons[i]->GetWindowIdRef() = i;
    m_apDeleteButtons[i]->SetPosition(layout.m_iDeleteX, iY);
    m_apDeleteButtons[i]->GetWindowIdRef() = i;
  }
  if (m_pCreateButton) m_pCreateButton->SetPosition(0, layout.m_iCreateY);
  // The scroll ratio depends on the content's size, so it is updated after the resize.
  m_pProfileScroll->GetContent()->SetSizeRaw(layout.m_oContainerSize.m_iX, layout.m_oContainerSize.m_iY);
  m_pProfileScroll->UpdateScrollRatio();
}

// Shows a profile in the main panel and makes it the current one. An index without a profile is
// stored as -1, shows dashes and disables Play, so Play is available only while a profile is
// selected.
void zCVhMainMenuGs::SelectProfile(zInt32 iIndex) {
  zCVhPlayer* pProfile = GetProfile(iIndex);
  m_iSelectedProfile = pProfile ? iIndex : -1;
  zCVhGameUiManager* pHud = GetHud();
  if (!pProfile) {
    if (m_pNameLabel && pHud) m_pNameLabel->SetTitle(pHud->GetMenuText(zVH_TEXT_MAIN_SELECT_PLAYER));
    if (m_pReputationLabel) m_pReputationLabel->SetTitle("-"_zl);
    if (m_pCreditLabel) m_pCreditLabel->SetTitle("-"_zl);
    if (m_pPlayButton) m_pPlayButton->SetEnabled(false);
    return;
  }
  if (m_pNameLabel) m_pNameLabel->SetTitle(pProfile->GetName());
  // The view points into a temporary that lives until the end of this statement, and so for the
  // whole SetTitle call.
  if (m_pReputationLabel) m_pReputationLabel->SetTitle(zCStringView::FromSz(zCFormattedText("%d", zInt32(pProfile->GetReputation())).GetText()));
  if (m_pCreditLabel) m_pCreditLabel->SetTitle(zCStringView::FromSz(zCFormattedText("%d", zInt32(pProfile->m_uSpaceCredit)).GetText()));
  if (m_pPlayButton) m_pPlayButton->Enable();
}

// Makes a profile with fresh progress, writes its file and selects it. It is appended last, so its
// index is the new count less one: with three profiles before, the new one is 3.
void zCVhMainMenuGs::CreatePlayer(const zCStringView& name) {
  auto* pProfile = new zCVhPlayer();
  pProfile->ResetProgress();
  pProfile->SetName(name);
  pProfile->Save();
  m_apProfiles.Append(pProfile);
  AddProfileButton(pProfile);
  SelectProfile(zInt32(m_apProfiles.GetCount()) - 1);
}

// Removes a profile's file, object and row together so that the indices keep matching. An index
// without a profile changes nothing.
void zCVhMainMenuGs::DeletePlayer(zInt32 iIndex) {
  zCVhPlayer* pProfile = GetProfile(iIndex);
  if (!pProfile) return;
  // The file has to go first, since the object that deletes it is freed on the next line.
  pProfile->DeleteFile();
  delete pProfile;
  const zUInt32 uIndex = zUInt32(iIndex);
  m_apProfiles.RemoveAt(uIndex);
  // The profile may have no row if it was added while there was no scroll panel.
  if (uIndex < m_apProfileButtons.GetCount()) {
    delete m_apProfileButtons[uIndex];
    m_apProfileButtons.RemoveAt(uIndex);
    delete m_apDeleteButtons[uIndex];
    m_apDeleteButtons.RemoveAt(uIndex);
  }
  LayoutProfileList();
  // The old selection index may now name another profile or none, so the selection moves to the
  // first one, or to none when the list is empty.
  SelectProfile(m_apProfiles.IsEmpty() ? -1 : 0);
}

// Choosing a row also leaves the list: the selection is set before the main phase starts, so the
// main panel already shows the new profile.
void zCVhMainMenuGs::OnProfileClicked(zSUIEvent* pEvent) {
  SelectProfile(IndexOf(pEvent));
  SetPhase(&zCVhMainMenuGs::MainPhase, &kZeroTimePair);
}

// Nothing is deleted yet; this only opens the message for the clicked row.
void zCVhMainMenuGs::OnDeleteProfileClicked(zSUIEvent* pEvent) { OpenDeleteMessage(IndexOf(pEvent)); }
