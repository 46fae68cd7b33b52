/*
 * Checks the way of a text table from a CSV or XLS source through an in-memory table to compiled
 * files, and from there to the lookups of a loaded zCLocalText. The fixture makes sources and
 * compiled copies under a test folder, and Fetch scans the archives and loads a stream through the
 * resource manager. The hello table is the common sample: built by hand, read from CSV or read
 * from a workbook, it must compile to the same bytes. Other tests damage inputs or make writes and
 * renames fail, then look at what is left on disk. Resources, groups and save hooks are global and
 * have to be reset.
 */
#include "common/files/zLocalText.h"

#include "common/files/zArchive.h"
#include "common/files/zLocalTextImport.h"
#include "common/reflection/zMetaClass.h"
#include "zTestFolder.h"
#include "zTestSaveFaults.h"
#include "zTestWorkbook.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

namespace {

// The text manager is added only when zBuildTestRegistry answers true; otherwise the function
// leaves at once.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCLocalText),    Z_META_ANNOUNCE(zCArchive),
  };
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetLocalTextManager());
}


zCStringView V(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

// Makes byte strings comparable in a readable failure message. The loop variable is unsigned so
// that bytes from 0x80 up do not become negative indices: 0xE9 gives digits[14] and digits[9],
// "e9".
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Puts the length in front of the text as four bytes, lowest first, as the compiled files store
// it: "bye" becomes 03 00 00 00 and then its three letters.
std::string Le(const std::string& text) {
  const size_t n = text.size();
  return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)} + text;
}

// The row count before AddRows is the index of the new row. Cells are added in the order given,
// and a column may come twice, in which case its texts are joined.
void AddRow(zCLocalTextTable& table, std::initializer_list<std::pair<zUInt32, const char*>> cells) {
  const zUInt32 row = table.GetRowCount();
  table.AddRows(1);
  for (const auto& [column, text] : cells) {
    zCStringW wide;
    wide.Assign(zCStringView::FromSz(text));
    zAddLocalTextCell(table, row, column, zCStringView::FromSz(text), wide);
  }
}

// The two-row table: (hello, Hi, Hello, Bonjour) and (bye, Bye, -, Salut).
void HelloTable(zCLocalTextTable& table) {
  // Column 0 is English and column 1 French. The row bye gets no English cell, so an English
  // lookup of it has to fall back to the raw text, "*Bye".
  AddRow(table, {{zLOCAL_TEXT_COLUMN_ID, "hello"}, {zLOCAL_TEXT_COLUMN_RAW, "Hi"}, {0, "Hello"}, {1, "Bonjour"}});
  AddRow(table, {{zLOCAL_TEXT_COLUMN_ID, "bye"}, {zLOCAL_TEXT_COLUMN_RAW, "Bye"}, {1, "Salut"}});
  zCleanLocalTextTable(table);
}

// The same table as HelloTable builds. The two commas after Bye leave the English cell empty.
const char* kHelloCsv = "ID,RAW,EN,FR\nhello,Hi,Hello,Bonjour\nbye,Bye,,Salut\n";

class LocalText : public ::testing::Test {
 protected:
  // Both groups exist before any table loads, since a file name such as Menu~GAM.xls assigns its
  // table to GAM and a plain name to SYS. The folders are not scanned here: the tests still have
  // to make their sources, and Fetch scans.
  void SetUp() override {
    BuildRegistry();
    zAddLocalTextGroup("SYS"_zl);
    zAddLocalTextGroup("GAM"_zl);
    Make("Text/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(V(m_root.Path()));
  }
  // Loaded tables name a group, so the resources are reset before the groups are destroyed.
  void TearDown() override {
    zTestResetResources();
    zDestroyLocalTextGroups();
  }
  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // Names the main compiled file. The column files add their column and width to it, as in ".EN.A"
  // for narrow English and ".FR.W" for wide French.
  std::string Cooked(const std::string& name) const { return m_root / ("_Cooking/Text/" + name + ".LocalText.gen"); }
  // Writes the compiled files of the hello table for the stream name.
  void CompileHello(const std::string& name) {
    zCLocalTextTable table;
    HelloTable(table);
    std::filesystem::create_directories(m_root / "_Cooking/Text");
    ASSERT_TRUE(zWriteCompiledLocalText(table, V(Cooked(name))));
  }
  // Scans on each call so that files made since the last one are found. The caller's handle must
  // outlive the returned pointer. A missing stream still gives a table, one that answers default
  // placeholders.
  zCLocalText* Fetch(const char* stream, zUInt32 flags, zCResourceHandle& handle) {
    zScanArchiveFolders(zEmptyViewA);
    zGetResource(zCResourceRef("Text"_zl, zCStringView::FromSz(stream), zCLocalText::GetStaticMetaClass()),
                 zGetLocalTextManager(), flags, handle);
    return static_cast<zCLocalText*>(handle.Get());
  }

  zTestFolder m_root;
  const zCTestHook<zUInt32> m_oLanguage{&zSetLocalTextCurrentLanguage, &zGetLocalTextCurrentLanguage, 0u};
};

}  // namespace

