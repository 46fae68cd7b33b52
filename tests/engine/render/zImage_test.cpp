#include "engine/render/zImage.h"

#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Three pixels wide, two rows; every byte differs, so a swapped row, column or channel shows.
constexpr zUInt8 kImagePixels[] = {
    255, 0,   0,   255, 0,   255, 0,   200, 0,   0,   255, 100,  // row 0, the top
    10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120,  // row 1
};

zCString ImagePathOf(const std::string& path) { return zCString(zCStringView::FromSz(path.c_str())); }

void FillImage(zSRgbaImage& image) {
  zResizeRgbaImage(3, 2, image);
  std::memcpy(image.m_pData, kImagePixels, sizeof kImagePixels);
}

std::vector<zUInt8> PixelsOf(const zSRgbaImage& image) {
  return std::vector<zUInt8>(image.m_pData, image.m_pData + zSize(image.m_uWidth) * image.m_uHeight * 4u);
}

const std::vector<zUInt8> kExpected(std::begin(kImagePixels), std::end(kImagePixels));

// A 24-bit BMP of the picture written by hand: the format keeps the bottom row first and pixels as
// blue, green, red, each row padded to 4 bytes. Alpha is not stored, so it reads back as 255.
// With bTopFirst the height is negative, which says the rows are kept top first.
std::string HandMadeBmp(bool bTopFirst = false) {
  const zUInt32 uRow = 12;
  const zUInt32 uSize = 54 + uRow * 2;
  std::string bytes(uSize, '\0');
  auto put32 = [&](zUInt32 at, zUInt32 v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((v >> (8 * i)) & 0xff);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, uSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, 3);
  put32(22, bTopFirst ? zUInt32(-2) : 2u);
  bytes[26] = 1;
  bytes[28] = 24;
  put32(34, uRow * 2);
  for (zUInt32 y = 0; y < 2; ++y) {
    const zUInt8* pRow = kImagePixels + (bTopFirst ? y : 1 - y) * 12;
    for (zUInt32 x = 0; x < 3; ++x) {
      bytes[54 + y * uRow + x * 3 + 0] = char(pRow[x * 4 + 2]);
      bytes[54 + y * uRow + x * 3 + 1] = char(pRow[x * 4 + 1]);
      bytes[54 + y * uRow + x * 3 + 2] = char(pRow[x * 4 + 0]);
    }
  }
  return bytes;
}

