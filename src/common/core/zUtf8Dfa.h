#pragma once
// Table-driven UTF-8 decoding after Hoehrmann's DFA design: a byte class per byte value and a
// transition table of 9 states by 16 classes. State 0 accepts (a code point is complete), state 1
// rejects and never leaves. Exactly the well-formed UTF-8 of RFC 3629 is accepted: no overlong
// forms, no surrogates, nothing above U+10FFFF.

#include "common/core/zTypes.h"

#include <array>

namespace zutf8_detail {

constexpr std::array<zUInt8, 256> BuildClasses() {
  std::array<zUInt8, 256> c{};
  for (int b = 0; b < 256; ++b) {
    zUInt8 k = 8;
    if (b <= 0x7F) k = 0;
    else if (b <= 0x8F) k = 1;
    else if (b <= 0x9F) k = 9;
    else if (b <= 0xBF) k = 7;
    else if (b <= 0xC1) k = 8;
    else if (b <= 0xDF) k = 2;
    else if (b == 0xE0) k = 10;
    else if (b <= 0xEC) k = 3;
    else if (b == 0xED) k = 4;
    else if (b <= 0xEF) k = 3;
    else if (b == 0xF0) k = 11;
    else if (b <= 0xF3) k = 6;
    else if (b == 0xF4) k = 5;
    c[b] = k;
  }
  return c;
}

}  // namespace zutf8_detail

inline constexpr zUInt32 zUtf8Accept = 0;
inline constexpr zUInt32 zUtf8Reject = 1;

inline constexpr std::array<zUInt8, 256> zUtf8ByteClass = zutf8_detail::BuildClasses();

// Classes 12 to 15 never occur; their columns reject.
inline constexpr std::array<zUInt8, 9 * 16> zUtf8Transition = {
    0, 1, 2, 3, 5, 8, 7, 1, 1, 1, 4, 6, 1, 1, 1, 1,  // 0: start
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 1: reject
    1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1,  // 2: one continuation byte left
    1, 2, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1,  // 3: two left
    1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1,  // 4: after E0 (no overlong forms)
    1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1,  // 5: after ED (no surrogates)
    1, 1, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1,  // 6: after F0 (no overlong forms)
    1, 3, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1,  // 7: three left
    1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 8: after F4 (nothing above U+10FFFF)
};

// One decoder step: folds the byte into the code point and returns the new state.
constexpr zUInt32 zUtf8Step(zUInt32 state, zUInt32& codePoint, zUInt8 byte) {
  const zUInt32 cls = zUtf8ByteClass[byte];
  codePoint = (state != zUtf8Accept) ? ((byte & 0x3Fu) | (codePoint << 6)) : ((0xFFu >> cls) & byte);
  return zUtf8Transition[state * 16 + cls];
}
