#pragma once
// The option window: three tabs over the sound, visual and controls pages. Every change applies and
// is saved at once: the machine's settings to "LocalSettings.sav", the bindings to the player's
// profile. The record (zCVhOption) and its operations are here, beside the settings and the profile
// they change; nothing below the game flow reads it.

#include "common/core/zArray.h"
#include "engine/glengine/zDisplay.h"
#include "engine/glengine/zGlWindow.h"
#include "common/reflection/zReflect.h"
#include "game/board/zVhWindowRecords.h"

class zCUIWindow;
class zCVhBoard;
class zCVhButton;
class zCVhGameScene;
class zCVhGameUiManager;
class zCVhLocalSettings;
class zCVhPlayer;
class zCVhRunManager;
class zCVhScrollBar;
class zIVhSoundLibrary;
struct zSInputKey;
struct zSUIActionEvent;
struct zSUIEvent;
class zIGame;

// The display devices and their modes the visual page offers; tests give their own.
struct zSVhDisplaySource {
  void (*m_pfnDevices)(zCTArray<zSDisplayDevice>& out) = &zEnumDisplayDevices;
  zwin::ModeLister m_oModes = &zwin::ListDisplayModes;
};

class zCVhOption {
  Z_REFLECT(zCVhOption, zCNullClass, 0x2c96e7a, concrete)

 public:
  // The label "Option" and version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  static constexpr zInt32 kTabCount = 3;
  static constexpr zInt32 kBindingRowCount = 22;

  virtual ~zCVhOption() = default;

  // Gives the HUD manager and its UI scale; set by the owning state.
  zCVhRunManager* m_pRunManager = nullptr;
  zUInt32 m_uReserved = 0;
  zCVhWindowLayer* m_pWindow = nullptr;
  zCVhButton* m_apTabButtons[kTabCount] = {};
  zInt32 m_iCurrentTab = -1;
  zCUIWindow* m_pPicture = nullptr;
  zCUIWindow* m_pTitle = nullptr;
  // 0 sound, 1 visual, 2 control.
  zCUIWindow* m_apTabPages[kTabCount] = {};
  zCUIWindow* m_apSoundWindows[6] = {};
  zInt32 m_iVisualSelection = -1;
  zInt32 m_iVisualSelection2 = -1;
  zCUIWindow* m_apVisualWindows[6] = {};
  zCVhButton* m_pInvertMouseButton = nullptr;
  // One key button and one text window per key binding; the bindings list uses the buttons.
  zCVhButton* m_apBindingButtons[kBindingRowCount] = {};
  zCUIWindow* m_apBindingTexts[kBindingRowCount] = {};
  // The binding row waiting for a key, -1 for none.
  zInt32 m_iBindingRow = -1;
  // A binding waits for its key; that key, Escape included, is the binding's alone.
  bool WaitsForKey() const { return m_iBindingRow >= 0; }

  // Where the window's changes go, set by the owning state with the run manager: the machine's
  // settings, the display enumeration (null: the window system's) and the buttons' sounds. The
  // player profile is the run manager's.
  zCVhLocalSettings* m_pLocalSettings = nullptr;
  const zSVhDisplaySource* m_pDisplaySource = nullptr;
  zIVhSoundLibrary* m_pSounds = nullptr;

  // ---- The window ------------------------------------------------------------------------------
  // The three tabs' pages, then the sound page shown; returns the window layer.
  zCVhWindowLayer* BuildWindow();
  // One tab shown as the help book shows a page (zCVhHelpbook::ShowPage), over the three tabs.
  void ShowTab(zInt32 iTab);
  void SelectTab(zInt32 iTab) { ShowTab(iTab); }
  // Ends a waiting rebind, then shows the tab of the clicked button's id.
  void OnTabClicked(zSUIEvent* pEvent);
  // A page layer of the window: trunc(1280 s) x trunc(728 s) at (R(0), R(240)), the position
  // written as it stands.
  zCVhWindowLayer* CreateTabPage();
  zCUIWindow* CreatePage() { return CreateTabPage(); }
  void DestroyWindow();
  zCUIWindow* BuildSoundPage();
  zCUIWindow* BuildVisualPage();
  zCUIWindow* BuildControlsPage();

  // Sound page: the slider k (0 effects, 1 music, 2 speech) and its percentage label.
  zCVhScrollBar* GetVolumeSlider(zInt32 k) const;
  zCUIWindow* GetVolumeLabel(zInt32 k) const { return m_apSoundWindows[2 * k + 1]; }
  void OnSfxVolumeChanged(zSUIActionEvent* pEvent);
  void OnMusicVolumeChanged(zSUIActionEvent* pEvent);
  void OnSpeechVolumeChanged(zSUIActionEvent* pEvent);