TEST_F(LocalText, CompiledFilesHaveTheirByteLayout) {
  CompileHello("Common~GAM.xls");
  const std::string main = Cooked("Common~GAM.xls");
  // Seven 32-bit words make 28 bytes; the prefixed identifiers add 4 + 5 and 4 + 3, which gives
  // the 44 checked below. The explicit length is needed because the literal contains zero bytes,
  // at which the string would otherwise end.
  const std::string expected = std::string("\x07\0\0\0" "\0\0\0\0" "\0\0\0\0" "\0\0\0\0" "\x01\0\0\0" "\x02\0\0\0"
                                           "\x02\0\0\0", 28) + Le("hello") + Le("bye");
  EXPECT_EQ(Hex(zTestFolder::Read(main)), Hex(expected));
  EXPECT_EQ(expected.size(), 44u);
  EXPECT_EQ(Hex(zTestFolder::Read(main + ".EN.A")),
            Hex(std::string("\x07\0\0\0" "\0\0\0\0" "\0\0\0\0" "\x01\0\0\0" "\x02\0\0\0" "\x02\0\0\0", 24) + Le("Hello") +
                Le("")));
  for (const char* column : {"RAW", "EN", "FR"})
    for (const char* size : {".A", ".W"})
      EXPECT_TRUE(std::filesystem::is_regular_file(main + "." + column + size)) << column << size;
  EXPECT_FALSE(std::filesystem::exists(main + ".DE.A"));
  EXPECT_FALSE(std::filesystem::exists(main + ".ID.A"));
  const std::string wide = zTestFolder::Read(main + ".FR.W");
  EXPECT_EQ(wide.substr(12, 4), std::string("\x02\0\0\0", 4)) << "the wide files say two bytes a character";
  // A column file has 24 bytes of header, then the four-byte length of the first text, so Bonjour
  // starts at 28. Its seven characters take two bytes each, low byte first.
  EXPECT_EQ(wide.substr(28, 14), std::string("B\0o\0n\0j\0o\0u\0r\0", 14));
}

TEST_F(LocalText, LookupsAnswerSentencesRawTextsIdentifiersAndPlaceholders) {
  CompileHello("Common~GAM.xls");
  Make("Text/Common~GAM.xls", "not read: the compiled copy exists");
  zCResourceHandle handle;
  zCLocalText* text = Fetch("Common~GAM.xls", 0, handle);
  EXPECT_STREQ(text->GetGroupName().GetText(), "GAM");
  EXPECT_EQ(text->GetLanguage(), 0u);
  EXPECT_STREQ(text->GetSentence(0).GetText(), "Hello");
  EXPECT_STREQ(text->GetSentence(1).GetText(), "*Bye") << "an empty sentence answers its raw text";
  // The table has two rows, so 2 is the first index out of range.
  EXPECT_STREQ(text->GetSentence(2).GetText(), "<no sentence, invalid sentence index>");
  EXPECT_STREQ(text->GetRaw(0).GetText(), "*Hi");
  EXPECT_STREQ(text->GetRaw(7).GetText(), "<no raw, invalid sentence index>");
  EXPECT_STREQ(text->GetId(1).GetText(), "bye");
  EXPECT_STREQ(text->GetId(9).GetText(), "<no id, invalid sentence index>");
  EXPECT_EQ(text->FindSentenceIndex("bye"_zl), 1);
  // Identifiers are matched with their case.
  EXPECT_EQ(text->FindSentenceIndex("BYE"_zl), -1);
  EXPECT_TRUE(text->GetSentenceW(0) == zCStringW(u"<no sentence, not loaded as wide>"_zl));

  // A table loaded as wide holds no narrow sentences and the other way round; each then answers a
  // placeholder that says so instead of an empty text.
  zCResourceHandle wideHandle;
  zCLocalText* wide = Fetch("Common~GAM.xls", zLOCAL_TEXT_WIDE, wideHandle);
  EXPECT_STREQ(wide->GetSentence(0).GetText(), "<no sentence, loaded as wide>");
  EXPECT_TRUE(wide->GetSentenceW(0) == zCStringW(u"Hello"_zl));
  EXPECT_TRUE(wide->GetSentenceW(1) == zCStringW(u"*Bye"_zl));

  // There is neither a source nor a compiled copy under this name, so the default content answers.
  // Its placeholders differ from those for a bad index.
  zCResourceHandle missing;
  zCLocalText* none = Fetch("Missing~GAM.xls", 0, missing);
  EXPECT_STREQ(none->GetSentence(0).GetText(), "<default local text>");
  EXPECT_STREQ(none->GetRaw(0).GetText(), "<default raw>");
  EXPECT_STREQ(none->GetId(0).GetText(), "<default id>");
}

