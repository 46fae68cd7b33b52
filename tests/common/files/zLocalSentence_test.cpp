/*
 * Checks that a sentence, made of a table reference, a row index and an identifier, still finds
 * its text through attaching, table reloads, refreshing, destruction and serialization. The
 * fixture compiles a small table for Menu.xls under a test folder that serves as the data root. A
 * test points a sentence or a set at that table, binds it by attaching or refreshing, and compares
 * the text or placeholder it answers. Resources and text groups are global, so TearDown clears
 * them after each test. The holder classes give the serialization tests an object around these
 * members.
 */
#include "common/files/zLocalSentence.h"

#include "common/files/zArchive.h"
#include "common/files/zLocalTextImport.h"
#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zSerializer.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// An object that holds a sentence and a set, as the objects that show text do.
class SentenceHolder : public zISerializable {
  Z_REFLECT_OBJECT(SentenceHolder, zISerializable, 0x7E57301, concrete)

 public:
  // The title is saved and loaded before the set, and && stops at the first failure, so a damaged
  // title leaves the set unread. The version zero test relies on this order when it takes the
  // first version in the text for the title's.
  bool Serialize(zISerializer& serializer) override {
    return zSerializeRecordMember(serializer, m_lsTitle) && zSerializeRecordMember(serializer, m_lsSet);
  }
  zCLocalSentence m_lsTitle;
  zCLocalSentencesSet m_lsSet;
};

// An object whose sentence is its last member and which tells a failed load, as a dialog line does.
class CaptionHolder : public zISerializable {
  Z_REFLECT_OBJECT(CaptionHolder, zISerializable, 0x7E57302, concrete)

 public:
  // Only a failed load is reported, because a failed save is no damaged input. Both answer false,
  // which passes the failure on to the caller.
  bool Serialize(zISerializer& serializer) override {
    if (zSerializeRecordMember(serializer, m_lsCaption)) return true;
    if (!serializer.IsSaving()) zReportDamagedInput(serializer, "a caption is damaged or cut short");
    return false;
  }
  zCLocalSentence m_lsCaption;
};

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),  Z_META_ANNOUNCE(zCResourceRef),       Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCLocalText),     Z_META_ANNOUNCE(zCArchive),           Z_META_ANNOUNCE(zCLocalSentence),
      Z_META_ANNOUNCE(zCLocalSentencesSet), Z_META_ANNOUNCE(zCLocalSentencesSetItem), Z_META_ANNOUNCE(SentenceHolder),
      Z_META_ANNOUNCE(CaptionHolder),
  };
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetLocalTextManager());
}

