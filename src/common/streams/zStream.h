#pragma once
// The stream interfaces through which readers and writers work without knowing where the bytes
// go, and their implementations over C library files. A file object is opened for reading or for
// writing, never both, and closes itself when destroyed.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

#include <cstdarg>
#include <cstdio>

class zITextWriter {
 public:
  virtual ~zITextWriter() = default;
  // True when at least one character was written.
  bool Printf(zSz format, ...) __attribute__((format(printf, 2, 3)));
  virtual bool PrintfV(zSz format, va_list args) = 0;
  // The string, then a line end; true only when every byte of both was written.
  virtual bool WriteLine(const zCStringView& line) = 0;
  // A hint from a writer that knows how much it is about to write: about `characters` more in
  // `lines` lines (line ends not counted) follow. A writer that keeps its text in memory makes room
  // for it at once; the others ignore it.
  virtual void ExpectMore(zUInt64 characters, zUInt64 lines) {}
};

class zITextReader {
 public:
  virtual ~zITextReader() = default;
  // Reads one line of at most size - 1 characters, cuts it at its first carriage return or line
  // feed and answers the number of characters kept: 0 at the end and for an empty line.
  virtual zUInt32 ReadLine(zCharA* buffer, zUInt32 size) = 0;
  // The same into a character array, its size the limit.
  template <zUInt32 N>
  zUInt32 ReadLineInto(zCharA (&buffer)[N]) {
    return ReadLine(buffer, N);
  }
  // Whether ReadLine also ends a line at a zero character, so that the lines it answers hold none
  // (a reader of lines need not look for one again).
  virtual bool EndsLinesAtZero() const { return false; }
  // One byte written as two hexadecimal digits.
  virtual bool ReadHexByte(zUInt8& value) = 0;
  virtual bool IsEof() = 0;
  // Characters left to read; the largest value when the reader cannot tell. Loaders bound the
  // counts they read by it before they allocate for them.
  virtual zUInt64 GetRemaining() { return ~zUInt64(0); }
};

class zIBinaryWriter {
 public:
  virtual ~zIBinaryWriter() = default;
  // Answers the number of bytes written.
  virtual zUInt32 Write(const void* bytes, zUInt32 count) = 0;
  // A hint from a writer that knows how much it is about to write: about `count` more bytes follow.
  // A writer that keeps its bytes in memory makes room for them at once instead of growing step by
  // step; the others ignore it.
  virtual void ExpectMore(zUInt64 count) {}
  // Room for up to `count` more bytes at the end of what was written, filled in place by the
  // caller and kept with Commit: a writer in memory then takes a save's bytes without a copy from
  // the saver's buffer. Null from a writer that cannot give room; what was written before stays.
  virtual zUInt8* GetRoom(zUInt32 count) { return nullptr; }
  // Keeps the first `count` bytes of the room last given as written; the room is gone after it.
  virtual void Commit(zUInt32 count) {}
};

// A reader's bytes in memory and its read position, lent to a caller that reads them in place.
struct zSReaderBytes {
  const zUInt8* pBytes = nullptr;
  zUInt32 uSize = 0;
  zUInt32* pPosition = nullptr;  // within pBytes; moved by the caller as it reads
};

class zIBinaryReader {
 public:
  virtual ~zIBinaryReader() = default;
  // Answers the number of bytes read.
  virtual zUInt32 Read(void* bytes, zUInt32 count) = 0;
  virtual bool IsEof() = 0;
  virtual void Rewind() = 0;
  // Bytes left to read; the largest value when the reader cannot tell. Loaders bound the counts
  // they read by it before they allocate for them.
  virtual zUInt64 GetRemaining() { return ~zUInt64(0); }
  // Reads count bytes in place: the reader's own bytes, moved past. Null, nothing read, when the
  // reader does not keep its bytes in memory or fewer are left.
  virtual const zUInt8* Take(zUInt32 count) { return nullptr; }
  // Lends the reader's bytes and its read position, for a caller that reads value after value
  // where they lie and moves the position itself instead of calling the reader for each. The
  // bytes are valid until the reader's bytes change (a write to the same stream may move them).
  // False, nothing lent, from a reader that does not keep its bytes in memory.
  virtual bool LendBytes(zSReaderBytes& lent) { return false; }
};

// The C modes in which the file objects open their files. Text and binary files are the same on
// this system, so the text modes carry no 't'.
enum zEFileMode : zUInt32 {
  zFILE_MODE_READ_TEXT,     // "r"
  zFILE_MODE_WRITE_TEXT,    // "w+"
  zFILE_MODE_READ_BINARY,   // "rb"
  zFILE_MODE_WRITE_BINARY,  // "wb+"
  zFILE_MODE_COUNT,
};
// The C mode text of a mode; null past the table.
zSz zGetFileModeText(zUInt32 uMode);

// A text file. Lines are written with carriage return and line feed, as the engine's text files
// have always been stored; either line end reads back the same.
class zCTextFile : public zITextWriter, public zITextReader {
 public:
  zCTextFile() = default;
  zCTextFile(const zCTextFile&) = delete;
  zCTextFile& operator=(const zCTextFile&) = delete;
  ~zCTextFile() override { Close(); }

  // Each closes a file still open first; true when the file opened.
  bool OpenRead(zSz path);
  bool OpenWrite(zSz path);
  // The same, handing the object back through ppFile when the file opened (left alone otherwise).
  bool OpenRead(zSz path, zCTextFile** ppFile);
  bool OpenWrite(zSz path, zCTextFile** ppFile);
  void Close();
  bool IsOpen() const { return m_pFile != nullptr; }
  bool IsOpenForReading() const { return m_pFile && m_bReading; }
  bool IsOpenForWriting() const { return m_pFile && !m_bReading; }

  bool PrintfV(zSz format, va_list args) override;
  bool WriteLine(const zCStringView& line) override;
  zUInt32 ReadLine(zCharA* buffer, zUInt32 size) override;
  bool ReadHexByte(zUInt8& value) override;
  bool IsEof() override;
  zUInt64 GetRemaining() override;

 private:
  std::FILE* m_pFile = nullptr;
  zUInt8 m_bReading = 0;
  zUInt64 m_uReadSize = 0;  // the file's size when it was opened for reading
};

class zCBinaryFile : public zIBinaryWriter, public zIBinaryReader {
 public:
  zCBinaryFile() = default;
  zCBinaryFile(const zCBinaryFile&) = delete;
  zCBinaryFile& operator=(const zCBinaryFile&) = delete;
  ~zCBinaryFile() override { Close(); }

  bool OpenRead(zSz path);
  bool OpenWrite(zSz path);
  // The same, handing the object back through ppFile when the file opened (left alone otherwise).
  bool OpenRead(zSz path, zCBinaryFile** ppFile);
  bool OpenWrite(zSz path, zCBinaryFile** ppFile);
  void Close();
  bool IsOpen() const { return m_pFile != nullptr; }
  bool IsOpenForReading() const { return m_pFile && m_bReading; }
  bool IsOpenForWriting() const { return m_pFile && !m_bReading; }

  zUInt32 Write(const void* bytes, zUInt32 count) override;
  zUInt32 Read(void* bytes, zUInt32 count) override;
  bool IsEof() override;
  void Rewind() override;
  zUInt64 GetRemaining() override;

 private:
  std::FILE* m_pFile = nullptr;
  zUInt8 m_bReading = 0;
  zUInt64 m_uReadSize = 0;  // the file's size when it was opened for reading
};