TEST_F(LocalText, WideRawTextsHaveTheSamePlaceholdersAsNarrowOnes) {
  CompileHello("Common~GAM.xls");
  Make("Text/Common~GAM.xls", "not read: the compiled copy exists");
  zCResourceHandle wideHandle;
  zCLocalText* wide = Fetch("Common~GAM.xls", zLOCAL_TEXT_WIDE, wideHandle);
  EXPECT_TRUE(wide->GetRawW(0) == zCStringW(u"*Hi"_zl));
  EXPECT_TRUE(wide->GetRawW(2) == zCStringW(u"<no raw, invalid sentence index>"_zl));

  zCResourceHandle missing;
  zCLocalText* none = Fetch("Missing~GAM.xls", zLOCAL_TEXT_WIDE, missing);
  EXPECT_TRUE(none->GetRawW(0) == zCStringW(u"<default raw>"_zl));
}

TEST_F(LocalText, ConvertedModeGivesUtf8AndEmptiesTextsWithALoneSurrogate) {
  zCLocalTextTable table;
  AddRow(table, {{zLOCAL_TEXT_COLUMN_ID, "a"}, {zLOCAL_TEXT_COLUMN_RAW, "x"}});
  AddRow(table, {{zLOCAL_TEXT_COLUMN_ID, "b"}, {zLOCAL_TEXT_COLUMN_RAW, "y"}});
  AddRow(table, {{zLOCAL_TEXT_COLUMN_ID, "c"}, {zLOCAL_TEXT_COLUMN_RAW, "z"}});
  // The first text is two accented letters around a t, five bytes in UTF-8. The second needs a
  // surrogate pair and becomes four bytes. The third ends in half a pair, and then the whole text
  // is dropped, the leading a included.
  const char16_t* texts[] = {u"\u00E9t\u00E9", u"\U0001F600", u"a\xD800"};
  for (zUInt32 row = 0; row < 3; ++row) {
    zCStringW wide;
    wide.Assign(zCStringViewW::FromSz(texts[row]));
    // The narrow form is a plain "?", so the UTF-8 expected below can only come from the wide
    // form.
    zAddLocalTextCell(table, row, 0, "?"_zl, wide);
  }
  zCleanLocalTextTable(table);
  std::filesystem::create_directories(m_root / "_Cooking/Text");
  ASSERT_TRUE(zWriteCompiledLocalText(table, V(Cooked("Mixed.xls"))));
  Make("Text/Mixed.xls", "source");
  zCResourceHandle handle;
  zCLocalText* text = Fetch("Mixed.xls", zLOCAL_TEXT_CONVERTED, handle);
  EXPECT_STREQ(text->GetSentence(0).GetText(), "\xC3\xA9t\xC3\xA9");
  EXPECT_STREQ(text->GetSentence(1).GetText(), "\xF0\x9F\x98\x80") << "a surrogate pair is one character";
  EXPECT_STREQ(text->GetSentence(2).GetText(), "*z") << "the broken text is empty, so the raw text answers";
}

