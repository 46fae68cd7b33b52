/*
 * Checks the help book and logbook records: their fresh values, copying, opening, page switching,
 * clearing, releasing and sort order. The first tests work on bare records without a HUD. The
 * later ones build real windows on a HUD layer through RecordScene and HelpScene, wire them into
 * the record's fields by hand and then call one operation. What the operation did is read back
 * from window states, titles, textures and a log of visibility events. The scenes lend their own
 * members to global text and picture tables, so each scene takes those handles back in its
 * destructor.
 */
#include "game/board/zVhWindowRecords.h"

#include <gtest/gtest.h>

TEST(zVhWindowRecords, FreshRecordsSelectNothing) {
  const zCVhHelpbook help;
  EXPECT_EQ(help.m_iCurrentPage, -1);

  const zCVhLogbook log;
  EXPECT_TRUE(log.m_bCampaign);
  EXPECT_EQ(log.m_iCurrentCategory, -1);
  EXPECT_EQ(log.m_iSelectedEntry, -1);
  EXPECT_FALSE(log.m_oOnPurchase.IsSet());
}

TEST(zVhWindowRecords, ACopiedLogbookOwnsCopiesOfItsFiveLists) {
  // Made on the heap so that it can be deleted before the copy is looked at; a copy sharing the
  // lists' storage would then read freed memory.
  auto* log = new zCVhLogbook();
  // An invented address is enough, because the entry is only stored and compared, never
  // dereferenced.
  auto* entry = reinterpret_cast<zCVhLogbookListButton*>(0x10);
  for (zInt32 i = 0; i < zCVhLogbook::kCategoryCount; ++i) {
    // List i gets i + 1 entries, one in list 0 and three in list 2, so lists swapped or merged by
    // the copy show up as wrong counts.
    for (zInt32 n = 0; n <= i; ++n) log->m_aapCategoryEntries[i].Append(entry);
  }
  log->m_iSelectedEntry = 3;

  const zCVhLogbook copy(*log);
  delete log;  // the copy must not lean on the original's storage
  EXPECT_EQ(copy.m_iSelectedEntry, 3);
  for (zInt32 i = 0; i < zCVhLogbook::kCategoryCount; ++i) {
    ASSERT_EQ(copy.m_aapCategoryEntries[i].GetCount(), zUInt(i + 1)) << i;
    // Index i is the last entry of a list of i + 1, so the whole length must have been copied.
    EXPECT_EQ(copy.m_aapCategoryEntries[i][i], entry);
  }
}

TEST(zVhWindowRecords, TheLogbookOpensOnTheListWithNothingSelectedOrOnTheGivenEntry) {
  const struct {
    zInt32 iKind, iEntry, iSelected;
  } cases[] = {{kVhLogbookEntryPage, 7, 7}, {kVhLogbookListPage, 7, -1}, {0, 2, 2}};
  for (const auto& c : cases) {
    zCVhLogbook log;
    // Starts at 5, a value no case expects, so the result must come from the call. Only the list
    // page drops the given entry and ends at -1; kind 0 keeps its entry 2 just as the entry page
    // keeps 7.
    log.m_iSelectedEntry = 5;
    zVhLogbookOpenPage(log, c.iKind, c.iEntry);
    EXPECT_EQ(log.m_iSelectedEntry, c.iSelected) << c.iKind;
  }
}

// ---------------------------------------------------------------------------------------------------
// The records' operations on windows made by hand: the help book's page switch, the option tab's
// page, the logbook's cleared detail and its lists' order.

#include "common/files/zLocalText.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/board/zVhLogbookListButton.h"
#include "game/run/zVhRunManager.h"

#include <string>
#include <vector>

namespace {

std::string Title(zCUIWindow* pWindow) {
  const zCString& s = pWindow->GetTitleRef();
  // Built from pointer and length, so the text compares by content and prints readably when a
  // check fails.
  return std::string(s.GetText(), s.GetLength());
}

// The menu workbook with the help book's seven titles ("View" for "HelpBook_View" and so on),
// behind the static reference the HUD takes it from; it outlives the HUD that took it.
struct HelpTexts {
  zCLocalText m_oText;
  HelpTexts() {
    for (const char* key : {"HelpBook_View", "HelpBook_Construction", "HelpBook_Economy", "HelpBook_Actions",
                            "HelpBook_Radar", "HelpBook_Track", "HelpBook_Energy"}) {
      m_oText.m_aIds.Append(zCString(zCStringView::FromSz(key)));
      // The offset 9 skips the characters of "HelpBook_", so "HelpBook_Track" reads "Track". Id
      // and sentence are appended in pairs because a text is found by the same index in both
      // arrays.
      m_oText.m_aSentences.Append(zCString(zCStringView::FromSz(key + 9)));
    }
    m_oText.m_uLoaded = 1;
    zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource = &m_oText;
  }
  // The global workbook table points at m_oText, a member of this object, so the handle is
  // released before the member is destroyed.
  ~HelpTexts() { zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource.Release(); }
};

// A run manager whose HUD stands on a desktop of that height, with the texts above.
struct RecordScene {
  // Declared first and therefore destroyed last: the run manager's HUD, which takes these texts,
  // is gone by then.
  HelpTexts m_oTexts;
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCVhRunManager m_oRun;
  zCUIWindow* m_pLayer = nullptr;

