#pragma once
// The records of three of the game's windows: the option window, the logbook and the help book.
// The campaign and pause states embed one of each; the window builders fill them with the windows
// they make and the states tear those windows down again. None is saved: each is a plain reflected
// class that the registry can still make, copy and destroy by its class id.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/reflection/zReflect.h"

class zCUIWindow;
class zCVhButton;
class zCVhLogbookListButton;
class zCVhRunManager;
class zCVhScrollPanel;
class zCVhWindowLayer;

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
};

class zCVhHelpbook {
  Z_REFLECT(zCVhHelpbook, zCNullClass, 0x2c8b6e2, concrete)

 public:
  // The label "Helpbook" and version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  static constexpr zInt32 kPageCount = 7;

  virtual ~zCVhHelpbook() = default;

  zCVhRunManager* m_pRunManager = nullptr;
  zUInt32 m_uReserved = 0;
  zCVhWindowLayer* m_pWindow = nullptr;
  // Button i carries the id i.
  zCVhButton* m_apPageButtons[kPageCount] = {};
  zInt32 m_iCurrentPage = -1;
  zCUIWindow* m_pPicture = nullptr;
  zCUIWindow* m_pTitle = nullptr;
  zCUIWindow* m_apPages[kPageCount] = {};
};

class zCVhLogbook {
  Z_REFLECT(zCVhLogbook, zCNullClass, 0x2c8e9aa, concrete)

 public:
  // The label "Logbook" and version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  static constexpr zInt32 kCategoryCount = 5;

  zCVhLogbook() = default;
  // The category lists are the record's own: a copy holds copies of them.
  zCVhLogbook(const zCVhLogbook&) = default;
  zCVhLogbook& operator=(const zCVhLogbook&) = default;
  virtual ~zCVhLogbook() = default;

  zCVhRunManager* m_pRunManager = nullptr;
  zUInt32 m_uReserved = 0;
  // Set by the builder: true for the campaign screen, false for the pause menu.
  bool m_bCampaign = true;
  // Called, when set, once the player has chosen a list entry and its page is shown.
  zSTCallback<void(zCVhLogbook*)> m_oOnEntryShown;
  zCVhWindowLayer* m_pWindow = nullptr;
  zCVhButton* m_apCategoryButtons[kCategoryCount] = {};
  zInt32 m_iCurrentCategory = -1;
  zCUIWindow* m_pCategoryPicture = nullptr;
  zCUIWindow* m_pCategoryTitle = nullptr;
  zCUIWindow* m_apCategoryLists[kCategoryCount] = {};
  // The id of the selected list button, -1 for none.
  zInt32 m_iSelectedEntry = -1;
  zCTArray<zCVhLogbookListButton*> m_aapCategoryEntries[kCategoryCount];
  zCUIWindow* m_pDetail = nullptr;
  zCVhScrollPanel* m_pDescriptionPanel = nullptr;
  zCUIWindow* m_pDescriptionText = nullptr;
};

// The hosted windows of the option, help-book and logbook boards, as empty layers in the parent
// that their records keep. The pages, tabs and entries are filled in by the windows' own builders.
zCVhWindowLayer* zVhBuildOptionWindow(zCVhOption& option, zCUIWindow* pParent);
zCVhWindowLayer* zVhBuildHelpbookWindow(zCVhHelpbook& helpbook, zCUIWindow* pParent);
// Campaign mode on the campaign screen, in-game mode on the pause screen.
zCVhWindowLayer* zVhBuildLogbookWindow(zCVhLogbook& logbook, zCUIWindow* pParent, bool bCampaign);

// The key binding waiting for a key stops waiting; the binding keeps the key it had.
void zVhControlListCancelRebind(zCVhOption& option);
// While a binding waits: the first keyboard key (ids 1 to 83) that went down in this frame's poll
// ends the wait and is answered; Escape ends it answering 0 (the old key stays); Caps lock and
// PrintScreen are passed over. 0 while nothing was pressed or nothing waits.
zInt32 zVhControlListCaptureKey(zCVhOption& option);