TEST_F(LocalText, GroupsComeFromTheFileNameAndReloadOnlyOnAChange) {
  // The group is the part of the file name between the tilde and the next dot, so "A~B.C.xls"
  // gives B. A tilde in a folder name does not count, with either kind of slash, and a name
  // without one belongs to SYS.
  EXPECT_STREQ(zLocalTextGroupOfPath("/x/Plain.xls.LocalText.gen"_zl).GetText(), "SYS");
  EXPECT_STREQ(zLocalTextGroupOfPath("/x/A~B.C.xls.LocalText.gen"_zl).GetText(), "B");
  EXPECT_STREQ(zLocalTextGroupOfPath("C:\\a~b\\Common~GAM.xls"_zl).GetText(), "GAM");
  EXPECT_STREQ(zLocalTextGroupOfPath("/a~b/NoTilde"_zl).GetText(), "SYS");

  CompileHello("Menu~GAM.xls");
  CompileHello("Plain.xls");
  Make("Text/Menu~GAM.xls", "source");
  Make("Text/Plain.xls", "source");
  zCResourceHandle game, system;
  zCLocalText* gameText = Fetch("Menu~GAM.xls", 0, game);
  zCLocalText* systemText = Fetch("Plain.xls", 0, system);
  EXPECT_STREQ(systemText->GetGroupName().GetText(), "SYS");
  int gameReloads = 0, systemReloads = 0;
  // Listeners also receive other events, so only the one after a finished reload is counted. The
  // lambda captures nothing, which lets it serve as a plain function pointer with the counter
  // passed as its argument.
  auto count = [](void* counter, const zSResourceEvent& event) {
    if (event.m_uEvent == zRESOURCE_EVENT_AFTER_RELOAD) ++*static_cast<int*>(counter);
  };
  gameText->AddListener(count, &gameReloads);
  systemText->AddListener(count, &systemReloads);

  zSetLocalTextGroupLanguage(0, "GAM"_zl);
  EXPECT_EQ(gameReloads, 0) << "the same language reloads nothing";
  // Language 1 is French. Only the table in GAM reloads, and the one in SYS keeps its English
  // texts.
  zSetLocalTextGroupLanguage(1, "GAM"_zl);
  EXPECT_EQ(gameReloads, 1);
  EXPECT_EQ(systemReloads, 0);
  EXPECT_STREQ(gameText->GetSentence(0).GetText(), "Bonjour");
  EXPECT_STREQ(systemText->GetSentence(0).GetText(), "Hello");
  zSetLocalTextGroupLanguage(2, "GAM"_zl);
  EXPECT_STREQ(gameText->GetSentence(0).GetText(), "<no sentence, invalid sentence index>")
      << "without a German column the reloaded table is empty";
}

TEST_F(LocalText, DamagedCompiledFilesLeaveTheTableEmptyWithoutReadingPastThem) {
  CompileHello("Bad.xls");
  const std::string main = Cooked("Bad.xls");
  const std::string files[] = {main, main + ".EN.A", main + ".RAW.A"};
  // One file is damaged at a time while the others of the set stay good, so each reader has to
  // notice the damage by itself. Flags 0 load the narrow texts, which is why no wide file is in
  // the list.
  for (const std::string& file : files) {
    const std::string good = zTestFolder::Read(file);
    std::string huge = good;
    // Counts back from the end of the file: 4 + 5 and 4 + 3 bytes for the two identifiers, one
    // word more, and the word to replace. In the 44-byte main file that is offset 20, where the 2
    // becomes the largest 32-bit number.
    huge.replace(good.size() - 4 - 5 - 4 - 3 - 4 - 4, 4, "\xFF\xFF\xFF\xFF");  // the vector length
    std::vector<std::string> damaged = {huge};
    for (size_t length = 0; length < good.size(); length += 3) damaged.push_back(good.substr(0, length));
    // A step of 7 bits goes through all eight bit positions as it moves along the bytes. For the
    // 44-byte main file this loop gives 51 variants, besides 15 shortened ones and the huge
    // length.
    for (size_t bit = 0; bit < good.size() * 8; bit += 7) {
      std::string flipped = good;
      flipped[bit / 8] = char(flipped[bit / 8] ^ (1 << (bit % 8)));
      damaged.push_back(flipped);
    }
    for (const std::string& bytes : damaged) {
      zTestFolder::Write(file, bytes);
      zCLocalText text;
      text.m_uLoadFlags = 0;
      // Some changes, such as another letter inside a text, still make a well-formed file, so a
      // load may succeed. Only a refused load is checked: it must leave no sentences and no
      // language behind.
      if (!text.LoadCookedCopy(nullptr, zCString(V(main)))) {
        EXPECT_EQ(text.GetSentenceCount(), 0u);
        EXPECT_EQ(text.GetLanguage(), zLOCAL_TEXT_NO_LANGUAGE);
      }
    }
    // Puts the good bytes back before the next file has its turn.
    zTestFolder::Write(file, good);
  }
}

