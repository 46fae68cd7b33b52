/*
 * Computes an MD5 digest piece by piece. Update gathers bytes in the 64-byte buffer and runs
 * Transform whenever it fills, which folds the block into the four state words. FinalHex sends the
 * padding and the length through the same Update, prints the state and wipes the context. Calls
 * must follow the order Init (run by the constructor), Update in message order, then FinalHex.
 */
#include "common/core/zMd5.h"

#include <cstring>

namespace {

constexpr zUInt32 kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must lie between 1 and 31, as a shift by 32 is undefined; the kShift entries run from 4 to 23.
inline zUInt32 Rotl(zUInt32 x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

void zCMd5::Init() {
  m_au32State[0] = 0x67452301;
  m_au32State[1] = 0xefcdab89;
  m_au32State[2] = 0x98badcfe;
  m_au32State[3] = 0x10325476;
  m_au32Bits[0] = m_au32Bits[1] = 0;
  std::memset(m_au8Buffer, 0, sizeof(m_au8Buffer));
}

void zCMd5::Transform(const zUInt8* p) {
  zUInt32 m[16];
  // Assembling each word low byte first gives the same digest on hosts of either byte order and
  // needs no alignment of p.
  for (int i = 0; i < 16; ++i)
    m[i] = zUInt32(p[4 * i]) | zUInt32(p[4 * i + 1]) << 8 | zUInt32(p[4 * i + 2]) << 16 | zUInt32(p[4 * i + 3]) << 24;
  zUInt32 a = m_au32State[0], b = m_au32State[1], c = m_au32State[2], d = m_au32State[3];
  for (int i = 0; i < 64; ++i) {
    zUInt32 f;
    int g;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // The mask wraps the word index modulo 16: i = 16 gives 81 & 15 = 1, i = 17 gives 86 & 15 =
      // 6.
      g = (5 * i + 1) & 15;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) & 15;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) & 15;
    }
    // The old d has to be saved, since d is overwritten before a takes it over.
    const zUInt32 t = d;
    d = c;
    c = b;
    b = b + Rotl(a + f + kSine[i] + m[g], kShift[i]);
    a = t;
  }
  m_au32State[0] += a;
  m_au32State[1] += b;
  m_au32State[2] += c;
  m_au32State[3] += d;
}

void zCMd5::Update(const void* pData, zSize uCount) {
  const zUInt8* p = static_cast<const zUInt8*>(pData);
  // The fill level follows from the bit count, so it must be read before the count grows: after 70
  // bytes, 560 >> 3 is 70, and 70 & 63 leaves 6 buffered.
  zUInt32 used = (m_au32Bits[0] >> 3) & 63;
  const zUInt64 bits = (zUInt64(m_au32Bits[1]) << 32 | m_au32Bits[0]) + zUInt64(uCount) * 8;
  m_au32Bits[0] = zUInt32(bits);
  m_au32Bits[1] = zUInt32(bits >> 32);
  while (uCount > 0) {
    const zSize n = (64 - used) < uCount ? (64 - used) : uCount;
    std::memcpy(m_au8Buffer + used, p, n);
    used += zUInt32(n);
    p += n;
    uCount -= n;
    // A full block is hashed at once, so fewer than 64 bytes are pending whenever Update returns.
    if (used == 64) {
      Transform(m_au8Buffer);
      used = 0;
    }
  }
}

zCharA* zCMd5::FinalHex(zCharA* pszOut) {
  if (!pszOut) return nullptr;
  zUInt8 length[8];
  for (int i = 0; i < 4; ++i) {
    length[i] = zUInt8(m_au32Bits[0] >> (8 * i));
    length[4 + i] = zUInt8(m_au32Bits[1] >> (8 * i));
  }
  // A one bit, zeros up to 56 bytes modulo 64, then the length: the count is taken before padding.
  static constexpr zUInt8 kPad[64] = {0x80};
  const zUInt32 used = (m_au32Bits[0] >> 3) & 63;
  // With 3 bytes pending this adds 53 to reach 56; with 60 pending it adds 60, spilling into a
  // further block. The 8 length bytes then complete a block, so Update runs the last Transform
  // itself.
  Update(kPad, used < 56 ? 56 - used : 120 - used);
  Update(length, 8);
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int i = 0; i < 16; ++i) {
    // Each word is printed low byte first: 0x67452301 would come out as 01234567.
    const zUInt8 byte = zUInt8(m_au32State[i / 4] >> (8 * (i % 4)));
    pszOut[2 * i] = kDigits[byte >> 4];
    pszOut[2 * i + 1] = kDigits[byte & 15];
  }
  pszOut[32] = 0;
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  return pszOut;
}

void zGetMd5Text(const zCStringView& text, zCString& out) {
  zCMd5 md5;
  md5.Update(text.GetText(), text.GetLength());
  zCharA digest[33];
  out.Assign(md5.FinalHex(digest));
}
