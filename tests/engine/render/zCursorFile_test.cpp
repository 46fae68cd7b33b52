// The cursor-file reader: the three image kinds with the file's hot spot, hostile files refused in
// one error line, every cut of a good file refused without a crash.

#include "engine/render/zCursorFile.h"

#include "platform/window/zwinDesktop.h"
#include "zTestCursorFiles.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace ztestcursor;

// Reads the bytes; the shape's record (the tests run without a display, so the process-memory
// desktop makes it) or null, and the error lines.
struct Read {
  // The record belongs to the memory desktop and is gone once the cursor is freed. It is null for
  // a refused file, so a test must check it before it calls Pixel.
  const zwin::MemoryColorCursor* m_pShape = nullptr;
  zHCursor m_hCursor = nullptr;
  int m_iErrors = 0;
  std::string m_sErrors;
  explicit Read(const std::string& bytes) {
    // Googletest allows one stderr capture at a time, so the capture ends before anything else
    // runs.
    testing::internal::CaptureStderr();
    m_hCursor = zCreateCursorFromMemory(reinterpret_cast<const zUInt8*>(bytes.data()), bytes.size(), "Ui/test.cur"_zl);
    m_sErrors = testing::internal::GetCapturedStderr();
    m_iErrors = zTestErrorLines(m_sErrors);
    m_pShape = zwin::FindMemoryColorCursor(m_hCursor);
  }
  // This also runs for refused files, with a null handle. A Read owns its cursor and must not be
  // copied, or the cursor would be freed twice.
  ~Read() { zwin::FreeCursor(m_hCursor); }
  // The RGBA of pixel (x, y), top row first.
  std::string Pixel(int x, int y) const {
    // Four bytes a pixel: in a 32-wide image pixel (3, 2) starts at byte (2 x 32 + 3) x 4 = 268.
    const unsigned char* p = m_pShape->rgba.data() + (y * m_pShape->width + x) * 4;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]);
  }
};

}  // namespace

TEST(zCursorFile, EachImageKindGivesItsPixelsAndTheFilesHotSpot) {
  {
    Read r(Cursor32(32, 32, 1, 1));
    ASSERT_NE(r.m_pShape, nullptr) << r.m_sErrors;
    EXPECT_EQ(r.m_iErrors, 0);
    EXPECT_EQ(r.m_pShape->width, 32);
    EXPECT_EQ(r.m_pShape->height, 32);
    EXPECT_EQ(r.m_pShape->hotX, 1);
    EXPECT_EQ(r.m_pShape->hotY, 1);
    EXPECT_EQ(r.Pixel(0, 0), "0,0,200,0") << "transparent";
    // A bitmap stores its rows bottom up and its colours blue first. Row 2 would differ if the
    // image were left upside down, and red 24 against blue 200 shows swapped channels.
    EXPECT_EQ(r.Pixel(3, 2), "24,16,200,255") << "top row first";
  }
  {
    Read r(Cursor1Bit(5, 1));
    ASSERT_NE(r.m_pShape, nullptr) << r.m_sErrors;
    EXPECT_EQ(r.m_pShape->hotX, 5);
    EXPECT_EQ(r.m_pShape->hotY, 1);
    EXPECT_EQ(r.Pixel(0, 0), "0,0,0,255");
    EXPECT_EQ(r.Pixel(1, 0), "255,255,255,255");
    EXPECT_EQ(r.Pixel(7, 0), "255,255,255,0") << "the mask's bit";
    EXPECT_EQ(r.Pixel(0, 1), "255,255,255,255");
  }
  {
    Read r(CursorPng(2, 1));
    ASSERT_NE(r.m_pShape, nullptr) << r.m_sErrors;
    EXPECT_EQ(r.m_pShape->width, 4);
    EXPECT_EQ(r.m_pShape->height, 3);
    EXPECT_EQ(r.m_pShape->hotX, 2);
    EXPECT_EQ(r.m_pShape->hotY, 1);
    // The last pixel of the 4 x 3 image, so the whole picture was decoded.
    EXPECT_EQ(r.Pixel(3, 2), "24,16,200,255");
  }
}

