/*
 * Fills the four words of an id, either from random bytes stamped with version and variant bits or
 * from its braced text form.
 */
#include "common/core/zUniqueId.h"

#include "platform/system/zsysRandom.h"

#include <cstdio>

bool zCUniqueId::CreateNew() {
  zUInt32 words[4] = {};
  if (!zsys::RandomBytes(words, sizeof(words))) {
    Clear();
    return false;
  }
  m_u32Val1 = words[0];
  // Version 4 in the high nibble of the third part, variant 10 in the top bits of the first final byte.
  m_u32Val2 = (words[1] & 0x0FFFFFFFu) | 0x40000000u;
  // The first final byte is the low byte of this word, so 0xFF there becomes 0xBF.
  m_u32Val3 = (words[2] & ~0xC0u) | 0x80u;
  m_u32Val4 = words[3];
  return true;
}

bool zCUniqueId::Parse(const zCharA* pszText) {
  unsigned int d1 = 0, d2 = 0, d3 = 0, b[8] = {};
  if (!pszText ||
      std::sscanf(pszText, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", &d1, &d2, &d3, &b[0], &b[1], &b[2],
                  &b[3], &b[4], &b[5], &b[6], &b[7]) != 11)
    return false;
  m_u32Val1 = d1;
  // Second part 1234 and third part 4abc pack to 0x4ABC1234.
  m_u32Val2 = (d2 & 0xFFFFu) | (d3 & 0xFFFFu) << 16;
  m_u32Val3 = (b[0] & 0xFFu) | (b[1] & 0xFFu) << 8 | (b[2] & 0xFFu) << 16 | (b[3] & 0xFFu) << 24;
  m_u32Val4 = (b[4] & 0xFFu) | (b[5] & 0xFFu) << 8 | (b[6] & 0xFFu) << 16 | (b[7] & 0xFFu) << 24;
  return true;
}
