/*
 * Loads texts, written by hand or by the saver, into fresh roots and compares the values, links
 * and failures with what is expected. The header is opened first; values, or the object table and
 * the root, are read after it, so the helpers keep that order. Table objects made by a successful
 * load pass to the test, which deletes them through their meta classes; a failed load must release
 * them itself and null the links. A live-object counter shared by the tests is examined after each
 * one, so an object left behind shows up there.
 */
#include "common/reflection/zTextLoader.h"

#include "common/reflection/zSerializationTestClasses.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace ztest;

namespace {

using Lines = std::vector<std::string>;

class zTextLoaderTest : public ::testing::Test {
 protected:
  // Runs before each test body, so the classes a text names by name or id can be found by the time
  // anything is loaded.
  void SetUp() override { BuildTestRegistry(); }
  // GoogleTest calls this after the test body has returned, so graphs on the body's stack are
  // already destroyed; what the counter still holds was created by a load, or by the test, and not
  // deleted.
  void TearDown() override { EXPECT_EQ(g_iLiveObjects, 0) << "every object made by a load is released"; }
};

// One entry per class, from the object's own class to its root, in the form name[id](major.minor)
// and closed by a bar. Here T is stored at 1.3 and zISerializable at 1.0.
const std::string kTChain = "T[4097](1.3)|zISerializable[1941868](1.0)|";

// The A/B graph of the format's description: root A (on, linking B), B holding 0.5.
struct AbGraph {
  // Declared before the object that links it, so it is built first and destroyed last. The graph
  // points into itself: a copy's link would still lead to the original's B, so build a new graph
  // instead of copying one.
  B b;
  A a;
  AbGraph() {
    b.m_fX = 0.5f;
    a.m_bOn = true;
    a.m_pNext = &b;
  }
};

// A loader on an in-memory text, past its header.
struct MemoryLoader {
  // Must stay ahead of the loader: members are destroyed in reverse order, so the text the loader
  // was opened on outlives it.
  zCTStringTextFile text;
  zCTextLoader loader;
  bool headerRead;
  // The result of Open is kept and not asserted, because a header that must fail is a valid case
  // too; a test that goes on to read values asserts it first.
  explicit MemoryLoader(const std::string& data) : text(View(data)) { headerRead = loader.Open(text); }
};

// Creates an empty file and returns its name. mkstemp writes the unique part into the array
// itself, so the array has to be writable; the descriptor is closed because the file is reopened
// by name. The caller removes the file.
std::string TempPath() {
  char path[] = "/tmp/zTextLoaderXXXXXX";
  const int fd = mkstemp(path);
  if (fd >= 0) close(fd);
  return path;
}

// Replaces the whole content of the file. Binary mode keeps the bytes as given, so the line ends
// under test are not translated on the way.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// Comparing texts instead of objects works because a link is written as a table index, not as an
// address: two graphs in different memory give equal text when values and links agree.
TEST_F(zTextLoaderTest, SavingWhatWasLoadedGivesTheSameText) {
  // Each case builds a graph, saves it, loads it into a fresh root and saves that again.
  struct Case {
    const char* name;
    // Both steps are functions so that each case can use its own root type and delete what its own
    // load made.
    std::function<std::string()> saveOriginal;
    std::function<std::string(std::string)> loadAndSave;
  };
  // Generic over the root type. On a failed load it returns a marker that no saved text equals, so
  // the comparison in the loop fails and prints the reason.
  const auto reload = [](auto& root, const std::string& text) {
    if (!LoadGraph(text, &root)) return std::string("(load failed)");
    return SaveGraph(&root);
  };
  const Case cases[] = {
      {"a single object",
       [] {
         T t;
         t.m_uCount = 7;
         // A backslash is the escape character of the text, so this name survives only if saving
         // doubles it and loading halves it again.
         t.m_sName = "a\\b"_zl;
         t.m_fX = -1.25f;
         return SaveGraph(&t);
       },
       [&](std::string text) {
         T t;
         return reload(t, text);
       }},
      {"root linking one table object",
       [] {
         AbGraph g;
         return SaveGraph(&g.a);
       },
       [&](std::string text) {
         A a;
         // The second save has to come before the delete below, since it follows the link to the
         // table object.
         std::string again = reload(a, text);
         if (a.m_pNext) zDeleteInstance(*a.m_pNext->GetMetaClass(), a.m_pNext);
         return again;
       }},
      {"a cycle, two links to one object and links to the root",
       [] {
         // The root links n1 twice, n1 links n2 and the root, and n2 links back to n1. A loader
         // that made one object per link, or followed links while reading, would not end up with
         // two objects.
         Node root, n1, n2;
         root.m_pLink = &n1;
         root.m_pOther = &n1;
         n1.m_pLink = &n2;
         n1.m_pOther = &root;
         n2.m_pLink = &n1;
         n2.m_iValue = -4;
         return SaveGraph(&root);
       },
       [&](std::string text) {
         Node root;
         std::string again = reload(root, text);
         Node* n1 = static_cast<Node*>(root.m_pLink);
         // Checked in memory before the text is trusted: both root links must reach one object,
         // and n1 must reach this very root, not a second copy of it.
         if (!n1 || root.m_pOther != n1 || n1->m_pOther != &root) return std::string("(links not restored)");
         Node* n2 = static_cast<Node*>(n1->m_pLink);
         if (!n2 || n2->m_pLink != n1 || n2->m_iValue != -4) return std::string("(cycle not restored)");
         // n2 was fetched through n1 above, so n1 may go first; after this line its link can no
         // longer be read.
         zDeleteInstance(*n1->GetMetaClass(), n1);
         zDeleteInstance(*n2->GetMetaClass(), n2);
         return again;
       }},
  };
  for (const Case& c : cases) {
    const std::string original = c.saveOriginal();
    EXPECT_EQ(c.loadAndSave(original), original) << c.name;
  }
}

TEST_F(zTextLoaderTest, LinksResolveToNullTheRootAndTableObjectsByIndex) {
  // Record 0 links &1, whose record comes after it, and record 1 links back to &0, so a link has
  // to resolve whether or not its target's values have been read. The table also names one class
  // with its id and one without.
  const std::string text = std::string(kHeader) + "*Objects=2\n*SingleObject0=Node[2119634945]\n*SingleObject1=Node\n" +
                           "SingleObject0=Node(1.0)|zISerializable(1.0)|\n{\n\tint|m_iValue=1\n\tm_pLink=MAIN\n\tm_pOther=&1\n}\n" +
                           "SingleObject1=Node(1.0)|zISerializable(1.0)|\n{\n\tint|m_iValue=2\n\tm_pLink=NULL\n\tm_pOther=&0\n}\n" +
                           "Save=Node(1.0)|zISerializable(1.0)|\n{\n\tint|m_iValue=0\n\tm_pLink=&0\n\tm_pOther=NULL\n}\n";
  Node root;
  // Set to something other than null beforehand, so that the NULL in the text is seen to overwrite
  // the link and not just leave it alone.
  root.m_pOther = &root;
  ASSERT_TRUE(LoadGraph(text, &root));
  Node* first = static_cast<Node*>(root.m_pLink);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_iValue, 1);
  EXPECT_EQ(first->m_pLink, &root);
  Node* second = static_cast<Node*>(first->m_pOther);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_iValue, 2);
  EXPECT_EQ(second->m_pOther, first);
  EXPECT_EQ(root.m_pOther, nullptr);
  // Both pointers were taken from the graph before this, so neither delete has to go through a
  // released object.
  zDeleteInstance(*first->GetMetaClass(), first);
  zDeleteInstance(*second->GetMetaClass(), second);
}