TEST_F(LocalText, ImportJoinsColumnsNamesHeadersAndDropsRowsWithoutAUsableIdentifier) {
  // The two ID columns join with an underscore, so a and b give "a_b", while c with an empty
  // second part stays "c". Blank identifiers, spaces included, and the repeated a_b are dropped,
  // which leaves two of the five rows. A quoted cell may hold commas, and a doubled quote stands
  // for one.
  Make("t.csv",
       "ID,ID,RAW,EN (English),ENGLISH,FR\n"
       "a,b,first,one,ignored,un\n"
       ",,blank,x,,\n"
       "  ,,spaces,y,,\n"
       "a,b,again,z,,\n"
       "c,,\"quoted, with comma\",\"say \"\"hi\"\"\",,\n");
  zCLocalTextTable table;
  ASSERT_TRUE(zImportWorkbook(V(m_root / "t.csv"), table));
  zCleanLocalTextTable(table);
  const auto& ids = table.m_aColumns[zLOCAL_TEXT_COLUMN_ID].m_aTexts;
  ASSERT_EQ(table.GetRowCount(), 2u);
  EXPECT_STREQ(ids[0].GetText(), "a_b");
  EXPECT_STREQ(ids[1].GetText(), "c");
  // The first of the rows named a_b wins, so the text is "one" and not "z". It also comes from the
  // "EN (English)" column, as the header ENGLISH is no known column.
  EXPECT_STREQ(table.m_aColumns[0].m_aTexts[0].GetText(), "one");
  EXPECT_STREQ(table.m_aColumns[0].m_aTexts[1].GetText(), "say \"hi\"");
  EXPECT_STREQ(table.m_aColumns[zLOCAL_TEXT_COLUMN_RAW].m_aTexts[1].GetText(), "*quoted, with comma");
  EXPECT_TRUE(table.m_aColumns[2].m_aTexts.IsEmpty()) << "no German texts, so no German column";
  EXPECT_EQ(zLocalTextColumnOfHeader("ENGLISH"_zl), zLOCAL_TEXT_COLUMN_NONE);
  EXPECT_EQ(zLocalTextColumnOfHeader("EN (English)"_zl), 0u);
  EXPECT_EQ(zLocalTextColumnOfHeader("id"_zl), zLOCAL_TEXT_COLUMN_NONE);
}

TEST_F(LocalText, RawTextsJoinWithSpacesAfterAStar) {
  zCLocalTextTable table;
  // No clean-up runs here, so the star and the joining come from adding the cells. The star is put
  // once before the joined text, not before each part.
  AddRow(table, {{zLOCAL_TEXT_COLUMN_ID, "k"}, {zLOCAL_TEXT_COLUMN_RAW, "a"}, {zLOCAL_TEXT_COLUMN_RAW, "b"}});
  EXPECT_STREQ(table.m_aColumns[zLOCAL_TEXT_COLUMN_RAW].m_aTexts[0].GetText(), "*a b");
  EXPECT_TRUE(table.m_aColumns[zLOCAL_TEXT_COLUMN_RAW].m_aTextsW[0] == zCStringW(u"*a b"_zl));
}

