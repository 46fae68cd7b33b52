#pragma once
// The engine's basic types. Widths are fixed where saved data depends on them; zCharW is 16-bit on
// every platform because the wide engine string and the sentence files store UTF-16 code units.

#include <cstddef>
#include <cstdint>
#include <ctime>

using zInt = std::int32_t;
using zUInt = std::uint32_t;
using zInt8 = std::int8_t;
using zUInt8 = std::uint8_t;
using zInt16 = std::int16_t;
using zUInt16 = std::uint16_t;
using zInt32 = std::int32_t;
using zUInt32 = std::uint32_t;
using zInt64 = std::int64_t;
using zUInt64 = std::uint64_t;
using zFloat = float;
using zDouble = double;
using zBool = bool;
using zChar = char;
using zCharA = char;
using zCharW = char16_t;
using zSz = const zCharA*;
using zSzW = const zCharW*;
using zPtr = std::uintptr_t;
using zTimeT = std::int64_t;
using zSize = std::size_t;

static_assert(sizeof(zCharW) == 2, "wide characters are UTF-16 code units");