// Reads one line per case with the reader of its kind. Targets start at a recognisable value, so a
// failed read also shows whether it left the target as it was.
TEST_F(zTextLoaderTest, ValuesReadBackByTheirKind) {
  struct Case {
    const char* line;
    bool ok;
    std::string expected;  // the value after the read, as text
    std::function<std::string(zCTextLoader&, bool&)> read;
  };
  // Builds a reader from a start value and a read call. Both are captured by copy, so each call
  // begins again from the start value. For "uint|m_uCount=-3" the read fails, v is still 99 and
  // the text compared is "99".
  const auto number = [](auto initial, auto op) {
    return [=](zCTextLoader& l, bool& ok) {
      auto v = initial;
      ok = op(l, v);
      return std::to_string(v);
    };
  };
  const auto u32 = number(zUInt32(99), [](zCTextLoader& l, zUInt32& v) { return l.UInt32(v, ""); });
  const auto i32 = number(zInt32(99), [](zCTextLoader& l, zInt32& v) { return l.Int32(v, ""); });
  const auto u64 = number(zUInt64(99), [](zCTextLoader& l, zUInt64& v) { return l.UInt64(v, ""); });
  const auto i64 = number(zInt64(99), [](zCTextLoader& l, zInt64& v) { return l.Int64(v, ""); });
  // Reads into a real 8-bit target, so 256 must be refused and not wrapped to 0, then widens the
  // result so that it prints as a number.
  const auto uc = number(zUInt32(99), [](zCTextLoader& l, zUInt32& v) {
    zUInt8 c = 99;
    const bool ok = l.UChar(c, "");
    v = c;
    return ok;
  });
  // A failure is reported as 7, a value no bool gives, whatever b holds then; the cases therefore
  // say nothing about b after a failed read.
  const auto boolean = number(zUInt32(7), [](zCTextLoader& l, zUInt32& v) {
    bool b = true;
    const bool ok = l.Bool(b, "");
    v = ok ? b : 7;
    return ok;
  });
  // Nine significant digits tell any two floats apart, which is why 0.333333 appears as
  // 0.333332986, the nearest float to the six decimals read.
  const auto f = [](zCTextLoader& l, bool& ok) {
    zFloat v = 99;
    ok = l.Float(v, "");
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return std::string(text);
  };
  const auto str = [](zCTextLoader& l, bool& ok) {
    // Starts non-empty, so that an empty value read successfully differs from a string that was
    // not touched.
    zCString s("old"_zl);
    ok = l.String(s, "");
    return Std(s);
  };
  const auto text16 = [](zCTextLoader& l, bool& ok) {
    zCharA buffer[8] = "old";
    // The size handed over counts the closing zero. "1234567" fills the buffer exactly; one
    // character more must fail and leave "old" whole, not a shortened text.
    ok = l.Text(buffer, sizeof buffer, "");
    return std::string(buffer);
  };
  const auto link = [](zCTextLoader& l, bool& ok) {
    // A made-up address that is compared but not dereferenced. It separates a link set to null
    // from one the failed read did not write.
    zISerializable* p = reinterpret_cast<zISerializable*>(0x10);
    ok = l.Link(p, "");
    return std::string(p == nullptr ? "null" : p == reinterpret_cast<zISerializable*>(0x10) ? "unchanged" : "set");
  };
  const Case cases[] = {
      {"uint|m_uCount=7", true, "7", u32},
      {"uint|m_uCount=4294967295", true, "4294967295", u32},
      {"uint|m_uCount=-3", false, "99", u32},
      {"uint|m_uCount=4294967296", false, "99", u32},  // beyond 32 bits
      {"uint|m_uCount=", false, "99", u32},
      {"uint|m_uCount", false, "99", u32},  // no "=": the empty value
      {"int|i=-2147483648", true, "-2147483648", i32},
      {"int|i=2147483648", false, "99", i32},
      {"int|i=x", false, "99", i32},
      {"uint|u=18446744073709551615", true, "18446744073709551615", u64},
      {"uint|u=18446744073709551616", false, "99", u64},
      {"uint|u=-1", false, "99", u64},
      {"int|i=-9223372036854775808", true, "-9223372036854775808", i64},
      {"uchar|c=255", true, "255", uc},
      {"uchar|c=256", false, "99", uc},
      {"uchar|c=-1", false, "99", uc},
      {"bool|m_bOn=1", true, "1", boolean},
      {"bool|m_bOn=0", true, "0", boolean},
      {"bool|m_bOn=2", false, "7", boolean},
      {"bool|m_bOn=-0", false, "7", boolean},
      {"float|f=-1.250000", true, "-1.25", f},
      {"float|f=0.333333", true, "0.333332986", f},  // six decimals are what comes back
      {"float|f=none", false, "99", f},
      {"txt|s=a\\\\b\\nc", true, "a\\b\nc", str},
      {"txt|s=a=b=c", true, "a=b=c", str},  // only the first "=" separates
      {"txt|s=\\x\\", true, "\\x\\", str},  // other escapes and a final backslash stay
      {"txt|s=", true, "", str},
      {"txt|t=a\\\\b\\n", true, "a\\b\n", text16},
      {"txt|t=1234567", true, "1234567", text16},
      {"txt|t=12345678", false, "old", text16},  // the buffer holds 7 characters and the zero
      {"m_pLink=NULL", true, "null", link},
      {"m_pLink=MAIN", true, "null", link},  // the root, which no load has named here
      {"m_pLink=&0", false, "unchanged", link},  // no table
      {"m_pLink=nothing", false, "unchanged", link},
  };
  for (const Case& c : cases) {
    // A comment, an empty line and a brace precede the value, so each case also relies on the
    // loader stepping over them. The loader is new per case, so one failure cannot affect the
    // next.
    MemoryLoader m(std::string(kHeader) + "// a comment\n\n{\n\t" + c.line + "\n");
    ASSERT_TRUE(m.headerRead);
    bool ok = false;
    const std::string value = c.read(m.loader, ok);
    EXPECT_EQ(ok, c.ok) << c.line;
    EXPECT_EQ(value, c.expected) << c.line;
  }
}