TEST_F(LocalText, CellsOutsideLatin1KeepTheirWideFormAndLoseTheirAccentsInTheNarrowOne) {
  // The narrow form keeps what fits Latin-1, otherwise the base letter left after decomposition,
  // otherwise "?". In the second case that gives "?", the accented o as one byte, d, and z without
  // its accent. Its literal is split before the d, which would otherwise be read as part of the
  // hex escape.
  struct Case {
    const char* utf8;
    const char* narrow;
    const char16_t* wide;
  } cases[] = {
      {"caf\xC3\xA9", "caf\xE9", u"caf\u00E9"},                // Latin-1: kept as bytes and widened
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "?\xF3" "dz", u"\u0141\u00F3d\u017A"},  // L with stroke has no decomposition
      {"\xE1\xB8\x88", "\xC7", u"\u1E08"},                    // C cedilla acute: C cedilla kept
      {"\xE2\x82\xAC", "?", u"\u20AC"},
  };
  for (const Case& c : cases) {
    zCString narrow;
    zCStringW wide;
    ASSERT_TRUE(zLocalTextCellFromUtf8(zCStringView::FromSz(c.utf8), narrow, wide)) << c.utf8;
    EXPECT_STREQ(narrow.GetText(), c.narrow);
    EXPECT_TRUE(wide == zCStringW(zCStringViewW::FromSz(c.wide))) << c.utf8;
  }
  zCString narrow;
  zCStringW wide;
  // A lead byte with nothing after it is no complete character, so the cell is refused.
  EXPECT_FALSE(zLocalTextCellFromUtf8("\xC3"_zl, narrow, wide));
  EXPECT_FALSE(zLocalTextCellFromUtf8("\xED\xA0\x80"_zl, narrow, wide)) << "an encoded surrogate";
}

TEST_F(LocalText, AWorkbookCompilesToItsCookedCopyAndLoadsIntoItsGroup) {
  // The byte order mark in front must not become part of the first header, or the ID column would
  // not be recognized. No compiled copy exists yet, so fetching has to compile the source first.
  Make("Text/Menu~GAM.csv", std::string("\xEF\xBB\xBF") + kHelloCsv);
  zCResourceHandle handle;
  zCLocalText* text = Fetch("Menu~GAM.csv", 0, handle);
  EXPECT_STREQ(text->GetGroupName().GetText(), "GAM");
  EXPECT_STREQ(text->GetSentence(0).GetText(), "Hello");
  EXPECT_STREQ(text->GetSentence(1).GetText(), "*Bye");
  const std::string main = Cooked("Menu~GAM.csv");
  ASSERT_TRUE(std::filesystem::is_regular_file(main));
  CompileHello("Same.xls");
  for (const char* suffix : {"", ".RAW.A", ".RAW.W", ".EN.A", ".EN.W", ".FR.A", ".FR.W"})
    EXPECT_EQ(zTestFolder::Read(main + suffix), zTestFolder::Read(Cooked("Same.xls") + suffix))
        << "the table read from text compiles as the one built by hand: " << suffix;
  zCTArray<zCString> paths;
  text->AppendLoadPath(paths);
  // The hello table compiles to seven files, the main one plus RAW, EN and FR in two widths each,
  // and the list of load paths has the same count.
  EXPECT_EQ(paths.GetCount(), 7u);
}

// Sentence tables load from their compiled copies alone: without a cooking folder every one of them
// fails alike, and one line says so for them all.
TEST_F(LocalText, TablesFailAsOneWithoutACookingFolder) {
  Make("Text/Menu~GAM.csv", kHelloCsv);
  Make("Text/Other.csv", kHelloCsv);
  // A plain file takes the name of the cooking folder, so the folder can neither be read nor
  // created.
  Make("_Cooking", "x");
  testing::internal::CaptureStderr();
  zCResourceHandle menu, other;
  EXPECT_TRUE(Fetch("Menu~GAM.csv", 0, menu)->HoldsDefaultContent());
  EXPECT_TRUE(Fetch("Other.csv", 0, other)->HoldsDefaultContent());
  // Comparing the whole output also proves that the second table adds no line of its own.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: _Cooking: is no folder; nothing is cooked, and every resource is read from its source\n"
            "Error: _Cooking: is no folder, and a zCLocalText is read only from its cooked copy (the data generator "
            "writes them); the default content stands in for each\n");
}

TEST_F(LocalText, TwoWorksheetsAppendTheirRows) {
  Make("a.csv", "ID,RAW\none,1\n");
  // The columns are in another order than in the first file, so headers have to be resolved for
  // each import. Rows are appended because the same table is passed to both.
  Make("b.csv", "RAW,ID\n2,two\n");
  zCLocalTextTable table;
  ASSERT_TRUE(zImportWorkbook(V(m_root / "a.csv"), table));
  ASSERT_TRUE(zImportWorkbook(V(m_root / "b.csv"), table));
  zCleanLocalTextTable(table);
  ASSERT_EQ(table.GetRowCount(), 2u);
  EXPECT_STREQ(table.m_aColumns[zLOCAL_TEXT_COLUMN_ID].m_aTexts[1].GetText(), "two");
  EXPECT_STREQ(table.m_aColumns[zLOCAL_TEXT_COLUMN_RAW].m_aTexts[1].GetText(), "*2");
}

