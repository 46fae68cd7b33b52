/*
 * Compares the text zCTextSaver writes with literal expected strings or lines. SaveValues runs
 * single value operations on an attached saver; SaveObject saves one object, and SaveGraph an
 * object together with those it links to. On the graph path a saver is opened on a text, file or
 * writer, SerializeRoot gathers the linked objects into a table, and the table objects are written
 * before the root. Further tests cover link targets, escaping, buffer size, line ends and writers
 * that stop early.
 */
#include "common/reflection/zTextSaver.h"

#include "common/reflection/zObjectCollector.h"
#include "common/reflection/zSerializationTestClasses.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ztest;

namespace {

using Lines = std::vector<std::string>;

class zTextSaverTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTestRegistry(); }
};

// Each value operation on its own, one tab deep, after the header.
template <class F>
std::string SaveValues(F write) {
  // The text is declared before the saver so that it outlives the saver writing into it. Attach,
  // unlike the path through Open, adds no header lines, so the result begins directly with the tab
  // and the value's own line.
  zCTStringTextFile text;
  zCTextSaver saver;
  saver.Attach(&text);
  saver.AddIndent(1);
  write(saver);
  saver.AddIndent(-1);
  return Std(text.GetText());
}

TEST_F(zTextSaverTest, AnObjectIsItsClassEntriesThenOneTypedLinePerValueBetweenBraces) {
  T t;
  t.m_uCount = 7;
  t.m_sName = "a\\b"_zl;
  t.m_fX = -1.25f;
  EXPECT_EQ(SaveObject(&t), "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n"
                            "Object=T[4097](1.3)|zISerializable[1941868](1.0)|\n{\n"
                            "\tuint|m_uCount=7\n\ttxt|m_sName=a\\\\b\n\tfloat|m_fX=-1.250000\n}\n");
}

TEST_F(zTextSaverTest, AGraphIsItsObjectTableThenTheTableObjectsThenTheRoot) {
  B b;
  b.m_fX = 0.5f;
  A a;
  a.m_bOn = true;
  a.m_pNext = &b;
  // The linked object gets table index 0, so the root's link is written as &0 and not as the
  // object again. The starred line announces the entry; the later line of the same name opens its
  // body.
  EXPECT_EQ(SplitLines(SaveGraph(&a)), (Lines{"//ZPROJECT zCTextSaver", "//V1.7", "//FLAGS=0", "*Objects=1",
                                              "*SingleObject0=B[22136]",
                                              "SingleObject0=B[22136](1.0)|zISerializable[1941868](1.0)|", "{",
                                              "\tfloat|m_fX=0.500000", "}",
                                              "Save=A[4660](1.2)|zISerializable[1941868](1.0)|", "{",
                                              "\tbool|m_bOn=1", "\tm_pNext=&0", "}"}));

  const Lines cooked = SplitLines(SaveGraph(&a, true));
  EXPECT_EQ(Lines(cooked.begin(), cooked.begin() + 5),
            (Lines{"//ZPROJECT zCTextSaver", "//V1.7", "//FLAGS=1", "//FLAG:Cooked=1", "*Objects=1"}));
}

