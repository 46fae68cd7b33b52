#pragma once
// CRC-32 as used for hashed names (shader parameters, design keys, animation data): the zip/PNG
// checksum over the reflected table of the generator 0x04C11DB7.

#include "common/core/zTypes.h"

#include <array>

namespace zcrc_detail {

constexpr zUInt32 Reflect(zUInt32 v, int bits) {
  zUInt32 r = 0;
  for (int i = 0; i < bits; ++i) {
    r = (r << 1) | (v & 1u);
    v >>= 1;
  }
  return r;
}

// Entry i is the remainder of the bit-reversed byte divided by the generator, bit-reversed back;
// that is exactly the classic table of the reflected polynomial 0xEDB88320.
constexpr std::array<zUInt32, 256> BuildTable() {
  std::array<zUInt32, 256> t{};
  for (zUInt32 i = 0; i < 256; ++i) {
    zUInt32 rem = Reflect(i, 8) << 24;
    for (int bit = 0; bit < 8; ++bit) rem = (rem & 0x80000000u) ? (rem << 1) ^ 0x04C11DB7u : (rem << 1);
    t[i] = Reflect(rem, 32);
  }
  return t;
}

}  // namespace zcrc_detail

// Built at compile time, so it is ready before any static initialiser hashes a name.
inline constexpr std::array<zUInt32, 256> zCrc32Table = zcrc_detail::BuildTable();

// Standard CRC-32 (start all ones, final complement); no bytes give 0.
zUInt32 zCrc32(const void* data, zSize length);

// Mixes two 32-bit values: the CRC-32 of their bytes interleaved, least significant first
// (a0 b0 a1 b1 a2 b2 a3 b3). Hashed ids are zCrc32Combine(seed, zCrc32(bytes)).
zUInt32 zCrc32Combine(zUInt32 a, zUInt32 b);
