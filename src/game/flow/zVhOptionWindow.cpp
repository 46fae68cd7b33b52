// The option window: its frame and tabs, the sound and visual pages of the machine's settings and
// the controls page of the player's key bindings.

#include "game/flow/zVhOptionWindow.h"

#include "common/reflection/zMetaClass.h"
#include "engine/app/zGameState.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhLocalSettings.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/board/zVhWindowBoards.h"
#include "game/flow/zVhGame.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhRunManager.h"

#include <cstdio>
#include <string>

void zCVhOption::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Option"_zl);
  meta->SetVersion(1, 0);
}

namespace {

constexpr zCColor kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr zUInt32 kLabelFont = 2;
// Never captured while a row waits for its key, with Caps lock.
constexpr zInt32 kPrintScreen = 82;
constexpr zUInt32 kOptionTitleFont = 1;
// Horizontal and vertical alignment values of the toolkit's labels.
constexpr zInt32 kAlignLeft = 0;
constexpr zInt32 kAlignCentre = 1;
constexpr zInt32 kAlignRight = 2;

// Looks a text up by its key. An unknown key gives a static empty string, so the returned
// reference stays valid and callers need no check.
const zCString& MenuText(zCVhGameUiManager& hud, const zCStringView& key) {
  static const zCString s_empty;
  const zUInt32 index = zVhFindMenuKey(key);
  return index == ~0u ? s_empty : hud.GetMenuText(index);
}

// The order is that of the tabs: sound, visual, controls. The page builders in BuildWindow and the
// tab pictures use the same index.
const zCStringView kTabTitles[zCVhOption::kTabCount] = {"Option_Audio"_zl, "Option_Graphic"_zl, "Option_Control"_zl};
// In the order of the index k that SetVolume and BuildSoundPage use: effects, music, speech.
const zCStringView kVolumeTitles[3] = {"Option_AudioSfxVolume"_zl, "Option_AudioMusicVolume"_zl,
                                       "Option_AudioSpeechVolume"_zl};
// Headings of the binding rows, placed by BuildControlsPage before rows 0, 7 and 18.
const zCStringView kSectionTitles[3] = {"Option_ControlCamTitle"_zl, "Option_ControlBuildTitle"_zl,
                                        "Option_ControlActionTitle"_zl};

// The event type is a parameter because buttons send zSUIEvent while sliders send zSUIActionEvent.
template <auto Method, class TEvent>
zSTCallback<void(TEvent*)> Bind(zCVhOption* pOption) {
  return zSTCallback<void(TEvent*)>::template Bind<Method>(pOption);
}

// Accepts null, so callers can write to a window that has not been built.
void SetText(zCUIWindow* pWindow, const zCStringView& text) {
  if (pWindow) pWindow->SetTitle(text);
}

void SetText(zCUIWindow* pWindow, const std::string& text) {
  SetText(pWindow, zCStringView(text.c_str(), zUInt32(text.size())));
}

// "{0}" and "{1}" of a menu text replaced.
std::string Format(const zCString& pattern, const std::string& a, const std::string& b = std::string()) {
  std::string s(pattern.GetText(), pattern.GetLength());
  for (const auto& [token, value] : {std::pair<const char*, const std::string*>{"{0}", &a}, {"{1}", &b}}) {
    // The search goes on behind the inserted value. A value that contained its own token would
    // otherwise be found again and replaced without end. With the pattern "{0}x{1}" and the values
    // 1920 and 1080 the result is 1920x1080.
    for (std::size_t at = s.find(token); at != std::string::npos; at = s.find(token, at + value->size()))
      s.replace(at, 3, *value);
  }
  return s;
}

std::string Str(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }

// The fraction is cut off and not rounded: a volume of 0.256 shows as 25%.
std::string Percent(zFloat fVolume) {
  // The product in single precision: 0.7f x 100 is 70, where double would give 69.
  const zFloat fPercent = fVolume * 100.0f;
  return std::to_string(zInt32(fPercent)) + "%";
}

// State writes that bypass SetState: nothing fires.
void WriteState(zCVhButton* pButton, zCVhButton::EState eState) {
  if (pButton) pButton->m_eState = eState;
}

// Switches a button on or off without firing its listeners. Enabling changes only a button that is
// Disabled, so one that is Active keeps its state; disabling overrides whatever state it has.
void WriteEnabled(zCVhButton* pButton, bool bEnabled) {
  if (!pButton) return;
  if (!bEnabled)
    pButton->m_eState = zCVhButton::Disabled;
  else if (pButton->m_eState == zCVhButton::Disabled)
    pButton->m_eState = zCVhButton::Standard;
}

// Creates a button with the window's own sounds, or the menu's when none are set, and then gives
// it the requested mode and the label font.
zCVhButton* NewButton(zCVhOption* pOption, zCVhGameUiManager& hud, zCUIWindow* pParent,
                      const zCTStaticResourceRef<zCTexture> (&pictures)[zCVhButton::kPictureCount], const zCInt2& position,
                      const zCInt2& size, const zCStringView& title, zCVhButton::EMode eMode,
                      const zSTCallback<void(zSUIEvent*)>& onActivated) {
  zCVhButton* pButton = zVhCreateMenuButton(hud, pOption->m_pSounds ? pOption->m_pSounds : zVhMenuSounds(nullptr), pParent, pictures, position, size, title, kVhWhite,
                                            onActivated);
  pButton->m_eMode = eMode;
  pButton->SetFont(hud.GetFont(kLabelFont));
  return pButton;
}

zCUILabel* NewLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCStringView& text, const zCInt2& position,
                    const zCInt2& size, const zCColor& colour, zInt32 iHAlign) {
  return zVhCreateMenuLabel(hud, pParent, text, position, size, kLabelFont, colour, iHAlign, kAlignCentre);
}

// Dereferences the run manager without a check, so it must be set. BuildWindow,
// zVhControlListBeginRebind and zVhControlListRefresh test for it before they come here.
zCVhGameUiManager& Hud(const zCVhOption* pOption) { return pOption->m_pRunManager->m_oHudManager; }

