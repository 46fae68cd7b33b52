/*
 * Checks where save folders are placed and which player names may become file names in them. The
 * root is state shared by the whole process, so the folder test sets it and then puts it back.
 */
#include "game/records/zSaveFolder.h"

#include "engine/app/zPlatformInfo.h"

#include <gtest/gtest.h>

#include <string>

TEST(zSaveFolder, TheSaveFoldersLieBesideTheProgramUnlessMovedForTests) {
  zCString exe;
  zGetExeFolder(exe);
  ASSERT_TRUE(exe.EndsWithChar('/'));
  zCString folder;
  zGetSaveFolder(folder);
  EXPECT_EQ(std::string(folder.GetText()), std::string(exe.GetText()) + "Save/");
  zGetPlayerSaveFolder(folder);
  EXPECT_EQ(std::string(folder.GetText()), std::string(exe.GetText()) + "Save/Player/");

  zVhSetSaveRootFolder("/tmp/root/"_zl);
  zGetPlayerSaveFolder(folder);
  EXPECT_STREQ(folder.GetText(), "/tmp/root/Save/Player/");
  // An empty view restores the program's own folder; without this, later code in the process would
  // still use /tmp/root/.
  zVhSetSaveRootFolder(zCStringView());
  zGetSaveFolder(folder);
  EXPECT_EQ(std::string(folder.GetText()), std::string(exe.GetText()) + "Save/");
}

TEST(zSaveFolder, APlayerFileNameNeverLeavesThePlayerFolder) {
  struct Case {
    std::string name;
    bool valid;
  } const cases[] = {
      {"Ann", true},        {"A-b_c.1", true},   {"x y", true},      {"Ann.sav", true},    {".hidden", true},
      {"", false},          {"../evil", false},  {"a/b", false},     {"a\\b", false},      {"..", false},
      {"x..y", false},      {"x\x01y", false},   {"x\x7fy", false},  {"tab\there", false}, {"end\x1f", false},
      {std::string("x\0y", 3), false},           {"/abs", false},
  };
  for (const Case& c : cases) {
    // Passed with its length, because the case holding a zero byte would otherwise be cut to "x"
    // and accepted. Two dots are refused even inside a name, while a single leading dot is fine.
    const zCStringView name(c.name.data(), zUInt32(c.name.size()));
    EXPECT_EQ(zVhIsValidPlayerFileName(name), c.valid) << c.name;
  }
  // Bytes above 127 (UTF-8 names) are allowed.
  EXPECT_TRUE(zVhIsValidPlayerFileName("J\xc3\xa9r\xc3\xb4me"_zl));
}
