#include "common/streams/zMemoryStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(zITextReader& reader, zUInt32 size = 64) {
  std::vector<std::string> out;
  std::vector<zCharA> buffer(size);
  while (!reader.IsEof()) {
    reader.ReadLine(buffer.data(), size);
    out.emplace_back(buffer.data());
  }
  return out;
}

// The same lines taken in place, each with the read position it leaves.
std::vector<std::string> TakenLines(zCTStringTextFile& reader, zUInt32 size, std::vector<zUInt32>* positions) {
  std::vector<std::string> out;
  const zCharA* line = nullptr;
  zUInt32 length = 0;
  while (reader.TakeLine(size, line, length)) {
    out.emplace_back(line, length);
    positions->push_back(reader.GetPosition());
  }
  return out;
}

}  // namespace

TEST(zCTStringTextFile, LinesSkipEmptyLinesAndComeInPiecesWhenLong) {
  struct Case {
    std::string text;
    zUInt32 size;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\n\nb", 64, {"a", "b"}},
      {"a\r\n\r\nb\r\n", 64, {"a", "b"}},
      {"abcdefg\nh", 4, {"abc", "def", "g", "h"}},
      // A zero byte ends a line as a line end does, so a reader always moves on.
      {std::string("a\0\0b\n", 5), 64, {"a", "b"}},
      {"\n\nonly", 64, {"", "only"}},
  };
  for (const Case& c : cases) {
    zCString text;
    text.AppendRange(zCStringView(c.text.data(), zUInt32(c.text.size())), 0, zUInt32(c.text.size()));
    zCTStringTextFile file(text);
    EXPECT_EQ(Lines(file, c.size), c.lines) << c.text;
    // Taken in place, a line is the one ReadLine copies, and the reader moves on as far.
    zCTStringTextFile copied(text), taken(text);
    std::vector<zUInt32> copiedAt, takenAt;
    std::vector<zCharA> buffer(c.size);
    while (!copied.IsEof()) {
      copied.ReadLine(buffer.data(), c.size);
      copiedAt.push_back(copied.GetPosition());
    }
    EXPECT_EQ(TakenLines(taken, c.size, &takenAt), c.lines) << c.text;
    EXPECT_EQ(takenAt, copiedAt) << c.text;
  }
}

// Line ends are looked for several characters at a time: each end, at every place in and across
// those steps, among characters whose bytes lie near an end's (high bit set, one bit off).
TEST(zCTStringTextFile, ALineEndsAtItsFirstEndWhereverItFalls) {
  const std::string fill = "ab\x8d\x8a\x0c\x0e\xff\x01" "cdefghijklmnopqrstuv";
  for (const char end : {'\r', '\n', '\0'}) {
    for (zUInt32 length = 0; length <= 20; ++length) {
      SCOPED_TRACE(::testing::Message() << "end " << int(end) << ", length " << length);
      std::string text = fill.substr(0, length);
      text += end;
      text += "z";
      zCTStringTextFile file(zCStringView(text.data(), zUInt32(text.size())));
      zCharA buffer[64];
      EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), length);
      EXPECT_EQ(std::string(buffer), text.substr(0, length));
      EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), 1u);
      EXPECT_STREQ(buffer, "z");
      // A shorter room cuts the line first.
      zCTStringTextFile cut(zCStringView(text.data(), zUInt32(text.size())));
      EXPECT_EQ(cut.ReadLine(buffer, 6), length < 5 ? length : 5u);
    }
  }
}

TEST(zCTStringTextFile, WritesAppendAndHexBytesReadTwoDigitsAtATime) {
  zCTStringTextFile file;
  EXPECT_TRUE(file.WriteLine("first"_zl));
  EXPECT_TRUE(file.Printf("%d %.2f %s", 7, 0.5, "x"));
  EXPECT_STREQ(file.GetText().GetText(), "first\n7 0.50 x");

  file.SetText("0aFFzz"_zl);
  zUInt8 b = 0;
  EXPECT_TRUE(file.ReadHexByte(b));
  EXPECT_EQ(b, 0x0a);
  EXPECT_TRUE(file.ReadHexByte(b));
  EXPECT_EQ(b, 0xff);
  EXPECT_FALSE(file.ReadHexByte(b));
  EXPECT_EQ(b, 0xff);
  EXPECT_TRUE(file.IsEof());
  EXPECT_FALSE(file.ReadHexByte(b)) << "nothing is read past the end";
}

TEST(zCMemoryStream, BytesReadBackInPiecesUntilTheEnd) {
  zCMemoryStream s;
  EXPECT_TRUE(s.IsEof());
  EXPECT_EQ(s.Write("abc", 0), 0u);
  EXPECT_EQ(s.GetSize(), 0u);
  EXPECT_EQ(s.Write("abcde", 5), 5u);
  EXPECT_EQ(s.Write("fg", 2), 2u);

  char out[8] = {};
  EXPECT_EQ(s.GetRemaining(), 7u);
  EXPECT_EQ(s.Read(out, 4), 4u);
  EXPECT_EQ(std::string(out, 4), "abcd");
  EXPECT_EQ(s.GetRemaining(), 3u);
  EXPECT_EQ(s.Read(out, 8), 3u);
  EXPECT_EQ(s.GetRemaining(), 0u);
  EXPECT_EQ(std::string(out, 3), "efg");
  EXPECT_TRUE(s.IsEof());
  EXPECT_EQ(s.Read(out, 8), 0u);
  s.Rewind();
  EXPECT_EQ(s.GetPosition(), 0u);
  EXPECT_EQ(s.Read(out, 2), 2u);
  EXPECT_EQ(std::string(out, 2), "ab");

  // Read back from saved data: size first, then the bytes copied in.
  zUInt8* data = s.Resize(3);
  ASSERT_NE(data, nullptr);
  data[2] = 'Z';
  EXPECT_EQ(s.Read(out, 8), 1u);
  EXPECT_EQ(out[0], 'Z');
  EXPECT_EQ(s.Resize(0), nullptr);
  EXPECT_EQ(s.GetPosition(), 0u);
  EXPECT_EQ(s.GetSize(), 0u);
  EXPECT_EQ(s.Read(out, 8), 0u);
}

// A saver fills the store's room in place: only what it commits counts as written, after what was
// there, and room that is never committed leaves the stream as it was.
TEST(zCMemoryStream, RoomFilledInPlaceCountsOnlyWhatIsCommitted) {
  zCMemoryStream s;
  EXPECT_EQ(s.Write("ab", 2), 2u);
  zUInt8* room = s.GetRoom(100000);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(s.GetSize(), 2u);
  room[0] = 'c', room[1] = 'd', room[2] = 'x';
  s.Commit(2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetData()), s.GetSize()), "abcd");

  room = s.GetRoom(8);
  ASSERT_NE(room, nullptr);
  room[0] = 'y';
  EXPECT_EQ(s.Write("e", 1), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetData()), s.GetSize()), "abcde");
  // More than a 32-bit store holds is refused.
  EXPECT_EQ(s.GetRoom(0xFFFFFFFFu), nullptr);
  EXPECT_EQ(s.GetSize(), 5u);
}