// The view is built from the string's own buffer, so the string must outlive its use. A temporary
// such as V(m_root / "x") lasts until the end of the full expression, long enough for the call it
// is passed to.
zCStringView V(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

class LocalSentences : public ::testing::Test {
 protected:
  // The data root is set before the scan, which gets an empty path, and the scan runs last so that
  // the Text folder and its files are already there. The source of Menu.xls is no real workbook;
  // the sentences come from the compiled copy that Compile writes.
  void SetUp() override {
    BuildRegistry();
    zAddLocalTextGroup("SYS"_zl);
    Make("Text/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    Make("Text/Menu.xls", "source");
    zSetDataRoot(V(m_root.Path()));
    std::filesystem::create_directories(m_root / "_Cooking/Text");
    // Rows are numbered in this order: hello is 0, bye 1, long 2 and twenty 3, the indices the
    // tests hand to Point. The text of long has 25 characters, that of twenty exactly 20.
    Compile({{"hello", "Hello"}, {"bye", "Bye"}, {"long", "abcdefghijklmnopqrstuvwxy"}, {"twenty", "abcdefghijklmnopqrst"}});
    zScanArchiveFolders(zEmptyViewA);
  }
  void TearDown() override {
    zTestResetResources();
    zDestroyLocalTextGroups();
  }
  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // Replaces the compiled copy of Menu.xls, so a test can call it again to change the table on
  // disk; a table already loaded sees the change only through Reload. The raw text is the
  // identifier itself, which is why the set test expects "*b" for the row b.
  void Compile(const std::vector<std::pair<const char*, const char*>>& rows) {
    zCLocalTextTable table;
    for (const auto& [id, english] : rows) {
      const zUInt32 row = table.GetRowCount();
      table.AddRows(1);
      // The pairs in the braces must all have one type for the loop to compile, hence 0u and not 0
      // for the English column.
      for (const auto& [column, text] : {std::pair{zLOCAL_TEXT_COLUMN_ID, id}, std::pair{zLOCAL_TEXT_COLUMN_RAW, id},
                                         std::pair{0u, english}}) {
        zCStringW wide;
        wide.Assign(zCStringView::FromSz(text));
        zAddLocalTextCell(table, row, column, zCStringView::FromSz(text), wide);
      }
    }
    zCleanLocalTextTable(table);
    // A failed ASSERT returns from this helper only. Called from SetUp it still keeps the test
    // body from running; called from a test, the test goes on.
    ASSERT_TRUE(zWriteCompiledLocalText(table, V(m_root / "_Cooking/Text/Menu.xls.LocalText.gen")));
  }
  static void Point(zCLocalSentence& sentence, zInt32 index, const char* id) {
    sentence.m_oTable.Set("Text"_zl, "Menu.xls"_zl);
    sentence.m_iSentenceIndex = index;
    sentence.m_sSentenceId = zCStringView::FromSz(id);
  }

  zTestFolder m_root;
  const zCTestHook<zUInt32> m_oLanguage{&zSetLocalTextCurrentLanguage, &zGetLocalTextCurrentLanguage, 0u};
};

TEST_F(LocalSentences, UnboundOrIndexlessSentencesAnswerPlaceholders) {
  zCLocalSentence none;
  EXPECT_STREQ(none.GetText().GetText(), "<local sentence index invalid>");
  zCLocalSentence unbound;
  // With an index but no table the answer changes to "not loaded". The sentence above lacks both
  // and reports the index, so the index is checked first.
  unbound.m_iSentenceIndex = 3;
  EXPECT_STREQ(unbound.GetText().GetText(), "<local sentence text not loaded>");
  EXPECT_STREQ(unbound.GetRaw().GetText(), "<local sentence text not loaded>");
}

// The limit is inclusive: 25 characters become the first 20 plus "...", while exactly 20 stay
// whole without dots.
TEST_F(LocalSentences, ShortTextsCutAfterTwentyCharacters) {
  zCLocalSentence longer, exact;
  Point(longer, 2, "long");
  Point(exact, 3, "twenty");
  longer.Attach(0);
  exact.Attach(0);
  zCString out;
  longer.GetShortText(out);
  EXPECT_STREQ(out.GetText(), "abcdefghijklmnopqrst...");
  exact.GetShortText(out);
  EXPECT_STREQ(out.GetText(), "abcdefghijklmnopqrst");
  longer.Detach();
  exact.Detach();
}

TEST_F(LocalSentences, AttachedSentencesFollowTheirIdentifiersThroughAReload) {
  zCLocalSentence moved, vanished;
  Point(moved, 1, "bye");
  Point(vanished, 0, "hello");
  moved.Attach(0);
  vanished.Attach(0);
  EXPECT_STREQ(moved.GetText().GetText(), "Bye");
  zCLocalText* table = moved.m_oTable.Get();

  // Now bye is row 0 and hello is gone. On the reload the attached sentences look up their
  // identifiers again: moved goes from index 1 to 0, and vanished from 0 to -1.
  Compile({{"bye", "Bye again"}, {"new", "New"}});
  table->Reload();
  EXPECT_EQ(moved.m_iSentenceIndex, 0);
  EXPECT_STREQ(moved.GetText().GetText(), "Bye again");
  EXPECT_EQ(vanished.m_iSentenceIndex, -1);

  // Refreshing keeps the index of an identifier that is gone.
  zCLocalSentence refreshed;
  Point(refreshed, 5, "hello");
  refreshed.RefreshIndex();
  EXPECT_EQ(refreshed.m_iSentenceIndex, 5);
  EXPECT_FALSE(refreshed.m_oTable.IsBound()) << "the table is bound only for the call";
  moved.Detach();
  vanished.Detach();
}

TEST_F(LocalSentences, ASentenceDestroyedWhileAttachedLeavesTheTable) {
  // This handle holds the table after the sentence is gone, so the checks below the inner block
  // still have a live table to look at.
  zCResourceHandle keep;
  zCLocalText* table;
  {
    zCLocalSentence sentence;
    Point(sentence, 0, "hello");
    sentence.Attach(0);
    table = sentence.m_oTable.Get();
    keep = table;
    EXPECT_EQ(table->m_aListeners.GetCount(), 1u);
  }
  EXPECT_EQ(table->m_aListeners.GetCount(), 0u);
  table->Reload();  // would call the destroyed sentence
}

TEST_F(LocalSentences, SetItemsWithTheSameIdentifierGetTheFirstRow) {
  Compile({{"a", "A"}, {"b", "B"}, {"a", "A again"}});
  zCLocalSentencesSet set;
  set.m_oTable.Set("Text"_zl, "Menu.xls"_zl);
  set.m_aItems.InsertEmpty(0, 3);
  set.m_aItems[0].m_sSentenceId = "b"_zl;
  set.m_aItems[1].m_sSentenceId = "a"_zl;
  set.m_aItems[2].m_sSentenceId = "a"_zl;
  // A stale index must give way to the identifier: both items named a end at row 0, whether their
  // index was unset or 7.
  set.m_aItems[2].m_iSentenceIndex = 7;
  EXPECT_STREQ(set.GetText(0).GetText(), "<local sentence index invalid>");
  set.RefreshIndices();
  EXPECT_EQ(set.m_aItems[0].m_iSentenceIndex, 1);
  EXPECT_EQ(set.m_aItems[1].m_iSentenceIndex, 0);
  EXPECT_EQ(set.m_aItems[2].m_iSentenceIndex, 0);
  EXPECT_STREQ(set.GetText(0).GetText(), "B");
  EXPECT_STREQ(set.GetId(1).GetText(), "a");
  EXPECT_STREQ(set.GetRaw(0).GetText(), "*b");
  // The set has three items, so item 9 does not exist; it answers the same placeholder as an item
  // without a valid row.
  EXPECT_STREQ(set.GetText(9).GetText(), "<local sentence index invalid>");
}

TEST_F(LocalSentences, SentencesAndSetsSurviveSaveLoadSaveInBothFormats) {
  SentenceHolder source;
  Point(source.m_lsTitle, 1, "bye");
  source.m_lsSet.m_oTable.Set("Text"_zl, "Menu.xls"_zl);
  source.m_lsSet.m_aItems.InsertEmpty(0, 2);
  source.m_lsSet.m_aItems[0].m_sSentenceId = "hello"_zl;
  source.m_lsSet.m_aItems[0].m_iSentenceIndex = 0;
  source.m_lsSet.m_aItems[1].m_sSentenceId = "bye"_zl;
  source.m_lsSet.m_aItems[1].m_iSentenceIndex = 1;

  const std::string binary = zTestSaveBinary(source);
  SentenceHolder fromBinary;
  ASSERT_TRUE(zTestLoadBinary(fromBinary, binary));
  EXPECT_EQ(zTestSaveBinary(fromBinary), binary);
  // Each item points back to its set. After a load that must be the loaded set, not the one the
  // data was saved from.
  EXPECT_EQ(fromBinary.m_lsSet.m_aItems[1].m_pOwner, &fromBinary.m_lsSet);
  EXPECT_FALSE(fromBinary.m_lsTitle.m_oTable.IsBound());

  zCString text, again;
  ASSERT_TRUE(zSaveObjectToText(&source, text));
  SentenceHolder fromText;
  ASSERT_TRUE(zLoadObjectFromText(&fromText, text));
  ASSERT_TRUE(zSaveObjectToText(&fromText, again));
  EXPECT_STREQ(again.GetText(), text.GetText());
  EXPECT_STREQ(fromText.m_lsTitle.GetSentenceId().GetText(), "bye");

  // Tries each fifth length below the full size, starting with no bytes at all; every such prefix
  // must be refused.
  for (size_t length = 0; length < binary.size(); length += 5) {
    SentenceHolder truncated;
    EXPECT_FALSE(zTestLoadBinary(truncated, binary.substr(0, length))) << length;
  }
}

// A text cut inside a sentence's record, its index above all, fails with one error line, its holder's,
// and leaves the holder as it was. A cut index ("4" of "4294967295") still reads as a number, and the
// texts after a cut used to read as empty: the sentence and its holder then read whole, and the load
// failed only at the missing closing brace, where no class speaks.
TEST_F(LocalSentences, ATextCutInsideASentenceFailsWithOneErrorLine) {
  CaptionHolder source;
  Point(source.m_lsCaption, -1, "bye");
  zCString saved;
  ASSERT_TRUE(zSaveObjectToText(&source, saved));
  const std::string text = saved.GetText();
  // The index -1 is saved as the unsigned number 4294967295, so a cut after its first or ninth
  // digit still leaves a readable but wrong number. The cut keeps the marker itself and drops what
  // follows.
  const struct {
    const char* pszWhere;
    const char* pszAfter;  // the cut falls right after the first occurrence of this
  } kCuts[] = {
      {"inside the version", "uVersion="},
      {"inside the table's archive", "m_sArchive=Te"},
      {"after the table", "\t\t\ttxt|=\n"},
      {"inside the index", "m_uSentenceIndex=4"},
      {"at the index's last digit", "m_uSentenceIndex=429496729"},
      {"before the index's line end", "m_uSentenceIndex=4294967295"},
      {"after the index", "m_uSentenceIndex=4294967295\n"},
  };
  for (const auto& cut : kCuts) {
    SCOPED_TRACE(cut.pszWhere);
    const size_t at = text.find(cut.pszAfter);
    ASSERT_NE(at, std::string::npos) << text;
    CaptionHolder loaded;
    // Capturing must end before the next pass starts a new one, so the check up to
    // GetCapturedStderr is an EXPECT; an ASSERT could return with the capture still open.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, text.substr(0, at + std::strlen(cut.pszAfter))));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
    EXPECT_NE(errors.find("a caption is damaged or cut short"), std::string::npos) << errors;
    // A number from a cut index, such as 4, would show here. As -1 is also the saved index, the
    // empty identifier and the null table are what prove that nothing of a longer record was taken
    // over.
    EXPECT_EQ(loaded.m_lsCaption.m_iSentenceIndex, -1);
    EXPECT_TRUE(loaded.m_lsCaption.GetSentenceId().IsEmpty());
    EXPECT_TRUE(loaded.m_lsCaption.m_oTable.IsNull());
  }
}

TEST_F(LocalSentences, VersionZeroDataHasNoIdentifierAndRefreshingKeepsItsIndex) {
  SentenceHolder source;
  Point(source.m_lsTitle, 1, "bye");
  zCString text;
  ASSERT_TRUE(zSaveObjectToText(&source, text));
  std::string old = text.GetText();
  const size_t version = old.find("uVersion=1");
  ASSERT_NE(version, std::string::npos);
  old.replace(version, 10, "uVersion=0");
  const size_t id = old.find("m_sSentenceId=bye\n");
  ASSERT_NE(id, std::string::npos);
  // Removes the whole line, indentation included: from just after the previous line break to the
  // end of "m_sSentenceId=bye\n", which is 18 characters long.
  const size_t lineStart = old.rfind('\n', id) + 1;
  old.erase(lineStart, id + 18 - lineStart);
  SentenceHolder loaded;
  ASSERT_TRUE(zLoadObjectFromText(&loaded, V(old))) << old;
  EXPECT_TRUE(loaded.m_lsTitle.GetSentenceId().IsEmpty());
  EXPECT_EQ(loaded.m_lsTitle.m_iSentenceIndex, 1);
  // With no identifier there is nothing to look up, so the stored index 1 has to survive the
  // refresh.
  loaded.m_lsTitle.RefreshIndex();
  EXPECT_EQ(loaded.m_lsTitle.m_iSentenceIndex, 1);
}

}  // namespace
