/*
 * Checks that a registry value write which fails part-way leaves the old file intact and reports
 * the failed step. Each case saves a value, repeats the save under an injected fault, then
 * compares the error text, file contents and folder listing.
 */
#include "platform/system/zsysRegistry.h"

#include "zTestFolder.h"
#include "zTestSaveFaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(zsysRegistry, AFailedSaveKeepsThePreviousFileAndNamesTheStepThatFailed) {
  const struct {
    zETestSaveFault fault;
    const char* step;    // before the file's path
    const char* reason;  // after it
  } cases[] = {
      {zETestSaveFault::Write, "cannot write ", ""},
      {zETestSaveFault::Rename, "cannot replace ", ": No such file or directory"},
  };
  for (const auto& c : cases) {
    zTestFolder folder;
    const std::string path = folder / "registry.ini";
    std::string error;
    ASSERT_TRUE(zsys::WriteRegistryValue(path, "HKEY_CURRENT_USER\\Software", "Lang", "fr", &error)) << error;
    const std::string before = zTestFolder::Read(path);
    {
      zCTestSaveFault failing(c.fault);
      EXPECT_FALSE(zsys::WriteRegistryValue(path, "HKEY_CURRENT_USER\\Software", "Lang", "de", &error));
    }
    // The text is built around the path, so a Write fault on /d/registry.ini gives "cannot write
    // /d/registry.ini".
    EXPECT_EQ(error, c.step + path + c.reason);
    EXPECT_EQ(zTestFolder::Read(path), before) << zTestSaveFaultName(c.fault);
    std::vector<zsys::DirEntry> left;
    zsys::ListDirectory(folder.Path().c_str(), "*", &left);
    // No temporary file may remain beside the registry.
    ASSERT_EQ(left.size(), 1u) << zTestSaveFaultName(c.fault);
    EXPECT_EQ(left[0].name, "registry.ini");
  }
}
