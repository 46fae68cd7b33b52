/*
 * Checks how a reflected class is turned into a database table and read back: the names of tables
 * and columns, the column list, the texts of an inserted row, and the changes made to a table that
 * exists already. Record supplies the members, RecordingConnection turns the requests it gets into
 * strings that a test compares as one list, and RowImpl answers reads with fixed values. Tests
 * that need a table first fill a zSDbTableDesc with zDbDescribeClass and pass it on, which
 * requires the fixture to have built the metaclasses and their database accesses.
 */
#include "common/reflection/zDbAccess.h"

#include "common/reflection/zMetaTypedMembers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Record {
  Z_REFLECT(Record, zCNullClass, 0x7E57B401, concrete)

 public:
  // The order here shows up in the tests: fields come back last declared first, so m_sName heads
  // the column list and m_fWeight follows it. m_bActive gets no column.
  static void StaticConstructor(zCMetaClass* meta) {
    Z_META_FIELD(meta, Record, m_fWeight, 0x7E57B410);
    Z_META_FIELD(meta, Record, m_bActive, 0x7E57B411);
    Z_META_FIELD(meta, Record, m_sName, 0x7E57B412);
  }

  zFloat m_fWeight = 0.5f;
  zBool m_bActive = true;
  zCString m_sName;
};

// A connection that records what it is asked.
class RecordingConnection : public zIDbConnection {
 public:
  bool HasTable(const zCString&) override { return true; }
  void CreateTable(const zCString&, const zCTArray<zSDbColumn>&) override { m_aCalls.emplace_back("create"); }
  // Answers with the columns a test put in m_aExisting, which plays the table as the database
  // holds it.
  void GetColumns(const zCString&, zCTArray<zSDbColumn>& out) override { out = m_aExisting; }
  void AddColumn(const zCString&, const zSDbColumn& column) override { m_aCalls.push_back("add " + std::string(column.m_sName.GetText())); }
  void DropColumn(const zCString&, const zSDbColumn& column) override { m_aCalls.push_back("drop " + std::string(column.m_sName.GetText())); }
  void InsertRow(const zSDbTableDesc&, const zSDbRowText& row) override {
    m_aCalls.push_back(std::string(row.m_sNames.GetText()) + " = " + row.m_sValues.GetText());
  }
  zCDbResult OpenResult(const zCString& query) override {
    m_aCalls.push_back("open " + std::string(query.GetText()));
    return zCDbResult();
  }

  zCTArray<zSDbColumn> m_aExisting;
  std::vector<std::string> m_aCalls;
};

// One row {weight, text}.
class RowImpl : public zIDbResultImpl {
 public:
  // Counts instead of deleting, because the object lives on the test's stack and is inspected
  // after the last handle has gone.
  void Release(zCDbResult&) override { ++m_iReleased; }
  zInt32 GetInt(const zCDbResult&, zInt32) override { return 0; }
  zUInt32 GetUInt(const zCDbResult&, zInt32) override { return 0; }
  zFloat GetFloat(const zCDbResult&, zInt32) override { return 4.25f; }
  const zCharA* GetText(const zCDbResult&, zInt32) override { return "row text"; }
  int m_iReleased = 0;
};

class zDbAccessTest : public ::testing::Test {
 protected:
  // Types are announced, then built, then given their native database accesses. The static
  // constructors come last; they declare Record's fields, and without them zDbDescribeClass would
  // find no members to describe.
  void SetUp() override {
    zAnnounceBuiltinMetaTypes();
    zAnnounceAccessMetaTypes();
    static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(Record)};
    zAnnounceMetaTypes(kRows);
    zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
    zCreateNativeDbTypeAccesses(true);
    zCMetaClassLister::Get().InvokeStaticConstructors();
  }

  static std::string Name(zUInt32 id) { return zDbFormatFieldColumnName(zInt32(id)).GetText(); }
};

TEST_F(zDbAccessTest, TableAndColumnNamesCarryTenDigitIds) {
  EXPECT_EQ(std::string(zDbFormatClassTableName(5423).GetText()), "class_0000005423");
  EXPECT_EQ(Name(12), "field_0000000012");
  // The number must have exactly ten digits: the nine of field_000000001 and the eleven of
  // field_00000000123 both give -1, as do a letter among the digits and the prefix of a table
  // name.
  const struct {
    const char* text;
    zInt32 id;
  } cases[] = {{"field_0000000012", 12}, {"field_x", -1}, {"field_000000001", -1}, {"field_00000000123", -1},
               {"class_0000005423", -1}, {"field_00000000a2", -1}};
  for (const auto& c : cases) EXPECT_EQ(zDbParseFieldColumnName(zCStringView::FromSz(c.text)), c.id) << c.text;
  EXPECT_EQ(zDbParseClassTableName("class_0000005423"_zl), 5423);
}