  explicit RecordScene(zInt32 iHeight) {
    // A 16:9 desktop: height 1440 gives width 2560, and 1080 gives 1920. The multiplication comes
    // first because 16 / 9 alone would be 1 in integers.
    m_pDesktop->SetSize(iHeight * 16 / 9, iHeight);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pDesktop);
    // HelpTexts has already filled the menu workbook, since members are built before this body
    // runs; taken any earlier, the titles would be missing.
    Hud().TakeWorkbooks();
    m_pLayer = Hud().GetLayer("MidLayer"_zl);
  }
  // Runs before the members are destroyed, so the layers go while the desktop and the texts still
  // exist.
  ~RecordScene() { Hud().DestroyLayers(); }
  zCVhGameUiManager& Hud() { return m_oRun.m_oHudManager; }
  // Hangs the window under the middle layer and returns it with its own type, so creation,
  // parenting and assignment fit in one expression. The scene itself keeps no list of what it
  // added.
  template <class T>
  T* Add(T* pWindow) {
    zCUIWindow::SetParent(pWindow, m_pLayer);
    return pWindow;
  }
};

// A help book with its seven buttons, pages, picture and title; every page shown at first.
struct HelpScene : RecordScene {
  // Stand-ins for the seven page pictures, told apart by their addresses.
  zCLocalText m_aoPictures[zCVhHelpbook::kPageCount];
  zCVhHelpbook m_oBook;
  std::vector<std::string> m_asLog;

  HelpScene() : RecordScene(1440) {
    m_oBook.m_pRunManager = &m_oRun;
    for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) {
      m_oBook.m_apPageButtons[i] = Add(zCVhButton::New());
      // The id equals the index. OnPageButton finds its page by it, and the visibility log names
      // windows with it.
      m_oBook.m_apPageButtons[i]->SetWindowId(std::uintptr_t(i));
      m_oBook.m_apPages[i] = Add(zNewUIWindow());
      m_oBook.m_apPages[i]->SetWindowId(std::uintptr_t(i));
      m_oBook.m_apPages[i]->m_oOnVisibility.Bind(zSTCallback<void(zSUIVisibilityEvent*)>::Bind<&HelpScene::OnVisibility>(this));
    }
    m_oBook.m_pPicture = Add(zNewUIPicture());
    m_oBook.m_pTitle = Add(zNewUILabel());
    // The picture table is global, so these handles to the scene's own members have to be released
    // again in the destructor.
    for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) zVhHelpTabPictures[i].m_hResource = &m_aoPictures[i];
  }
  ~HelpScene() {
    // The picture window belongs to the base scene's layers and outlives m_aoPictures, because a
    // derived class's members are destroyed before its base. Its texture is therefore dropped
    // here, while the pictures still exist.
    static_cast<zCUIPicture*>(m_oBook.m_pPicture)->SetTexture(zCResourceHandle());
    for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) zVhHelpTabPictures[i].m_hResource.Release();
  }
  void OnVisibility(zSUIVisibilityEvent* pEvent) {
    // One entry per event, such as "hide 2", which lets a test compare the exact order and number
    // of changes.
    m_asLog.push_back((pEvent->m_bVisible ? "show " : "hide ") + std::to_string(pEvent->m_pWindow->GetWindowIdRef()));
  }
  zIResource* Picture() { return static_cast<zCUIPicture*>(m_oBook.m_pPicture)->GetTexture().Peek(); }
  zCVhButton::EState State(zInt32 i) { return m_oBook.m_apPageButtons[i]->GetState(); }
};

}  // namespace

