#include "common/files/zLocalSentence.h"

#include "common/files/zArchive.h"
#include "common/files/zLocalTextImport.h"
#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zSerializer.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// An object that holds a sentence and a set, as the objects that show text do.
class SentenceHolder : public zISerializable {
  Z_REFLECT_OBJECT(SentenceHolder, zISerializable, 0x7E57301, concrete)

 public:
  bool Serialize(zISerializer& serializer) override {
    return zSerializeRecordMember(serializer, m_lsTitle) && zSerializeRecordMember(serializer, m_lsSet);
  }
  zCLocalSentence m_lsTitle;
  zCLocalSentencesSet m_lsSet;
};

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),  Z_META_ANNOUNCE(zCResourceRef),       Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCLocalText),     Z_META_ANNOUNCE(zCArchive),           Z_META_ANNOUNCE(zCLocalSentence),
      Z_META_ANNOUNCE(zCLocalSentencesSet), Z_META_ANNOUNCE(zCLocalSentencesSetItem), Z_META_ANNOUNCE(SentenceHolder),
  };
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetLocalTextManager());
}

zUInt32 English() { return 0; }
zCStringView V(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

class LocalSentences : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    zAddLocalTextGroup("SYS"_zl);
    Make("Text/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    Make("Text/Menu.xls", "source");
    zSetDataRoot(V(m_root.Path()));
    std::filesystem::create_directories(m_root / "_Cooking/Text");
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
  void Compile(const std::vector<std::pair<const char*, const char*>>& rows) {
    zCLocalTextTable table;
    for (const auto& [id, english] : rows) {
      const zUInt32 row = table.GetRowCount();
      table.AddRows(1);
      for (const auto& [column, text] : {std::pair{zLOCAL_TEXT_COLUMN_ID, id}, std::pair{zLOCAL_TEXT_COLUMN_RAW, id},
                                         std::pair{0u, english}}) {
        zCStringW wide;
        wide.Assign(zCStringView::FromSz(text));
        zAddLocalTextCell(table, row, column, zCStringView::FromSz(text), wide);
      }
    }
    zCleanLocalTextTable(table);
    ASSERT_TRUE(zWriteCompiledLocalText(table, V(m_root / "_Cooking/Text/Menu.xls.LocalText.gen")));
  }
  static void Point(zCLocalSentence& sentence, zInt32 index, const char* id) {
    sentence.m_oTable.Set("Text"_zl, "Menu.xls"_zl);
    sentence.m_iSentenceIndex = index;
    sentence.m_sSentenceId = zCStringView::FromSz(id);
  }

  zTestFolder m_root;
  const zCTestHook<zFnCurrentLanguage> m_oLanguage{&zSetLocalTextCurrentLanguageGetter, &English};
};

TEST_F(LocalSentences, UnboundOrIndexlessSentencesAnswerPlaceholders) {
  zCLocalSentence none;
  EXPECT_STREQ(none.GetText().GetText(), "<local sentence index invalid>");
  zCLocalSentence unbound;
  unbound.m_iSentenceIndex = 3;
  EXPECT_STREQ(unbound.GetText().GetText(), "<local sentence text not loaded>");
  EXPECT_STREQ(unbound.GetRaw().GetText(), "<local sentence text not loaded>");
}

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
  set.m_aItems[2].m_iSentenceIndex = 7;
  EXPECT_STREQ(set.GetText(0).GetText(), "<local sentence index invalid>");
  set.RefreshIndices();
  EXPECT_EQ(set.m_aItems[0].m_iSentenceIndex, 1);
  EXPECT_EQ(set.m_aItems[1].m_iSentenceIndex, 0);
  EXPECT_EQ(set.m_aItems[2].m_iSentenceIndex, 0);
  EXPECT_STREQ(set.GetText(0).GetText(), "B");
  EXPECT_STREQ(set.GetId(1).GetText(), "a");
  EXPECT_STREQ(set.GetRaw(0).GetText(), "*b");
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
  EXPECT_EQ(fromBinary.m_lsSet.m_aItems[1].m_pOwner, &fromBinary.m_lsSet);
  EXPECT_FALSE(fromBinary.m_lsTitle.m_oTable.IsBound());

  zCString text, again;
  ASSERT_TRUE(zSaveObjectToText(&source, text));
  SentenceHolder fromText;
  ASSERT_TRUE(zLoadObjectFromText(&fromText, text));
  ASSERT_TRUE(zSaveObjectToText(&fromText, again));
  EXPECT_STREQ(again.GetText(), text.GetText());
  EXPECT_STREQ(fromText.m_lsTitle.GetSentenceId().GetText(), "bye");

  for (size_t length = 0; length < binary.size(); length += 5) {
    SentenceHolder truncated;
    EXPECT_FALSE(zTestLoadBinary(truncated, binary.substr(0, length))) << length;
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
  const size_t lineStart = old.rfind('\n', id) + 1;
  old.erase(lineStart, id + 18 - lineStart);
  SentenceHolder loaded;
  ASSERT_TRUE(zLoadObjectFromText(&loaded, V(old))) << old;
  EXPECT_TRUE(loaded.m_lsTitle.GetSentenceId().IsEmpty());
  EXPECT_EQ(loaded.m_lsTitle.m_iSentenceIndex, 1);
  loaded.m_lsTitle.RefreshIndex();
  EXPECT_EQ(loaded.m_lsTitle.m_iSentenceIndex, 1);
}

}  // namespace
