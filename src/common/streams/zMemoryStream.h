#pragma once
// The stream interfaces over memory: bytes in a growable array (the store of game streams and of
// objects copied through the binary format) and text in an engine string (the clipboard exchange
// and objects copied through the text format).

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/streams/zStream.h"

class zCMemoryStream : public zIBinaryWriter, public zIBinaryReader {
 public:
  zCMemoryStream() = default;

  // Appends the bytes; 0 bytes change nothing. Answers count.
  zUInt32 Write(const void* bytes, zUInt32 count) override;
  // Grows the store to hold that many more bytes (within the 32-bit size), never shrinks it.
  void ExpectMore(zUInt64 count) override;
  zUInt8* GetRoom(zUInt32 count) override;
  void Commit(zUInt32 count) override;
  // Copies what is left, up to count bytes, from the read position on; 0 at the end.
  zUInt32 Read(void* bytes, zUInt32 count) override;
  bool IsEof() override { return m_uPosition >= m_aBytes.GetCount(); }
  void Rewind() override { m_uPosition = 0; }
  zUInt64 GetRemaining() override { return m_uPosition >= m_aBytes.GetCount() ? 0 : m_aBytes.GetCount() - m_uPosition; }
  const zUInt8* Take(zUInt32 count) override;
  bool LendBytes(zSReaderBytes& lent) override {
    lent = zSReaderBytes{m_aBytes.GetItems(), m_aBytes.GetCount(), &m_uPosition};
    return true;
  }

  // Makes the store n bytes long and answers it, to be filled by the caller. 0 frees the store,
  // puts the read position back to 0 and answers null.
  zUInt8* Resize(zUInt32 n);

  const zUInt8* GetData() const { return m_aBytes.GetItems(); }
  zUInt32 GetSize() const { return m_aBytes.GetCount(); }
  const zCTArray<zUInt8>& GetBytes() const { return m_aBytes; }
  zUInt32 GetPosition() const { return m_uPosition; }

 private:
  zCTArray<zUInt8> m_aBytes;
  zUInt32 m_uPosition = 0;
};

// Reading bytes that someone else keeps (a game stream's buffer, a fuzzer's input) without copying
// them; the bytes must outlive the reader.
class zCMemoryReader : public zIBinaryReader {
 public:
  zCMemoryReader(const void* bytes, zUInt32 size) : m_pBytes(static_cast<const zUInt8*>(bytes)), m_uSize(bytes ? size : 0) {}
  // Copies what is left, up to count bytes; 0 at the end.
  zUInt32 Read(void* bytes, zUInt32 count) override;
  bool IsEof() override { return m_uPosition >= m_uSize; }
  void Rewind() override { m_uPosition = 0; }
  zUInt64 GetRemaining() override { return m_uSize - m_uPosition; }
  const zUInt8* Take(zUInt32 count) override;
  bool LendBytes(zSReaderBytes& lent) override {
    lent = zSReaderBytes{m_pBytes, m_uSize, &m_uPosition};
    return true;
  }

 private:
  const zUInt8* m_pBytes;
  zUInt32 m_uSize;
  zUInt32 m_uPosition = 0;
};

// Text written to and read from an engine string. Lines read here skip empty lines, unlike a
// text file's.
class zCTStringTextFile : public zITextWriter, public zITextReader {
 public:
  zCTStringTextFile() = default;
  // Reading starts at the beginning of the text.
  explicit zCTStringTextFile(const zCStringView& text) : m_sText(text) {}

  // Appends the formatted text (at most 2,047 characters); always true.
  bool PrintfV(zSz format, va_list args) override;
  // Appends the line and a line feed; always true.
  bool WriteLine(const zCStringView& line) override;
  // Grows the string's buffer to hold that much more (within the string's length limit).
  void ExpectMore(zUInt64 characters, zUInt64 lines) override;
  // Copies up to a carriage return, line feed or zero, or size - 1 characters, then steps over
  // the line ends (and zeros) that follow; answers the number copied.
  zUInt32 ReadLine(zCharA* buffer, zUInt32 size) override;
  // A zero ends a line here as a line end does.
  bool EndsLinesAtZero() const override { return true; }
  // The next line as ReadLine reads it (at most size - 1 characters, the read position moved on as
  // far), left where it is in the text instead of copied out: not zero-terminated, and valid until
  // the text changes. False, with nothing read, at the end of the text.
  bool TakeLine(zUInt32 size, const zCharA*& line, zUInt32& length);
  // Two hexadecimal digits at the read position, which moves on by 2.
  bool ReadHexByte(zUInt8& value) override;
  bool IsEof() override { return m_uPosition >= m_sText.GetLength(); }
  zUInt64 GetRemaining() override { return m_uPosition >= m_sText.GetLength() ? 0 : m_sText.GetLength() - m_uPosition; }

  const zCString& GetText() const { return m_sText; }
  zCString& GetText() { return m_sText; }
  // Replaces the text and reads it from its beginning.
  void SetText(const zCStringView& text) {
    m_sText.Assign(text);
    m_uPosition = 0;
  }
  zUInt32 GetPosition() const { return m_uPosition; }

 private:
  // The line at the read position, at most limit characters, and the position moved past it and
  // the line ends (and zeros) after it; answers the line's start and sets its length.
  const zCharA* NextLine(zUInt32 limit, zUInt32& length);

  zCString m_sText;
  zUInt32 m_uPosition = 0;
};