TEST_F(zDbAccessTest, OnlyMembersWithADatabaseFormGetColumnsInChainOrder) {
  zSDbTableDesc table;
  zDbDescribeClass(*Record::GetStaticMetaClass(), table);
  // 0x7E57B401 is 2119676929 in decimal, which already has ten digits, so no zeros are put in
  // front.
  EXPECT_EQ(std::string(table.m_sTableName.GetText()), "class_2119676929");
  ASSERT_EQ(table.m_aColumns.GetCount(), 2u);
  EXPECT_EQ(std::string(table.m_aColumns[0].m_sName.GetText()), Name(0x7E57B412));
  EXPECT_EQ(table.m_aColumns[0].m_iType, zDB_COLUMN_TEXT);
  EXPECT_EQ(std::string(table.m_aColumns[1].m_sName.GetText()), Name(0x7E57B410));
  EXPECT_EQ(table.m_aColumns[1].m_iType, zDB_COLUMN_FLOAT);
  EXPECT_EQ(table.m_aMembers.GetCount(), 2u);
  EXPECT_EQ(table.m_aAccesses.GetCount(), 2u);
}

TEST_F(zDbAccessTest, RowTextsJoinTheColumnsAndQuoteTextWithDoubledApostrophes) {
  zSDbTableDesc table;
  zDbDescribeClass(*Record::GetStaticMetaClass(), table);
  Record record;
  record.m_sName = "abc"_zl;
  RecordingConnection connection;
  zDbInsertRow(connection, table, &record);
  record.m_sName = "it's"_zl;
  // A whole number loses its fraction in the row text: -2.0f is written as -2, while 0.5f keeps
  // its digits.
  record.m_fWeight = -2.0f;
  zDbInsertRow(connection, table, &record);
  const std::string names = Name(0x7E57B412) + ", " + Name(0x7E57B410);
  EXPECT_EQ(connection.m_aCalls, (std::vector<std::string>{names + " = 'abc', 0.5", names + " = 'it''s', -2"}));
}

TEST_F(zDbAccessTest, TheIntegerAccessesWriteDecimalNumbers) {
  // This value is above 2147483647, the largest zInt32, so an access that wrote it as signed would
  // give -294967296.
  zUInt32 u = 4000000000u;
  zInt32 i = -7;
  zCString out;
  auto find = [](zCMetaType* type) {
    return static_cast<zIDbNativeTypeAccess*>(
        type->FindAdapter(zIDbNativeTypeAccess::GetStaticMetaClass(), type->GetRootAspect(), true)->GetInterface());
  };
  find(zGetBasicMetaClass<zEBasicTypeId::zUInt>())->ToText(&u, out);
  // ToText appends to the string it is given, so the first number and this space are still there
  // after the second call.
  out.AppendChar(' ');
  find(zGetBasicMetaClass<zEBasicTypeId::zInt>())->ToText(&i, out);
  EXPECT_EQ(std::string(out.GetText()), "4000000000 -7");
  EXPECT_EQ(find(zGetBasicMetaClass<zEBasicTypeId::zInt>())->GetColumnType(), zDB_COLUMN_INTEGER);
}

TEST_F(zDbAccessTest, ARowIsReadBackIntoTheMembers) {
  zSDbTableDesc table;
  zDbDescribeClass(*Record::GetStaticMetaClass(), table);
  RowImpl impl;
  {
    zCDbResult row(&impl);
    // The copy shares the result and raises the use count to 2. Both handles end with this block,
    // and Release is called once for the pair.
    const zCDbResult shared(row);
    EXPECT_EQ(row.GetUseCount(), 2u);
    Record record;
    zDbReadRow(table, row, &record);
    EXPECT_EQ(record.m_fWeight, 4.25f);
    EXPECT_EQ(std::string(record.m_sName.GetText()), "row text");
    EXPECT_EQ(impl.m_iReleased, 0);
  }
  EXPECT_EQ(impl.m_iReleased, 1) << "the last handle releases the result once";
}

TEST_F(zDbAccessTest, SyncingColumnsChangesOnlyWhatDiffers) {
  zSDbTableDesc table;
  zDbDescribeClass(*Record::GetStaticMetaClass(), table);
  RecordingConnection same;
  same.m_aExisting = table.m_aColumns;
  zDbEnsureTable(same, table);
  EXPECT_TRUE(same.m_aCalls.empty());

  RecordingConnection changed;
  changed.m_aExisting = table.m_aColumns;
  // Column 1 is the weight. Its name still matches but its type does not, so it has to be dropped
  // and added again rather than left alone.
  changed.m_aExisting[1].m_iType = zDB_COLUMN_INTEGER;
  zSDbColumn& old = changed.m_aExisting.AppendDefault();
  old.m_sName = "field_0000000001"_zl;
  old.m_iType = zDB_COLUMN_TEXT;
  changed.SyncColumns(table.m_sTableName, table.m_aColumns);
  const std::string weight = Name(0x7E57B410);
  // The drops come first, in the order of the existing columns, and the add follows. The text
  // column matches in name and type and causes no call.
  EXPECT_EQ(changed.m_aCalls, (std::vector<std::string>{"drop " + weight, "drop field_0000000001", "add " + weight}));
}

}  // namespace

TEST(zDbAccess, OpeningAResultHandsTheQueryToTheConnectionAsItIs) {
  RecordingConnection connection;
  const zCDbResult result = zDbOpenResult(connection, zCString("SELECT * FROM Record"_zl));
  EXPECT_EQ(connection.m_aCalls, std::vector<std::string>{"open SELECT * FROM Record"});
}