std::vector<zUInt8> OpaqueExpected() {
  std::vector<zUInt8> pixels = kExpected;
  for (zSize i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

// Bytes of the picture saved in a format, through a file.
std::string SavedBytes(const std::string& ending) {
  zTestFolder folder;
  zSRgbaImage image;
  FillImage(image);
  const std::string file = folder / ("picture" + ending);
  if (!zSaveImageFile(image, ImagePathOf(file))) return {};
  return zTestFolder::Read(file);
}

}  // namespace

TEST(zImage, ABmpFileReadsTopRowFirstWhicheverRowOrderItKeeps) {
  for (const bool bTopFirst : {false, true}) {
    zTestFolder folder;
    const std::string file = folder / "hand.bmp";
    zTestFolder::Write(file, HandMadeBmp(bTopFirst));
    zSRgbaImage image;
    ASSERT_TRUE(zLoadImageFile(ImagePathOf(file), image)) << bTopFirst;
    EXPECT_EQ(PixelsOf(image), OpaqueExpected()) << "rows kept top first: " << bTopFirst;
  }
}

TEST(zImage, LoadInfoTellsTheConvertedImagesPixelSize) {
  zTestFolder folder;
  const std::string file = folder / "hand.bmp";
  zTestFolder::Write(file, HandMadeBmp());
  zSRgbaImage image;
  zSImageLoadInfo info;
  ASSERT_TRUE(zLoadImageFile(ImagePathOf(file), image, &info));
  EXPECT_EQ(image.m_uWidth, 3u);
  EXPECT_EQ(image.m_uHeight, 2u);
  EXPECT_EQ(info.m_uBytesPerPixel, 4u) << "the converted image's";
  EXPECT_FALSE(info.m_bColourIndexed);
}

TEST(zImage, APictureSavedAndLoadedBackKeepsItsPixelsTopRowFirstInEveryFormat) {
  // The library writes BMP files without alpha.
  const struct {
    const char* pszEnding;
    std::vector<zUInt8> expected;
  } aCases[] = {{".png", kExpected}, {".bmp", OpaqueExpected()}, {".tga", kExpected}};
  for (const auto& [pszEnding, expected] : aCases) {
    zTestFolder folder;
    const std::string file = folder / (std::string("picture") + pszEnding);
    zSRgbaImage image;
    FillImage(image);
    ASSERT_TRUE(zSaveImageFile(image, ImagePathOf(file))) << pszEnding;
    zSRgbaImage back;
    ASSERT_TRUE(zLoadImageFile(ImagePathOf(file), back)) << pszEnding;
    EXPECT_EQ(back.m_uWidth, 3u) << pszEnding;
    EXPECT_EQ(back.m_uHeight, 2u) << pszEnding;
    EXPECT_EQ(PixelsOf(back), expected) << pszEnding;
  }
}

TEST(zImage, SavingOverAnExistingFileReplacesIt) {
  zTestFolder folder;
  const std::string file = folder / "picture.png";
  zTestFolder::Write(file, "old");
  zSRgbaImage image;
  FillImage(image);
  ASSERT_TRUE(zSaveImageFile(image, ImagePathOf(file)));
  zSRgbaImage back;
  ASSERT_TRUE(zLoadImageFile(ImagePathOf(file), back));
  EXPECT_EQ(PixelsOf(back), kExpected);
}

TEST(zImage, MemoryLoadsOfBmpAndPngGiveThePicture) {
  struct {
    zUInt32 uKind;
    std::string bytes;
    std::vector<zUInt8> expected;
  } const aCases[] = {
      {zIMAGE_MEMORY_BMP, HandMadeBmp(), OpaqueExpected()},
      {zIMAGE_MEMORY_BMP, HandMadeBmp(true), OpaqueExpected()},
      {zIMAGE_MEMORY_BMP, SavedBytes(".bmp"), OpaqueExpected()},
      {zIMAGE_MEMORY_PNG, SavedBytes(".png"), kExpected},
  };
  for (const auto& c : aCases) {
    ASSERT_FALSE(c.bytes.empty());
    zSRgbaImage image;
    ASSERT_TRUE(zLoadImageMemory(c.bytes.data(), c.bytes.size(), c.uKind, image)) << c.uKind;
    EXPECT_EQ(image.m_uWidth, 3u);
    EXPECT_EQ(image.m_uHeight, 2u);
    EXPECT_EQ(PixelsOf(image), c.expected) << "kind " << c.uKind;
  }
}

TEST(zImage, MemoryBytesOfTheOtherKindAnUnknownKindOrAHeaderPointingAwayAreRefused) {
  const std::string png = SavedBytes(".png");
  const std::string bmp = HandMadeBmp();
  zSRgbaImage image;
  // A damaged header claiming 100000 x 2 pixels in a few bytes.
  std::string huge = bmp;
  huge[18] = char(0xa0);
  huge[19] = char(0x86);
  huge[20] = 1;
  EXPECT_FALSE(zLoadImageMemory(huge.data(), huge.size(), zIMAGE_MEMORY_BMP, image));
  // Pixels said to start, or a header said to end, beyond the bytes.
  for (const zUInt32 uAt : {10u, 14u}) {
    std::string far = bmp;
    far[uAt + 1] = 0x10;
    EXPECT_FALSE(zLoadImageMemory(far.data(), far.size(), zIMAGE_MEMORY_BMP, image)) << uAt;
  }
  EXPECT_FALSE(zLoadImageMemory(png.data(), png.size(), zIMAGE_MEMORY_BMP, image));
  EXPECT_FALSE(zLoadImageMemory(bmp.data(), bmp.size(), zIMAGE_MEMORY_PNG, image));
  EXPECT_FALSE(zLoadImageMemory(png.data(), png.size(), 2, image));
  EXPECT_FALSE(zLoadImageMemory(nullptr, 0, zIMAGE_MEMORY_PNG, image));
  EXPECT_EQ(image.m_pData, nullptr);
}

TEST(zImage, EveryCutOfAnImageInMemoryLoadsOrFailsLeavingThePictureUntouched) {
  for (const auto& [uKind, bytes] : {std::pair{zIMAGE_MEMORY_BMP, HandMadeBmp()}, std::pair{zIMAGE_MEMORY_PNG, SavedBytes(".png")}}) {
    ASSERT_FALSE(bytes.empty());
    for (zSize n = 1; n < bytes.size(); ++n) {
      zSRgbaImage image;
      FillImage(image);
      const zUInt8* pBefore = image.m_pData;
      // Heap copies, so that a read past the cut is a read past the block.
      std::vector<char> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
      if (zLoadImageMemory(cut.data(), cut.size(), uKind, image)) continue;
      EXPECT_EQ(image.m_pData, pBefore) << "kind " << uKind << ", " << n << " bytes";
      EXPECT_EQ(image.m_uWidth, 3u);
      EXPECT_EQ(PixelsOf(image), kExpected);
    }
  }
}

TEST(zImage, AFileThatCannotBeReadFailsWithOneLineNamingItAndLeavesThePictureUntouched) {
  zTestFolder folder;
  const std::string png = SavedBytes(".png");
  ASSERT_FALSE(png.empty());
  const std::string truncated = folder / "truncated.png";
  zTestFolder::Write(truncated, png.substr(0, png.size() / 2));
  const std::string text = folder / "text.png";
  zTestFolder::Write(text, "not an image, only a name that looks like one");
  const std::string noEnding = folder / "text";
  zTestFolder::Write(noEnding, "no ending to choose a format by");
  for (const std::string& file : {folder / "missing.png", truncated, text, noEnding}) {
    zSRgbaImage image;
    FillImage(image);
    const zUInt8* pBefore = image.m_pData;
    zSImageLoadInfo info;
    info.m_uBytesPerPixel = 7;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zLoadImageFile(ImagePathOf(file), image, &info)) << file;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(image.m_pData, pBefore);
    EXPECT_EQ(PixelsOf(image), kExpected);
    EXPECT_EQ(info.m_uBytesPerPixel, 7u);
  }
}