TEST(zVhWindowRecords, AHelpPageSwitchHidesTheOldPageBeforeTheNewOneShowsAndTouchesOnlyTheActiveButton) {
  HelpScene scene;
  scene.m_oBook.ShowPage(2);
  scene.m_oBook.m_apPageButtons[6]->m_eState = zCVhButton::Disabled;
  // Leaves page 2 as the only visible page, whatever the windows started with; the log is then
  // cleared so that these changes do not count.
  for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) scene.m_oBook.m_apPages[i]->SetVisible(i == 2, true);
  scene.m_asLog.clear();

  scene.m_oBook.ShowPage(5);
  EXPECT_EQ(scene.m_oBook.m_iCurrentPage, 5);
  EXPECT_EQ(scene.State(2), zCVhButton::Standard);
  EXPECT_EQ(scene.State(5), zCVhButton::Active);
  EXPECT_EQ(scene.State(6), zCVhButton::Disabled) << "a button that was not Active is left alone";
  // The whole log is compared, so the five pages that were already hidden must raise no event at
  // all.
  EXPECT_EQ(scene.m_asLog, (std::vector<std::string>{"hide 2", "show 5"}));
  EXPECT_EQ(Title(scene.m_oBook.m_pTitle), "Track");
  EXPECT_EQ(scene.Picture(), &scene.m_aoPictures[5]);

  // The same page again keeps its button Active and applies its picture and title again.
  scene.m_oBook.m_pTitle->SetTitle("x"_zl);
  // Emptied like the title above, because values left over from the first call would satisfy the
  // checks below.
  static_cast<zCUIPicture*>(scene.m_oBook.m_pPicture)->SetTexture(zCResourceHandle());
  scene.m_oBook.ShowPage(5);
  EXPECT_EQ(scene.State(5), zCVhButton::Active);
  EXPECT_TRUE(scene.m_oBook.m_apPages[5]->IsVisible());
  EXPECT_EQ(Title(scene.m_oBook.m_pTitle), "Track");
  EXPECT_EQ(scene.Picture(), &scene.m_aoPictures[5]);
}

TEST(zVhWindowRecords, AHelpPageOutsideTheBookHidesEveryPageAndKeepsPictureAndTitle) {
  // The valid pages are 0 to 6. 7 is the first index past them, -1 is the value of a fresh book,
  // and 9 lies further out.
  for (zInt32 iPage : {9, -1, 7}) {
    SCOPED_TRACE(iPage);
    HelpScene scene;
    scene.m_oBook.ShowPage(3);
    scene.m_oBook.ShowPage(iPage);
    // The number is stored as given, not clamped to the range.
    EXPECT_EQ(scene.m_oBook.m_iCurrentPage, iPage);
    for (zInt32 i = 0; i < zCVhHelpbook::kPageCount; ++i) {
      EXPECT_FALSE(scene.m_oBook.m_apPages[i]->IsVisible()) << i;
      EXPECT_NE(scene.State(i), zCVhButton::Active) << i;
    }
    EXPECT_EQ(Title(scene.m_oBook.m_pTitle), "Actions");
    EXPECT_EQ(scene.Picture(), &scene.m_aoPictures[3]);
  }
}

TEST(zVhWindowRecords, APageButtonShowsThePageOfItsId) {
  HelpScene scene;
  // The event carries nothing but its window, so page 4 can only come from the button's id.
  zSUIEvent event{scene.m_oBook.m_apPageButtons[4]};
  scene.m_oBook.OnPageButton(&event);
  EXPECT_EQ(scene.m_oBook.m_iCurrentPage, 4);
  EXPECT_EQ(Title(scene.m_oBook.m_pTitle), "Radar");
}