// Numbers as the savers write them take a quicker path than the C library's scan; anything else
// still reads as that scan reads it.
TEST_F(zTextLoaderTest, NumbersReadAsTheCLibraryScansThemWhateverTheirForm) {
  struct Case {
    const char* line;
    bool ok;
    const char* expected;
  };
  // A number ends at the first character that does not fit, so "12abc" gives 12, while a sign with
  // no digit after it is no number and leaves the 99 in place.
  const Case cases[] = {
      {"float|f=12.500000", true, "12.5"},
      {"float|f=1.5x", true, "1.5"},
      {"float|f=1e3", true, "1000"},
      {"float|f=0x10", true, "16"},  // hexadecimal, as strtof reads it
      {"float|f=-0x1p3", true, "-8"},
      {"float|f= 2.5", true, "2.5"},
      {"float|f=+2.5", true, "2.5"},
      {"float|f=1e39", true, "inf"},  // out of range: the C library's infinity
      {"float|f=inf", true, "inf"},
      {"float|f=-", false, "99"},
      {"uint|u=007", true, "7"},
      {"uint|u=12abc", true, "12"},
      {"uint|u= 7", true, "7"},
      {"uint|u=+7", true, "7"},
      {"int|i=-0", true, "0"},
      {"int|i= -7", true, "-7"},
      {"int|i=-", false, "99"},
  };
  for (const Case& c : cases) {
    MemoryLoader m(std::string(kHeader) + "{\n\t" + c.line + "\n");
    ASSERT_TRUE(m.headerRead);
    std::string value;
    bool ok = false;
    // The first letter of the line picks the reader: f for float, u for unsigned, anything else
    // for signed. A new case has to begin with the kind it is meant for.
    if (c.line[0] == 'f') {
      zFloat v = 99;
      ok = m.loader.Float(v, "");
      char text[32];
      // Six significant digits are enough for the values listed, and infinity prints as "inf".
      std::snprintf(text, sizeof text, "%g", double(v));
      value = text;
    } else if (c.line[0] == 'u') {
      zUInt32 v = 99;
      ok = m.loader.UInt32(v, "");
      value = std::to_string(v);
    } else {
      zInt32 v = 99;
      ok = m.loader.Int32(v, "");
      value = std::to_string(v);
    }
    EXPECT_EQ(ok, c.ok) << c.line;
    EXPECT_EQ(value, c.expected) << c.line;
  }
}

// A text handed over as the first part of a longer one (a string that does not own its text) ends
// at its length: a value cut there reads as the cut text reads, whatever characters follow it in
// memory.
TEST_F(zTextLoaderTest, AValueEndsWhereItsTextEndsThoughTheMemoryGoesOn) {
  struct Case {
    const char* line;
    const char* after;  // what follows in memory
    bool ok;
    const char* expected;
  };
  // In each case the characters that follow would change the outcome if they were read: "1.5"
  // followed by "e3" would become 1500, and "NUL" followed by "L" would turn a failing link into a
  // valid null.
  const Case cases[] = {
      {"uint|u=12", "34", true, "12"},
      {"uint|u= 7", "8", true, "7"},  // the C library's scan
      {"uint|u=", "7", false, "99"},
      {"int|i=-5", "6", true, "-5"},
      {"int|i=-", "5", false, "99"},
      {"float|f=1.5", "e3", true, "1.5"},
      {"float|f=0", "x10", true, "0"},
      {"float|f= 2.5", "e1", true, "2.5"},
      {"txt|s=ab", "cd", true, "ab"},
      {"link|l=NUL", "L", false, ""},
      {"link|l=", "NULL", false, ""},
  };
  for (const Case& c : cases) {
    const std::string cut = std::string(kHeader) + "{\n\t" + c.line;
    const std::string memory = cut + c.after + "\n";
    // The length and the not-owned flag share one 32-bit word. The pointer leads straight into the
    // longer string, so that string is declared first and has to outlive both the text and the
    // loader.
    zCTStringTextFile text(zCStringView(memory.c_str(), zUInt32(cut.size()) | zSTRING_NOT_OWNED));
    zCTextLoader loader;
    ASSERT_TRUE(loader.Open(text)) << c.line;
    std::string value;
    bool ok = false;
    if (c.line[0] == 'f') {
      zFloat v = 99;
      ok = loader.Float(v, "");
      char number[32];
      std::snprintf(number, sizeof number, "%g", double(v));
      value = number;
    } else if (c.line[0] == 'u') {
      zUInt32 v = 99;
      ok = loader.UInt32(v, "");
      value = std::to_string(v);
    } else if (c.line[0] == 'i') {
      zInt32 v = 99;
      ok = loader.Int32(v, "");
      value = std::to_string(v);
    } else if (c.line[0] == 't') {
      zCString v;
      ok = loader.String(v, "");
      value = Std(v);
    } else {
      // Just the result matters for links here: value stays empty, which is what the two link
      // cases expect.
      zISerializable* v = nullptr;
      ok = loader.Link(v, "");
    }
    EXPECT_EQ(ok, c.ok) << c.line;
    EXPECT_EQ(value, c.expected) << c.line;
  }
  // A whole graph cut anywhere loads, or fails, as the same characters alone do.
  AbGraph g;
  // The full text is saved once and then cut at each length from 0 up to one character short of
  // the whole.
  const std::string full = SaveGraph(&g.a);
  for (std::size_t length = 0; length < full.size(); ++length) {
    A inPlace, alone;
    zCTStringTextFile text(zCStringView(full.c_str(), zUInt32(length) | zSTRING_NOT_OWNED));
    zCTextLoader loader;
    // The root is read only if the header was accepted; for lengths that end inside the header the
    // second call is skipped and the load counts as failed.
    const bool loaded = loader.Open(text) && loader.SerializeRoot(&inPlace, "Save");
    EXPECT_EQ(loaded, LoadGraph(full.substr(0, length), &alone)) << length;
    // Either load may have succeeded and made its own B, so both roots are looked at; after a
    // failure the link is null and there is nothing to delete.
    for (A* a : {&inPlace, &alone})
      if (a->m_pNext) zDeleteInstance(*a->m_pNext->GetMetaClass(), a->m_pNext);
  }
}

// The letters a to p stand for 0 to 15 and the low half comes first. In "fkabz", f is 5 and k is
// 10, giving 0xA5, then a is 0 and b is 1, giving 0x10, and z closes the block.
TEST_F(zTextLoaderTest, ByteBlocksAreTwoLettersPerByteLowHalfFirstThenZ) {
  struct Case {
    const char* version;
    const char* line;
    zUInt32 size;
    bool ok;
    std::vector<zUInt8> expected;
  };
  const Case cases[] = {
      {"7", "m_aData(bin)=aapbppz", 3, true, {0x00, 0x1F, 0xFF}},
      {"7", "m_aData(bin)=fkabz", 2, true, {0xA5, 0x10}},
      {"7", "m_aData(bin)=z", 0, true, {}},
      {"1", "m_aData(bin)=fkab", 2, true, {0xA5, 0x10}},  // before version 1.2: no "z"
      {"1", "m_aData(bin)=fkabz", 2, false, {0x77, 0x77}},
      {"7", "m_aData(bin)=fkab", 2, false, {0x77, 0x77}},
      {"7", "m_aData(bin)=fkabzz", 2, false, {0x77, 0x77}},
      {"7", "m_aData(bin)=aqz", 1, false, {0x77}},  // 'q' is no letter of the block
      {"7", "m_aData(bin)=fkz", 2, false, {0x77, 0x77}},  // too few letters
      {"7", "m_aData(bin)", 0, false, {}},
  };
  for (const Case& c : cases) {
    // The flag line belongs to the header from minor version 3 on, so it is added for "7" and left
    // out for "1". The test looks at the first character of the minor version, which suits the
    // one-digit versions used here.
    const std::string header = std::string("//ZPROJECT zCTextSaver\n//V1.") + c.version + (c.version[0] >= '3' ? "\n//FLAGS=0\n" : "\n");
    MemoryLoader m(header + c.line + "\n");
    ASSERT_TRUE(m.headerRead) << c.line;
    // Filled with 0x77 so that a refused block can be seen to leave the target unwritten, even
    // where its first letters were good, as in "fkab" without its z.
    std::vector<zUInt8> data(c.size, 0x77);
    EXPECT_EQ(m.loader.Bytes(data.data(), c.size, "m_aData"), c.ok) << c.line;
    EXPECT_EQ(data, c.expected) << c.line;
  }

  // A block whose letters need a longer line than any other value still loads.
  std::vector<zUInt8> big(40000);
  // The cast keeps the low 8 bits, so index 37 gives 259 and is stored as 3. Since 7 is odd, each
  // run of 256 bytes holds every byte value once, which exercises all letter pairs.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = zUInt8(i * 7);
  zCTStringTextFile out;
  zCTextSaver saver;
  ASSERT_TRUE(saver.Open(out));
  ASSERT_TRUE(saver.Bytes(big.data(), zUInt32(big.size()), "m_aData"));
  MemoryLoader m(Std(out.GetText()));
  std::vector<zUInt8> back(big.size());
  EXPECT_TRUE(m.loader.Bytes(back.data(), zUInt32(back.size()), ""));
  EXPECT_EQ(back, big);
}