void SaveProfile(zCVhOption* pOption) {
  if (zCVhPlayer* pPlayer = pOption->GetPlayer()) pPlayer->Save();
}

void SaveSettings(zCVhOption* pOption) {
  if (pOption->m_pLocalSettings) pOption->m_pLocalSettings->Save();
}

// A switch of the visual page: applied at once and saved.
void ApplySwitch(zCVhOption* pOption, void (zCVhLocalSettings::*pfnSet)(bool), bool bOn) {
  if (!pOption || !pOption->m_pLocalSettings) return;
  (pOption->m_pLocalSettings->*pfnSet)(bOn);
  SaveSettings(pOption);
}

// A display source set on the window replaces the system's, for both the device list and the
// modes. The shared default is created on first use.
const zSVhDisplaySource& Display(const zCVhOption* pOption) {
  static const zSVhDisplaySource s_system;
  return pOption->m_pDisplaySource ? *pOption->m_pDisplaySource : s_system;
}

void ListDevices(const zCVhOption* pOption, zCTArray<zSDisplayDevice>& devices) {
  // Cleared first, so that a source without a device function yields an empty list and not the
  // caller's old content.
  devices.Clear();
  if (Display(pOption).m_pfnDevices) Display(pOption).m_pfnDevices(devices);
}

// A null device gives an empty list, which the callers treat as having only the default
// resolution.
void ListModes(const zCVhOption* pOption, const zSDisplayDevice* pDevice, zCTArray<zSDisplayMode>& modes) {
  modes.Clear();
  if (pDevice) zEnumDisplayModes(*pDevice, modes, Display(pOption).m_oModes);
}

// The first primary device, null when none is.
const zSDisplayDevice* FirstPrimary(const zCTArray<zSDisplayDevice>& devices) {
  for (zUInt32 i = 0; i < devices.GetCount(); ++i)
    if (devices[i].m_bPrimary) return &devices[i];
  return nullptr;
}

// The device the chooser shows: device [index], or the first primary for the default.
const zSDisplayDevice* ChosenDevice(const zCVhOption* pOption, const zCTArray<zSDisplayDevice>& devices) {
  // The index was chosen from an earlier listing and the devices are listed anew each time, so it
  // may now be past the end. In that case there is no chosen device.
  const zInt32 i = pOption->m_iVisualSelection;
  if (i >= 0) return zUInt32(i) < devices.GetCount() ? &devices[zUInt32(i)] : nullptr;
  return FirstPrimary(devices);
}

// Rewrites the two chooser labels and the state of their four arrow buttons from the current
// indices, where -1 stands for the default. pDevice points into the caller's own list, which must
// live until this returns; the list made here only supplies the count.
void RefreshDisplayChoices(zCVhOption* pOption, const zSDisplayDevice* pDevice) {
  zCVhGameUiManager& hud = Hud(pOption);
  zCTArray<zSDisplayDevice> devices;
  ListDevices(pOption, devices);
  zCTArray<zSDisplayMode> modes;
  ListModes(pOption, pDevice, modes);
  const zInt32 n = zInt32(devices.GetCount());
  const zInt32 m = zInt32(modes.GetCount());
  const zInt32 iDevice = pOption->m_iVisualSelection;
  const zInt32 iMode = pOption->m_iVisualSelection2;
  const std::string name = pDevice ? Str(pDevice->m_sName) : std::string();
  SetText(pOption->m_apVisualWindows[zCVhOption::kDeviceLabel],
          iDevice >= 0 ? name : Format(MenuText(hud, "Option_GraphicDeviceDefault"_zl), name));
  // An index inside the list shows that mode, such as 1920x1080. Otherwise the default text is
  // shown with the device's own size, or zeros when there is no device.
  if (iMode >= 0 && iMode < m) {
    const zSDisplayMode& mode = modes[zUInt32(iMode)];
    SetText(pOption->m_apVisualWindows[zCVhOption::kResolutionLabel],
            std::to_string(mode.m_uWidth) + "x" + std::to_string(mode.m_uHeight));
  } else {
    SetText(pOption->m_apVisualWindows[zCVhOption::kResolutionLabel],
            Format(MenuText(hud, "Option_GraphicResoDefault"_zl), std::to_string(pDevice ? pDevice->m_iWidth : 0),
                   std::to_string(pDevice ? pDevice->m_iHeight : 0)));
  }
  // Without any device there is nothing to walk.
  WriteEnabled(pOption->GetVisualButton(zCVhOption::kPreviousDevice), n > 0 && iDevice >= 0);
  // The default sits before entry 0, so stepping back is allowed from 0 but not from -1. With two
  // devices, -1 allows only next, 0 allows both and 1 allows only previous.
  WriteEnabled(pOption->GetVisualButton(zCVhOption::kNextDevice), n > 0 && iDevice < n - 1);
  WriteEnabled(pOption->GetVisualButton(zCVhOption::kPreviousResolution), n > 0 && iMode >= 0);
  // With an empty mode list m - 1 is -1, so next is disabled at the default as well.
  WriteEnabled(pOption->GetVisualButton(zCVhOption::kNextResolution), n > 0 && iMode < m - 1);
}

// Takes volume k from its slider into the settings, saves them and updates the percentage beside
// it. Without a slider or settings nothing happens.
void SetVolume(zCVhOption* pOption, zInt32 k) {
  zCVhScrollBar* pSlider = pOption->GetVolumeSlider(k);
  zCVhLocalSettings* pSettings = pOption->m_pLocalSettings;
  if (!pSlider || !pSettings) return;
  const zFloat v = pSlider->GetPosition();
  if (k == 0)
    pSettings->SetSfxVolume(v);
  else if (k == 1)
    pSettings->SetMusicVolume(v);
  else
    pSettings->SetSpeechVolume(v);
  pSettings->Save();
  SetText(pOption->GetVolumeLabel(k), Percent(v));
}