TEST_F(LocalText, AFailedCompileLeavesThePreviousSetAndAFullOneDropsStaleColumns) {
  CompileHello("Keep.xls");
  const std::string main = Cooked("Keep.xls");
  const std::string before = zTestFolder::Read(main + ".EN.A");
  // A write of the French wide column that fails makes the compile fail half-way.
  zsys::SetAfterOpenHook([](std::FILE* file, const char* temp) {
    if (std::strstr(temp, ".FR.W.tmp")) zTestFailWrites(file, temp);
  });
  zCLocalTextTable table;
  AddRow(table, {{zLOCAL_TEXT_COLUMN_ID, "other"}, {zLOCAL_TEXT_COLUMN_RAW, "R"}, {0, "E"}, {1, "F"}});
  zCleanLocalTextTable(table);
  EXPECT_FALSE(zWriteCompiledLocalText(table, V(main)));
  // The hook is global; left in place it would break later compiles as well.
  zsys::SetAfterOpenHook(nullptr);
  EXPECT_EQ(zTestFolder::Read(main + ".EN.A"), before);
  EXPECT_FALSE(std::filesystem::exists(main + ".new"));

  zCLocalText loaded;
  // Loading the old set as a whole shows that its files still fit together, not only that one of
  // them is unchanged.
  ASSERT_TRUE(loaded.LoadCookedCopy(nullptr, zCString(V(main))));
  EXPECT_STREQ(loaded.GetSentence(0).GetText(), "Hello");

  // French dropped from the table: its files go.
  zCLocalTextTable english;
  AddRow(english, {{zLOCAL_TEXT_COLUMN_ID, "x"}, {zLOCAL_TEXT_COLUMN_RAW, "R"}, {0, "E"}});
  zCleanLocalTextTable(english);
  ASSERT_TRUE(zWriteCompiledLocalText(english, V(main)));
  EXPECT_FALSE(std::filesystem::exists(main + ".FR.A"));
  EXPECT_FALSE(std::filesystem::exists(main + ".FR.W"));
  EXPECT_TRUE(std::filesystem::exists(main + ".EN.W"));
}

TEST_F(LocalText, AFailedWriteOrRenameLeavesThePreviousSetWhole) {
  CompileHello("Keep.xls");
  const std::string folder = m_root / "_Cooking/Text";
  // Maps each file name in the folder to its bytes, so one comparison finds a changed file, a
  // missing one and a leftover temporary one.
  auto files = [&] {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      bytes[entry.path().filename().string()] = zTestFolder::Read(entry.path().string());
    return bytes;
  };
  const std::map<std::string, std::string> before = files();
  // The same columns as the hello table, so that no column file is left over to be deleted.
  zCLocalTextTable table;
  AddRow(table, {{zLOCAL_TEXT_COLUMN_ID, "other"}, {zLOCAL_TEXT_COLUMN_RAW, "R"}, {0, "E"}, {1, "F"}});
  zCleanLocalTextTable(table);
  for (zETestSaveFault fault : kTestSaveFaults) {
    // The fault object ends with each pass, so one kind of failure does not carry over into the
    // next. The set is compared while the fault is still active.
    zCTestSaveFault failing(fault);
    EXPECT_FALSE(zWriteCompiledLocalText(table, V(Cooked("Keep.xls")))) << zTestSaveFaultName(fault);
    EXPECT_EQ(files(), before) << zTestSaveFaultName(fault);
  }
}

