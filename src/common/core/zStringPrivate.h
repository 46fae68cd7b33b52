#pragma once
// Character helpers shared by the string's source files, for 8-bit and 16-bit text alike. The C
// library has no 16-bit text functions (its wide functions take 32-bit wchar_t), so the wide forms
// are plain loops; case folding of wide characters applies the C library's single-character
// functions to values up to 0xFF and leaves every other value unchanged.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

#include <cctype>
#include <cstring>
#include <stdexcept>

namespace zStringDetail {

inline zSize SzLength(const zCharA* p) { return std::strlen(p); }
inline zSize SzLength(const zCharW* p) {
  const zCharW* q = p;
  while (*q) ++q;
  return zSize(q - p);
}

template <class T>
inline void CopyChars(T* pDest, const T* pSource, zSize n) {
  if (n) std::memcpy(pDest, pSource, n * sizeof(T));
}

// Lengths are 30 bits wide: the two top bits of the length word are flags.
inline zUInt32 CheckedLength(zSize n) {
  if (n > zSTRING_LENGTH_MASK) throw std::length_error("string length beyond 30 bits");
  return zUInt32(n);
}

inline unsigned Unsigned(zCharA c) { return static_cast<unsigned char>(c); }
inline unsigned Unsigned(zCharW c) { return c; }

inline int ToUpper(zCharA c) { return std::toupper(static_cast<unsigned char>(c)); }
inline int ToUpper(zCharW c) { return c <= 0xFF ? std::toupper(int(c)) : int(c); }
inline int ToLower(zCharA c) { return std::tolower(static_cast<unsigned char>(c)); }
inline int ToLower(zCharW c) { return c <= 0xFF ? std::tolower(int(c)) : int(c); }

}  // namespace zStringDetail
