/*
 * Exercises the text and binary file streams on real temporary files: writing, reading back by
 * line, byte or hex pair, the end-of-file state, and opens that fail. A writer usually lives in
 * its own block, so that its file is closed before the same path is read again. Each test makes
 * its own path and removes it at the end.
 */
#include "common/streams/zStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// mkstemp replaces the X characters in place, which is why the name is a writable array. It also
// creates the file and opens it; the descriptor is closed because the tests open the path
// themselves.
std::string TempPath() {
  char name[] = "/tmp/zStreamXXXXXX";
  const int fd = mkstemp(name);
  close(fd);
  return name;
}

// Reads in binary mode so that carriage returns show up as stored. The character is kept in an
// int, as a char could not tell EOF from a 0xff byte.
std::string ReadBytes(const std::string& path) {
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  for (int c; (c = std::fgetc(f)) != EOF;) bytes += char(c);
  std::fclose(f);
  return bytes;
}

}  // namespace

TEST(zCTextFile, LinesAreWrittenWithCarriageReturnsAndReadBackCutAtEitherLineEnd) {
  const std::string path = TempPath();
  {
    zCTextFile file;
    ASSERT_TRUE(file.OpenWrite(path.c_str()));
    EXPECT_TRUE(file.WriteLine("a"_zl));
    EXPECT_TRUE(file.WriteLine(""_zl));
    EXPECT_TRUE(file.Printf("%s=%d\n", "b", 7));
    EXPECT_FALSE(file.Printf("%s", "")) << "nothing written is a failure";
    EXPECT_EQ(file.ReadLine(nullptr, 0), 0u);
  }
  // Both WriteLine and Printf put a carriage return before the line feed: the "b=7\n" printed
  // above is stored as "b=7\r\n".
  EXPECT_EQ(ReadBytes(path), "a\r\n\r\nb=7\r\n");

  zCTextFile file;
  ASSERT_TRUE(file.OpenRead(path.c_str()));
  EXPECT_FALSE(file.WriteLine("x"_zl)) << "a file open for reading takes no writes";
  char buffer[8];
  const char* expected[] = {"a", "", "b=7"};
  for (const char* line : expected) {
    EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), std::strlen(line));
    EXPECT_STREQ(buffer, line);
  }
  EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), 0u);
  EXPECT_TRUE(file.IsEof());
  file.Close();
  std::remove(path.c_str());
}

TEST(zCTextFile, ALongLineArrivesInPiecesAndHexBytesRead) {
  const std::string path = TempPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("abcdefghij\nff0a", f);
  std::fclose(f);

  zCTextFile file;
  ASSERT_TRUE(file.OpenRead(path.c_str()));
  // Room for four characters and the terminating zero, so the ten letters arrive as 4, 4 and 2.
  // The last piece also takes the line end, which leaves the hex digits next.
  char buffer[5];
  EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(file.ReadLineInto(buffer), 4u) << "the array's size is the limit";
  EXPECT_STREQ(buffer, "efgh");
  EXPECT_EQ(file.ReadLine(buffer, sizeof buffer), 2u);
  EXPECT_STREQ(buffer, "ij");
  zUInt8 byte = 0;
  EXPECT_TRUE(file.ReadHexByte(byte));
  EXPECT_EQ(byte, 0xff);
  EXPECT_TRUE(file.ReadHexByte(byte));
  EXPECT_EQ(byte, 0x0a);
  EXPECT_FALSE(file.ReadHexByte(byte));
  file.Close();
  std::remove(path.c_str());
}

TEST(zCBinaryFile, BytesGoOutAndComeBackAndRewindStartsOver) {
  const std::string path = TempPath();
  // A zero, a high byte and a line feed would each show up any text handling of the data.
  const unsigned char data[] = {0, 1, 0xfe, '\n'};
  {
    zCBinaryFile file;
    ASSERT_TRUE(file.OpenWrite(path.c_str()));
    EXPECT_EQ(file.Write(data, sizeof data), 4u);
    EXPECT_EQ(file.Write(data, 0), 0u);
  }
  zCBinaryFile file;
  EXPECT_FALSE(file.OpenRead("/nonexistent/file"));
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(file.OpenRead(path.c_str()));
  unsigned char back[8] = {};
  EXPECT_EQ(file.Read(back, sizeof back), 4u);
  EXPECT_EQ(std::memcmp(back, data, 4), 0);
  EXPECT_TRUE(file.IsEof());
  file.Rewind();
  EXPECT_EQ(file.Read(back, 2), 2u);
  EXPECT_FALSE(file.IsEof());
  file.Close();
  std::remove(path.c_str());
}

TEST(zCBinaryFile, ReadersTellHowManyBytesAreLeftSoThatLoadersCanBoundWhatTheyRead) {
  const std::string path = TempPath();
  {
    zCBinaryFile out;
    ASSERT_TRUE(out.OpenWrite(path.c_str()));
    out.Write("abcdef", 6);
  }
  zCBinaryFile bin;
  ASSERT_TRUE(bin.OpenRead(path.c_str()));
  EXPECT_EQ(bin.GetRemaining(), 6u);
  char back[4];
  bin.Read(back, 4);
  EXPECT_EQ(bin.GetRemaining(), 2u);
  // Asks for 4 bytes with 2 left; the count must stop at 0 rather than wrap around.
  bin.Read(back, 4);
  EXPECT_EQ(bin.GetRemaining(), 0u);
  zCTextFile text;
  ASSERT_TRUE(text.OpenRead(path.c_str()));
  EXPECT_EQ(text.GetRemaining(), 6u);
  text.Close();
  EXPECT_EQ(text.GetRemaining(), 0u);
  std::remove(path.c_str());
}

TEST(zCBinaryFile, TheHandingBackFormsSetTheirOutParameterOnlyWhenTheFileOpened) {
  const std::string path = TempPath();
  zCBinaryFile bin;
  zCBinaryFile* pBin = nullptr;
  // The pointer starts as null and must still be null after the failed open.
  EXPECT_FALSE(bin.OpenRead("/nonexistent/zStream", &pBin));
  EXPECT_EQ(pBin, nullptr);
  ASSERT_TRUE(bin.OpenWrite(path.c_str(), &pBin));
  EXPECT_EQ(pBin, &bin);
  EXPECT_TRUE(bin.IsOpenForWriting());

  zCTextFile text;
  zCTextFile* pText = nullptr;
  ASSERT_TRUE(text.OpenRead(path.c_str(), &pText));
  EXPECT_EQ(pText, &text);
  EXPECT_TRUE(text.IsOpenForReading());
  // POSIX keeps an unlinked file's data until its last descriptor is closed, so the path can go
  // while both streams are open.
  unlink(path.c_str());

  EXPECT_STREQ(zGetFileModeText(zFILE_MODE_READ_BINARY), "rb");
  EXPECT_STREQ(zGetFileModeText(zFILE_MODE_WRITE_BINARY), "wb+");
  // The count is no mode itself, so it has no text.
  EXPECT_EQ(zGetFileModeText(zFILE_MODE_COUNT), nullptr);
}
