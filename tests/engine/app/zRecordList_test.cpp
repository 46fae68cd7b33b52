/*
 * Checks the record list and the views that sort its records by rank. A list owns copies of the
 * texts, while a view holds pointers to records, so the list must outlive its views. A single view
 * is rebuilt from nothing on each call, but the views kept per first text gather records over
 * several calls.
 */
#include "engine/app/zRecordList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reduces a view to its second texts, which the tests choose to be unique so that the order can be
// compared.
std::vector<std::string> Seconds(const zCRecordView& view) {
  std::vector<std::string> out;
  for (zUInt i = 0; i < view.GetCount(); ++i) out.push_back(view[i]->m_sSecond.GetText());
  return out;
}

}  // namespace

TEST(zRecordList, TheCurrentListIsTheProcessListAndAppendingCopiesTheTexts) {
  EXPECT_EQ(zGetCurrentRecordList(), &zRecordList);
  char first[] = "cat";
  char second[] = "one";
  zCRecordList list;
  const zSRecord& record = zAppendRecord(list, zCStringView::FromSz(first), zCStringView::FromSz(second), 7);
  // Had the record kept pointers to these buffers, it would now read "xat" and "xne".
  first[0] = second[0] = 'x';
  EXPECT_STREQ(record.m_sFirst.GetText(), "cat");
  EXPECT_STREQ(record.m_sSecond.GetText(), "one");
  EXPECT_EQ(record.m_iRank, 7);
}

TEST(zRecordList, ARankedViewListsTheRecordsAboveTheThresholdByRankKeepingTheOrderOfEqualRanks) {
  zCRecordList list;
  zAppendRecord(list, "a"_zl, "r5"_zl, 5);
  zAppendRecord(list, "b"_zl, "r1"_zl, 1);
  zAppendRecord(list, "a"_zl, "r3-first"_zl, 3);
  zAppendRecord(list, "b"_zl, "r0"_zl, 0);
  zAppendRecord(list, "a"_zl, "r3-second"_zl, 3);

  zCRecordView view;
  view.Append(&list[0]);  // a stale entry goes away
  zBuildRankedRecordView(list, 0, view);
  // Ranks 5, 1, 3, 0, 3 lose the 0 and become 1, 3, 3, 5. The two records of rank 3 keep their
  // list order.
  EXPECT_EQ(Seconds(view), (std::vector<std::string>{"r1", "r3-first", "r3-second", "r5"}))
      << "rank 0 does not exceed the threshold 0";
  zBuildRankedRecordView(list, -1, view);
  EXPECT_EQ(view.GetCount(), 5u);
  // The threshold itself is excluded, so the highest rank present leaves nothing.
  zBuildRankedRecordView(list, 5, view);
  EXPECT_EQ(view.GetCount(), 0u);
}

TEST(zRecordList, RankedViewsPerFirstTextAreCreatedOnFirstUseAndAddedTo) {
  zCRecordList list;
  zAppendRecord(list, "a"_zl, "r5"_zl, 5);
  zAppendRecord(list, "b"_zl, "r1"_zl, 1);
  zAppendRecord(list, "a"_zl, "r3"_zl, 3);
  zAppendRecord(list, "c"_zl, "skipped"_zl, 0);

  zCRecordViewMap views;
  zBuildRankedRecordViews(list, 0, views);
  ASSERT_NE(views.Find(zCString("a"_zl)), nullptr);
  EXPECT_EQ(Seconds(*views.Find(zCString("a"_zl))), (std::vector<std::string>{"r3", "r5"}));
  EXPECT_EQ(Seconds(*views.Find(zCString("b"_zl))), (std::vector<std::string>{"r1"}));
  EXPECT_EQ(views.Find(zCString("c"_zl)), nullptr) << "no view for a first text without a record above the threshold";

  zCRecordList more;
  zAppendRecord(more, "a"_zl, "r4"_zl, 4);
  zBuildRankedRecordViews(more, 0, views);
  // The view for "a" keeps r3 and r5 from the first list, and r4 is sorted in between them. It now
  // points into both lists.
  EXPECT_EQ(Seconds(*views.Find(zCString("a"_zl))), (std::vector<std::string>{"r3", "r4", "r5"}));
}
