#pragma once
// The smallest shared routines: byte copies, constant and do-nothing routines for tables and
// hooks, character and text tests, the not-a-number test, normalisations of stored integers to
// floats, the optional registration hook and local calendar time.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

#include <bit>
#include <cstring>
#include <ctime>

// --- Bytes and texts

// Bytes before the first zero byte.
inline zSize zTextLength(const zCharA* pszText) { return std::strlen(pszText); }
inline void zCopyBytes(void* pDestination, const void* pSource, zSize n) {
  if (n != 0) std::memcpy(pDestination, pSource, n);
}
// Overlap-safe.
inline void zMoveBytes(void* pDestination, const void* pSource, zSize n) {
  if (n != 0) std::memmove(pDestination, pSource, n);
}
// Copies n bytes into a destination of uSize bytes. When they do not fit, or the source is null,
// the destination is cleared instead (never half a copy) and the answer is false.
bool zCopyBytesBounded(void* pDestination, zSize uSize, const void* pSource, zSize n);

// --- Constant and do-nothing routines, for tables and hooks that must name one

inline zInt zReturnZero() { return 0; }
inline bool zReturnTrue() { return true; }
template <class T>
T zReturnArgument(T value) {
  return value;
}
// The shared do-nothing callback.
inline void zNoOp() {}
using zFnEmptyRoutine = void (*)();
inline zFnEmptyRoutine zGetEmptyRoutine() { return &zNoOp; }

// --- Characters and texts (bytes above 127 are never letters or digits here)

inline bool zIsDecimalDigit(zCharA c) { return zUInt8(zUInt8(c) - zUInt8('0')) < 10; }
inline zCharA zToUpperAscii(zCharA c) { return (c >= 'a' && c <= 'z') ? zCharA(c - 'a' + 'A') : c; }
inline zCharA zToLowerAscii(zCharA c) { return (c >= 'A' && c <= 'Z') ? zCharA(c - 'A' + 'a') : c; }
// Order of two C texts ignoring the case of ASCII letters: below 0, 0 or above 0, as strcmp of the
// lower-cased texts.
int zStricmp(const zCharA* pszA, const zCharA* pszB);
inline bool zEqualsNoCase(const zCharA* pszA, const zCharA* pszB) { return zStricmp(pszA, pszB) == 0; }
// A text is not empty when its first character is not 0 (a null C text is empty).
inline bool zIsNonEmpty(const zCharA* pszText) { return pszText && pszText[0] != 0; }
inline bool zIsNonEmpty(const zCString& text) { return text.GetText()[0] != 0; }

// --- Numbers

// Exponent all ones and mantissa not zero, decided on the bits.
inline bool zIsNaN(zFloat f) {
  const zUInt32 u = std::bit_cast<zUInt32>(f);
  return (u & 0x7F800000u) == 0x7F800000u && (u & 0x007FFFFFu) != 0;
}
// The engine's constant not-a-number (bits 0x7F800002).
inline zFloat zNaN() { return std::bit_cast<zFloat>(0x7F800002u); }
inline bool zIsNonNegative(zInt32 i) { return i >= 0; }

// Stored integers as floats: 0..1 and -1..1 from unsigned bytes and 16-bit values, each a product
// with a float factor (and, for -1..1, 1 subtracted).
inline zFloat zUnitFromU8(zUInt8 v) { return zFloat(v) * (1.0f / 255.0f); }
inline zFloat zSignedUnitFromU8(zUInt8 v) { return zFloat(v) * (2.0f / 255.0f) - 1.0f; }
inline zFloat zUnitFromU16(zUInt16 v) { return zFloat(v) * (1.0f / 65535.0f); }
inline zFloat zSignedUnitFromU16(zUInt16 v) { return zFloat(v) * (2.0f / 65535.0f) - 1.0f; }
inline zFloat zSignedUnitFromI16(zInt16 v) { return zFloat(zInt32(v) + 32768) * (2.0f / 65535.0f) - 1.0f; }
// A value truncated toward zero into 32 bits. Not-a-number gives 0 and values beyond the range stop
// at its ends: conversions of values that data or arithmetic can push anywhere are never undefined.
zInt32 zSaturateToInt32(zDouble d);
// f times 65535, truncated toward zero. Not-a-number gives 0 and values beyond the 32-bit range
// stop at its ends, so that no input makes the conversion undefined.
zInt32 zFixed16FromFloat(zFloat f);

// --- Lists ended by a zero value

struct zSZeroEndedView {
  const zUInt32* m_pItems;
  zUInt32 m_uCount;  // the values before the first zero
};
zSZeroEndedView zViewZeroEnded(const zUInt32* pItems);

// --- The registration hook

// An optional hook told of each object the engine registers (an editor or a tool listens there).
using zFnRegistrationHook = void (*)(void* pObject);
// Installs the hook (null removes it); answers the previous one.
zFnRegistrationHook zSetRegistrationHook(zFnRegistrationHook pfnHook);
// Calls the hook with the object when one is installed.
void zCallRegistrationHook(void* pObject);

// --- Calendar time

// The time (seconds since 1970) as the user's local calendar time; false, with out untouched, when
// it has none.
bool zLocalTime(zTimeT time, std::tm& out);
