/*
 * Switches pages for tabbed windows such as the help book, and keeps the logbook's description,
 * entry order and widget pointers. A page button's event gives a window id, which ShowPage passes
 * as the page number to zVhShowWindowPage. The logbook owns just its window; its other widget
 * pointers lead into that window and end with it.
 */
#include "game/board/zVhWindowRecords.h"

#include "common/reflection/zMetaClass.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/board/zVhLogbookListButton.h"

#include <algorithm>

void zCVhHelpbook::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Helpbook"_zl);
  meta->SetVersion(1, 0);
}

void zCVhLogbook::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Logbook"_zl);
  meta->SetVersion(1, 0);
}


// ---------------------------------------------------------------------------------------------------
// Page switches of the help book and the option window

namespace {

// Indexed by page, so the order has to match the page buttons, the pages and zVhHelpTabPictures.
const zCStringView kHelpTitleKeys[zCVhHelpbook::kPageCount] = {
    "HelpBook_View"_zl, "HelpBook_Construction"_zl, "HelpBook_Economy"_zl, "HelpBook_Actions"_zl,
    "HelpBook_Radar"_zl, "HelpBook_Track"_zl, "HelpBook_Energy"_zl};

// Gives -1 without an event or window, which zVhShowWindowPage treats as no page.
zInt32 IdOf(const zSUIEvent* pEvent) {
  return pEvent && pEvent->m_pWindow ? zInt32(pEvent->m_pWindow->GetWindowIdRef()) : -1;
}

}  // namespace

// The window's arrays run in parallel with m_iCount entries, and null buttons or pages are
// skipped. An index out of range hides every page and leaves picture and title as they were.
void zVhShowWindowPage(const zSVhPagedWindow& window, zInt32 iPage) {
  // Every page but the new one goes first, so the old page is hidden before the new one shows.
  for (zInt32 i = 0; i < window.m_iCount; ++i) {
    if (i == iPage) continue;
    zCVhButton* pButton = window.m_apButtons[i];
    if (pButton && pButton->m_eState == zCVhButton::Active) pButton->Deactivate();
    if (window.m_apPages[i]) window.m_apPages[i]->SetVisible(false, true);
  }
  if (iPage < 0 || iPage >= window.m_iCount) return;
  if (zCVhButton* pButton = window.m_apButtons[iPage]) pButton->m_eState = zCVhButton::Active;
  if (window.m_apPages[iPage]) window.m_apPages[iPage]->SetVisible(true, true);
  if (auto* pPicture = dynamic_cast<zCUIPicture*>(window.m_pPicture))
    pPicture->SetTexture(window.m_aPictures[iPage].m_hResource);
  if (window.m_pTitle && window.m_pRunManager) {
    const zUInt32 uKey = zVhFindMenuKey(window.m_aTitleKeys[iPage]);
    static const zCString s_empty;
    // ~0u means the key was not found, and the title is then emptied rather than left from the
    // previous page.
    window.m_pTitle->SetTitle(uKey == ~0u ? s_empty : window.m_pRunManager->GetHudManager().GetMenuText(uKey));
  }
}

void zCVhHelpbook::ShowPage(zInt32 iPage) {
  m_iCurrentPage = iPage;
  zVhShowWindowPage({m_pRunManager, m_apPageButtons, m_apPages, kPageCount, m_pPicture, m_pTitle, zVhHelpTabPictures,
                     kHelpTitleKeys},
                    iPage);
}

void zCVhHelpbook::OnPageButton(zSUIEvent* pEvent) { ShowPage(IdOf(pEvent)); }

// ---------------------------------------------------------------------------------------------------
// The logbook

void zCVhLogbook::Release() {
  // Deleting null does nothing, so a second call has no effect. FreeStorage drops only the lists
  // of pointers, as the buttons went with the window.
  delete m_pWindow;
  m_pWindow = nullptr;
  // The window took every widget the record points to with it.
  m_pDetail = nullptr;
  m_pDescriptionPanel = nullptr;
  m_pDescriptionText = nullptr;
  for (zCTArray<zCVhLogbookListButton*>& entries : m_aapCategoryEntries) entries.FreeStorage();
}

// Text and scrolling layer get the same fixed height, with automatic height off first so that it
// cannot override it. The scroll ratio is updated afterwards because it depends on the new height.
void zCVhLogbook::SetDescription(const zCStringView& text, zInt32 iHeight) {
  if (m_pDescriptionText) m_pDescriptionText->SetTitle(text);
  zCUIWindow* apSized[2] = {m_pDescriptionText, m_pDescriptionPanel ? m_pDescriptionPanel->GetScrollingLayer() : nullptr};
  for (zCUIWindow* pWindow : apSized) {
    if (!pWindow) continue;
    pWindow->SetAutoHeight(false);
    if (pWindow->GetHeight() != iHeight) pWindow->SetHeight(iHeight);
  }
  if (!m_pDescriptionPanel) return;
  m_pDescriptionPanel->UpdateScrollRatio();
  if (zCVhScrollBar* pBar = m_pDescriptionPanel->GetScrollBar()) {
    // Any position from 0 to 1 ends at 0: 0.6 - 1 is -0.4, clamped to 0. A new text thus starts at
    // position 0, and the event sent by hand tells the bar's listeners.
    pBar->SetPosition(std::clamp(pBar->GetPosition() - 1.0f, 0.0f, 1.0f));
    zSUIActionEvent event{pBar, 0};
    pBar->Notify(&event);
  }
}

zInt32 zVhCompareLogbookEntries(const zCVhLogbookListButton* pA, const zCVhLogbookListButton* pB) {
  const zUInt32 a = pA->m_uSortKey, b = pB->m_uSortKey;
  // Compared rather than subtracted, since the keys are unsigned and 3 - 5 would wrap to a large
  // number.
  return a < b ? -1 : a > b ? 1 : 0;
}

void zVhSortLogbookEntries(zCTArray<zCVhLogbookListButton*>& entries) {
  // std::sort is not stable, so entries with equal keys may end up in either order. Null entries
  // are not allowed, as the comparison reads both keys.
  std::sort(entries.begin(), entries.end(), [](const zCVhLogbookListButton* a, const zCVhLogbookListButton* b) {
    return zVhCompareLogbookEntries(a, b) < 0;
  });
}
