#pragma once
// Running 32-bit hashes built on CRC-32: shader keys, render states, animation data and design
// settings fold their parts into one value this way.

#include "common/core/zCrc32.h"
#include "common/core/zString.h"

// h = zCrc32Combine(h, zCrc32(bytes)).
inline void zHashAccumulate(zUInt32& h, const void* pData, zSize uLength) { h = zCrc32Combine(h, zCrc32(pData, uLength)); }
// The same over the string's characters; an empty string leaves h unchanged.
inline void zHashAccumulate(zUInt32& h, const zCStringView& text) {
  if (text.GetLength() != 0) zHashAccumulate(h, text.GetText(), text.GetLength());
}
// h = zCrc32Combine(h, value).
inline void zHashAccumulate(zUInt32& h, zUInt32 uValue) { h = zCrc32Combine(h, uValue); }