TEST_F(zTextSaverTest, EveryObjectReachedOnlyThroughLinksIsWrittenOnceInTheOrderItWasMet) {
  // root -> n1 (-> n2, -> root), root -> n2 again; n2 -> n1 closes a cycle; n3 is reached only from
  // the object that the root holds by value.
  Node n1, n2, n3;
  // The object held by value yields n3 at index 0, the root's own link yields n1 at index 1, and
  // n1 leads to n2 at index 2. The links back to n1 and to the root add nothing, because n1 is
  // already listed and the root is kept out, and that is also what ends the cycle.
  Holder root;
  root.m_oInner.m_pNext = &n3;
  root.m_pLink = &n1;
  n1.m_pLink = &n2;
  n1.m_pOther = &root;
  n2.m_pLink = &n1;
  n2.m_pOther = &n2;

  zCTextSaver saver;
  zCTStringTextFile text;
  ASSERT_TRUE(saver.Open(text));
  ASSERT_TRUE(saver.SerializeRoot(&root, "Save"));
  const zCTArray<zISerializable*>& table = saver.GetObjectTable();
  ASSERT_EQ(table.GetCount(), 3u);
  EXPECT_EQ(table[0], &n3) << "the object held by value is walked at once, and its link first";
  EXPECT_EQ(table[1], &n1);
  EXPECT_EQ(table[2], &n2);

  const Lines lines = SplitLines(Std(text.GetText()));
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has("*Objects=3"));
  EXPECT_TRUE(has("\tm_pOther=MAIN")) << "a link to the root";
  EXPECT_TRUE(has("\tm_pOther=&2")) << "a link of an object to itself";
  EXPECT_TRUE(has("\t\tm_pNext=&0")) << "the link of the object held by value";
  EXPECT_TRUE(has("\tm_oInner=A[4660](1.2)|zISerializable[1941868](1.0)|"));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("*SingleObject", 0) == 0; }), 3)
      << "the root is never in the table";
}

TEST_F(zTextSaverTest, ValuesAreWrittenAsTypedLines) {
  struct Case {
    const char* expected;
    std::function<bool(zCTextSaver&)> write;
  };
  zUInt8 uc = 255;
  bool on = false;
  zFloat f = 1.0f / 3.0f, big = 3.0e38f;
  zUInt64 u64 = 18446744073709551615ull;
  zInt64 i64 = -9223372036854775807ll - 1;
  zUInt32 u32 = 4294967295u;
  zInt32 i32 = -2147483647 - 1;
  // Each byte becomes two letters from a to p, low four bits first, and z closes the block. 0x1F
  // gives p for 15 and then b for 1; 0xA5 gives f for 5 and then k for 10. An empty block is just
  // z.
  zUInt8 bytes1[] = {0x00, 0x1F, 0xFF};
  zUInt8 bytes2[] = {0xA5, 0x10};
  zCString text("line\\one\nline two\r\n"_zl);
  zCString equals("a=b"_zl);
  zCString withZero;
  // The length 5, with the flag merged into the same number, puts a zero character in the middle
  // of the string. The expected line stops at that zero, giving ab and not abcd.
  withZero.Append(zCStringView("ab\0cd", 5 | zSTRING_TRANSIENT));
  zCharA buffer[16] = "kept\rhere";
  zISerializable* none = nullptr;
  const Case cases[] = {
      {"\tuchar|c=255\n", [&](zCTextSaver& s) { return s.UChar(uc, "c"); }},
      {"\tbool|m_bOn=0\n", [&](zCTextSaver& s) { return s.Bool(on, "m_bOn"); }},
      {"\tfloat|f=0.333333\n", [&](zCTextSaver& s) { return s.Float(f, "f"); }},
      // Digit for digit what "%f" prints.
      {"\tfloat|f=300000000549775575777803994281145270272.000000\n", [&](zCTextSaver& s) { return s.Float(big, "f"); }},
      {"\tuint|u=18446744073709551615\n", [&](zCTextSaver& s) { return s.UInt64(u64, "u"); }},
      {"\tint|i=-9223372036854775808\n", [&](zCTextSaver& s) { return s.Int64(i64, "i"); }},
      {"\tuint|u=4294967295\n", [&](zCTextSaver& s) { return s.UInt32(u32, "u"); }},
      {"\tint|i=-2147483648\n", [&](zCTextSaver& s) { return s.Int32(i32, "i"); }},
      {"\tm_aData(bin)=aapbppz\n", [&](zCTextSaver& s) { return s.Bytes(bytes1, 3, "m_aData"); }},
      {"\tm_aData(bin)=fkabz\n", [&](zCTextSaver& s) { return s.Bytes(bytes2, 2, "m_aData"); }},
      {"\tm_aData(bin)=z\n", [&](zCTextSaver& s) { return s.Bytes(nullptr, 0, "m_aData"); }},
      // Escaped on one line; carriage returns never reach the text.
      {"\ttxt|s=line\\\\one\\nline two\\n\n", [&](zCTextSaver& s) { return s.String(text, "s"); }},
      {"\ttxt|s=a=b\n", [&](zCTextSaver& s) { return s.String(equals, "s"); }},
      {"\ttxt|s=ab\n", [&](zCTextSaver& s) { return s.String(withZero, "s"); }},
      {"\ttxt|t=kepthere\n", [&](zCTextSaver& s) { return s.Text(buffer, sizeof buffer, "t"); }},
      {"\tm_pLink=NULL\n", [&](zCTextSaver& s) { return s.Link(none, "m_pLink"); }},
  };
  for (const Case& c : cases) {
    std::string out;
    bool ok = false;
    out = SaveValues([&](zCTextSaver& s) { ok = c.write(s); });
    EXPECT_TRUE(ok) << c.expected;
    EXPECT_EQ(out, c.expected);
  }
}

