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

  // Makes a new id: random (version 4, RFC 4122 variant) from the system's generator. False, with
  // the id left null, when the system gives no random bytes.
  bool CreateNew();
  void Clear() { m_u32Val1 = m_u32Val2 = m_u32Val3 = m_u32Val4 = 0; }
  bool IsNull() const { return (m_u32Val1 | m_u32Val2 | m_u32Val3 | m_u32Val4) == 0; }
  // Reads the text form "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}"; true when all eleven
  // fields were read. The id is left unchanged otherwise.
  bool Parse(const zCharA* pszText);

  friend bool operator==(const zCUniqueId&, const zCUniqueId&) = default;
};

static_assert(sizeof(zCUniqueId) == 16, "a unique id is 16 bytes");