TEST(zImage, SavingIntoAMissingFolderOrAnEmptyPictureFailsAndLeavesNoFile) {
  zTestFolder folder;
  zSRgbaImage image;
  FillImage(image);
  const std::string inMissing = folder / "missing/picture.png";
  EXPECT_FALSE(zSaveImageFile(image, ImagePathOf(inMissing)));
  const std::string unknownEnding = folder / "picture.notaformat";
  EXPECT_FALSE(zSaveImageFile(image, ImagePathOf(unknownEnding)));
  EXPECT_FALSE(std::filesystem::exists(unknownEnding));
  zSRgbaImage empty;
  const std::string emptyFile = folder / "empty.png";
  EXPECT_FALSE(zSaveImageFile(empty, ImagePathOf(emptyFile)));
  EXPECT_FALSE(std::filesystem::exists(emptyFile));
}

namespace {

// Counts what passes through it, on the engine heap.
class zCCountingImageAllocator final : public zIAllocator {
 public:
  using zIAllocator::Free;
  void* Alloc(zSize size, zSize alignment) override {
    m_uLastSize = size;
    m_uLastAlignment = alignment;
    ++m_iLive;
    return zAllocAligned(size, alignment);
  }
  void* Realloc(void*, zSize, zSize, zSize) override { return nullptr; }
  void Free(void* block) override {
    --m_iLive;
    zFree(block);
  }
  zSize m_uLastSize = 0;
  zSize m_uLastAlignment = 0;
  int m_iLive = 0;
};

}  // namespace

TEST(zImage, ResizingFreesTheOldBufferThroughThePicturesAllocator) {
  zCCountingImageAllocator allocator;
  {
    zSRgbaImage image;
    image.m_pAllocator = &allocator;
    zResizeRgbaImage(3, 2, image);
    EXPECT_EQ(allocator.m_uLastSize, 24u);
    EXPECT_EQ(allocator.m_uLastAlignment, 4u);
    zResizeRgbaImage(5, 7, image);
    EXPECT_EQ(allocator.m_uLastSize, 140u);
    EXPECT_EQ(allocator.m_iLive, 1);
    EXPECT_EQ(image.m_uWidth, 5u);
    EXPECT_EQ(image.m_uHeight, 7u);
  }
  EXPECT_EQ(allocator.m_iLive, 0) << "the picture frees its buffer when it goes";
}

TEST(zImage, LoadsFromSeveralThreadsAtOnceEachGetThePicture) {
  const std::string png = SavedBytes(".png");
  ASSERT_FALSE(png.empty());
  std::vector<int> aGood(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        zSRgbaImage image;
        if (zLoadImageMemory(png.data(), png.size(), zIMAGE_MEMORY_PNG, image) && PixelsOf(image) == kExpected) ++aGood[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(aGood[t], 20) << "thread " << t;
}