TEST_F(zTextSaverTest, ALinkToAnObjectOutsideTheTableOfASingleObjectIsWrittenAsNoLink) {
  B elsewhere;
  A a;
  a.m_pNext = &elsewhere;
  // A single object is saved without a table, so the linked object has no index to refer to and
  // comes out like a null link. The root needs no index, which is why a link to itself can still
  // be written as MAIN below.
  EXPECT_NE(SaveObject(&a).find("\tm_pNext=NULL\n"), std::string::npos);
  a.m_pNext = &a;
  zCTStringTextFile text;
  zCTextSaver saver;
  saver.Attach(&text);
  ASSERT_TRUE(saver.SerializeRoot(&a, "Save"));
  EXPECT_NE(Std(text.GetText()).find("\tm_pNext=MAIN\n"), std::string::npos) << "a root that links to itself";
}

// The saver counts a graph's text before it writes it, and a text in memory is sized once: a count
// short of the slack it adds would show as a doubled buffer, one far over as a wasted one.
TEST_F(zTextSaverTest, ATextInMemoryIsSizedOnceForTheWholeGraph) {
  T t;
  t.m_uCount = 4000000000u;
  t.m_sName = "a\\b\nc\rd"_zl;  // escapes take more characters, a carriage return none
  t.m_fX = -123456.75f;
  B b;
  b.m_fX = 9.9999999f;  // rounds up to "10.000000"
  Holder holder;  // an object held by value, linking a table object
  holder.m_oInner.m_pNext = &b;
  holder.m_pLink = &t;
  Nest nest;  // objects nested three deep
  nest.m_pChild = new Nest;
  nest.m_pChild->m_pChild = new Nest;
  for (zISerializable* root : {static_cast<zISerializable*>(&t), static_cast<zISerializable*>(&holder), static_cast<zISerializable*>(&nest)}) {
    zCTStringTextFile text;
    zCTextSaver saver;
    ASSERT_TRUE(saver.Open(text) && saver.SerializeRoot(root, "Save"));
    const zUInt32 length = text.GetText().GetLength(), capacity = text.GetText().GetCapacity();
    EXPECT_GE(capacity, length) << root->GetMetaClass()->GetName().GetText();
    // The allowed slack grows with the text: 1280 characters may have 10 + 128 = 138 to spare.
    // Were the capacity below the length, the unsigned difference would wrap to a huge number and
    // fail here too.
    EXPECT_LE(capacity - length, length / 128 + 128) << root->GetMetaClass()->GetName().GetText();
  }
}

TEST_F(zTextSaverTest, CommentsAreSlashLinesAtTheCurrentDepth) {
  const std::string out = SaveValues([](zCTextSaver& s) {
    s.Comment("");
    s.Comment(nullptr);
    // The empty and null comments above leave no line at all. A line feed inside a comment starts
    // a new line with bare slashes, without the tab and space of the first, and the carriage
    // return is dropped.
    s.Comment("first\nsecond\r");
    // Taking 5 from a depth of 1 goes below zero, which must print without tabs. The same 5 is
    // added back before SaveValues undoes its own step.
    s.AddIndent(-5);
    s.Comment("flush left");
    s.AddIndent(5);
  });
  EXPECT_EQ(out, "\t// first\n//second\n// flush left\n");
}