TEST(zVhWindowRecords, ClearingTheLogbookDetailDropsTheSelectionThePageAndScrollsToTheTop) {
  // The detail window is optional: the clearing must give the same result when there is none to
  // destroy.
  for (bool bDetail : {true, false}) {
    SCOPED_TRACE(bDetail);
    RecordScene scene(1080);
    zCVhLogbook log;
    log.m_pRunManager = &scene.m_oRun;
    log.m_iCurrentCategory = 1;
    log.m_iSelectedEntry = 12;
    zCVhLogbookListButton* apButtons[3];
    for (zCVhLogbookListButton*& pButton : apButtons) {
      pButton = scene.Add(new zCVhLogbookListButton());
      log.m_aapCategoryEntries[1].Append(pButton);
    }
    apButtons[1]->m_eState = zCVhButton::Active;
    // Only an Active button of the current list goes back to Standard, so this Disabled one has to
    // stay as it is.
    apButtons[2]->m_eState = zCVhButton::Disabled;
    // Another category's Active button is not the current list's.
    zCVhLogbookListButton* pOther = scene.Add(new zCVhLogbookListButton());
    pOther->m_eState = zCVhButton::Active;
    log.m_aapCategoryEntries[0].Append(pOther);
    if (bDetail) log.m_pDetail = scene.Add(zNewUIWindow());
    zCVhScrollPanel* pPanel = scene.Add(zCVhScrollPanel::New());
    pPanel->CreateLayers(zCInt2(400, 100), 16, 10, false, false);
    // Content 500 high in a panel 100 high makes the bar scrollable; position 0.6 then moves the
    // layer away from the top, so the reset has something to undo.
    pPanel->GetScrollingLayer()->SetSize(400, 500);
    pPanel->UpdateScrollRatio();
    pPanel->GetScrollBar()->SetPosition(0.6f);
    pPanel->ApplyScrollPosition();
    log.m_pDescriptionPanel = pPanel;
    log.m_pDescriptionText = zNewUILabel();
    zCUIWindow::SetParent(log.m_pDescriptionText, pPanel->GetScrollingLayer());
    log.m_pDescriptionText->SetTitle("long text"_zl);
    log.m_pDescriptionText->SetSize(400, 500);

    log.ClearDetail();
    EXPECT_EQ(log.m_iSelectedEntry, -1);
    EXPECT_EQ(apButtons[1]->GetState(), zCVhButton::Standard);
    EXPECT_EQ(apButtons[2]->GetState(), zCVhButton::Disabled);
    EXPECT_EQ(pOther->GetState(), zCVhButton::Active);
    EXPECT_EQ(log.m_pDetail, nullptr);
    EXPECT_EQ(Title(log.m_pDescriptionText), "");
    // R(10) at 0.75 is 7 (7.5 goes down).
    EXPECT_EQ(log.m_pDescriptionText->GetHeight(), 7);
    EXPECT_FALSE(log.m_pDescriptionText->IsAutoHeight());
    EXPECT_EQ(pPanel->GetScrollingLayer()->GetHeight(), 7);
    EXPECT_FLOAT_EQ(pPanel->GetScrollBar()->GetPosition(), 0.0f);
    // The emptied text is 7 high and fits the 100 of the panel, hence the full ratio and nothing
    // left to scroll.
    EXPECT_FLOAT_EQ(pPanel->GetScrollBar()->GetRatio(), 1.0f);
    EXPECT_EQ(pPanel->GetScrollingLayer()->GetY(), 0);
  }
}

TEST(zVhWindowRecords, ReleasingTheLogbookDestroysItsWindowAndFreesItsLists) {
  zCVhLogbook log;
  log.m_pWindow = new zCVhWindowLayer();
  log.m_pDetail = zNewUIWindow();
  // As a child, the detail window goes down with its parent. Release must therefore clear this
  // pointer too, or it would dangle.
  zCUIWindow::SetParent(log.m_pDetail, log.m_pWindow);
  // With null entries in the lists, a Release that dereferenced what they hold would crash here.
  for (auto& entries : log.m_aapCategoryEntries) entries.Append(nullptr);
  log.Release();
  EXPECT_EQ(log.m_pWindow, nullptr);
  EXPECT_EQ(log.m_pDetail, nullptr);
  for (auto& entries : log.m_aapCategoryEntries) {
    EXPECT_EQ(entries.GetCount(), 0u);
    // A capacity of zero shows that the storage itself was given back, not just the count reset.
    EXPECT_EQ(entries.GetCapacity(), 0u);
  }
  log.Release();  // a second release finds nothing to free
}

TEST(zVhWindowRecords, LogbookEntriesSortByTheirKeysAsUnsignedNumbers) {
  // 0x80000000 would be the smallest key as a signed number and must come last as an unsigned one.
  // The third case holds a duplicate, and both of its entries must survive the sort.
  const struct {
    std::vector<zUInt32> keys, sorted;
  } cases[] = {{{3, 1, 2}, {1, 2, 3}},
               {{0x80000000u, 5, 0}, {0, 5, 0x80000000u}},
               {{7, 7, 1}, {1, 7, 7}}};
  for (const auto& c : cases) {
    // Sized once and never grown, because the list below keeps pointers into this vector.
    std::vector<zCVhLogbookListButton> buttons(c.keys.size());
    zCTArray<zCVhLogbookListButton*> entries;
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      buttons[i].m_uSortKey = c.keys[i];
      entries.Append(&buttons[i]);
    }
    zVhSortLogbookEntries(entries);
    std::vector<zUInt32> got;
    for (const zCVhLogbookListButton* pButton : entries) got.push_back(pButton->m_uSortKey);
    EXPECT_EQ(got, c.sorted);
  }
  zCVhLogbookListButton a, b;
  a.m_uSortKey = 0xFFFFFFFFu;
  b.m_uSortKey = 1;
  // A signed comparison would see -1 against 1 and turn the order round, and so would the sign of
  // a plain subtraction.
  EXPECT_EQ(zVhCompareLogbookEntries(&a, &b), 1);
  EXPECT_EQ(zVhCompareLogbookEntries(&b, &a), -1);
  EXPECT_EQ(zVhCompareLogbookEntries(&a, &a), 0);
}
