/*
 * Carries text and binary streams on C library files, turning each line feed of text output into
 * carriage return and line feed. An open call closes the previous file, then stores the new handle
 * and a direction flag; reads and writes check both first, so a call in the wrong direction fails
 * without touching the file. Opening for reading also records the file's size, from which the
 * bytes left are worked out later.
 */
#include "common/streams/zStream.h"

#include "common/core/zHeap.h"
#include "platform/locale/zsysLocale.h"
#include "platform/files/zsysFiles.h"

#include <cstring>

bool zITextWriter::Printf(zSz format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = PrintfV(format, args);
  va_end(args);
  return ok;
}

namespace {

// Every line feed goes to the file as carriage return and line feed: the text files of the data
// were written that way and are compared byte for byte.
bool WriteTextBytes(std::FILE* file, const zCharA* text, zSize length) {
  // Start of the text not yet written: "a\nb" goes out as "a", the two line end bytes, then "b"
  // after the loop.
  zSize start = 0;
  for (zSize i = 0; i < length; ++i) {
    if (text[i] != '\n') continue;
    if (std::fwrite(text + start, 1, i - start, file) != i - start) return false;
    if (std::fwrite("\r\n", 1, 2, file) != 2) return false;
    start = i + 1;
  }
  return std::fwrite(text + start, 1, length - start, file) == length - start;
}

// The size of a file just opened for reading, its position left at the start.
zUInt64 zFileSize(std::FILE* file) {
  if (!file || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(file);
  // Besides moving to the start, this clears the stream's end-of-file and error flags.
  std::rewind(file);
  return size > 0 ? zUInt64(size) : 0;
}

zUInt64 zFileBytesLeft(std::FILE* file, zUInt64 size) {
  const long position = std::ftell(file);
  // A file that grew after opening can be read past its recorded size, where the unsigned
  // subtraction would wrap.
  if (position < 0 || zUInt64(position) >= size) return 0;
  return size - zUInt64(position);
}

}  // namespace

zSz zGetFileModeText(zUInt32 uMode) {
  // Indexed by zEFileMode, so the order must match the enum's.
  static constexpr zSz kModes[zFILE_MODE_COUNT] = {"r", "w+", "rb", "wb+"};
  return uMode < zFILE_MODE_COUNT ? kModes[uMode] : nullptr;
}

namespace {

template <class TFile>
bool HandBack(bool opened, TFile* pFile, TFile** ppFile) {
  if (opened && ppFile) *ppFile = pFile;
  return opened;
}

}  // namespace

bool zCTextFile::OpenRead(zSz path, zCTextFile** ppFile) { return HandBack(OpenRead(path), this, ppFile); }
bool zCTextFile::OpenWrite(zSz path, zCTextFile** ppFile) { return HandBack(OpenWrite(path), this, ppFile); }
bool zCBinaryFile::OpenRead(zSz path, zCBinaryFile** ppFile) { return HandBack(OpenRead(path), this, ppFile); }
bool zCBinaryFile::OpenWrite(zSz path, zCBinaryFile** ppFile) { return HandBack(OpenWrite(path), this, ppFile); }

bool zCTextFile::OpenRead(zSz path) {
  Close();
  m_pFile = zsys::OpenRegularFileStream(path, zGetFileModeText(zFILE_MODE_READ_TEXT));
  m_bReading = 1;
  // Runs before the open is checked: a null file gives size 0.
  m_uReadSize = zFileSize(m_pFile);
  return m_pFile != nullptr;
}

bool zCTextFile::OpenWrite(zSz path) {
  Close();
  m_pFile = std::fopen(path, zGetFileModeText(zFILE_MODE_WRITE_TEXT));
  m_bReading = 0;
  return m_pFile != nullptr;
}

void zCTextFile::Close() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
}

