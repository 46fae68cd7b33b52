#include "common/core/zCrc32.h"

static_assert(zCrc32Table[1] == 0x77073096u && zCrc32Table[255] == 0x2D02EF8Du);

namespace {

inline zUInt32 Step(zUInt32 crc, zUInt8 byte) { return zCrc32Table[(crc ^ byte) & 0xFFu] ^ (crc >> 8); }

// Eight bytes a step: table k gives a byte's remainder followed by k zero bytes, so that the eight
// look-ups of a step are independent of one another. Cooked pictures carry the checksum of every
// pixel, and a start reads tens of megabytes of them; a byte a step kept the processor waiting on
// each look-up in turn.
using zTSlicingTables = std::array<std::array<zUInt32, 256>, 8>;

constexpr zTSlicingTables BuildSlicingTables() {
  zTSlicingTables t{};
  t[0] = zCrc32Table;
  for (std::size_t k = 1; k < t.size(); ++k)
    for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ zCrc32Table[t[k - 1][i] & 0xFFu];
  return t;
}

constexpr zTSlicingTables kSlices = BuildSlicingTables();

inline zUInt32 LoadLittle32(const zUInt8* p) {
  return zUInt32(p[0]) | (zUInt32(p[1]) << 8) | (zUInt32(p[2]) << 16) | (zUInt32(p[3]) << 24);
}

}  // namespace

zUInt32 zCrc32(const void* data, zSize length) {
  if (length == 0) return 0;
  const zUInt8* p = static_cast<const zUInt8*>(data);
  zUInt32 crc = 0xFFFFFFFFu;
  for (; length >= 8; p += 8, length -= 8) {
    const zUInt32 low = LoadLittle32(p) ^ crc;
    const zUInt32 high = LoadLittle32(p + 4);
    crc = kSlices[7][low & 0xFFu] ^ kSlices[6][(low >> 8) & 0xFFu] ^ kSlices[5][(low >> 16) & 0xFFu] ^
          kSlices[4][low >> 24] ^ kSlices[3][high & 0xFFu] ^ kSlices[2][(high >> 8) & 0xFFu] ^
          kSlices[1][(high >> 16) & 0xFFu] ^ kSlices[0][high >> 24];
  }
  for (; length > 0; ++p, --length) crc = Step(crc, *p);
  return ~crc;
}

zUInt32 zCrc32Combine(zUInt32 a, zUInt32 b) {
  zUInt32 crc = 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) {
    crc = Step(crc, zUInt8(a >> (8 * i)));
    crc = Step(crc, zUInt8(b >> (8 * i)));
  }
  return ~crc;
}
