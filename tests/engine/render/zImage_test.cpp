#include "engine/render/zImage.h"

#include "common/core/zLogCapture.h"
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

namespace {

// Files the image library alone reads wrong, in tests/engine/render/images/. ImageMagick 6.9
// (`convert`) made them once from one 4 x 4 RGBA picture, kFixturePixels: the BMP with a V5 header
// (its default for a picture with alpha), the uncompressed TIFF with unassociated alpha
// (`-compress none -type TrueColorAlpha`) and the 32-bit Sun raster; the plain PBM is written by
// hand and `convert` made the raw one from it.
std::string FixturePath(const char* pszName) {
  return std::string(ZTEST_SOURCE_DIR) + "/tests/engine/render/images/" + pszName;
}

// Top row first; every pixel differs and alpha steps through 255, 0xaf, 0x80 and 0x10, so a
// premultiplied colour, a swapped channel or a turned picture shows.
const std::vector<zUInt8> kFixturePixels = {
    0x03, 0xff, 0x05, 0xff, 0x13, 0xf2, 0x2a, 0xaf, 0x23, 0xe5, 0x4f, 0x80, 0x33, 0xd8, 0x74, 0x10,
    0x43, 0xcb, 0x99, 0xaf, 0x53, 0xbe, 0xbe, 0x80, 0x63, 0xb1, 0xe3, 0x10, 0x73, 0xa4, 0x08, 0xff,
    0x83, 0x97, 0x2d, 0x80, 0x93, 0x8a, 0x52, 0x10, 0xa3, 0x7d, 0x77, 0xff, 0xb3, 0x70, 0x9c, 0xaf,
    0xc3, 0x63, 0xc1, 0x10, 0xd3, 0x56, 0xe6, 0xff, 0xe3, 0x49, 0x0b, 0xaf, 0xf3, 0x3c, 0x30, 0x80,
};

// The PBMs' rows, 1 for a set bit: the format draws a set bit black.
std::vector<zUInt8> BitmapPixels() {
  const char* aRows[] = {"1000", "1100", "0110", "1011"};
  std::vector<zUInt8> pixels;
  for (const char* pszRow : aRows) {
    for (const char* p = pszRow; *p; ++p) {
      const zUInt8 v = *p == '1' ? 0 : 255;
      pixels.insert(pixels.end(), {v, v, v, 255});
    }
  }
  return pixels;
}

}  // namespace

TEST(zImage, FilesTheImageLibraryReadsWrongReadAsTheirPixelsFromFileAndMemory) {
  const struct {
    const char* pszName;
    std::vector<zUInt8> expected;
    bool bMemoryKindBmp;  // the memory loader takes BMP and PNG only
  } aCases[] = {
      {"v5_alpha.bmp", kFixturePixels, true},
      {"straight_alpha.tif", kFixturePixels, false},
      {"raster32.ras", kFixturePixels, false},
      {"bitmap_p1.pbm", BitmapPixels(), false},
      {"bitmap_p4.pbm", BitmapPixels(), false},
  };
  for (const auto& c : aCases) {
    const std::string file = FixturePath(c.pszName);
    zSRgbaImage image;
    zSImageLoadInfo info;
    ASSERT_TRUE(zLoadImageFile(ImagePathOf(file), image, &info)) << c.pszName;
    EXPECT_EQ(image.m_uWidth, 4u) << c.pszName;
    EXPECT_EQ(image.m_uHeight, 4u) << c.pszName;
    EXPECT_EQ(PixelsOf(image), c.expected) << c.pszName;
    EXPECT_EQ(info.m_uBytesPerPixel, 4u) << c.pszName;
    EXPECT_FALSE(info.m_bColourIndexed) << c.pszName;
    if (!c.bMemoryKindBmp) continue;
    const std::string bytes = zTestFolder::Read(file);
    zSRgbaImage fromMemory;
    ASSERT_TRUE(zLoadImageMemory(bytes.data(), bytes.size(), zIMAGE_MEMORY_BMP, fromMemory)) << c.pszName;
    EXPECT_EQ(PixelsOf(fromMemory), c.expected) << c.pszName;
  }
}

