#pragma once
// A 16-byte unique id in the operating system's GUID layout: a 32-bit part, two 16-bit parts and
// eight bytes; stored as four little-endian 32-bit words. All zero is the null id.

#include "common/core/zTypes.h"

struct zCUniqueId {
  zUInt32 m_u32Val1 = 0;  // the first 32-bit part
  zUInt32 m_u32Val2 = 0;  // second 16-bit part in the low half, third in the high half
  zUInt32 m_u32Val3 = 0;  // the eight final bytes, four to a word, in stored order
  zUInt32 m_u32Val4 = 0;

  zUInt32 GetData1() const { return m_u32Val1; }
  zUInt16 GetData2() const { return zUInt16(m_u32Val2); }
  zUInt16 GetData3() const { return zUInt16(m_u32Val2 >> 16); }
  // Byte i (0-7) of the final eight.
  zUInt8 GetData4(int i) const { return zUInt8((i < 4 ? m_u32Val3 : m_u32Val4) >> (8 * (i & 3))); }
};

static_assert(sizeof(zCUniqueId) == 16, "a unique id is 16 bytes");