TEST_F(zTextSaverTest, TheInMemoryFormKeepsLongTextsAndByteBlocksWhole) {
  T t;
  t.m_sName = zCString(View(std::string(5000, 'x') + "end"));
  const std::string saved = SaveObject(&t);
  EXPECT_NE(saved.find(std::string(5000, 'x') + "end\n\tfloat|m_fX="), std::string::npos);

  std::vector<zUInt8> block(3000, 0x21);
  const std::string bytes = SaveValues([&](zCTextSaver& s) { s.Bytes(block.data(), zUInt32(block.size()), "b"); });
  // One tab, seven characters for "b(bin)=", two letters for each of 3000 bytes, the closing z and
  // the line feed: 6010 in all.
  EXPECT_EQ(bytes.size(), 1 + 7 + 6000 + 1 + 1u);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "bcz\n");
}

TEST_F(zTextSaverTest, AFileGetsCarriageReturnAndLineFeedLineEnds) {
  char path[] = "/tmp/zTextSaverXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  T t;
  t.m_uCount = 3;
  {
    zCTextSaver saver;
    ASSERT_TRUE(saver.OpenFile(path));
    ASSERT_TRUE(saver.SerializeRoot(&t, "Save"));
  }
  std::FILE* file = std::fopen(path, "rb");
  ASSERT_NE(file, nullptr);
  std::string bytes;
  char chunk[256];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, n);
  std::fclose(file);
  std::remove(path);

  std::string expected;
  // A file should differ from the text in memory only in its line ends, so the expected bytes are
  // the in-memory save with each line feed widened to two characters.
  for (char c : SaveGraph(&t)) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(bytes, expected);

  zCTextSaver missing;
  EXPECT_FALSE(missing.OpenFile("/nonexistent-folder/x.zt"));
  EXPECT_FALSE(missing.SerializeRoot(&t, "Save")) << "nothing to write to";
}

TEST_F(zTextSaverTest, AWriteTheWriterRefusesFailsTheSave) {
  // A writer that takes the first n lines only.
  struct Limited : zITextWriter {
    int left;
    explicit Limited(int n) : left(n) {}
    // Each call spends one line of the budget: with left at 2, two calls succeed and the third
    // fails, as do later ones, because the count goes on below zero.
    bool PrintfV(zSz, va_list) override { return left-- > 0; }
    bool WriteLine(const zCStringView&) override { return left-- > 0; }
  };
  B b;
  A a;
  a.m_pNext = &b;
  // This graph takes 14 lines, so budgets 0 to 13 each break the save at a different place and 14
  // is just enough. The loop relies on one writer call per line.
  const int total = int(SplitLines(SaveGraph(&a)).size());
  for (int n = 0; n < total; ++n) {
    Limited writer(n);
    zCTextSaver saver;
    const bool ok = saver.Open(writer) && saver.SerializeRoot(&a, "Save");
    EXPECT_FALSE(ok) << "writer stops after " << n << " lines";
  }
  Limited enough(total);
  zCTextSaver saver;
  EXPECT_TRUE(saver.Open(enough) && saver.SerializeRoot(&a, "Save"));
}

TEST_F(zTextSaverTest, TheSaverReportsFormatOnePointSevenAndTheCurrentClassVersions) {
  zCTextSaver saver;
  zSVersionPair version;
  saver.GetFormatVersion(version);
  EXPECT_EQ(version.m_u16Major, 1);
  EXPECT_EQ(version.m_u16Minor, 7);
  EXPECT_TRUE(saver.IsSaving());
  EXPECT_TRUE(saver.WritesText());
  const zSStoredVersion t = saver.GetStoredClassVersion(T::kClassId);
  EXPECT_EQ(t.m_uMajor, 1u);
  EXPECT_EQ(t.m_uMinor, 3u);
  EXPECT_FALSE(saver.HasFailed());

  zCStringW wideString(u"x"_zl);
  zCharW wideText[4] = u"x";
  EXPECT_FALSE(saver.WideString(wideString, "w")) << "16-bit text has no text form";
  EXPECT_FALSE(saver.WideText(wideText, 1, "w"));
}

}  // namespace
