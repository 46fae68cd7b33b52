/*
 * Checks that an image file becomes window icon pixels, and that a failed load changes nothing.
 * The first test writes a tiny PNG with DevIL and compares every byte that zLoadWindowIcon()
 * returns; the second feeds it a missing file and a text file.
 */
#include "engine/glengine/zGlWindow.h"

#include "zTestFolder.h"

#include <IL/il.h>
#include <gtest/gtest.h>

#include <string>

namespace {

zCString PathOf(const std::string& path) { return zCString(zCStringView::FromSz(path.c_str())); }

// Writes a PNG of w x h pixels through the image library; aRows holds the rows top first.
void WritePng(const std::string& path, int iWidth, int iHeight, const unsigned char* pRowsTopFirst) {
  // DevIL must be initialised before its first use; the static does so once per process.
  static const bool s_bInit = (ilInit(), true);
  (void)s_bInit;
  ILuint uImage = 0;
  ilGenImages(1, &uImage);
  ilBindImage(uImage);
  ASSERT_TRUE(ilTexImage(ILuint(iWidth), ILuint(iHeight), 1, 4, IL_RGBA, IL_UNSIGNED_BYTE,
                         const_cast<unsigned char*>(pRowsTopFirst)));
  // Declares the first row to be the top one; otherwise DevIL would take it as the bottom row and
  // store the picture upside down.
  ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
  // Without this DevIL refuses to save over an existing file.
  ilEnable(IL_FILE_OVERWRITE);
  ASSERT_TRUE(ilSaveImage(path.c_str()));
  ilDeleteImages(1, &uImage);
}

}  // namespace

TEST(zLoadWindowIcon, AnImageFileGivesItsPixelsAsRgbaWithTheTopRowFirst) {
  zTestFolder folder;
  const std::string file = folder / "Icon.png";
  // Two pixels wide, three rows: red, green, blue from the top; the alpha varies per pixel.
  const unsigned char aPixels[] = {255, 0, 0, 255, 255, 0, 0, 128,  //
                                   0, 255, 0, 255, 0, 255, 0, 64,   //
                                   0, 0, 255, 255, 0, 0, 255, 0};
  WritePng(file, 2, 3, aPixels);

  zCTArray<zUInt8> rgba;
  zInt32 iWidth = 0, iHeight = 0;
  ASSERT_TRUE(zLoadWindowIcon(PathOf(file), rgba, iWidth, iHeight));
  EXPECT_EQ(iWidth, 2);
  EXPECT_EQ(iHeight, 3);
  ASSERT_EQ(rgba.GetCount(), sizeof(aPixels));
  for (zUInt i = 0; i < rgba.GetCount(); ++i) EXPECT_EQ(rgba[i], aPixels[i]) << "byte " << i;
}

TEST(zLoadWindowIcon, AMissingOrUnreadableFileGivesNoIconChangesNothingAndTellsNothing) {
  zTestFolder folder;
  const std::string text = folder / "Icon.png";
  zTestFolder::Write(text, "not an image, only a name that looks like one");
  for (const std::string& file : {folder / "missing.png", text}) {
    zCTArray<zUInt8> rgba;
    // The 7 and the two -1 are markers: any write by a failed load would show.
    rgba.Append(7);
    zInt32 iWidth = -1, iHeight = -1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zLoadWindowIcon(PathOf(file), rgba, iWidth, iHeight)) << file;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the window's one line tells it";
    EXPECT_EQ(rgba.GetCount(), 1u);
    EXPECT_EQ(iWidth, -1);
    EXPECT_EQ(iHeight, -1);
  }
}