// The header is read as a line that is skipped, a version line and, from 1.3 on, a count followed
// by that many flag lines. A count of 3 with one flag line therefore fails, while flags of unknown
// name are passed over.
TEST_F(zTextLoaderTest, TheHeaderAcceptsVersionsOnePointZeroToOnePointSeven) {
  struct Case {
    const char* header;
    bool ok;
    bool cooked;
  };
  const Case cases[] = {
      {"//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n", true, false},
      {"//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=1\n//FLAG:Cooked=1\n", true, true},
      {"//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=1\n//FLAG:Cooked=yes\n", true, false},
      {"//ZPROJECT zCTextSaver\n//V1.4\n//FLAGS=2\n//FLAG:Shiny=1\n//FLAG:Cooked=1\n", true, true},
      {"anything\nV1.2\n", true, false},  // the first line is not examined; no flags before 1.3
      {"//ZPROJECT zCTextSaver\n//V1.8\n//FLAGS=0\n", false, false},
      {"//ZPROJECT zCTextSaver\n//V2.0\n//FLAGS=0\n", false, false},
      {"//ZPROJECT zCTextSaver\n//V0.7\n//FLAGS=0\n", false, false},
      {"//ZPROJECT zCTextSaver\n//V1.-1\n", false, false},
      {"//ZPROJECT zCTextSaver\n//V65537.7\n//FLAGS=0\n", false, false},  // no major that 16 bits cut to 1
      {"//ZPROJECT zCTextSaver\n//1.7\n", false, false},
      {"//ZPROJECT zCTextSaver\n//V1\n", false, false},
      {"//ZPROJECT zCTextSaver\n//V1.7\n", false, false},  // the flag block is missing
      {"//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=x\n", false, false},
      {"//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=-1\n", false, false},
      {"//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=3\n//FLAG:Cooked=1\n", false, true},
      {"//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=1\n//FLAG:Cooked\n", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    MemoryLoader m(c.header);
    EXPECT_EQ(m.headerRead, c.ok) << c.header;
    // Checked after failures as well: in the case that announces three flags and holds one, Cooked
    // had already been read when the header failed, so it stays set.
    EXPECT_EQ(m.loader.m_bCooked, c.cooked) << c.header;
  }
}

// A reader that hands over the zeros inside a line, as a reader of a file may.
class zCZeroKeepingReader final : public zITextReader {
 public:
  explicit zCZeroKeepingReader(std::string text) : m_sText(std::move(text)) {}
  // Copies up to size - 1 characters and closes them with a zero, so size must be at least 1. The
  // count returned includes zeros inside the line and can exceed what strlen would find. A line
  // longer than the buffer continues with the next call.
  zUInt32 ReadLine(zCharA* buffer, zUInt32 size) override {
    zUInt32 n = 0;
    while (m_uAt < m_sText.size() && m_sText[m_uAt] != '\n' && n + 1 < size) buffer[n++] = m_sText[m_uAt++];
    buffer[n] = 0;
    // The line end is consumed but not handed over. Without this step the following call would
    // stop at the same character and return an empty line again and again.
    if (m_uAt < m_sText.size() && m_sText[m_uAt] == '\n') ++m_uAt;
    return n;
  }
  // No byte block occurs in the text this reader serves, so it has no bytes to offer.
  bool ReadHexByte(zUInt8&) override { return false; }
  // An empty line and the end of the text both make ReadLine return 0; this is what tells them
  // apart.
  bool IsEof() override { return m_uAt >= m_sText.size(); }
  zUInt64 GetRemaining() override { return m_sText.size() - m_uAt; }

 private:
  std::string m_sText;
  std::size_t m_uAt = 0;
};

// A zero inside a line ends the line, also for a reader that hands the rest of it over: the loader
// cuts it there (the memory text cuts it itself).
TEST_F(zTextLoaderTest, AZeroInsideALineHandedOverEndsIt) {
  using namespace std::string_literals;
  // The s suffix keeps the characters after an embedded zero, which a plain literal would lose
  // when turned into a string. Splitting the literal before "34" matters too: "\034" written in
  // one piece is a single octal escape.
  zCZeroKeepingReader reader("//ZPROJECT zCTextSaver\n//V1.0\nSave="s + kTChain + "\n{\n\tuint|m_uCount=12\0"s + "34\n\ttxt|m_sName=ab\0"s +
                             "cd\n\tfloat|m_fX=1\n}\n");
  T t;
  zCTextLoader loader;
  ASSERT_TRUE(loader.Open(reader));
  ASSERT_TRUE(loader.SerializeRoot(&t, "Save"));
  // 12 and not 1234: the digits behind the zero are dropped, and the values on the following lines
  // are still read from their proper places.
  EXPECT_EQ(t.m_uCount, 12u);
  EXPECT_EQ(Std(t.m_sName), "ab");
}

TEST_F(zTextLoaderTest, OlderFormatVersionsLoadWithoutTheirLaterParts) {
  // 1.0: no table, no flags: the root follows the version line.
  T t;
  // The version in the header is that of the file format and independent of the class versions in
  // the chain: T is stored at 1.3 inside a 1.0 file.
  ASSERT_TRUE(LoadGraph("//ZPROJECT zCTextSaver\n//V1.0\nSave=" + kTChain + "\n{\n\tuint|m_uCount=5\n\ttxt|m_sName=n\n\tfloat|m_fX=1\n}\n", &t));
  EXPECT_EQ(t.m_uCount, 5u);
  EXPECT_EQ(Std(t.m_sName), "n");

  // 1.1: a table, still no flags.
  A a;
  // The table comes in two parts, first the count and one class line per object, then one record
  // per object, and the root follows the last record.
  ASSERT_TRUE(LoadGraph("//ZPROJECT zCTextSaver\n//V1.1\n*Objects=1\n*SingleObject0=B[22136]\n"
                        "SingleObject0=B[22136](1.0)|zISerializable[1941868](1.0)|\n{\n\tfloat|m_fX=2\n}\n"
                        "Save=A[4660](1.2)|zISerializable[1941868](1.0)|\n{\n\tbool|m_bOn=1\n\tm_pNext=&0\n}\n",
                        &a));
  ASSERT_NE(a.m_pNext, nullptr);
  EXPECT_EQ(static_cast<B*>(a.m_pNext)->m_fX, 2.0f);
  zDeleteInstance(*a.m_pNext->GetMetaClass(), a.m_pNext);

  zSVersionPair version;
  // The first line is arbitrary and the second alone decides the format version; nothing after the
  // header is needed to ask for it.
  MemoryLoader m("x\n//V1.1\n");
  m.loader.GetFormatVersion(version);
  EXPECT_EQ(version.m_u16Minor, 1);
}

// T accepts 1.3 and refuses 1.4, so 1.3 is its present version. The same rule is applied to the
// parent's entry: zISerializable at 1.1 fails though T's own entry fits.
TEST_F(zTextLoaderTest, AStoredClassLoadsOnlyAtTheSameMajorAndNoNewerMinor) {
  struct Case {
    std::string chain;
    bool ok;
  };
  const Case cases[] = {
      {kTChain, true},
      {"T[4097](1.0)|zISerializable[1941868](1.0)|", true},
      {"T(1.2)|zISerializable(1.0)|", true},  // entries without ids
      {"T[4097](1.3)|zISerializable[1941868](1.0)", true},  // the last "|" may be missing
      {"T[4097](1.4)|zISerializable[1941868](1.0)|", false},
      {"T[4097](2.0)|zISerializable[1941868](1.0)|", false},
      {"T[4097](1.3)|zISerializable[1941868](1.1)|", false},
      {"T[4098](1.3)|zISerializable[1941868](1.0)|", false},  // another class id
      {"U[4097](1.3)|zISerializable[1941868](1.0)|", false},  // another class name
      {"T[40x97](1.3)|zISerializable[1941868](1.0)|", false},
      {"T[4097](1.3|zISerializable[1941868](1.0)|", false},
      {"T[4097](1.3)zISerializable[1941868](1.0)|", false},
      {"T[4097]", false},
      {"T[4097](1.3)|", false},  // the chain lacks zISerializable, and T does not vouch for it
      {"", false},
  };
  for (const Case& c : cases) {
    T t;
    // The values are the same for each chain, so a difference in the result can come from the
    // chain alone.
    const bool ok = LoadObject(std::string(kHeader) + "Object=" + c.chain + "\n{\n\tuint|m_uCount=9\n\ttxt|m_sName=\n\tfloat|m_fX=0\n}\n", &t);
    EXPECT_EQ(ok, c.ok) << c.chain;
    if (ok) {
      EXPECT_EQ(t.m_uCount, 9u) << c.chain;
    }
  }
}

TEST_F(zTextLoaderTest, StoredEntriesThatDifferAreAcceptedOnlyByTheClassesThatKnowThem) {
  // The former root name at 1.0 stands for the API object root.
  Gadget gadget;
  // The middle entry carries a former name, and is accepted at 1.0; the next load differs in its
  // minor version alone and is refused.
  EXPECT_TRUE(LoadObject(std::string(kHeader) + "Object=Gadget[2119634949](1.0)|zIObject(1.0)|zISerializable[1941868](1.0)|\n{\n\tuint|v=3\n}\n", &gadget));
  EXPECT_EQ(gadget.m_uValue, 3u);
  EXPECT_FALSE(LoadObject(std::string(kHeader) + "Object=Gadget[2119634949](1.0)|zIObject(1.1)|zISerializable[1941868](1.0)|\n{\n\tuint|v=3\n}\n", &gadget));

  // A chain that lacks classes loads when the class supplies their names itself.
  Lonely lonely;
  // Lonely and Middle are stored alike, with their own entry and nothing after it. The outcome
  // differs because of what the two classes accept, not because of the text.
  EXPECT_TRUE(LoadObject(std::string(kHeader) + "Object=Lonely[2119634951](1.0)|\n{\n}\n", &lonely));
  Middle middle;
  EXPECT_FALSE(LoadObject(std::string(kHeader) + "Object=Middle[2119634950](1.0)|\n{\n}\n", &middle));
}

// A class that accepts a foreign entry may need to look one entry ahead. At the end of the chain
// the name it is given is empty, not null.
TEST_F(zTextLoaderTest, AClassTakingUpAnOldEntrySeesTheNameOfTheEntryAfterIt) {
  struct Case {
    const char* chain;
    const char* next;
  } cases[] = {
      {"Peeker[2119634992](1.0)|OldMiddle(1.0)|zISerializable[1941868](1.0)|", "zISerializable"},
      {"Peeker[2119634992](1.0)|OldMiddle[5](1.0)|Other[7](1.0)|", "Other"},
      {"Peeker[2119634992](1.0)|OldMiddle(1.0)|", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    Peeker peeker;
    // The result is ignored on purpose, as some of these chains need not load; what counts is what
    // the class was shown while its chain was read.
    LoadObject(std::string(kHeader) + "Object=" + c.chain + "\n{\n}\n", &peeker);
    // Comes before the name is compared: in the last case the expected name is empty, which an
    // object that was never asked would show as well.
    ASSERT_TRUE(peeker.m_bSawNext);
    EXPECT_STREQ(peeker.m_sNext.GetText(), c.next);
  }
}

TEST_F(zTextLoaderTest, EntriesOfFormerClassNamesStandForTheirSuccessors) {
  // A renamed class: the old entry counts as the new class, under the new class's id.
  Renamed renamed;
  ASSERT_TRUE(LoadObject(std::string(kHeader) + "Object=OldName[77](1.0)|zISerializable[1941868](1.0)|\n{\n}\n", &renamed));
  EXPECT_EQ(renamed.m_oStored.m_uMajor, 1u);
  // The id is the same as in the load above and just the name differs, so it is the former name
  // that admits the entry, not the number 77.
  EXPECT_FALSE(LoadObject(std::string(kHeader) + "Object=OtherName[77](1.0)|zISerializable[1941868](1.0)|\n{\n}\n", &renamed));

  // A class put in front of the old one, which became its parent: the old entry counts as the new
  // class at 1.0, and the parent reads at the version its entry stored (m_uExtra came with 1.1).
  ShaderNode node;
  // The record holds one class entry, for the parent, and the value of m_uExtra is present because
  // that entry is at 1.1.
  ASSERT_TRUE(LoadObject(std::string(kHeader) + "Object=GraphNode[2119634955](1.1)|zISerializable[1941868](1.0)|\n{\n\tuint|m_uExtra=6\n}\n", &node));
  EXPECT_EQ(node.m_uExtra, 6u);
  ShaderNode older;
  // The 1.0 record below has no line for this field. Finding 9 afterwards shows the field was
  // skipped, neither read nor reset.
  older.m_uExtra = 9;
  ASSERT_TRUE(LoadObject(std::string(kHeader) + "Object=GraphNode[2119634955](1.0)|zISerializable[1941868](1.0)|\n{\n}\n", &older));
  EXPECT_EQ(older.m_uExtra, 9u);
  // Its own current files name both classes.
  ShaderNode current;
  ASSERT_TRUE(LoadObject(SaveObject(&node), &current));
  EXPECT_EQ(current.m_uExtra, 6u);
  // Saving writes the present chain even for an object that was loaded from an old one: the new
  // class at 1.0 followed by its parent at 1.1.
  EXPECT_NE(SaveObject(&node).find("Object=ShaderNode[2119634956](1.0)|GraphNode[2119634955](1.1)|zISerializable"), std::string::npos);
}

TEST_F(zTextLoaderTest, AnObjectTableEntryUnderAFormerClassNameMakesAnObjectOfThePresentClass) {
  // The class list, which decides what object is made, uses the former name, while the record's
  // chain already uses the present one. Both have to lead to the same class.
  const std::string text = std::string(kHeader) + "*Objects=1\n*SingleObject0=zI3dParticleRendererBillboardSettings\n" +
                           "SingleObject0=zI3dBillboardParticleRendererSettings[2119634958](1.0)|zISerializable[1941868](1.0)|\n{\n}\n" +
                           "Save=Node(1.0)|zISerializable(1.0)|\n{\n\tint|m_iValue=0\n\tm_pLink=&0\n\tm_pOther=NULL\n}\n";
  Node root;
  ASSERT_TRUE(LoadGraph(text, &root));
  ASSERT_NE(root.m_pLink, nullptr);
  EXPECT_EQ(root.m_pLink->GetMetaClass(), zI3dBillboardParticleRendererSettings::GetCachedMetaClass());
  zDeleteInstance(*root.m_pLink->GetMetaClass(), root.m_pLink);
}

TEST_F(zTextLoaderTest, CallsStoredBeforeVersionOnePointOneStayEnabled) {
  // Cut off before the minor version, so each load below appends its own digit and the remainder
  // of the record.
  const std::string chain = "Object=TestCall[2119634954](1.0)|zISerializableCall0[8230](1.";
  TestCall call;
  // The 1.0 record has no line for this flag, so it must keep the true set here; the 1.1 record
  // has one and clears it.
  call.m_bEnable = true;
  EXPECT_TRUE(LoadObject(std::string(kHeader) + chain + "0)|zISerializable[1941868](1.0)|\n{\n}\n", &call));
  EXPECT_TRUE(call.m_bEnable);
  EXPECT_TRUE(LoadObject(std::string(kHeader) + chain + "1)|zISerializable[1941868](1.0)|\n{\n\tbool|m_bEnable=0\n}\n", &call));
  EXPECT_FALSE(call.m_bEnable);
  EXPECT_EQ(SplitLines(SaveObject(&call))[5], "\tbool|m_bEnable=0");
}

TEST_F(zTextLoaderTest, TheRootIsNotifiedOnceAndATableObjectThatAsksTwice) {
  // Both objects are of one class, so the different counts below come from their place in the
  // graph, as root or as table object.
  Notified root, shared;
  root.m_pLink = &shared;
  const std::string text = SaveGraph(&root);
  Notified loaded;
  ASSERT_TRUE(LoadGraph(text, &loaded));
  Notified* table = static_cast<Notified*>(loaded.m_pLink);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(loaded.m_iLoaded, 1);
  EXPECT_EQ(table->m_iLoaded, 2);
  zDeleteInstance(*table->GetMetaClass(), table);
}

TEST_F(zTextLoaderTest, AFileWithEitherLineEndLoadsTheSameValues) {
  T t;
  t.m_uCount = 12;
  t.m_sName = "two\nlines"_zl;
  t.m_fX = 2.5f;
  const std::string memory = SaveGraph(&t);
  const std::string path = TempPath();
  {
    zCTextSaver saver;
    ASSERT_TRUE(saver.OpenFile(path.c_str()));
    ASSERT_TRUE(saver.SerializeRoot(&t, "Save"));
  }
  for (bool crlf : {true, false}) {
    // The first pass reads the file as the saver wrote it to disk; the second replaces its content
    // with the in-memory text. Both must give back the same values, judged by saving them again.
    if (!crlf) WriteFile(path, memory);
    T back;
    zCTextLoader loader;
    ASSERT_TRUE(loader.OpenFile(path.c_str())) << crlf;
    ASSERT_TRUE(loader.SerializeRoot(&back, "Save")) << crlf;
    EXPECT_EQ(SaveGraph(&back), memory) << crlf;
  }
  std::remove(path.c_str());
  zCTextLoader missing;
  // A path that cannot be opened is reported as a false result, just like a bad header.
  EXPECT_FALSE(missing.OpenFile("/nonexistent-folder/x.zt"));
}

TEST_F(zTextLoaderTest, EveryTruncationOfAGraphFailsAndLeavesNoLinkToAFreedObject) {
  AbGraph g;
  const std::string full = SaveGraph(&g.a);
  // Only the last line end may go: the text is whole without it.
  for (std::size_t length = 0; length + 1 < full.size(); ++length) {
    A a;
    EXPECT_FALSE(LoadGraph(full.substr(0, length), &a)) << full.substr(0, length);
    // The link must be null even for cuts behind the line that set it, because the B it pointed to
    // is released with the table.
    EXPECT_EQ(a.m_pNext, nullptr) << length;
    // The expected count is 1 while g and the root are both alive, so a B made by the failed load
    // and not released would raise it to 2 at once, at the length responsible.
    EXPECT_EQ(g_iLiveObjects, 1) << "only the original B is alive after " << length;
  }
  A a;
  EXPECT_TRUE(LoadGraph(full.substr(0, full.size() - 1), &a));
  zDeleteInstance(*a.m_pNext->GetMetaClass(), a.m_pNext);
}

TEST_F(zTextLoaderTest, BadInputFailsTheLoadAndReleasesTheTable) {
  // A graph whose root holds an object by value: a failure after the table was made must clear the
  // held object's link as well as the root's.
  const std::string table = std::string(kHeader) + "*Objects=1\n*SingleObject0=B[22136]\n" +
                            "SingleObject0=B[22136](1.0)|zISerializable[1941868](1.0)|\n{\n\tfloat|m_fX=1\n}\n";
  // The held object links &0, the same object the root's own link names in most cases, so two
  // pointers in different objects depend on one table entry.
  const std::string inner = "\tm_oInner=A[4660](1.2)|zISerializable[1941868](1.0)|\n\t{\n\t\tbool|m_bOn=1\n\t\tm_pNext=&0\n\t}\n";
  const std::string root = "Save=Holder[2119634946](1.0)|zISerializable[1941868](1.0)|\n{\n";
  // The tail is placed after both links. When a tail value fails, the links have already been
  // read, which is the state the clean-up has to undo.
  const auto graph = [&](const std::string& link, const std::string& tail) { return table + root + inner + "\tm_pLink=" + link + "\n" + tail + "}\n"; };
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  };
  // The remaining cases fail earlier, while the table is set up: by a class that cannot be made or
  // found, or by a count that the lines present do not match.
  const Case cases[] = {
      {"a whole graph", graph("&0", "\tuint|m_uTail=3\n"), true},
      {"a negative unsigned", graph("&0", "\tuint|m_uTail=-3\n"), false},
      {"an unsigned beyond 32 bits", graph("&0", "\tuint|m_uTail=4294967296\n"), false},
      {"a link beyond the table", graph("&7", "\tuint|m_uTail=3\n"), false},
      {"a value the class does not read", graph("&0", "\tuint|m_uTail=3\n\tuint|m_uMore=4\n"), false},
      {"a line longer than any line", graph("&0", "\tuint|m_uTail=3\n// " + std::string(70000, 'c') + "\n"), false},
      {"an unknown class id", std::string(kHeader) + "*Objects=1\n*SingleObject0=B[99]\n", false},
      {"the id of a basic type", std::string(kHeader) + "*Objects=1\n*SingleObject0=zFloat[15]\n", false},
      {"an abstract class", std::string(kHeader) + "*Objects=1\n*SingleObject0=Abstract[2119634953]\n", false},
      {"an unknown class name", std::string(kHeader) + "*Objects=1\n*SingleObject0=Nothing\n", false},
      {"an abstract class by name", std::string(kHeader) + "*Objects=1\n*SingleObject0=zISerializableCall0\n", false},
      {"a class that is not serializable", std::string(kHeader) + "*Objects=1\n*SingleObject0=zCSerializableCallSignal0[8231]\n", false},
      {"more objects than lines", std::string(kHeader) + "*Objects=4000000000\n*SingleObject0=B[22136]\n", false},
      {"a count beyond the input", std::string(kHeader) + "*Objects=3\n*SingleObject0=B[22136]\n*SingleObject1=B[22136]\n", false},
      {"a negative count", std::string(kHeader) + "*Objects=-1\n" + root + inner + "\tm_pLink=NULL\n\tuint|m_uTail=3\n}\n", false},
  };
  for (const Case& c : cases) {
    Holder holder;
    EXPECT_EQ(LoadGraph(c.text, &holder), c.ok) << c.what;
    if (c.ok) {
      ASSERT_NE(holder.m_pLink, nullptr);
      EXPECT_EQ(holder.m_oInner.m_pNext, holder.m_pLink);
      // Deleted once, though two links reach it.
      zDeleteInstance(*holder.m_pLink->GetMetaClass(), holder.m_pLink);
      continue;
    }
    EXPECT_EQ(holder.m_pLink, nullptr) << c.what;
    EXPECT_EQ(holder.m_oInner.m_pNext, nullptr) << c.what;
    // Taken while the holder is still alive, so the release is the work of the failed load and not
    // of the holder's destructor.
    EXPECT_EQ(g_iLiveObjects, 0) << c.what;
  }
}

TEST_F(zTextLoaderTest, ObjectsNestThirtyDeepAndNoDeeper) {
  for (int depth : {30, 31}) {
    Nest root;
    Nest* last = &root;
    // The root is the first level, so this adds depth - 1 children: 29 for a depth of 30, and 30
    // for the depth that must fail.
    for (int i = 1; i < depth; ++i) last = last->m_pChild = new Nest;
    const std::string text = SaveGraph(&root);
    Nest back;
    EXPECT_EQ(LoadGraph(text, &back), depth == 30) << depth;
    if (depth == 30) {
      EXPECT_EQ(back.Depth(), 30);
    }
  }
}

TEST_F(zTextLoaderTest, AStoredVersionIsKnownOnlyForTheClassesOfTheObjectBeingRead) {
  Probe probe;
  ASSERT_TRUE(LoadObject(std::string(kHeader) + "Object=Probe[2119634952](1.2)|zISerializable[1941868](1.0)|\n{\n}\n", &probe));
  EXPECT_EQ(probe.m_oOwn.m_uMajor, 1u);
  EXPECT_EQ(probe.m_oOwn.m_uMinor, 2u);

  // A class outside the chain has no stored version: the answer is 0.0 and the load fails.
  probe.m_bAskStranger = true;
  // Preset to 9.9, so that the expected 0.0 is seen to be written as an answer and not left over
  // from construction.
  probe.m_oStranger = zSStoredVersion{9, 9};
  EXPECT_FALSE(LoadObject(std::string(kHeader) + "Object=Probe[2119634952](1.2)|zISerializable[1941868](1.0)|\n{\n}\n", &probe));
  EXPECT_EQ(probe.m_oStranger.m_uMajor, 0u);
  EXPECT_EQ(probe.m_oStranger.m_uMinor, 0u);
}

// A class's own entry, as the saver writes it, is matched as a whole; an entry that spells the
// same numbers otherwise, or differs in any field, reads as its fields say.
TEST_F(zTextLoaderTest, EntriesNearTheClassesOwnReadAsTheirFieldsSay) {
  struct Case {
    const char* entries;
    bool loads;
    zUInt32 minor;
  };
  // Numbers are compared by value, so 1.04 is minor 4 and a leading zero in the id changes
  // nothing. 1.40 is minor 40, newer than the class, and fails.
  const Case cases[] = {
      {"Probe[2119634952](1.4)|zISerializable[1941868](1.0)|", true, 4},
      {"Probe[2119634952](1.4)|zISerializable[1941868](1.0)", true, 4},
      {"Probe[2119634952](1.04)|zISerializable[1941868](1.0)|", true, 4},
      {"Probe[02119634952](1.4)|zISerializable[1941868](1.0)|", true, 4},
      {"Probe[2119634952](1.3)|zISerializable[1941868](1.0)|", true, 3},
      {"Probe[2119634952](1.40)|zISerializable[1941868](1.0)|", false, 0},
      {"Probe[2119634952](1.4)x|zISerializable[1941868](1.0)|", false, 0},
      {"Probe[2119634953](1.4)|zISerializable[1941868](1.0)|", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    Probe probe;
    EXPECT_EQ(LoadObject(std::string(kHeader) + "Object=" + c.entries + "\n{\n}\n", &probe), c.loads);
    if (c.loads) {
      EXPECT_EQ(probe.m_oOwn.m_uMajor, 1u);
      EXPECT_EQ(probe.m_oOwn.m_uMinor, c.minor);
    }
  }
}

TEST_F(zTextLoaderTest, CommentsBracesAndEmptyLinesBetweenValuesAreSteppedOver) {
  T t;
  // The braces here do not pair up: one closes and two open between the values. The values load
  // all the same, since brace lines are passed over and not matched.
  ASSERT_TRUE(LoadObject(std::string(kHeader) + "// before\nObject=" + kTChain + "\n\n{\n\tuint|m_uCount=1\n}\n{\n\t// note\n" +
                             "// continued\n\n\ttxt|m_sName=x\n\t{\n\tfloat|m_fX=3\n\n// after\n}\n",
                         &t));
  EXPECT_EQ(t.m_uCount, 1u);
  EXPECT_EQ(Std(t.m_sName), "x");
  EXPECT_EQ(t.m_fX, 3.0f);
}

// A graph whose table is A (on, linking the first B), two Bs and whose root holds an A by value
// linking the second B and links the table's A. The first B's record is given.
std::string GraphWithRecordOne(const std::string& record) {
  // The record given is inserted as it stands, so it must begin with its SingleObject1 line and
  // end with a line end. An intact record follows it, which shows whether reading finds its way
  // back after damage.
  return std::string(kHeader) + "*Objects=3\n*SingleObject0=A[4660]\n*SingleObject1=B[22136]\n*SingleObject2=B[22136]\n" +
         "SingleObject0=A[4660](1.2)|zISerializable[1941868](1.0)|\n{\n\tbool|m_bOn=1\n\tm_pNext=&1\n}\n" + record +
         "SingleObject2=B[22136](1.0)|zISerializable[1941868](1.0)|\n{\n\tfloat|m_fX=2\n}\n" +
         "Save=Holder[2119634946](1.0)|zISerializable[1941868](1.0)|\n{\n" +
         "\tm_oInner=A[4660](1.2)|zISerializable[1941868](1.0)|\n\t{\n\t\tbool|m_bOn=1\n\t\tm_pNext=&2\n\t}\n" +
         "\tm_pLink=&0\n\tuint|m_uTail=3\n}\n";
}

// Accepts null. It releases this object and not the ones it links, so callers free what hangs on
// it first, while the link can still be read.
void FreeLoaded(zISerializable* object) {
  if (object) zDeleteInstance(*object->GetMetaClass(), object);
}

struct DroppingLoad {
  bool ok = false;
  std::string errors;
};

// Loads a graph and collects what was printed meanwhile. The drop setting has to be made before
// the root is read, since the table records are read on that call; the header was already opened
// when the memory loader was built.
DroppingLoad LoadDroppingDamagedRecords(const std::string& text, zISerializable* root, bool drop = true) {
  MemoryLoader memory(text);
  memory.loader.SetDropsDamagedRecords(drop);
  DroppingLoad load;
  // GoogleTest allows one capture of this stream at a time, so the capture is always ended below,
  // whether the load succeeds or not.
  testing::internal::CaptureStderr();
  load.ok = memory.headerRead && memory.loader.SerializeRoot(root, "Save");
  load.errors = testing::internal::GetCapturedStderr();
  return load;
}

TEST_F(zTextLoaderTest, ALoadThatDropsDamagedRecordsLeavesOutTheDamagedObjectAndEveryLinkToIt) {
  const std::string head = "SingleObject1=B[22136](1.0)|zISerializable[1941868](1.0)|\n";
  struct Case {
    const char* what;
    std::string record;
    bool damaged;
  };
  // The version case replaces "(1.0)|z", which matches B's own entry but not the last one, as that
  // is followed by a line end. In the nested case the brace inside a comment must not be taken for
  // the end of the record.
  const Case cases[] = {
      {"a whole record", head + "{\n\tfloat|m_fX=1\n}\n", false},
      {"a value that does not convert", head + "{\n\tfloat|m_fX=one\n}\n", true},
      // Its class reads on to the closing brace, which ends the record: the next one is not taken.
      {"a record with fewer values than its class reads", head + "{\n}\n", true},
      {"a class of a newer minor", zTestReplace(head, "(1.0)|z", "(1.1)|z") + "{\n\tfloat|m_fX=1\n}\n", true},
      {"a damaged value inside nested braces and comments", head + "{\n\t// note\n\t{\n\t\tfloat|m_fX=one\n\t}\n// }\n}\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = GraphWithRecordOne(c.record);
    Holder strict;
    // First without dropping: the same text must then fail as a whole, which proves that the
    // setting makes the difference.
    EXPECT_EQ(LoadDroppingDamagedRecords(text, &strict, false).ok, !c.damaged) << "a load that does not ask fails whole";
    if (!c.damaged) {
      // The B hangs on the A, so it is freed before the A that leads to it.
      FreeLoaded(static_cast<A*>(strict.m_pLink)->m_pNext);
      FreeLoaded(strict.m_pLink);
      FreeLoaded(strict.m_oInner.m_pNext);
    }

    Holder root;
    const DroppingLoad load = LoadDroppingDamagedRecords(text, &root);
    ASSERT_TRUE(load.ok) << load.errors;
    auto* a = static_cast<A*>(root.m_pLink);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->m_bOn);
    ASSERT_NE(root.m_oInner.m_pNext, nullptr) << "the record after the damaged one is read";
    EXPECT_EQ(static_cast<B*>(root.m_oInner.m_pNext)->m_fX, 2.0f);
    EXPECT_EQ(root.m_uTail, 3u);
    if (c.damaged) {
      // Record 0 was read before the damage was found, so a link already read has to be cleared
      // afterwards.
      EXPECT_EQ(a->m_pNext, nullptr) << "an earlier record's link to the object left out";
      EXPECT_EQ(load.errors.find("Error: line 13: the B of record 1 is damaged and is left out"), 0u) << load.errors;
      EXPECT_EQ(std::count(load.errors.begin(), load.errors.end(), '\n'), 1) << load.errors;
    } else {
      ASSERT_NE(a->m_pNext, nullptr);
      EXPECT_EQ(static_cast<B*>(a->m_pNext)->m_fX, 1.0f);
      EXPECT_EQ(load.errors, "");
      FreeLoaded(a->m_pNext);
    }
    FreeLoaded(a);
    FreeLoaded(root.m_oInner.m_pNext);
  }
}

TEST_F(zTextLoaderTest, ADamagedRecordThatAnotherOwnsOrWhoseEndIsMissingFailsTheWholeGraph) {
  // The root links a relay, whose signal owns its call: the call's record cannot go alone.
  Holder source;
  // Created through its meta class because FreeLoaded releases it the same way; the call is handed
  // to the relay's signal and goes with it.
  auto* relay = static_cast<Relay*>(zNewInstance(*Relay::GetStaticMetaClass()));
  relay->m_oCalls.AddCall(static_cast<TestCall*>(zNewInstance(*TestCall::GetStaticMetaClass())));
  source.m_pLink = relay;
  const std::string owned = SaveGraph(&source);
  FreeLoaded(relay);
  // The relay is gone, so the source must not keep pointing to it.
  source.m_pLink = nullptr;
  // The leading line end picks the record and not the class list, where the same name follows an
  // asterisk.
  const size_t call = owned.find("\nSingleObject1=TestCall[");
  ASSERT_NE(call, std::string::npos) << owned;
  std::string ownedDamaged = owned;
  // Overwrites the digit after the first parenthesis, which is the major version of the call,
  // turning it into 2 and so into one its class does not load.
  ownedDamaged.replace(owned.find('(', call) + 1, 1, "2");

  const std::string whole = GraphWithRecordOne("SingleObject1=B[22136](1.0)|zISerializable[1941868](1.0)|\n{\n\tfloat|m_fX=1\n}\n");
  const size_t recordOne = whole.find("\nSingleObject1=");
  // The second text stops right after the opening brace of record 1. The replacement in the third
  // matches record 1 alone, since record 2 holds the value 2, and also raises the class version so
  // that the record counts as damaged.
  const std::string cases[] = {
      ownedDamaged,
      whole.substr(0, whole.find("\tfloat|m_fX=1", recordOne)),
      // A value where the damaged record's opening brace belongs.
      zTestReplace(whole, "(1.0)|zISerializable[1941868](1.0)|\n{\n\tfloat|m_fX=1", "(1.1)|zISerializable[1941868](1.0)|\n\tuint|m_uStray=1\n{\n"),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    Holder root;
    const DroppingLoad load = LoadDroppingDamagedRecords(text, &root);
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(root.m_pLink, nullptr);
    EXPECT_EQ(root.m_oInner.m_pNext, nullptr);
    // The message names record 1 in each case and says that reading stopped, unlike the one for a
    // record left out; the count below makes sure no second message follows.
    EXPECT_NE(load.errors.find(" of record 1 is damaged, and the rest cannot be read"), std::string::npos) << load.errors;
    EXPECT_EQ(std::count(load.errors.begin(), load.errors.end(), '\n'), 1) << load.errors;
  }
}

}  // namespace
