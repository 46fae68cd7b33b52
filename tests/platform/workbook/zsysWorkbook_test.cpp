/*
 * Writes generated .xls workbooks to a test folder and reads them back through
 * zsys::ReadXlsWorkbook. Intact workbooks must return their cell texts as UTF-8, while damaged
 * ones may fail only with an error message. Each read gets a fresh sheet list and error string, so
 * nothing from an earlier read can satisfy a check.
 */
#include "platform/workbook/zsysWorkbook.h"

#include "zTestFolder.h"
#include "zTestWorkbook.h"

#include <gtest/gtest.h>

#include <random>

TEST(zsysWorkbook, ReadsTheTextCellsOfEverySheet) {
  zTestFolder folder;
  const std::string path = folder / "book.xls";
  zTestFolder::Write(path, zCTestWorkbook::Make({{"One", {{"ID", "RAW"}, {"a", "caf\xC3\xA9"}}},
                                                 {"Two", {{"", "x"}, {"\xC5\x81\xC3\xB3" "d\xC5\xBA"}}}}));
  std::vector<zsys::WorkbookSheet> sheets;
  std::string error;
  ASSERT_TRUE(zsys::ReadXlsWorkbook(path.c_str(), &sheets, &error)) << error;
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].m_uRows, 2u);
  EXPECT_EQ(sheets[0].m_uColumns, 2u);
  // Cells are keyed by row, then column, both from 0. An empty cell has no entry at all, which is
  // why the second sheet is checked with count.
  EXPECT_EQ(sheets[0].m_oTexts.at({1u, 1u}), "caf\xC3\xA9");
  EXPECT_EQ(sheets[1].m_oTexts.count({0u, 0u}), 0u);
  // The literal is split before the d because a hex escape swallows every hex digit after it, and
  // d is one.
  EXPECT_EQ(sheets[1].m_oTexts.at({1u, 0u}), "\xC5\x81\xC3\xB3" "d\xC5\xBA");
}

TEST(zsysWorkbook, DamagedWorkbooksAreRefusedWithoutCrashing) {
  zTestFolder folder;
  const std::string path = folder / "book.xls";
  const std::string good = zCTestWorkbook::Make({{"S", {{"ID", "RAW", "EN"}, {"a", "b", "c"}, {"d", "e", "f"}}}});
  // A fixed seed yields the same damage on every run, so a failing round can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 300; ++round) {
    std::string bytes = good;
    // Every third round cuts the file to a random shorter length, possibly 0. The others change 1
    // to 8 bytes; the XOR value is never 0, so each step alters its byte.
    if (round % 3 == 0) {
      bytes.resize(random() % bytes.size());
    } else {
      for (int flips = 1 + int(random() % 8); flips > 0; --flips) bytes[random() % bytes.size()] ^= char(1 + random() % 255);
    }
    zTestFolder::Write(path, bytes);
    std::vector<zsys::WorkbookSheet> sheets;
    std::string error;
    // Success is allowed too, since a changed byte may leave a readable workbook.
    if (!zsys::ReadXlsWorkbook(path.c_str(), &sheets, &error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

// The reader runs in a child process: a workbook that damages it gives an error, and the next
// workbook reads as if nothing happened. The damaged one ends inside its compound-file header.
TEST(zsysWorkbook, ADamagedWorkbookIsAnErrorAndReadingGoesOn) {
  zTestFolder folder;
  const std::string path = folder / "book.xls";
  const std::string good = zCTestWorkbook::Make({{"S", {{"ID", "RAW"}, {"a", "b"}}}});
  for (size_t length : {size_t(100), size_t(0)}) {
    zTestFolder::Write(path, good.substr(0, length));
    std::vector<zsys::WorkbookSheet> sheets;
    std::string error;
    EXPECT_FALSE(zsys::ReadXlsWorkbook(path.c_str(), &sheets, &error)) << length;
    EXPECT_FALSE(error.empty()) << length;
    EXPECT_TRUE(sheets.empty()) << length;
  }
  zTestFolder::Write(path, good);
  std::vector<zsys::WorkbookSheet> sheets;
  std::string error;
  ASSERT_TRUE(zsys::ReadXlsWorkbook(path.c_str(), &sheets, &error)) << error;
  ASSERT_EQ(sheets.size(), 1u);
  EXPECT_EQ(sheets[0].m_oTexts.at({1u, 1u}), "b");
}
