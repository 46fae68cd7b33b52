/*
 * Checks the table that DumpLayout writes about a class, with one row for each byte. The classes
 * with fields are built at run time from a stated size, alignment and parent, so no C++ type of
 * that shape is needed. A recording report gathers what the dump sends, and the tests then compare
 * rows by byte offset.
 */
#include "common/reflection/zMetaLayout.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaTypedMembers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps what the report writes.
class RecordingReport : public zIMetaLayoutReport {
 public:
  void Begin(const zCString& className) override { m_sClass = className.GetText(); }
  void WriteLine(const zCString& text) override { m_aLines.emplace_back(text.GetText()); }
  void WriteHeader(const zCStringView (&cells)[5]) override {
    for (const zCStringView& cell : cells) m_aHeader.emplace_back(cell.GetText(), cell.GetLength());
  }
  void WriteRow(const zCString (&cells)[5]) override {
    std::vector<std::string> row;
    for (const zCString& cell : cells) row.emplace_back(cell.GetText(), cell.GetLength());
    m_aRows.push_back(row);
  }
  void End() override { m_bEnded = true; }

  std::string m_sClass;
  std::vector<std::string> m_aLines;
  std::vector<std::string> m_aHeader;
  std::vector<std::vector<std::string>> m_aRows;
  bool m_bEnded = false;
};

// A null parent leaves the class as a root. The caller deletes the result, a child before the
// parent it is linked under.
zCMetaClass* MakeClass(const char* name, zUInt32 size, zUInt32 alignment, zCMetaClass* parent) {
  zCMetaClass* meta = zCreateMetaClass();
  meta->SetName(zCStringView::FromSz(name));
  meta->SetSizeAlign(size, alignment);
  if (parent) meta->LinkUnder(parent);
  return meta;
}

}  // namespace

TEST(zMetaLayout, TheTablePointerBelongsToTheRootAndTheFieldToItsClass) {
  zAnnounceBuiltinMetaTypes();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClass* root = MakeClass("Root", 8, 8, nullptr);
  zCMetaClass* pair = MakeClass("Pair", 16, 8, root);
  // Root's table pointer fills bytes 0 to 7 and this field bytes 8 to 15, which is why the dump
  // reports no padding.
  zNewMetaField<zUInt64>(pair, 77, "m_uWord"_zl, 8);

  RecordingReport report;
  pair->DumpLayout(report);
  EXPECT_EQ(report.m_sClass, "Pair");
  EXPECT_EQ(report.m_aLines, (std::vector<std::string>{"Size : 16", "Align : 8", "Padding : 0"}));
  EXPECT_EQ(report.m_aHeader, (std::vector<std::string>{"Address", "Class", "Attribute", "Type", "Id"}));
  ASSERT_EQ(report.m_aRows.size(), 16u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(report.m_aRows[i], (std::vector<std::string>{"00" + std::to_string(i), "Root", "vftp", "", ""}));
  }
  EXPECT_EQ(report.m_aRows[8], (std::vector<std::string>{"008", "Pair", "m_uWord : zUInt64", "zUInt64", "77"}));
  EXPECT_EQ(report.m_aRows[15][0], "015");
  EXPECT_TRUE(report.m_bEnded);
  delete pair;
  delete root;
}

TEST(zMetaLayout, NativeTypesHaveNoTablePointerAndGapsCountAsPadding) {
  zAnnounceBuiltinMetaTypes();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  RecordingReport native;
  zGetBasicMetaClass<zEBasicTypeId::zInt>()->DumpLayout(native);
  // No field covers any part of a basic type, so all 4 of its bytes count as padding.
  EXPECT_EQ(native.m_aLines.back(), "Padding : 4");
  for (const auto& row : native.m_aRows) EXPECT_EQ(row[2], "");

  zCMetaClass* gap = MakeClass("Gap", 16, 8, nullptr);
  // Marks the class as one without a table pointer, which frees byte 0 for the tag.
  gap->SetFlags(zMETA_NATIVE, 0);
  zNewMetaField<zUInt8>(gap, 1, "m_uTag"_zl, 0);
  zNewMetaField<zUInt32>(gap, 2, "m_uCount"_zl, 4);
  zNewMetaField<zUInt64>(gap, 3, "m_uBits"_zl, 8);
  // A field declared past the end is cut at the end of the class.
  zNewMetaField<zUInt64>(gap, 4, "m_uStray"_zl, 12);
  RecordingReport report;
  gap->DumpLayout(report);
  // Byte 0 is the tag, 4 to 7 the count and 8 to 15 the bits, which leaves 1 to 3.
  EXPECT_EQ(report.m_aLines.back(), "Padding : 3");
  // The three bytes between the tag and the count belong to no field.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(report.m_aRows[i][2], "") << i;
  EXPECT_EQ(report.m_aRows[4][2].rfind("m_uCount : ", 0), 0u);
  // Bytes 12 to 15 are claimed by both m_uBits and m_uStray; the row shows the field declared
  // later.
  EXPECT_EQ(report.m_aRows[15][2], "m_uStray : zUInt64");
  delete gap;
}
