/*
 * Pins down how ini files are read, listed and rewritten, using real files in temporary folders.
 * The reading tests go through the fixture, which keeps one a.ini and hands its path to the
 * getters; the tests of file lists and of writing make their own folders. After a write the result
 * is checked through the getters, in the bytes of the file, or both. Many outputs start from a
 * marker such as -7 or "unchanged", so that a miss that writes something shows. The last test
 * leaves files aside and feeds text to the line browser.
 */
#include "common/files/zMiniIni.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "common/core/zArray.h"
#include "common/streams/zMemoryStream.h"
#include "common/math/zVec.h"
#include "platform/files/zsysFiles.h"
#include "zTestFolder.h"
#include "zTestHook.h"

namespace {

class zMiniIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/zMiniIniXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_sDir = dir;
  }
  // rmdir removes an empty folder only, so a.ini has to go first. A test that puts a second file
  // into m_sDir would leave the folder behind.
  void TearDown() override {
    std::remove(m_oPath.GetText());
    rmdir(m_sDir.c_str());
  }
  // Replaces a.ini with the given bytes and returns a reference to m_oPath. Mode "wb" drops older
  // contents, so a second call in one test changes the file behind the path the first call
  // returned.
  const zCString& Write(const std::string& text) {
    const std::string path = m_sDir + "/a.ini";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    m_oPath = zCStringView::FromSz(path.c_str());
    return m_oPath;
  }
  std::string m_sDir;
  zCString m_oPath;
};

}  // namespace

