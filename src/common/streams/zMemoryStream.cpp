#include "common/streams/zMemoryStream.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <emmintrin.h>

#include "platform/locale/zsysLocale.h"

zUInt32 zCMemoryStream::Write(const void* bytes, zUInt32 count) {
  if (count == 0) return 0;
  const zUInt32 size = m_aBytes.GetCount();
  const auto* source = static_cast<const zUInt8*>(bytes);
  if (source >= m_aBytes.GetItems() && source < m_aBytes.GetItems() + size) {
    // Bytes of the store itself would move with it when it grows.
    m_aBytes.InsertCopies(size, source, count);
    return count;
  }
  // Savers write a few bytes at a time: one block copy, with the array's growth rule.
  m_aBytes.SetCount(size + count);
  std::memcpy(m_aBytes.GetItems() + size, source, count);
  return count;
}

void zCMemoryStream::ExpectMore(zUInt64 count) {
  const zUInt64 needed = zUInt64(m_aBytes.GetCount()) + count;
  if (needed > m_aBytes.GetCapacity() && needed <= 0xFFFFFFFFu) m_aBytes.SetCapacity(zUInt32(needed));
}

zUInt8* zCMemoryStream::GetRoom(zUInt32 count) {
  const zUInt32 size = m_aBytes.GetCount();
  if (count > 0xFFFFFFFFu - size) return nullptr;
  // Grown by the array's own rule, then put back: the count says what was written.
  m_aBytes.SetCount(size + count);
  m_aBytes.SetCount(size);
  return m_aBytes.GetItems() + size;
}

void zCMemoryStream::Commit(zUInt32 count) {
  const zUInt32 size = m_aBytes.GetCount();
  if (count > m_aBytes.GetCapacity() - size) return;
  m_aBytes.SetCount(size + count);
}

zUInt32 zCMemoryStream::Read(void* bytes, zUInt32 count) {
  const zUInt32 size = m_aBytes.GetCount();
  if (m_uPosition >= size) return 0;
  const zUInt32 n = count < size - m_uPosition ? count : size - m_uPosition;
  if (n != 0) std::memcpy(bytes, m_aBytes.GetItems() + m_uPosition, n);
  m_uPosition += n;
  return n;
}

const zUInt8* zCMemoryStream::Take(zUInt32 count) {
  if (GetRemaining() < count) return nullptr;
  const zUInt8* bytes = m_aBytes.GetItems() + m_uPosition;
  m_uPosition += count;
  return bytes;
}

const zUInt8* zCMemoryReader::Take(zUInt32 count) {
  if (GetRemaining() < count) return nullptr;
  const zUInt8* bytes = m_pBytes + m_uPosition;
  m_uPosition += count;
  return bytes;
}

zUInt32 zCMemoryReader::Read(void* bytes, zUInt32 count) {
  const zUInt32 n = count < m_uSize - m_uPosition ? count : m_uSize - m_uPosition;
  if (n != 0) std::memcpy(bytes, m_pBytes + m_uPosition, n);
  m_uPosition += n;
  return n;
}

zUInt8* zCMemoryStream::Resize(zUInt32 n) {
  if (n == 0) {
    m_aBytes.Clear();
    m_uPosition = 0;
    return nullptr;
  }
  m_aBytes.Resize(n);
  return m_aBytes.GetItems();
}

bool zCTStringTextFile::PrintfV(zSz format, va_list args) {
  zsys::CLocaleScope cLocale;
  m_sText.AppendFormatV(format, args);
  return true;
}

bool zCTStringTextFile::WriteLine(const zCStringView& line) {
  m_sText.Append(line);
  m_sText.AppendChar('\n');
  return true;
}

void zCTStringTextFile::ExpectMore(zUInt64 characters, zUInt64 lines) {
  const zUInt64 needed = zUInt64(m_sText.GetLength()) + characters + lines;
  if (needed <= zSTRING_LENGTH_MASK) m_sText.Reserve(zUInt32(needed));
}

namespace {

// Where the line starting at text ends within count characters: the first carriage return, line
// feed or zero, or count. Sixteen characters are tested at once (SSE2 is the x86-64 baseline), the
// last few eight at a time: a byte XORed with the one sought is zero, and the lowest byte the zero
// test flags is always a true zero (a false one only ever sits above a true one), so the lowest
// flag of the three tests marks the first end. Nothing at or past count is read.
zUInt32 FindLineEnd(const zCharA* text, zUInt32 count) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  zUInt32 n = 0;
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  for (; n + 16 <= count; n += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + n));
    const __m128i ends = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)), _mm_cmpeq_epi8(block, zero));
    const unsigned mask = unsigned(_mm_movemask_epi8(ends));
    if (mask) return n + zUInt32(std::countr_zero(mask));
  }
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  const auto zeroBytes = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  for (; n + 8 <= count; n += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + n, 8);
    const std::uint64_t ends = zeroBytes(word) | zeroBytes(word ^ (kOnes * '\n')) | zeroBytes(word ^ (kOnes * '\r'));
    if (ends) return n + zUInt32(std::countr_zero(ends) / 8);
  }
  for (; n < count; ++n) {
    const zCharA c = text[n];
    if (c == '\r' || c == '\n' || c == 0) break;
  }
  return n;
}

}  // namespace

const zCharA* zCTStringTextFile::NextLine(zUInt32 limit, zUInt32& length) {
  const zUInt32 total = m_sText.GetLength();
  const zCharA* text = m_sText.GetText();
  const zUInt32 left = m_uPosition < total ? total - m_uPosition : 0;
  const zCharA* start = text + m_uPosition;
  length = FindLineEnd(start, left < limit ? left : limit);
  m_uPosition += length;
  // A zero inside the text ends a line as a line end does: stopping on it would never move on.
  while (m_uPosition < total && (text[m_uPosition] == '\r' || text[m_uPosition] == '\n' || text[m_uPosition] == 0))
    ++m_uPosition;
  return start;
}

zUInt32 zCTStringTextFile::ReadLine(zCharA* buffer, zUInt32 size) {
  if (buffer == nullptr || size == 0) return 0;
  // The line's end is found first, then the line is copied in one go.
  zUInt32 n = 0;
  const zCharA* start = NextLine(size - 1, n);
  std::memcpy(buffer, start, n);
  buffer[n] = 0;
  return n;
}

bool zCTStringTextFile::TakeLine(zUInt32 size, const zCharA*& line, zUInt32& length) {
  if (size == 0 || IsEof()) return false;
  line = NextLine(size - 1, length);
  return true;
}

bool zCTStringTextFile::ReadHexByte(zUInt8& value) {
  if (m_uPosition >= m_sText.GetLength()) return false;
  unsigned int v = 0;
  const int converted = std::sscanf(m_sText.GetText() + m_uPosition, "%02x", &v);
  m_uPosition += 2;
  if (converted != 1) return false;
  value = zUInt8(v);
  return true;
}
