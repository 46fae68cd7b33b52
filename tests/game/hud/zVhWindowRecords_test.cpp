/*
 * Checks the records behind the option, help and logbook windows: their values when fresh, the
 * copying of a logbook's entry lists, and the selection left by opening a logbook page. No window
 * is built; the records are filled and read directly.
 */
#include "game/hud/zVhWindowRecords.h"

#include <gtest/gtest.h>

TEST(zVhWindowRecords, FreshRecordsSelectNothing) {
  const zCVhOption option;
  EXPECT_EQ(option.m_iCurrentTab, -1);
  EXPECT_EQ(option.m_iVisualSelection, -1);
  EXPECT_EQ(option.m_iVisualSelection2, -1);
  EXPECT_EQ(option.m_iBindingRow, -1);
  EXPECT_EQ(option.m_apBindingButtons[21], nullptr);
  EXPECT_EQ(option.m_apBindingTexts[21], nullptr);

  const zCVhHelpbook help;
  EXPECT_EQ(help.m_iCurrentPage, -1);

  const zCVhLogbook log;
  EXPECT_TRUE(log.m_bCampaign);
  EXPECT_EQ(log.m_iCurrentCategory, -1);
  EXPECT_EQ(log.m_iSelectedEntry, -1);
  EXPECT_FALSE(log.m_oOnPurchase.IsSet());
}

TEST(zVhWindowRecords, ACopiedLogbookOwnsCopiesOfItsFiveLists) {
  auto* log = new zCVhLogbook();
  // A made-up address that the test compares but never follows.
  auto* entry = reinterpret_cast<zCVhLogbookListButton*>(0x10);
  for (zInt32 i = 0; i < zCVhLogbook::kCategoryCount; ++i) {
    // List i gets i + 1 entries, so the differing lengths would show lists that were mixed up.
    for (zInt32 n = 0; n <= i; ++n) log->m_aapCategoryEntries[i].Append(entry);
  }
  log->m_iSelectedEntry = 3;

  const zCVhLogbook copy(*log);
  delete log;  // the copy must not lean on the original's storage
  EXPECT_EQ(copy.m_iSelectedEntry, 3);
  for (zInt32 i = 0; i < zCVhLogbook::kCategoryCount; ++i) {
    ASSERT_EQ(copy.m_aapCategoryEntries[i].GetCount(), zUInt(i + 1)) << i;
    EXPECT_EQ(copy.m_aapCategoryEntries[i][i], entry);
  }
}

// The selection starts at 5, a value no case expects, so a call that changed nothing would fail.
// The list page drops the entry it is given.
TEST(zVhWindowRecords, TheLogbookOpensOnTheListWithNothingSelectedOrOnTheGivenEntry) {
  const struct {
    zInt32 iKind, iEntry, iSelected;
  } cases[] = {{kVhLogbookEntryPage, 7, 7}, {kVhLogbookListPage, 7, -1}, {0, 2, 2}};
  for (const auto& c : cases) {
    zCVhLogbook log;
    log.m_iSelectedEntry = 5;
    zVhLogbookOpenPage(log, c.iKind, c.iEntry);
    EXPECT_EQ(log.m_iSelectedEntry, c.iSelected) << c.iKind;
  }
}
