#include "common/files/zMiniIni.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

class zMiniIniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/zMiniIniXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_sDir = dir;
  }
  void TearDown() override {
    std::remove(m_oPath.GetText());
    rmdir(m_sDir.c_str());
  }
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
  const zCString& ini = Write(
      "top=0\r\n"
      "[Render]\r\n"
      "   MaxFps = 75 ; comment\r\n"
      "Title = \"a;b\"\r\n"
      "Plain = a;b\r\n"
      "Esc = \"say \\\"hi\\\"\"\r\n"
      "Empty =\r\n"
      "[ Render ]\r\n"
      "Other=1\r\n"
      "[Audio]\r\n"
      "Device:2\r\n"
      "x:y=3\r\n");
  struct Case {
    const char* section;
    const char* key;
    bool found;
    const char* value;
  };
  const Case cases[] = {
      {"Render", "MaxFps", true, "75"},   {"render", "MAXFPS", true, "75"}, {"Render", "Title", true, "a;b"},
      {"Render", "Plain", true, "a"},     {"Render", "Esc", true, "say \"hi\""},
      {"Render", "Empty", true, ""},      {"Render", "Other", false, ""},   {" Render ", "Other", true, "1"},
      {"Audio", "Device", true, "2"},     {"Audio", "x:y", true, "3"},      {"Audio", "x", false, ""},
      {"", "top", true, "0"},             {"Render", "top", false, ""},     {"Video", "MaxFps", false, ""},
      {"Video|Audio", "Device", true, "2"}, {"Audio|Render", "MaxFps", true, "75"}, {"|Render|", "MaxFps", true, "75"},
      {"Video|Sound", "Device", false, ""},
  };
  for (const Case& c : cases) {
    char buffer[128] = "unchanged";
    EXPECT_EQ(zMiniIniFindValue(ini, c.section, c.key, buffer, sizeof buffer), c.found) << c.section << "/" << c.key;
    if (c.found) {
      EXPECT_STREQ(buffer, c.value) << c.section << "/" << c.key;
    }
  }

  char buffer[32];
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
  const Case cases[] = {
      {"v13", 16, true}, {"v14", 16, false},  // size - 2 characters or more is a cut value
      {"v5", 8, true},   {"v5", 7, false},    // small buffers read through a buffer of their own
      {"v5", 2, false},  {"v5", 1, false},
  };
  for (const Case& c : cases) {
    char buffer[32];
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(zMiniIniFindValue(ini, "S", c.key, buffer, c.size), c.found) << c.key << " in " << c.size;
    if (c.found) {
      EXPECT_EQ(std::strlen(buffer), std::strlen(c.key) == 2 ? 5u : 13u);
    } else if (c.size < 16) {
      EXPECT_EQ(buffer[0], 'z') << "a small caller's buffer is left untouched on a miss";
    }
    EXPECT_EQ(buffer[c.size], 'z') << "nothing is written past the buffer";
  }
}

TEST_F(zMiniIniTest, HostileLinesReadWithoutHarm) {
  std::string text = "[S]\n" + std::string(100 * 1024, 'k') + "=1\n[\n=\n]\n";
  text += std::string("nul") + '\0' + "=2\n";
  text += "last=3";  // no final line end
  const zCString& ini = Write(text);
  char buffer[64];
  EXPECT_TRUE(zMiniIniFindValue(ini, "S", "last", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "3");
  EXPECT_FALSE(zMiniIniFindValue(ini, "S", "nul", buffer, sizeof buffer));
  EXPECT_FALSE(zMiniIniFindValue(ini, "S", "missing", buffer, sizeof buffer));
}