// Reads back the number stored as the window's id, which is a row for binding buttons and a tab
// for tab buttons. The value -1 means no window, and the callers' range checks turn it away.
zInt32 RowOf(const zSUIEvent* pEvent) {
  return pEvent && pEvent->m_pWindow ? zInt32(pEvent->m_pWindow->GetWindowIdRef()) : -1;
}

// The binding button back to Standard (only the hook runs).
void EndRowButton(zCVhOption* pOption, zInt32 iRow) {
  // Also covers -1, the value of m_iBindingRow while no row is waiting.
  if (iRow < 0 || iRow >= zCVhOption::kBindingRowCount) return;
  if (zCVhButton* pButton = pOption->m_apBindingButtons[iRow]) pButton->Deactivate();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Frame and tabs

void zCVhOption::OnRowActivated(zSUIEvent* pEvent) { zVhControlListOnRowActivated(this, pEvent); }
// The members passed to the buttons as listeners hand the work to free functions that take the
// window as an argument and accept null for it.
void zCVhOption::OnRowDeactivated(zSUIEvent* pEvent) { zVhControlListOnRowDeactivated(this, pEvent); }
void zCVhOption::OnResetClicked(zSUIEvent* pEvent) { zVhControlListOnReset(this, pEvent); }
void zCVhOption::OnInvertOn(zSUIEvent* pEvent) { zVhControlListOnInvertOn(this, pEvent); }
void zCVhOption::OnInvertOff(zSUIEvent* pEvent) { zVhControlListOnInvertOff(this, pEvent); }

void zCVhOption::SetInvertMouse(bool bInvert) {
  // The choice is stored before a waiting rebind ends: ending it redraws the toggle from the
  // profile, which would otherwise turn the toggle just switched on back off.
  zCVhPlayer* pPlayer = GetPlayer();
  // Without a player the choice is not kept, but a waiting rebind is still ended below.
  if (pPlayer) pPlayer->m_oControlSettings.m_bInvertMouseButton = bInvert;
  zVhControlListCancelRebind(this);
  if (!pPlayer) return;
  // A failed save keeps the choice for this session; the file keeps the old one whole.
  SaveProfile(this);
}

zCVhPlayer* zCVhOption::GetPlayer() const { return m_pRunManager ? m_pRunManager->m_pPlayer : nullptr; }

// The sound windows are stored in pairs, the slider at 2k and its percentage label at 2k + 1, so
// volume 2 uses entries 4 and 5. The cast relies on BuildSoundPage filling them this way.
zCVhScrollBar* zCVhOption::GetVolumeSlider(zInt32 k) const {
  return static_cast<zCVhScrollBar*>(m_apSoundWindows[2 * k]);
}

// The cast is unchecked, so this may only be asked for the arrow buttons and not for the two label
// entries of the same array.
zCVhButton* zCVhOption::GetVisualButton(EVisualWindow e) const { return static_cast<zCVhButton*>(m_apVisualWindows[e]); }

// Builds the frame, the three tabs and all of their pages at once, then shows the first page. The
// settings, sounds and run manager must be set beforehand, since the pages read them while they
// are built. Without a run manager it returns null.
zCVhWindowLayer* zCVhOption::BuildWindow() {
  if (!m_pRunManager) return nullptr;
  zCVhGameUiManager& hud = Hud(this);
  zCVhWindowLayer* pWindow = new zCVhWindowLayer();
  pWindow->m_pLayout = &zUIFixedLayout;
  pWindow->SetTitle("OptionWindow"_zl);
  pWindow->SetSize(zVhUiSize(hud, 1280, 976));
  // Set before the pages are built, because CreateTabPage makes them children of this window.
  m_pWindow = pWindow;
  const zInt32 iWidth = pWindow->GetWidth();
  const zCInt2 tab = zVhUiSize(hud, 128, 96);
  const zInt32 iGap = zVhUiSize(hud, 8, 0).m_iX;
  const zInt32 iTop = hud.ScaleRounded(8.0f);
  // The two gaps are left out of the centring.
  const zInt32 iFirstX = zInt32(zFloat(iWidth) * 0.5f) - zInt32(zFloat(tab.m_iX) * 0.5f * 3.0f) + hud.ScaleRounded(0.0f);

  // The picture and the title next to it start empty; both are handed to zVhShowWindowPage
  // whenever a tab is shown.
  zCUIPicture* pPicture = zCreateUIPicture(zCResourceHandle(), pWindow);
  pPicture->SetSize(tab);
  pPicture->SetPosition(0, hud.ScaleRounded(128.0f));
  m_pPicture = pPicture;
  m_pTitle = zVhCreateMenuLabel(hud, pWindow, zCStringView(), zCInt2(128, 152), zCInt2(448, 48), kOptionTitleFont, kVhWhite,
                                kAlignLeft, kAlignCentre);

  // Same order as kTabTitles; the loop index picks the builder, the title and the pictures of a
  // tab.
  zCUIWindow* (zCVhOption::*const builders[kTabCount])() = {&zCVhOption::BuildSoundPage, &zCVhOption::BuildVisualPage,
                                                             &zCVhOption::BuildControlsPage};
  for (zInt32 i = 0; i < kTabCount; ++i) {
    zCVhButton* pTab = NewButton(this, hud, pWindow, zVhCategoriesButtonPictures, zCInt2(0, 0), zCInt2(0, 0),
                                 zCStringView(), zCVhButton::Sticky, Bind<&zCVhOption::OnTabClicked, zSUIEvent>(this));
    pTab->SetPicture(zCVhButton::kIconOffset + zCVhButton::Standard, zVhSettingsTabPictures[i]);
    pTab->SetPicture(zCVhButton::kIconOffset + zCVhButton::Disabled, zVhSettingsTabPictures2[i]);
    pTab->SetSize(tab);
    // At a scale of 1 the first tab starts at 640 - 192 = 448, and the next ones follow at 584 and
    // 720, each 128 wide with a gap of 8.
    pTab->SetPosition(iFirstX + i * (tab.m_iX + iGap), iTop);
    // OnTabClicked reads the tab's index back from this id.
    pTab->SetWindowId(std::uintptr_t(i));
    m_apTabButtons[i] = pTab;
    // The tab counts as disabled while its page is being built and becomes Standard afterwards,
    // unless its state was changed in the meantime. Both are direct writes, so no click handler
    // runs.
    WriteState(pTab, zCVhButton::Disabled);
    m_apTabPages[i] = (this->*builders[i])();
    if (pTab->m_eState == zCVhButton::Disabled) WriteState(pTab, zCVhButton::Standard);
  }
  // Comes after the loop because showing a page needs the complete arrays of tabs and pages.
  ShowTab(0);
  return pWindow;
}

// All pages already exist, so changing tabs switches between them and rebuilds nothing. Values set
// on one page are still there on return.
void zCVhOption::ShowTab(zInt32 iTab) {
  m_iCurrentTab = iTab;
  zVhShowWindowPage({m_pRunManager, m_apTabButtons, m_apTabPages, kTabCount, m_pPicture, m_pTitle, zVhSettingsTabPictures,
                     kTabTitles},
                    iTab);
}

void zCVhOption::OnTabClicked(zSUIEvent* pEvent) {
  // A row still waiting for a key would otherwise capture the next key press while its page is
  // hidden.
  CancelRebind();
  const zInt32 iTab = RowOf(pEvent);
  if (iTab >= 0 && iTab < kTabCount) ShowTab(iTab);
}

// Makes the empty area shared by all three pages, below the tabs and the title. In unscaled units
// it runs from 240 to 968 and so stays within the window's height of 976.
zCVhWindowLayer* zCVhOption::CreateTabPage() {
  zCVhGameUiManager& hud = Hud(this);
  zCVhWindowLayer* pPage = new zCVhWindowLayer();
  pPage->m_pLayout = &zUIFixedLayout;
  zCUIWindow::SetParent(pPage, m_pWindow);
  pPage->SetSize(zVhUiSize(hud, 1280, 728));
  const zCInt2 at = zVhUiPosition(hud, 0, 240);
  pPage->SetX(at.m_iX);
  pPage->SetY(at.m_iY);
  return pPage;
}

// Safe to call without a window, since deleting null does nothing. After it, BuildWindow can
// create the window anew.
void zCVhOption::DestroyWindow() {
  // Must come before the delete, because ending a rebind writes to buttons and labels that belong
  // to the window.
  CancelRebind();
  delete m_pWindow;
  m_pWindow = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Sound page

zCUIWindow* zCVhOption::BuildSoundPage() {
  zCUIWindow* pPage = CreateTabPage();
  zCVhGameUiManager& hud = Hud(this);
  // Without settings the sliders start at zero, and SetVolume then ignores their changes.
  const zFloat afVolumes[3] = {m_pLocalSettings ? m_pLocalSettings->m_fSfxVolume : 0.0f,
                               m_pLocalSettings ? m_pLocalSettings->m_fMusicVolume : 0.0f,
                               m_pLocalSettings ? m_pLocalSettings->m_fSpeechVolume : 0.0f};
  const zSTCallback<void(zSUIActionEvent*)> listeners[3] = {
      Bind<&zCVhOption::OnSfxVolumeChanged, zSUIActionEvent>(this),
      Bind<&zCVhOption::OnMusicVolumeChanged, zSUIActionEvent>(this),
      Bind<&zCVhOption::OnSpeechVolumeChanged, zSUIActionEvent>(this)};
  for (zInt32 k = 0; k < 3; ++k) {
    // Each volume takes 168 units: the captions lie at 64, 232 and 400, and the sliders at 120,
    // 288 and 456.
    const zInt32 y = 168 * k;
    NewLabel(hud, pPage, MenuText(hud, kVolumeTitles[k]), zCInt2(320, 64 + y), zCInt2(640, 48), kVhStandardTextColour,
             kAlignLeft);
    zCVhScrollBar* pSlider = zCVhScrollBar::New();
    zCUIWindow::SetParent(pSlider, pPage);
    pSlider->SetSize(zVhUiSize(hud, 512, 24));
    pSlider->SetPosition(zVhUiPosition(hud, 320, 120 + y));
    pSlider->m_iAxis = zCVhScrollBar::kHorizontal;
    // This overload takes a number and sets the slider's value; the call with a point above places
    // the window. The value goes in before the listener is bound, so setting it up cannot reach
    // SetVolume and save the settings.
    pSlider->SetPosition(afVolumes[k]);
    pSlider->SetRatio(0.1f);
    pSlider->SetDefaultPictures();
    pSlider->m_oOnAction.Bind(listeners[k]);
    m_apSoundWindows[2 * k] = pSlider;
    m_apSoundWindows[2 * k + 1] = NewLabel(hud, pPage, zCStringView(), zCInt2(832, 120 + y), zCInt2(128, 48),
                                           kVhStandardTextColour, kAlignCentre);
    // Fills the label by hand, as no change event has been handled yet.
    SetText(m_apSoundWindows[2 * k + 1], Percent(afVolumes[k]));
  }
  return pPage;
}

void zCVhOption::OnSfxVolumeChanged(zSUIActionEvent*) { SetVolume(this, 0); }
void zCVhOption::OnMusicVolumeChanged(zSUIActionEvent*) { SetVolume(this, 1); }
void zCVhOption::OnSpeechVolumeChanged(zSUIActionEvent*) { SetVolume(this, 2); }

// ---------------------------------------------------------------------------------------------------
// Visual page

zCUIWindow* zCVhOption::BuildVisualPage() {
  zCUIWindow* pPage = CreateTabPage();
  zCVhGameUiManager& hud = Hud(this);
  const zCInt2 square(48, 48);
  const struct {
    zInt32 y;
    zCStringView title;
  } rows[4] = {{64, "Option_GraphicVSync"_zl},
               {120, "Option_GraphicShadow"_zl},
               {176, "Option_GraphicDevice"_zl},
               {232, "Option_GraphicResolution"_zl}};
  for (const auto& row : rows)
    NewLabel(hud, pPage, MenuText(hud, row.title), zCInt2(70, row.y), zCInt2(512, 48), kVhStandardTextColour, kAlignRight);

  // A missing settings object counts as both switches off.
  const bool abOn[2] = {m_pLocalSettings && m_pLocalSettings->m_bVSync, m_pLocalSettings && m_pLocalSettings->m_bShadow};
  const zSTCallback<void(zSUIEvent*)> toggles[2][2] = {
      {Bind<&zCVhOption::OnVSyncOn, zSUIEvent>(this), Bind<&zCVhOption::OnVSyncOff, zSUIEvent>(this)},
      {Bind<&zCVhOption::OnShadowOn, zSUIEvent>(this), Bind<&zCVhOption::OnShadowOff, zSUIEvent>(this)}};
  for (zInt32 i = 0; i < 2; ++i) {
    zCVhButton* pToggle = NewButton(this, hud, pPage, zVhFloatingButtonCheck48Pictures, zCInt2(622, rows[i].y), square,
                                    zCStringView(), zCVhButton::Toggle, toggles[i][0]);
    // Toggle buttons report on and off through separate listeners, so each needs its second
    // callback bound here.
    pToggle->m_aoListeners[zCVhButton::OnDeactivatedListener].Bind(toggles[i][1]);
    // Written directly, so that opening the window does not run the on handler and save settings
    // that have not changed.
    if (abOn[i]) WriteState(pToggle, zCVhButton::Active);
  }

  // The chooser starts on the stored device and resolution, or on the defaults.
  m_iVisualSelection = -1;
  m_iVisualSelection2 = -1;
  zCTArray<zSDisplayDevice> devices;
  ListDevices(this, devices);
  const zSDisplayDevice* pChosen = devices.IsEmpty() ? nullptr : &devices[0];
  if (m_pLocalSettings && !m_pLocalSettings->m_sDisplayAdapterName.IsEmpty()) {
    for (zUInt32 i = 0; i < devices.GetCount(); ++i) {
      // The device is stored by name and not by index, so it is found again when the order of the
      // list changes. A name that is no longer listed leaves the index at -1, the default.
      if (devices[i].m_sName == m_pLocalSettings->m_sDisplayAdapterName) {
        pChosen = &devices[i];
        m_iVisualSelection = zInt32(i);
        break;
      }
    }
  }
  zCTArray<zSDisplayMode> modes;
  ListModes(this, pChosen, modes);
  const zCUInt2 stored = m_pLocalSettings ? m_pLocalSettings->m_u2Resolution : zCUInt2();
  for (zUInt32 i = 0; i < modes.GetCount(); ++i) {
    // Matched by size in the same way. The 0 by 0 that stands for the default fits no real mode,
    // so the index stays at -1.
    if (modes[i].m_uWidth == stored.m_uX && modes[i].m_uHeight == stored.m_uY) {
      m_iVisualSelection2 = zInt32(i);
      break;
    }
  }

  const struct {
    zInt32 y;
    zSTCallback<void(zSUIEvent*)> previous, next;
  } choosers[2] = {{176, Bind<&zCVhOption::OnPreviousDevice, zSUIEvent>(this), Bind<&zCVhOption::OnNextDevice, zSUIEvent>(this)},
                   {232, Bind<&zCVhOption::OnPreviousResolution, zSUIEvent>(this),
                    Bind<&zCVhOption::OnNextResolution, zSUIEvent>(this)}};
  for (zInt32 c = 0; c < 2; ++c) {
    // Each chooser fills three entries in a row: the label, then previous, then next. The
    // EVisualWindow values must keep this order, because RefreshDisplayChoices looks the buttons
    // up by them.
    const zInt32 base = c == 0 ? kDeviceLabel : kResolutionLabel;
    m_apVisualWindows[base + 1] = NewButton(this, hud, pPage, zVhFloatingButtonLeft48Pictures, zCInt2(622, choosers[c].y),
                                            square, zCStringView(), zCVhButton::Push, choosers[c].previous);
    m_apVisualWindows[base] = NewLabel(hud, pPage, zCStringView(), zCInt2(710, choosers[c].y), zCInt2(256, 48),
                                       kVhStandardTextColour, kAlignCentre);
    m_apVisualWindows[base + 2] = NewButton(this, hud, pPage, zVhFloatingButtonRight48Pictures, zCInt2(1006, choosers[c].y),
                                            square, zCStringView(), zCVhButton::Push, choosers[c].next);
  }
  // Needs all six chooser windows, since it writes their texts and states.
  RefreshDisplayChoices(this, pChosen);
  NewLabel(hud, pPage, MenuText(hud, "Option_GraphicRestart"_zl), zCInt2(320, 552), zCInt2(640, 140), kRed, kAlignLeft);
  return pPage;
}

// The four handlers differ only in the setter and the value they pass; ApplySwitch does the
// storing and saving.
void zVhOptionVSyncOn(zCVhOption* pOption, zSUIEvent*) { ApplySwitch(pOption, &zCVhLocalSettings::SetVSync, true); }
void zVhOptionVSyncOff(zCVhOption* pOption, zSUIEvent*) { ApplySwitch(pOption, &zCVhLocalSettings::SetVSync, false); }
void zVhOptionShadowOn(zCVhOption* pOption, zSUIEvent*) { ApplySwitch(pOption, &zCVhLocalSettings::SetShadow, true); }
void zVhOptionShadowOff(zCVhOption* pOption, zSUIEvent*) { ApplySwitch(pOption, &zCVhLocalSettings::SetShadow, false); }
void zCVhOption::OnVSyncOn(zSUIEvent* pEvent) { zVhOptionVSyncOn(this, pEvent); }
void zCVhOption::OnVSyncOff(zSUIEvent* pEvent) { zVhOptionVSyncOff(this, pEvent); }
void zCVhOption::OnShadowOn(zSUIEvent* pEvent) { zVhOptionShadowOn(this, pEvent); }
void zCVhOption::OnShadowOff(zSUIEvent* pEvent) { zVhOptionShadowOff(this, pEvent); }

// Selects a device, saves the choice and refreshes the choosers. A negative index or an empty list
// means the default, stored as an empty name. An index past the end is held at the last device, so
// with two devices 2 becomes 1.
void zCVhOption::SetDeviceIndex(zInt32 iIndex) {
  zCTArray<zSDisplayDevice> devices;
  ListDevices(this, devices);
  const zInt32 n = zInt32(devices.GetCount());
  const zSDisplayDevice* pDevice = nullptr;
  if (iIndex < 0 || n == 0) {
    m_iVisualSelection = -1;
    if (m_pLocalSettings) m_pLocalSettings->m_sDisplayAdapterName = zCStringView();
    pDevice = FirstPrimary(devices);
  } else {
    m_iVisualSelection = iIndex >= n ? n - 1 : iIndex;
    pDevice = &devices[zUInt32(m_iVisualSelection)];
    if (m_pLocalSettings) m_pLocalSettings->m_sDisplayAdapterName = pDevice->m_sName;
  }
  // Mode indices belong to one device's list, so a new device always starts at its default
  // resolution, stored as 0 by 0.
  m_iVisualSelection2 = -1;
  if (m_pLocalSettings) m_pLocalSettings->m_u2Resolution = zCUInt2(0, 0);
  SaveSettings(this);
  RefreshDisplayChoices(this, pDevice);
}

// Selects a mode of the chosen device. A negative index means the default, and one past the end is
// held at the last mode, so with ten modes 12 becomes 9.
void zCVhOption::SetResolutionIndex(zInt32 iIndex) {
  zCTArray<zSDisplayDevice> devices;
  ListDevices(this, devices);
  const zSDisplayDevice* pDevice = ChosenDevice(this, devices);
  m_iVisualSelection2 = iIndex < 0 ? -1 : iIndex;
  zCUInt2 resolution(0, 0);
  if (m_iVisualSelection2 >= 0) {
    zCTArray<zSDisplayMode> modes;
    ListModes(this, pDevice, modes);
    // A device without modes falls back to the default; the clamp below would otherwise have no
    // last entry to use.
    if (modes.IsEmpty()) {
      m_iVisualSelection2 = -1;
    } else {
      if (m_iVisualSelection2 >= zInt32(modes.GetCount())) m_iVisualSelection2 = zInt32(modes.GetCount()) - 1;
      const zSDisplayMode& mode = modes[zUInt32(m_iVisualSelection2)];
      resolution = zCUInt2(mode.m_uWidth, mode.m_uHeight);
    }
  }
  // The size is stored and not the index, so that BuildVisualPage can look it up again in a new
  // list.
  if (m_pLocalSettings) m_pLocalSettings->m_u2Resolution = resolution;
  SaveSettings(this);
  RefreshDisplayChoices(this, pDevice);
}

void zCVhOption::OnPreviousDevice(zSUIEvent*) {
  // From device 0 this steps to -1, the default. At the default there is nothing further back.
  if (m_iVisualSelection >= 0) SetDeviceIndex(m_iVisualSelection - 1);
}
// No upper check is needed here because SetDeviceIndex clamps the index. From the default, this
// leads to device 0.
void zCVhOption::OnNextDevice(zSUIEvent*) { SetDeviceIndex(m_iVisualSelection + 1); }
void zCVhOption::OnPreviousResolution(zSUIEvent*) {
  if (m_iVisualSelection2 >= 0) SetResolutionIndex(m_iVisualSelection2 - 1);
}
void zCVhOption::OnNextResolution(zSUIEvent*) { SetResolutionIndex(m_iVisualSelection2 + 1); }

// ---------------------------------------------------------------------------------------------------
// Controls page

zCUIWindow* zCVhOption::BuildControlsPage() {
  // Builds a scrolling page with the reset button, the mouse toggle and one row for each binding,
  // under three headings. The variable y carries the position downwards, and its final value
  // determines how tall the content is.
  zCUIWindow* pPage = CreateTabPage();
  zCVhGameUiManager& hud = Hud(this);
  auto r = [&hud](zInt32 v) { return hud.ScaleRounded(zFloat(v)); };

  zCVhScrollPanel* pScroll = zCVhScrollPanel::New();
  zCUIWindow::SetParent(pScroll, pPage);
  pScroll->SetTitle("ControlScroll"_zl);
  pScroll->SetHudManager(&hud);
  pScroll->SetPosition(zVhUiPosition(hud, 0, 0));
  pScroll->CreateLayers(zVhUiSize(hud, 1280, 728), r(16), r(64), false, false);
  pScroll->UseDefaultBarPictures();
  zCUIWindow* pContent = pScroll->GetScrollingLayer();
  // The width is the page's 1280 less the 16 passed to CreateLayers. The height is provisional and
  // is replaced once the rows have been placed.
  pContent->SetSize(zVhUiSize(hud, 1264, 1000));

  // Placed in pixels from here on: the rows add rounded steps, so that they stay evenly spaced.
  auto Place = [](zCUIWindow* pWindow, zInt32 x, zInt32 y, const zCInt2& size) {
    pWindow->SetPosition(x, y);
    pWindow->SetSize(size);
  };
  const zCInt2 wide(r(656), r(64));
  zCVhButton* pReset = NewButton(this, hud, pContent, zVhMissionButtonPictures, zCInt2(0, 0), zCInt2(0, 0),
                                 MenuText(hud, "Option_ControlReset"_zl), zCVhButton::Push,
                                 Bind<&zCVhOption::OnResetClicked, zSUIEvent>(this));
  Place(pReset, r(200), r(64), wide);

  // At a scale of 1 this is 176: the top margin, the height of the reset button and a gap of 48.
  zInt32 y = r(64) + r(64) + r(48);
  NewLabel(hud, pContent, MenuText(hud, "Option_ControlInvertMouseButton"_zl), zCInt2(0, 0), zCInt2(656, 48),
           kVhStandardTextColour, kAlignRight)
      ->SetPosition(r(200), y);
  // The column to the right of the wide buttons, 872 at a scale of 1. The mouse toggle and all key
  // labels start here.
  const zInt32 iColumn = r(200) + r(16) + r(656);
  zCVhButton* pInvert = NewButton(this, hud, pContent, zVhFloatingButtonCheck48Pictures, zCInt2(0, 0), zCInt2(48, 48),
                                  zCStringView(), zCVhButton::Toggle, Bind<&zCVhOption::OnInvertOn, zSUIEvent>(this));
  pInvert->SetPosition(iColumn, y);
  pInvert->m_aoListeners[zCVhButton::OnDeactivatedListener].Bind(Bind<&zCVhOption::OnInvertOff, zSUIEvent>(this));
  // The stored choice is written directly into the button, so the on handler does not run and save
  // the profile.
  if (const zCVhPlayer* pPlayer = GetPlayer(); pPlayer && pPlayer->m_oControlSettings.m_bInvertMouseButton)
    WriteState(pInvert, zCVhButton::Active);
  m_pInvertMouseButton = pInvert;

  y += r(16) + r(64);
  // The distance from one row to the next: a button of 64 and a gap of 16.
  const zInt32 d = r(64) + r(16);
  for (zInt32 i = 0; i < kBindingRowCount; ++i) {
    // Rows 0 to 6 belong to the camera, 7 to 17 to building, and those from 18 on to actions. At a
    // scale of 1 the first heading lies at 304 and row 0 at 384; row 6 is at 864, so the second
    // heading comes at 992 and row 7 at 1072.
    if (i == 0 || i == 7 || i == 18) {
      y += r(48);
      zCUILabel* pSection = zVhCreateMenuLabel(hud, pContent, MenuText(hud, kSectionTitles[i == 0 ? 0 : i == 7 ? 1 : 2]),
                                               zCInt2(0, 0), zCInt2(0, 0), kOptionTitleFont, kVhWhite, kAlignRight, kAlignCentre);
      Place(pSection, r(200), y, wide);
      y += d;
    }
    const zCString& title = hud.GetMenuText(zCVhControlSettings::GetActionTextIndex(zUInt32(i)));
    zCVhButton* pButton = NewButton(this, hud, pContent, zVhMissionButtonPictures, zCInt2(0, 0), zCInt2(0, 0), title,
                                    zCVhButton::Toggle, Bind<&zCVhOption::OnRowActivated, zSUIEvent>(this));
    pButton->m_aoListeners[zCVhButton::OnDeactivatedListener].Bind(Bind<&zCVhOption::OnRowDeactivated, zSUIEvent>(this));
    // The row number travels in the window id, from which RowOf reads it when the button is
    // activated.
    pButton->SetWindowId(std::uintptr_t(i));
    Place(pButton, r(200), y, wide);
    m_apBindingButtons[i] = pButton;
    // Left empty here; the refresh at the end of this method writes the key names.
    zCUILabel* pLabel = NewLabel(hud, pContent, zCStringView(), zCInt2(0, 0), zCInt2(256, 64), kVhStandardTextColour,
                                 kAlignLeft);
    pLabel->SetPosition(iColumn, y);
    m_apBindingTexts[i] = pLabel;
    y += d;
  }
  // The content ends a fixed margin below the last row. The scroll ratio is updated afterwards
  // because it depends on this height.
  pContent->SetSize(pContent->GetWidth(), y + r(48) + r(64));
  pScroll->UpdateScrollRatio();
  // Comes last, when all labels exist, and fills them from the player's bindings.
  zVhControlListRefresh(this);
  return pPage;
}

// Runs on each update event of the phase, through zVhOptionPhaseEvent. Without an input module it
// does nothing.
void zCVhOption::PollRebindKey() {
  if (const zCInputModule* pInput = zGetInputModule()) PollRebindKeyFrom(pInput->m_aKeys);
}

// Takes the first key that went down, in the order of the key codes, as the new binding of the
// waiting row. At most one key is used per call, so of two pressed together the lower code wins.
// With no row waiting the keys are ignored.
void zCVhOption::PollRebindKeyFrom(const zSInputKey* pKeys) {
  if (m_iBindingRow < 0 || !pKeys) return;
  for (zInt32 iKey = zKEY_A; iKey <= zKEY_PAUSE; ++iKey) {
    if (!pKeys[iKey].m_bWentDown) continue;
    if (iKey == zKEY_CAPS_LOCK || iKey == kPrintScreen) continue;
    // Escape ends the wait and leaves the old binding in place, so it cannot be assigned here
    // itself.
    if (iKey == zKEY_ESCAPE) {
      CancelRebind();
      return;
    }
    const zInt32 iRow = m_iBindingRow;
    // The key is stored before the refresh below, which then replaces the prompt with the new key
    // and also updates the rows that lost it.
    zVhControlListAssignKey(this, iRow, zUInt32(iKey));
    EndRowButton(this, iRow);
    m_iBindingRow = -1;
    zVhControlListRefresh(this);
    return;
  }
}

// ---------------------------------------------------------------------------------------------------
// The binding rows

bool zVhControlRowsConflict(zInt32 iRow, zInt32 iOther) {
  // Rows 12 to 17 and rows 18 to 21 may share a key with each other; every other pair conflicts.
  // Rows 14 and 19 can both hold the same key, while 14 and 3 cannot. The order of the two
  // arguments does not matter.
  const bool bMenu = iRow >= 12 && iRow <= 17, bAction = iRow >= 18 && iRow <= 21;
  const bool bOtherMenu = iOther >= 12 && iOther <= 17, bOtherAction = iOther >= 18 && iOther <= 21;
  return !((bMenu && bOtherAction) || (bAction && bOtherMenu));
}

// Makes a row wait for a key and shows the prompt in its label. Out-of-range rows, such as the -1
// of an event without a window, are ignored.
void zVhControlListBeginRebind(zCVhOption* pOption, zInt32 iRow) {
  if (!pOption || iRow < 0 || iRow >= zCVhOption::kBindingRowCount) return;
  // From here on PollRebindKeyFrom captures keys, even if there is no label to show the prompt.
  pOption->m_iBindingRow = iRow;
  zCUIWindow* pLabel = pOption->m_apBindingTexts[iRow];
  if (!pLabel || !pOption->m_pRunManager) return;
  pLabel->SetTextColor(kVhWhite);
  SetText(pLabel, MenuText(Hud(pOption), "Option_ControlPresskey"_zl));
}

// Gives a key to a row and saves the profile. Conflicting rows that hold the same key are set to
// 0, meaning unassigned, so assigning row 3's key to row 14 leaves row 3 empty, while row 19 would
// keep it.
void zVhControlListAssignKey(zCVhOption* pOption, zInt32 iRow, zUInt32 uKey) {
  zCVhPlayer* pPlayer = pOption ? pOption->GetPlayer() : nullptr;
  if (!pPlayer || iRow < 0 || iRow >= zCVhOption::kBindingRowCount) return;
  zCVhControlSettings& controls = pPlayer->m_oControlSettings;
  for (zInt32 i = 0; i < zCVhOption::kBindingRowCount; ++i)
    if (i != iRow && controls.GetKey(zUInt32(i)) == uKey && zVhControlRowsConflict(iRow, i)) controls.SetKey(zUInt32(i), 0);
  controls.SetKey(zUInt32(iRow), uKey);
  SaveProfile(pOption);
}

// Ends the wait without changing a binding: active row buttons are released and the refresh puts
// the key name back in place of the prompt. It returns at once when no row is waiting, so it can
// be called at any time.
void zVhControlListCancelRebind(zCVhOption* pOption) {
  if (!pOption || pOption->m_iBindingRow < 0) return;
  for (zCVhButton* pButton : pOption->m_apBindingButtons)
    if (pButton && pButton->m_eState == zCVhButton::Active) pButton->Deactivate();
  zVhControlListRefresh(pOption);
  pOption->m_iBindingRow = -1;
}

void zCVhOption::CancelRebind() { zVhControlListCancelRebind(this); }

// Brings the mouse toggle and all key labels in line with the player's control settings. It
// changes no binding and saves nothing itself. Labels that have not been built are skipped.
void zVhControlListRefresh(zCVhOption* pOption) {
  if (!pOption) return;
  const zCVhPlayer* pPlayer = pOption->GetPlayer();
  if (zCVhButton* pToggle = pOption->m_pInvertMouseButton) {
    if (pPlayer && pPlayer->m_oControlSettings.m_bInvertMouseButton)
      pToggle->m_eState = zCVhButton::Active;
    else
      pToggle->Deactivate();
  }
  if (!pOption->m_pRunManager) return;
  for (zInt32 i = 0; i < zCVhOption::kBindingRowCount; ++i) {
    zCUIWindow* pLabel = pOption->m_apBindingTexts[i];
    if (!pLabel) continue;
    // Without a player every row counts as unassigned and is shown in red.
    const zUInt32 uKey = pPlayer ? pPlayer->m_oControlSettings.GetKey(zUInt32(i)) : 0;
    if (uKey == 0) {
      pLabel->SetTextColor(kRed);
      SetText(pLabel, MenuText(Hud(pOption), "Option_ControlUnassigned"_zl));
      continue;
    }
    // The colour is set again each time, because the label may still have the red of an unassigned
    // row or the white of the prompt.
    pLabel->SetTextColor(kVhStandardTextColour);
    SetText(pLabel, Str(zGetKeyName(zInt32(uKey))) + " (" + Str(zGetKeyShortName(zInt32(uKey))) + ")");
  }
}

void zVhControlListOnRowActivated(zCVhOption* pOption, zSUIEvent* pEvent) {
  // Only one row can wait at a time, so an earlier wait is ended before the new one begins.
  zVhControlListCancelRebind(pOption);
  zVhControlListBeginRebind(pOption, RowOf(pEvent));
}

// Switching off the button of the waiting row cancels the wait, just as Escape does.
void zVhControlListOnRowDeactivated(zCVhOption* pOption, zSUIEvent*) { zVhControlListCancelRebind(pOption); }

void zVhControlListOnInvertOn(zCVhOption* pOption, zSUIEvent*) {
  if (pOption) pOption->SetInvertMouse(true);
}

void zVhControlListOnInvertOff(zCVhOption* pOption, zSUIEvent*) {
  if (pOption) pOption->SetInvertMouse(false);
}

// Restores the default bindings and saves the profile. A waiting row is released first, so that
// the next key press cannot overwrite a default that was just restored. The refresh runs even
// without a player.
void zVhControlListOnReset(zCVhOption* pOption, zSUIEvent*) {
  if (!pOption) return;
  zVhControlListCancelRebind(pOption);
  if (zCVhPlayer* pPlayer = pOption->GetPlayer()) {
    pPlayer->m_oControlSettings.ResetToDefaults();
    pPlayer->Save();
  }
  zVhControlListRefresh(pOption);
}

// The null event is allowed because the reset handler does not look at it.
void zVhControlListResetDefaults(zCVhOption* pOption) { zVhControlListOnReset(pOption, nullptr); }

// Prepares the option window and puts it into the board. Settings and sounds are assigned before
// BuildWindow, which reads them for the initial values and for each button. If the game is not a
// zCVhGame there are no settings: the pages show zero volumes and cleared switches, and their
// changes are not saved.
void zVhHostOptionWindow(zCVhGameUiManager& hud, zCVhBoard* pBoard, zCVhOption& option, zIGame* pGame,
                         const zCVhGameScene* pScene) {
  auto* pVhGame = dynamic_cast<zCVhGame*>(pGame);
  option.m_pLocalSettings = pVhGame ? &pVhGame->m_oLocalSettings : nullptr;
  option.m_pSounds = zVhMenuSounds(pScene);
  zVhHostInBoard(hud, pBoard, option.BuildWindow());
}

// Connects the window to the phase that shows it: an update looks for the key of a waiting row,
// and leaving ends the wait so that it does not carry over to the next visit. Other events are
// ignored.
void zVhOptionPhaseEvent(zCVhOption& option, zUInt32 uEvent) {
  if (uEvent == kGamePhaseLeave)
    option.CancelRebind();
  else if (uEvent == kGamePhaseUpdate)
    option.PollRebindKey();
}