bool zCTextFile::PrintfV(zSz format, va_list args) {
  if (!IsOpenForWriting()) return false;
  // Numbers in text files always use the decimal point, whatever a library set the locale to.
  zsys::CLocaleScope cLocale;
  // Formatting uses up an argument list, so the measuring pass takes a copy and leaves args for
  // the second pass.
  va_list measure;
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // Covers a format error (negative) and an empty result, which counts as nothing written.
  if (length <= 0) return false;
  zCharA* text = static_cast<zCharA*>(zAlloc(zSize(length) + 1));
  if (!text) return false;
  std::vsnprintf(text, zSize(length) + 1, format, args);
  const bool ok = WriteTextBytes(m_pFile, text, zSize(length));
  zFree(text);
  return ok;
}

bool zCTextFile::WriteLine(const zCStringView& line) {
  if (!IsOpenForWriting()) return false;
  return WriteTextBytes(m_pFile, line.GetText(), line.GetLength()) && WriteTextBytes(m_pFile, "\n", 1);
}

zUInt32 zCTextFile::ReadLine(zCharA* buffer, zUInt32 size) {
  if (!buffer || size == 0) return 0;
  buffer[0] = 0;
  // fgets takes an int, so a larger size would turn negative.
  if (!IsOpenForReading() || size > 0x7FFFFFFFu) return 0;
  if (!std::fgets(buffer, int(size), m_pFile)) {
    buffer[0] = 0;
    return 0;
  }
  // fgets keeps the line end, so "ab\r\n" is cut to 2 characters. A longer line comes in pieces:
  // with size 4, "abcdef" gives "abc", then "def".
  const zSize length = std::strcspn(buffer, "\r\n");
  buffer[length] = 0;
  return zUInt32(length);
}

bool zCTextFile::ReadHexByte(zUInt8& value) {
  if (!IsOpenForReading()) return false;
  unsigned int v = 0;
  // The conversion skips white space first and takes at most two digits: "0aff" gives 0x0a, then
  // 0xff.
  if (std::fscanf(m_pFile, "%02x", &v) != 1) return false;
  value = zUInt8(v);
  return true;
}

// The flag is set only once a read has run into the end, not when the last byte has just been
// read.
bool zCTextFile::IsEof() { return !m_pFile || std::feof(m_pFile) != 0; }

zUInt64 zCTextFile::GetRemaining() { return IsOpenForReading() ? zFileBytesLeft(m_pFile, m_uReadSize) : 0; }

// ---------------------------------------------------------------------------------------------------

bool zCBinaryFile::OpenRead(zSz path) {
  Close();
  m_pFile = zsys::OpenRegularFileStream(path, zGetFileModeText(zFILE_MODE_READ_BINARY));
  m_bReading = 1;
  m_uReadSize = zFileSize(m_pFile);
  return m_pFile != nullptr;
}

bool zCBinaryFile::OpenWrite(zSz path) {
  Close();
  // This mode empties an existing file.
  m_pFile = std::fopen(path, zGetFileModeText(zFILE_MODE_WRITE_BINARY));
  m_bReading = 0;
  return m_pFile != nullptr;
}

void zCBinaryFile::Close() {
  if (m_pFile) std::fclose(m_pFile);
  m_pFile = nullptr;
}

zUInt32 zCBinaryFile::Write(const void* bytes, zUInt32 count) {
  if (!IsOpenForWriting() || count == 0) return 0;
  return zUInt32(std::fwrite(bytes, 1, count, m_pFile));
}

zUInt32 zCBinaryFile::Read(void* bytes, zUInt32 count) {
  if (!IsOpenForReading() || count == 0) return 0;
  return zUInt32(std::fread(bytes, 1, count, m_pFile));
}

bool zCBinaryFile::IsEof() { return !m_pFile || std::feof(m_pFile) != 0; }

zUInt64 zCBinaryFile::GetRemaining() { return IsOpenForReading() ? zFileBytesLeft(m_pFile, m_uReadSize) : 0; }

void zCBinaryFile::Rewind() {
  if (m_pFile) std::rewind(m_pFile);
}
