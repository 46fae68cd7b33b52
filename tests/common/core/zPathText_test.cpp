/*
 * Checks how a path is cut at a slash or backslash into file name, folder part and last folder,
 * the folders keeping their separator. A separator at the end closes the last folder: a/b/ gives
 * a/ and b/.
 */
#include "common/core/zPathText.h"

#include <gtest/gtest.h>

TEST(zPathText, PathsSplitAtEitherSeparator) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* folderPart;
    const char* lastFolder;
  };
  const Case cases[] = {
      {"a/b/c.txt", "c.txt", "a/b/", "b/"},
      {"a\\b\\c.txt", "c.txt", "a\\b\\", "b\\"},
      {"a/b/", "", "a/", "b/"},
      {"a\\c.txt", "c.txt", "a\\", "a\\"},
      {"ab/", "", "", "ab/"},
      {"/c.txt", "c.txt", "/", ""},
      {"\\a\\", "", "\\", "a\\"},
      {"f", "f", "", ""},
      {"", "", "", ""},
      {"x/y\\z", "z", "x/y\\", "y\\"},
  };
  for (const Case& c : cases) {
    const zCStringView path = zCStringView::FromSz(c.path);
    EXPECT_EQ(zGetFileNameView(path), c.fileName) << c.path;
    // Starting with text shows that empty results overwrite the output.
    zCString folder("old"), last("old");
    zGetFolderPart(path, folder);
    zGetLastFolderName(path, last);
    EXPECT_EQ(folder, c.folderPart) << c.path;
    EXPECT_EQ(last, c.lastFolder) << c.path;
  }
}