TEST(zImage, EveryCutOfAV5BmpATiffOrARasterReadsAsTheWholePictureOrFailsLeavingThePictureUntouched) {
  // A cut TIFF may lose only tag values the pixels do not need (its white point and primaries come
  // last), and then reads whole.
  zTestFolder folder;
  for (const char* pszName : {"v5_alpha.bmp", "straight_alpha.tif", "raster32.ras"}) {
    const std::string bytes = zTestFolder::Read(FixturePath(pszName));
    ASSERT_FALSE(bytes.empty()) << pszName;
    const std::string file = folder / pszName;
    for (zSize n = 1; n < bytes.size(); ++n) {
      auto check = [&](bool bRead, const zSRgbaImage& image, const zUInt8* pBefore, const char* pszHow) {
        if (bRead) {
          EXPECT_EQ(PixelsOf(image), kFixturePixels) << pszName << " cut to " << n << " bytes, " << pszHow;
        } else {
          EXPECT_EQ(image.m_pData, pBefore) << pszName << " cut to " << n << " bytes, " << pszHow;
          EXPECT_EQ(PixelsOf(image), kExpected);
        }
      };
      zTestFolder::Write(file, bytes.substr(0, n));
      zSRgbaImage image;
      FillImage(image);
      const zUInt8* pBefore = image.m_pData;
      zCLogCapture log;
      const bool bRead = zLoadImageFile(ImagePathOf(file), image);
      log.Written();
      check(bRead, image, pBefore, "from file");
      // Heap copies, so that a read past the cut is a read past the block.
      std::vector<char> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
      zSRgbaImage fromMemory;
      FillImage(fromMemory);
      const zUInt8* pBeforeInMemory = fromMemory.m_pData;
      check(zLoadImageMemory(cut.data(), cut.size(), zIMAGE_MEMORY_BMP, fromMemory), fromMemory, pBeforeInMemory,
            "from memory");
    }
  }
}

TEST(zImage, A32BitSunRasterCarriesNoEarlierHeapBytesAndReadsTheSameEveryTime) {
  // The image library alone left most of such a raster's pixel buffer unwritten. Blocks of the sizes it asks
  // for (the file's 4 x 4 pixels at 3 and 4 bytes) are filled and freed first, so that a reused block
  // would show.
  auto read = [] {
    for (const zSize uSize : {48u, 64u}) {
      std::vector<void*> blocks;
      for (int i = 0; i < 16; ++i) blocks.push_back(std::memset(zAlloc(uSize), 0xa5, uSize));
      for (void* p : blocks) zFree(p);
    }
    zSRgbaImage image;
    EXPECT_TRUE(zLoadImageFile(ImagePathOf(FixturePath("raster32.ras")), image));
    return PixelsOf(image);
  };
  const std::vector<zUInt8> first = read();
  EXPECT_EQ(first, kFixturePixels);
  EXPECT_EQ(read(), first);
}

// A 4 x 4 raster of 32 bits of the given RGBA pixels in the given layout: 1 standard (alpha, blue,
// green, red), 2 the standard one in byte-encoded runs, 3 alpha, red, green, blue.
std::string SunRaster32(zUInt32 uType, const std::vector<zUInt8>& rgba, bool bZeroFirstByte) {
  std::vector<zUInt8> pixels;
  for (zSize i = 0; i < rgba.size(); i += 4) {
    const zUInt8 r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
    pixels.insert(pixels.end(), {bZeroFirstByte ? zUInt8(0) : rgba[i + 3], uType == 3 ? r : b, g, uType == 3 ? b : r});
  }
  std::string data;
  for (zSize i = 0; i < pixels.size();) {
    zSize n = 1;
    while (i + n < pixels.size() && n < 256 && pixels[i + n] == pixels[i]) ++n;
    if (uType == 2 && n >= 3) {
      data += {char(0x80), char(n - 1), char(pixels[i])};  // a run: n bytes
    } else if (uType == 2 && pixels[i] == 0x80) {
      data += {char(0x80), char(0)};  // the escape byte itself
      n = 1;
    } else {
      data += char(pixels[i]);
      n = 1;
    }
    i += n;
  }
  std::string file;
  for (const zUInt32 uWord : {0x59a66a95u, 4u, 4u, 32u, zUInt32(data.size()), uType, 0u, 0u}) {
    for (int shift = 24; shift >= 0; shift -= 8) file += char((uWord >> shift) & 0xff);
  }
  return file + data;
}

TEST(zImage, EveryLayoutOfA32BitSunRasterReadsAsItsPixels) {
  std::vector<zUInt8> opaque = kFixturePixels;
  for (zSize i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  std::vector<zUInt8> uniform;
  for (int i = 0; i < 16; ++i) uniform.insert(uniform.end(), {0x80, 0x80, 0x80, 0x80});
  const struct {
    zUInt32 uType;
    const std::vector<zUInt8>& pixels;
    bool bZeroFirstByte;
    const std::vector<zUInt8>& expected;
  } aCases[] = {{1, kFixturePixels, false, kFixturePixels},
                {2, kFixturePixels, false, kFixturePixels},
                {2, uniform, false, uniform},  // one run of 64 bytes of the escape byte
                {3, kFixturePixels, false, kFixturePixels},
                // A writer without alpha leaves the first byte zero: the picture is opaque.
                {1, kFixturePixels, true, opaque}};
  zTestFolder folder;
  for (const auto& c : aCases) {
    const std::string file = folder / "raster.ras";
    zTestFolder::Write(file, SunRaster32(c.uType, c.pixels, c.bZeroFirstByte));
    zSRgbaImage image;
    ASSERT_TRUE(zLoadImageFile(ImagePathOf(file), image)) << "layout " << c.uType;
    EXPECT_EQ(PixelsOf(image), c.expected) << "layout " << c.uType;
  }
}
