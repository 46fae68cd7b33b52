#include "common/core/zCrc32.h"

static_assert(zCrc32Table[1] == 0x77073096u && zCrc32Table[255] == 0x2D02EF8Du);

namespace {

inline zUInt32 Step(zUInt32 crc, zUInt8 byte) { return zCrc32Table[(crc ^ byte) & 0xFFu] ^ (crc >> 8); }

}  // namespace

zUInt32 zCrc32(const void* data, zSize length) {
  if (length == 0) return 0;
  const zUInt8* p = static_cast<const zUInt8*>(data);
  zUInt32 crc = 0xFFFFFFFFu;
  for (zSize i = 0; i < length; ++i) crc = Step(crc, p[i]);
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