TEST_F(zMiniIniTest, SectionsAndKeysAreFoundAsTheFileSpellsThem) {
  // Blanks around a key or value are dropped, but those inside the brackets belong to the name:
  // [Render] and [ Render ] are two sections, and Other is found under " Render " alone. Without
  // quotes a ; ends the value, so Plain gives a, while the quoted Title keeps a;b.
  const zCString& ini = Write(
      "top=0\r\n"
      "[Render]\r\n"
      "   MaxFps = 75 ; comment\r\n"
      "Title = \"a;b\"\r\n"
      "Plain = a;b\r\n"
      "Esc = \"say \\\"hi\\\"\"\r\n"
      "Both = \"a \\\"b\\\" \"\"c\"\"\"\r\n"
      "; Commented = 1\r\n"
      "#Hashed = 1\r\n"
      "Dup = 1\r\n"
      "Dup = 2\r\n"
      "Empty =\r\n"
      "[ Render ]\r\n"
      "Other=1\r\n"
      "[Audio]\r\n"
      "Device:2\r\n"
      "x:y=3\r\n"
      "[Render]\r\n"
      "Late = 1\r\n");
  struct Case {
    const char* section;
    const char* key;
    bool found;
    const char* value;
  };
  // An empty section name stands for the entries above the first header. A | separates sections
  // tried in turn, and one that exists without the key does not end the search: "Audio|Render"
  // gives MaxFps as 75. A colon separates key and value in Device:2, but x:y=3 has the key x:y,
  // because the = goes before the colon as separator.
  const Case cases[] = {
      {"Render", "MaxFps", true, "75"},   {"render", "MAXFPS", true, "75"}, {"Render", "Title", true, "a;b"},
      {"Render", "Plain", true, "a"},     {"Render", "Esc", true, "say \"hi\""},
      {"Render", "Empty", true, ""},      {"Render", "Other", false, ""},   {" Render ", "Other", true, "1"},
      {"Audio", "Device", true, "2"},     {"Audio", "x:y", true, "3"},      {"Audio", "x", false, ""},
      {"", "top", true, "0"},             {"Render", "top", false, ""},     {"Video", "MaxFps", false, ""},
      {"Video|Audio", "Device", true, "2"}, {"Audio|Render", "MaxFps", true, "75"}, {"|Render|", "MaxFps", true, "75"},
      {"Video|Sound", "Device", false, ""},
      {"Render", "Both", true, "a \"b\" \"c\""},  // \" and "" inside quotes give one quote each
      {"Render", "Commented", false, ""}, {"Render", "Hashed", false, ""},
      {"Render", "Dup", true, "1"},        // the first entry wins
      {"Render", "Late", false, ""},       // a repeated section is never read past its first
  };
  for (const Case& c : cases) {
    char buffer[128] = "unchanged";
    EXPECT_EQ(zMiniIniFindValue(ini, c.section, c.key, buffer, sizeof buffer), c.found) << c.section << "/" << c.key;
    if (c.found) {
      EXPECT_STREQ(buffer, c.value) << c.section << "/" << c.key;
    }
  }

  char buffer[32];
  // The return value is the length of the text put into the buffer: 4 for dflt, 1 for d. A file
  // that does not exist gives the default just as a missing key does.
  EXPECT_EQ(zMiniIniGets(ini.GetText(), "Render", "Missing", "dflt", buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "dflt");
  EXPECT_EQ(zMiniIniGets("/nonexistent/x.ini", "Render", "MaxFps", "d", buffer, sizeof buffer), 1u);
  EXPECT_FALSE(zMiniIniFindValue(zCString(), "Render", "MaxFps", buffer, sizeof buffer)) << "an empty file name finds nothing";
}

TEST_F(zMiniIniTest, ValuesThatFillTheBufferCountAsMissing) {
  const zCString& ini = Write("[S]\nv13=abcdefghijklm\nv14=abcdefghijklmn\nv5=abcde\n");
  struct Case {
    const char* key;
    zUInt32 size;
    bool found;
  };
  // The limit moves with the size. With 8 it is 6, so the 5 characters of abcde pass; with 7 it is
  // 5 and they fail. Sizes 2 and 1 leave no room for a value at all.
  const Case cases[] = {
      {"v13", 16, true}, {"v14", 16, false},  // size - 2 characters or more is a cut value
      {"v5", 8, true},   {"v5", 7, false},    // small buffers read through a buffer of their own
      {"v5", 2, false},  {"v5", 1, false},
  };
  for (const Case& c : cases) {
    // Larger than 16, the largest size tried, so buffer[c.size] is still inside the array and can
    // show a byte written too far.
    char buffer[32];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(zMiniIniFindValue(ini, "S", c.key, buffer, c.size), c.found) << c.key << " in " << c.size;
    if (c.found) {
      // The two-letter key is v5 with its 5 characters; the other value found, v13, has 13.
      EXPECT_EQ(std::strlen(buffer), std::strlen(c.key) == 2 ? 5u : 13u);
    } else if (c.size < 16) {
      EXPECT_EQ(buffer[0], 'z') << "a small caller's buffer is left untouched on a miss";
    }
    EXPECT_EQ(buffer[c.size], 'z') << "nothing is written past the buffer";
  }
}

TEST_F(zMiniIniTest, HostileLinesReadWithoutHarm) {
  // The lone [, = and ] lines neither end the section nor stop the search: last is still found
  // under S after them.
  std::string text = "[S]\n" + std::string(100 * 1024, 'k') + "=1\n[\n=\n]\n";
  // Added as a character, the zero byte stays in the string. The reader takes it as the end of the
  // line's text, before the = is met, so the line yields no entry named nul.
  text += std::string("nul") + '\0' + "=2\n";
  text += "last=3";  // no final line end
  const zCString& ini = Write(text);
  char buffer[64];
  EXPECT_TRUE(zMiniIniFindValue(ini, "S", "last", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "3");
  EXPECT_FALSE(zMiniIniFindValue(ini, "S", "nul", buffer, sizeof buffer));
  EXPECT_FALSE(zMiniIniFindValue(ini, "S", "missing", buffer, sizeof buffer));
}

namespace {

// Joins lines with CR LF, as the shipped files are stored.
std::string CrLf(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s.append(l).append("\r\n");
  return s;
}

zCString Str(const std::string& s) { return zCString(s.c_str()); }

// Sets the file's modification time far into the past, so that any rewrite shows.
void Age(const std::string& path) {
  // The first entry is the access time, the second the modification time. Both become 1000 seconds
  // after the epoch, the number MTime is compared with later.
  struct timespec times[2] = {{1000, 0}, {1000, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Gives whole seconds. st starts zeroed, so a failing stat gives 0, which cannot pass for the 1000
// set by Age.
std::int64_t MTime(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mtim.tv_sec;
}

}  // namespace

TEST_F(zMiniIniTest, TypedGettersWriteTheirOutputOnlyOnSuccess) {
  const zCString& ini = Write(CrLf({"[Render]", "MaxFps = 75", "Title = a;b", "Empty =", "On = 3", "[ Render ]",
                                    "Other=1", "[Audio]", "Device:2", "MaxFps = 30"}));
  zInt i = -7;
  EXPECT_TRUE(zMiniIniGetInt(ini, "render", "MAXFPS", i));
  EXPECT_EQ(i, 75);
  // Set again because the success above left 75 here. The three misses that follow share this
  // marker; Title is one of them because a;b reads as a, which is no number.
  i = -7;
  EXPECT_FALSE(zMiniIniGetInt(ini, "Render", "Other", i));
  EXPECT_FALSE(zMiniIniGetInt(ini, "Render", "Empty", i));
  EXPECT_FALSE(zMiniIniGetInt(ini, "Render", "Title", i));
  EXPECT_EQ(i, -7);
  EXPECT_TRUE(zMiniIniGetInt(ini, "Video|Audio", "Device", i));
  EXPECT_EQ(i, 2);

  zCString out("unchanged");
  // An empty value is a string that was found but not a number: this succeeds with "", whereas
  // zMiniIniGetInt above refused the same key.
  EXPECT_TRUE(zMiniIniGetString(ini, "Render", "Empty", out));
  EXPECT_STREQ(out.GetText(), "");
  out = "unchanged";
  EXPECT_FALSE(zMiniIniGetString(ini, "Render", "Other", out));
  EXPECT_STREQ(out.GetText(), "unchanged");
  EXPECT_FALSE(zMiniIniGetString(zCString(), "Render", "MaxFps", out)) << "an empty path touches no file";
  EXPECT_STREQ(zMiniIniGetStringOr(ini, "Audio", "Nope", zCString("dflt")).GetText(), "dflt");
  EXPECT_STREQ(zMiniIniGetStringOr(ini, " Render ", "Other", zCString("dflt")).GetText(), "1");

  bool b = false;
  // The value is 3, so true is not tied to a stored 1.
  EXPECT_TRUE(zMiniIniGetBool(ini, "Render", "On", b));
  EXPECT_TRUE(b);
  EXPECT_EQ(zMiniIniGetFloatOr(ini, "Audio", "MaxFps", 1.0f), 30.0f);
  EXPECT_EQ(zMiniIniGetFloatOr(ini, "Audio", "Nope", 1.5f), 1.5f);

  EXPECT_EQ(zMiniIniGetLong(ini.GetText(), "Render", "Nope", 99), 99);
  // Missing and empty entries both give the default 99, but text without a number gives 0. A
  // caller cannot tell such text from a stored 0 by this function.
  EXPECT_EQ(zMiniIniGetLong(ini.GetText(), "Render", "Empty", 99), 99);
  EXPECT_EQ(zMiniIniGetLong(ini.GetText(), "Render", "Title", 99), 0) << "text that is no number";
}

TEST_F(zMiniIniTest, SectionsAndKeysAreListedInFileOrderUntilAnEmptyName) {
  const zCString& ini = Write(CrLf({"top=1", "[Render]", "a=1", "; c=3", "b:2", "=end", "after=1", "[ Render ]",
                                    "[Audio]", "[]", "[Late]"}));
  zCharA buffer[32];
  std::vector<std::string> sections;
  // The getter returns the length of the name, so an empty name gives 0 just as the end of the
  // list does. The [] at index 3 therefore ends the loop before Late is reached.
  for (zInt i = 0; zMiniIniGetSection(ini.GetText(), i, buffer, sizeof(buffer)) != 0; ++i) sections.push_back(buffer);
  EXPECT_EQ(sections, (std::vector<std::string>{"Render", " Render ", "Audio"}));

  std::vector<std::string> keys;
  // The comment line takes no index, so b follows a at index 1. The line =end has an empty key at
  // index 2, which hides after=1 from this loop.
  for (zInt i = 0; zMiniIniGetKey(ini.GetText(), "Render", i, buffer, sizeof(buffer)) != 0; ++i) keys.push_back(buffer);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
  // A null section means the entries above the first header; 3 is the length of top.
  EXPECT_EQ(zMiniIniGetKey(ini.GetText(), nullptr, 0, buffer, sizeof(buffer)), 3u);
  EXPECT_STREQ(buffer, "top");
  EXPECT_EQ(zMiniIniGetKey(ini.GetText(), "Missing", 0, buffer, sizeof(buffer)), 0u);
  EXPECT_STREQ(buffer, "");
}

TEST_F(zMiniIniTest, NumbersAreReadByTheirFormats) {
  // A 1 and 124 x make 125 characters; one more x makes 126, which is 128 - 2 and counts as cut.
  // The letters behind the 1 do not keep n125 from being read as a number.
  const zCString& ini = Write("[S]\r\nn125=1" + std::string(124, 'x') + "\r\nn126=1" + std::string(125, 'x') +
                              "\r\n" + CrLf({"three=1 2 3", "four=1 -2 3.5 4", "two=1 2", "one=1", "half=1.5", "pair=1.5 -2", "none=",
                                              "word=x", "big=12345678901"}));
  zInt i = 0;
  EXPECT_TRUE(zMiniIniGetInt(ini, "S", "n125", i));
  EXPECT_FALSE(zMiniIniGetInt(ini, "S", "n126", i)) << "126 characters fill the 128-character buffer";

  zInt a = -1, b = -1, c = -1;
  // The null marks where the outputs end, and the value must hold exactly as many numbers as there
  // are outputs before it. Too few fail as well as too many.
  EXPECT_TRUE(zMiniIniGetInts(ini, "S", "two", &a, &b, nullptr));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_FALSE(zMiniIniGetInts(ini, "S", "one", &a, &b));
  EXPECT_FALSE(zMiniIniGetInts(ini, "S", "three", &a, &b, nullptr)) << "a third number for a null output is one too many";
  // The markers are set again so that the 1 and 2 found below must come from the failing call and
  // not from the successes before it.
  a = b = c = -1;
  EXPECT_FALSE(zMiniIniGetInts(ini, "S", "two", &a, &b, &c));
  EXPECT_EQ(a, 1) << "the numbers read stay in their outputs";
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, -1);

  zFloat x = -1, y = -1, z = -1;
  EXPECT_TRUE(zMiniIniGetFloats(ini, "S", "three", &x, &y, &z, nullptr));
  EXPECT_EQ(z, 3.0f);
  EXPECT_TRUE(zMiniIniGetFloats(ini, "S", "one", &x, nullptr, nullptr, nullptr));

  // 9 occurs in none of the values read, so a 9 left in the last component shows that it was not
  // written.
  zCVec4 v4(9, 9, 9, 9);
  EXPECT_FALSE(zMiniIniGetVec4(ini, "S", "three", v4)) << "three numbers for four components";
  EXPECT_EQ(v4, zCVec4(1, 2, 3, 9)) << "the numbers read stay in their components";
  EXPECT_TRUE(zMiniIniGetVec4(ini, "S", "four", v4));
  EXPECT_EQ(v4, zCVec4(1, -2, 3.5f, 4));

  struct Vec {
    const char* key;
    bool ok;
    zFloat x, y;
  } vecs[] = {{"half", true, 1.5f, 1.5f}, {"pair", true, 1.5f, -2.0f}, {"none", true, 0.0f, 0.0f}, {"word", false, 9, 9}};
  // A single number goes to both components, so 1.5 gives (1.5, 1.5), and an empty value succeeds
  // with zeros. Text that is no number fails and leaves both nines in place.
  for (const Vec& v : vecs) {
    x = y = 9;
    EXPECT_EQ(zMiniIniGetVec2(ini, "S", v.key, x, y), v.ok) << v.key;
    EXPECT_EQ(x, v.x) << v.key;
    EXPECT_EQ(y, v.y) << v.key;
  }
  // 12345678901 is above 2147483647, the largest 32-bit int, so the value must not pass through an
  // int on its way.
  EXPECT_EQ(zMiniIniGetLong(ini.GetText(), "S", "big", 0), 12345678901L);
}

TEST(zMiniIni, AListOfFilesAnswersFromTheFirstThatHasAReadableValue) {
  zTestFolder dir;
  // The keys take different paths through the list: Flip is readable in both files but differs,
  // Count and Scale are unreadable in a.ini, and Only is missing from it.
  zTestFolder::Write(dir / "a.ini", CrLf({"[Mesh]", "Flip=0", "Count=abc", "Scale=wide"}));
  zTestFolder::Write(dir / "b.ini", CrLf({"[Mesh]", "Flip=1", "Scale=2.5", "Only=4", "Count=2"}));
  zCTArray<zCString> files;
  EXPECT_FALSE(zMiniIniAddExistingFile(files, Str(dir / "missing.ini")));
  EXPECT_FALSE(zMiniIniAddExistingFile(files, Str(dir.Path())));  // a folder
  EXPECT_FALSE(zMiniIniAddExistingFile(files, zCString()));
  EXPECT_EQ(files.GetCount(), 0u);
  // An empty path in the list is passed over, as a missing file would be.
  files.Append(zCString());
  EXPECT_TRUE(zMiniIniAddExistingFile(files, Str(dir / "a.ini")));
  EXPECT_TRUE(zMiniIniAddExistingFile(files, Str(dir / "b.ini")));
  ASSERT_EQ(files.GetCount(), 3u);
  // Starts as true so that the 0 of a.ini has to be written. A stored false is an answer like any
  // other and does not send the search on to Flip=1 in b.ini.
  bool flip = true;
  EXPECT_TRUE(zMiniIniListGetMeshBool(files, "Flip", flip));
  EXPECT_FALSE(flip);
  // "wide" and "abc" are no numbers: that file counts as not having the key.
  zFloat scale = 0;
  EXPECT_TRUE(zMiniIniListGetFloat(files, "Mesh", "Scale", scale));
  EXPECT_EQ(scale, 2.5f);
  zInt count = 0;
  EXPECT_TRUE(zMiniIniListGetInt(files, "Mesh", "Count", count));
  EXPECT_EQ(count, 2);
  zInt only = 0;
  EXPECT_TRUE(zMiniIniListGetInt(files, "Mesh", "Only", only));
  EXPECT_EQ(only, 4);
  // Nothing found: the caller's default stays.
  zInt nowhere = 7;
  bool absent = true;
  EXPECT_FALSE(zMiniIniListGetInt(files, "Mesh", "Nowhere", nowhere));
  EXPECT_FALSE(zMiniIniListGetMeshBool(files, "Nowhere", absent));
  EXPECT_EQ(nowhere, 7);
  EXPECT_TRUE(absent);
}

TEST(zMiniIni, WritingRewritesTheFileByItsRules) {
  // A rewrite touches more than the changed entry: the blanks that start a line are dropped and LF
  // becomes CR LF. In the LF case a blank line also appears before [B], while deleting section A
  // takes the blank lines around it along, so that [B] follows Top=1 directly.
  const std::string indented = "  Top=1\r\n\r\n  [A]\r\n  a=1\r\n  ; note\r\n\r\n  [B]\r\n\tb=2\r\n";
  // A null value deletes the entry, a null key the whole section, and a null or empty section
  // means the entries above the first header. A new entry goes behind the last line of its section
  // but before the blank line ahead of the next header, so n=5 follows the note. At the end of the
  // file, a final line end leads to a blank line before the new entry; without one, b=2 follows
  // a=1 directly.
  struct Case {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    // Stored in quotes where the bare text would not read back: the quoted case has quotes of its
    // own, a ; that would start a comment and a final blank that would be dropped.
    const char* value;
    std::string after;
  } cases[] = {
      {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
      {"new file, unnamed section", "", "", "k", "v", "k=v\r\n"},
      {"replace", indented, "A", "a", "9", "Top=1\r\n\r\n[A]\r\na=9\r\n; note\r\n\r\n[B]\r\nb=2\r\n"},
      {"add before the next header", indented, "A", "n", "5",
       "Top=1\r\n\r\n[A]\r\na=1\r\n; note\r\nn=5\r\n\r\n[B]\r\nb=2\r\n"},
      {"add at the end", indented, "B", "n", "5", "Top=1\r\n\r\n[A]\r\na=1\r\n; note\r\n\r\n[B]\r\nb=2\r\n\r\nn=5\r\n"},
      {"new section", indented, "C", "k", "v",
       "Top=1\r\n\r\n[A]\r\na=1\r\n; note\r\n\r\n[B]\r\nb=2\r\n\r\n[C]\r\nk=v\r\n"},
      {"unnamed section", indented, nullptr, "Top", "2", "Top=2\r\n\r\n[A]\r\na=1\r\n; note\r\n\r\n[B]\r\nb=2\r\n"},
      {"delete entry", indented, "A", "a", nullptr, "Top=1\r\n\r\n[A]\r\n; note\r\n\r\n[B]\r\nb=2\r\n"},
      {"delete section", indented, "A", nullptr, nullptr, "Top=1\r\n[B]\r\nb=2\r\n"},
      {"quoted value", "", "S", "k", "say \"hi\"; ", "[S]\r\nk=\"say \\\"hi\\\"; \"\r\n"},
      {"LF line ends", "[A]\na=1\n[B]\nb=2\n", "A", "a", "3", "[A]\r\na=3\r\n\r\n[B]\r\nb=2\r\n"},
      {"no final line end", "[A]\r\na=1", "A", "b", "2", "[A]\r\na=1\r\nb=2\r\n"},
  };
  for (const Case& c : cases) {
    zTestFolder dir;
    const std::string path = dir / "w.ini";
    // An empty before means no file at all, so the write has to create it.
    if (!c.before.empty()) zTestFolder::Write(path, c.before);
    EXPECT_EQ(zMiniIniPuts(c.section, c.key, c.value, path.c_str()), 1) << c.what;
    EXPECT_EQ(zTestFolder::Read(path), c.after) << c.what;
  }
}

TEST(zMiniIni, WrittenValuesReadBackAndAnUnchangedValueIsNotWritten) {
  zTestFolder dir;
  const std::string path = dir / "w.ini";
  const zCString file = Str(path);
  ASSERT_EQ(zMiniIniPuts("S", "k", "v", path.c_str()), 1);
  // The file was written a moment ago, so a second write could carry the same second. Against an
  // old time any write shows.
  Age(path);
  ASSERT_EQ(zMiniIniPuts("S", "k", "v", path.c_str()), 1);
  EXPECT_EQ(MTime(path), 1000) << "the same value again does not touch the file";

  // Each value replaces the one before it under the same key. Written bare, a;b#c would come back
  // as a, so these also test that quoting on writing and unquoting on reading match.
  for (const char* value : {"ends with a space ", "a;b#c", "q\"uo\"te", " lead", "back\\slash\\\"", ""}) {
    ASSERT_EQ(zMiniIniPuts("S", "k", value, path.c_str()), 1);
    zCString out;
    ASSERT_TRUE(zMiniIniGetString(file, "S", "k", out)) << value;
    // Leading blanks are never part of a value.
    EXPECT_STREQ(out.GetText(), value[0] == ' ' ? value + 1 : value);
  }

  ASSERT_EQ(zMiniIniPutLong("S", "n", -42, path.c_str()), 1);
  EXPECT_EQ(zMiniIniGetLong(path.c_str(), "S", "n", 0), -42);

  // Deleting what is not there changes nothing that is read.
  EXPECT_EQ(zMiniIniPuts("S", "absent", nullptr, path.c_str()), 1);
  // Deleting from a file that does not exist counts as done and must not leave a new file behind.
  EXPECT_EQ(zMiniIniPuts("S", "k", nullptr, (dir / "missing.ini").c_str()), 1);
  EXPECT_FALSE(zsys::IsFile((dir / "missing.ini").c_str()));
}

TEST(zMiniIni, LongLinesAreCutToTheLineRoom) {
  zTestFolder dir;
  const std::string path = dir / "w.ini";
  const std::string key(600, 'k'), value(600, 'v');
  ASSERT_EQ(zMiniIniPuts("S", "k", value.c_str(), path.c_str()), 1);
  // The text of a written line is held to 509 characters, 511 with CR LF: k= takes 2 and leaves
  // 507 for the value. Quotes count as well, so the next case keeps 505. A key of 600 is cut to
  // 508, the = fills the last place, and the value v is lost.
  EXPECT_EQ(zTestFolder::Read(path), "[S]\r\nk=" + std::string(507, 'v') + "\r\n");
  const std::string quoted = value + ";";
  ASSERT_EQ(zMiniIniPuts("S", "k", quoted.c_str(), path.c_str()), 1);
  EXPECT_EQ(zTestFolder::Read(path), "[S]\r\nk=\"" + std::string(505, 'v') + "\"\r\n");
  ASSERT_EQ(zMiniIniPuts("S", key.c_str(), "v", path.c_str()), 1);
  EXPECT_NE(zTestFolder::Read(path).find(std::string(508, 'k') + "=\r\n"), std::string::npos);
}

TEST(zMiniIni, ARewriteNeverLosesTheFile) {
  zTestFolder dir;
  // A temporary name made from the file's own name could be the file itself.
  const std::string tilde = dir / "x.ini~";
  zTestFolder::Write(tilde, CrLf({"[S]", "a=1", "b=2"}));
  ASSERT_EQ(zMiniIniPuts("S", "a", "3", tilde.c_str()), 1);
  EXPECT_EQ(zTestFolder::Read(tilde), CrLf({"[S]", "a=3", "b=2"}));

  const std::string path = dir / "f.ini";
  const std::string before = CrLf({"[S]", "a=1"});
  zTestFolder::Write(path, before);
  {
    // Removes the temporary file just before it would be renamed over f.ini, so the rename fails.
    // The old contents can survive this only if the new ones went to the temporary file and not
    // into f.ini itself.
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
    EXPECT_EQ(zMiniIniPuts("S", "a", "2", path.c_str()), 0);
  }
  EXPECT_EQ(zTestFolder::Read(path), before);

  // Renaming over a file needs write permission on its folder, not on the file, so mode 0444 alone
  // would not stop the rename. The write has to look at the target's own mode to answer 0 here.
  chmod(path.c_str(), 0444);
  EXPECT_EQ(zMiniIniPuts("S", "a", "2", path.c_str()), 0);
  EXPECT_EQ(zTestFolder::Read(path), before);
  EXPECT_EQ(zMiniIniPuts("S", "k", "v", (dir / "no/such/folder.ini").c_str()), 0);

  // The two entries expected are x.ini~ and f.ini; the failed writes above must have added none.
  std::vector<zsys::DirEntry> left;
  zsys::ListDirectory(dir.Path().c_str(), "*", &left);
  EXPECT_EQ(left.size(), 2u) << "no temporary file stays behind";
}

TEST(zMiniIni, HostileFilesAreRewrittenWithoutHarm) {
  zTestFolder dir;
  const std::string path = dir / "bad.ini";
  std::string bytes = "[\r\n=\r\n[S]\r\n";
  bytes += "long=" + std::string(100 * 1024, 'x') + "\r\n";
  // The explicit lengths, 9 here and 5 in the next line, keep the zero bytes, at which a plain
  // literal would end. They must change together with the text.
  bytes += std::string("nul=a\0b\r\n", 9);
  bytes += std::string("\0\0\0\r\n", 5);
  bytes += "[\r\n=\r\n:\r\n]\r\n\"\r\nq=\"\r\nlast=1";
  zTestFolder::Write(path, bytes);
  const zCString file = Str(path);

  zCString out;
  // A line longer than 511 characters is met in pieces: the first holds the key.
  EXPECT_TRUE(zMiniIniGetString(file, "S", "long", out));
  // 511 characters less the 5 of long= leave 506.
  EXPECT_EQ(out.GetLength(), 506u);
  zCharA buffer[16];
  // The results of these two loops are not checked. They drive both listings across the malformed
  // lines, and each call just has to return.
  for (zInt i = 0; i < 4; ++i) zMiniIniGetSection(path.c_str(), i, buffer, sizeof(buffer));
  for (zInt i = 0; i < 8; ++i) zMiniIniGetKey(path.c_str(), "S", i, buffer, sizeof(buffer));

  // Replaces the last line, which has no line end of its own. The checks below then show what the
  // rewrite did to the lines it only passed through.
  ASSERT_EQ(zMiniIniPuts("S", "last", "2", path.c_str()), 1);
  zInt last = 0;
  EXPECT_TRUE(zMiniIniGetInt(file, "S", "last", last));
  EXPECT_EQ(last, 2);
  // The line cut by a zero byte keeps its line end: the next line is not merged into it.
  EXPECT_TRUE(zMiniIniGetString(file, "S", "q", out));
  EXPECT_STREQ(out.GetText(), "\"");
  EXPECT_TRUE(zMiniIniGetString(file, "S", "nul", out));
  EXPECT_STREQ(out.GetText(), "a");
  // The long line is read in pieces yet comes out whole: the limit on length holds for an entry
  // being set, not for lines carried over.
  EXPECT_NE(zTestFolder::Read(path).find("long=" + std::string(100 * 1024, 'x') + "\r\n"), std::string::npos);
}

TEST(zMiniIni, BrowseHandsOverEveryLineUntilTheHandlerStops) {
  zCTStringTextFile text(zCString("a\nb\nstop\nc\n"));
  struct Seen {
    std::vector<std::string> lines;
  } seen;
  const bool completed = zMiniIniBrowse(
      text,
      [](const zCString& line, void* user) {
        static_cast<Seen*>(user)->lines.push_back(line.GetText());
        // Returning false ends the walk and makes zMiniIniBrowse answer false. The line is stored
        // before this test, so stop is in the list and c is not.
        return !(line == "stop");
      },
      &seen);
  EXPECT_FALSE(completed);
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"a", "b", "stop"}));

  // y has no line end and must still be handed over as a line.
  zCTStringTextFile all(zCString("x\ny"));
  seen.lines.clear();
  EXPECT_TRUE(zMiniIniBrowse(
      all,
      [](const zCString& line, void* user) {
        static_cast<Seen*>(user)->lines.push_back(line.GetText());
        return true;
      },
      &seen));
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"x", "y"}));
}