// A compile that drops a language deletes that language's column files only once every new file is
// in place: while a rename has failed they may still belong to the set on disk.
TEST_F(LocalText, AFailedRenameKeepsTheColumnsOfADroppedLanguage) {
  // In the second case the hook singles out the last target by its name, so the other renames go
  // through before the failure.
  const std::pair<const char*, zsys::BeforeRenameHook> cases[] = {
      {"every rename fails", &zTestFailRename},
      // The English wide column is renamed last: the files before it have been replaced.
      {"the last rename fails",
       [](const char* temp, const char* target) {
         if (std::strstr(target, ".EN.W")) zTestFailRename(temp, target);
       }},
  };
  zCLocalTextTable english;
  AddRow(english, {{zLOCAL_TEXT_COLUMN_ID, "x"}, {zLOCAL_TEXT_COLUMN_RAW, "R"}, {0, "E"}});
  zCleanLocalTextTable(english);
  for (const auto& [name, hook] : cases) {
    // Compiled anew for each case, because the case before may have replaced part of the set.
    CompileHello("Keep.xls");
    const std::string main = Cooked("Keep.xls");
    const std::string frenchA = zTestFolder::Read(main + ".FR.A");
    const std::string frenchW = zTestFolder::Read(main + ".FR.W");
    // Two empty strings would compare equal below and prove nothing, so the French files must have
    // content first.
    ASSERT_FALSE(frenchA.empty() || frenchW.empty());
    zsys::SetBeforeRenameHook(hook);
    EXPECT_FALSE(zWriteCompiledLocalText(english, V(main))) << name;
    zsys::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(zTestFolder::Read(main + ".FR.A"), frenchA) << name;
    EXPECT_EQ(zTestFolder::Read(main + ".FR.W"), frenchW) << name;
  }
}

TEST_F(LocalText, DamagedTablesAreRefused) {
  Make("open.csv", "ID,RAW\n\"never closed,x\n");
  Make("bad.xls", "not a workbook at all");
  Make("empty.xls", "");
  // Starts like an OLE file, so a reader that looks only at the signature goes on into the noise.
  // The noise is computed from the position, which makes a failure repeatable: byte 8 is 1048 ^ 1
  // = 1049, cut to 0x19. The signature is copied with length 8 to leave out the literal's final
  // zero.
  std::string ole(4096, '\0');
  const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  ole.replace(0, 8, signature, 8);
  for (size_t i = 8; i < ole.size(); ++i) ole[i] = char((i * 131) ^ (i >> 3));
  Make("noise.xls", ole);
  for (const char* name : {"open.csv", "bad.xls", "empty.xls", "noise.xls", "missing.xls"}) {
    zCLocalTextTable table;
    zCString error;
    EXPECT_FALSE(zImportWorkbook(V(m_root / name), table, &error)) << name;
    EXPECT_FALSE(error.IsEmpty()) << name;
    // A refused import must not leave rows behind, as the same table may take the rows of several
    // imports.
    EXPECT_EQ(table.GetRowCount(), 0u) << name;
  }
  EXPECT_FALSE(zCompileLocalTextSource(V(m_root / "bad.xls"), V(m_root / "out.gen")));
  // The output file must not appear when its source could not be read.
  EXPECT_FALSE(std::filesystem::exists(m_root / "out.gen"));
}

TEST_F(LocalText, AnXlsWorkbookCompilesLikeTheSameCsvTableAndAppendsItsWorksheets) {
  // The second worksheet has no ID column and must add no rows. The third lists its columns in
  // another order and has no English one, so bye ends with an empty English text and answers
  // "*Bye".
  Make("Text/Menu~GAM.xls",
       zCTestWorkbook::Make({{"Main", {{"ID", "RAW", "EN", "FR"}, {"hello", "Hi", "Hello", "Bonjour"}}},
                             {"Notes", {{"just", "notes"}, {"x", "y"}}},
                             {"More", {{"FR", "RAW", "ID"}, {"Salut", "Bye", "bye"}}}}));
  zCResourceHandle handle;
  zCLocalText* text = Fetch("Menu~GAM.xls", 0, handle);
  EXPECT_STREQ(text->GetGroupName().GetText(), "GAM");
  EXPECT_STREQ(text->GetSentence(0).GetText(), "Hello");
  EXPECT_STREQ(text->GetSentence(1).GetText(), "*Bye");
  const std::string main = Cooked("Menu~GAM.xls");
  ASSERT_TRUE(std::filesystem::is_regular_file(main));
  Make("Text/Menu~GAM.csv", kHelloCsv);
  zCResourceHandle csvHandle;
  Fetch("Menu~GAM.csv", 0, csvHandle);
  // Equal bytes in all seven files also show that the notes worksheet left no trace and that bye
  // became the second row.
  for (const char* suffix : {"", ".RAW.A", ".RAW.W", ".EN.A", ".EN.W", ".FR.A", ".FR.W"})
    EXPECT_EQ(zTestFolder::Read(main + suffix), zTestFolder::Read(Cooked("Menu~GAM.csv") + suffix)) << suffix;
}