TEST(zCursorFile, HostileFilesGiveNullWithOneLineNamingTheFile) {
  const std::string good = Cursor32(4, 4, 0, 0);
  std::string wrongMagic = good;
  // Byte 2 is the low byte of the directory's type field, which is 2 for a cursor.
  wrongMagic[2] = 7;
  // The image follows the 6-byte directory header and one 16-byte entry, 22 bytes together.
  const std::string image = good.substr(22);
  // At 4 bytes a pixel this header claims 40,000,000,000 bytes, more than 32 bits can hold, while
  // only 64 follow.
  const std::string hugeBitmap = BitmapHeader(100000, 100000, 32) + std::string(64, '\0');
  // In a PNG the width is at byte 16, after the 8-byte signature and the chunk's length and type,
  // and the height at 20. The replacement gives its length because it starts with a zero byte.
  std::string hugePng = PngBytes(2, 2);
  // The header chunk's width and height: 100000 each.
  for (int at : {16, 20}) hugePng.replace(at, 4, std::string("\x00\x01\x86\xA0", 4));
  // Each case spoils one thing. The offset case points one byte past the end of the file, and the
  // size case claims one byte more than the image has.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"wrong magic", wrongMagic},
      {"count 0", Directory(2, 0, 0, 0, image)},
      {"count 65535", Directory(2, 65535, 0, 0, image)},
      {"offset past the end", Directory(2, 1, 0, 0, image, unsigned(22 + image.size() + 1))},
      {"size past the end", Directory(2, 1, 0, 0, image, 22, unsigned(image.size() + 1))},
      {"100000 x 100000 bitmap", Directory(2, 1, 0, 0, hugeBitmap)},
      {"100000 x 100000 PNG", Directory(2, 1, 0, 0, hugePng)},
      {"unknown depth", Directory(2, 1, 0, 0, BitmapHeader(4, 4, 16) + std::string(200, '\0'))},
  };
  for (const auto& c : cases) {
    Read r(c.bytes);
    EXPECT_EQ(r.m_hCursor, nullptr) << c.what;
    EXPECT_EQ(r.m_iErrors, 1) << c.what << "\n" << r.m_sErrors;
    EXPECT_NE(r.m_sErrors.find("Ui/test.cur"), std::string::npos) << c.what;
  }
}

TEST(zCursorFile, EveryCutOfAGoodFileIsRefused) {
  for (const std::string& whole : {Cursor32(4, 4, 1, 1), Cursor1Bit(0, 0)}) {
    for (size_t cut = 0; cut < whole.size(); ++cut) {
      Read r(whole.substr(0, cut));
      // A 32-bit image may stand without its mask: a cut within the mask still reads.
      if (r.m_hCursor) {
        // The mask of a 4 x 4 image has four rows of one bit a pixel, each padded to 4 bytes: 16
        // bytes. A shorter cut would already lose colour data.
        EXPECT_GE(cut, whole.size() - 16) << cut;
        continue;
      }
      ASSERT_EQ(r.m_iErrors, 1) << cut;
    }
  }
}

TEST(zCursorFile, AFileOnDiskAndAMissingOne) {
  zTestFolder folder;
  const std::string file = folder / "StandardCursor.cur";
  zTestFolder::Write(file, Cursor32(8, 8, 1, 1));
  zHCursor cursor = zLoadCursorFromFile(file.c_str());
  const zwin::MemoryColorCursor* shape = zwin::FindMemoryColorCursor(cursor);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->hotX, 1);
  zwin::FreeCursor(cursor);
  // Only the handle's value is looked up here, to show that its record is gone.
  EXPECT_EQ(zwin::FindMemoryColorCursor(cursor), nullptr) << "freed";

  testing::internal::CaptureStderr();
  EXPECT_EQ(zLoadCursorFromFile((folder / "none.cur").c_str()), nullptr);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  EXPECT_NE(errors.find("none.cur"), std::string::npos);
}