  // Visual page: the device index is m_iVisualSelection, the resolution index m_iVisualSelection2
  // (-1 the default); m_apVisualWindows holds the device label with its previous and next
  // buttons, then the same three of the resolution.
  enum EVisualWindow : zInt32 { kDeviceLabel, kPreviousDevice, kNextDevice, kResolutionLabel, kPreviousResolution,
                                kNextResolution };
  zCVhButton* GetVisualButton(EVisualWindow e) const;
  void OnVSyncOn(zSUIEvent* pEvent);
  void OnVSyncOff(zSUIEvent* pEvent);
  void OnShadowOn(zSUIEvent* pEvent);
  void OnShadowOff(zSUIEvent* pEvent);
  void SetDeviceIndex(zInt32 iIndex);
  void SetResolutionIndex(zInt32 iIndex);
  void OnPreviousDevice(zSUIEvent* pEvent);
  void OnNextDevice(zSUIEvent* pEvent);
  void OnPreviousResolution(zSUIEvent* pEvent);
  void OnNextResolution(zSUIEvent* pEvent);

  // zVhControlListCancelRebind.
  void CancelRebind();
  // Controls page: the listeners of the binding buttons, the reset button and the invert toggle.
  void OnRowActivated(zSUIEvent* pEvent);
  void OnRowDeactivated(zSUIEvent* pEvent);
  void OnResetClicked(zSUIEvent* pEvent);
  void OnInvertOn(zSUIEvent* pEvent);
  void OnInvertOff(zSUIEvent* pEvent);
  void SetInvertMouse(bool bInvert);
  // Once a frame while a row waits: the lowest keyboard key that went down.
  void PollRebindKey();
  void PollRebindKeyFrom(const zSInputKey* pKeys);
  zCVhPlayer* GetPlayer() const;
};

// The binding rows' operations of the controls page: the rebind begun, a key assigned (cleared from
// the rows of its conflict groups, the profile saved), the waiting row let go without a change,
// the toggle and every label redrawn from the profile.
void zVhControlListBeginRebind(zCVhOption* pOption, zInt32 iRow);
void zVhControlListAssignKey(zCVhOption* pOption, zInt32 iRow, zUInt32 uKey);
void zVhControlListCancelRebind(zCVhOption* pOption);
void zVhControlListRefresh(zCVhOption* pOption);
// Rows conflict unless one is a build-menu slot (12-17) and the other an action (18-21).
bool zVhControlRowsConflict(zInt32 iRow, zInt32 iOther);

// The listeners of the controls and visual pages. A row button turned on waits for a key (another
// waiting row let go first), turned off lets it go; the mouse-button toggle and the reset let a
// wait go, change the profile and save it; the two graphics switches apply at once and save the
// machine's settings. A save that fails keeps the change in memory and the old file whole.
void zVhControlListOnRowActivated(zCVhOption* pOption, zSUIEvent* pEvent);
void zVhControlListOnRowDeactivated(zCVhOption* pOption, zSUIEvent* pEvent);
void zVhControlListOnInvertOn(zCVhOption* pOption, zSUIEvent* pEvent);
void zVhControlListOnInvertOff(zCVhOption* pOption, zSUIEvent* pEvent);
void zVhControlListOnReset(zCVhOption* pOption, zSUIEvent* pEvent);
void zVhOptionShadowOn(zCVhOption* pOption, zSUIEvent* pEvent);
void zVhOptionShadowOff(zCVhOption* pOption, zSUIEvent* pEvent);
void zVhOptionVSyncOn(zCVhOption* pOption, zSUIEvent* pEvent);
void zVhOptionVSyncOff(zCVhOption* pOption, zSUIEvent* pEvent);
// The reset button's listener under the window builder's name.
void zVhControlListResetDefaults(zCVhOption* pOption);

// The option window built into its board: changes to the machine's settings go to the game's
// (none without the game), the buttons sound through the scene's library. The record's run manager
// is set before.
void zVhHostOptionWindow(zCVhGameUiManager& hud, zCVhBoard* pBoard, zCVhOption& option, zIGame* pGame,
                         const zCVhGameScene* pScene);
// The option window's share of the phase that shows it: while a binding waits, each update gives it
// the first key that went down; leaving gives the wait up (it would take the next key pressed
// anywhere else), the old key staying.
void zVhOptionPhaseEvent(zCVhOption& option, zUInt32 uEvent);
