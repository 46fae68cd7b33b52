#pragma once
// Small text routines over the C library: bounded printf into fixed buffers, scanf, byte comparison
// and case-insensitive character search, each for 8-bit and 16-bit text.
//
// The engine's formats keep the meaning they have always had: an 'l' on an integer conversion
// ("%ld", "%lu", "%lx") means 32 bits and 64-bit integers take "ll"; "%s" and "%c" take text of the
// format's own width, "%S" and "%C" text of the other width ("%hs" is always 8-bit, "%ls" and "%ws"
// always 16-bit). The C library has no 16-bit printf or scanf (its wide functions are 32-bit), so the
// 16-bit forms and the conversions of text of the other width are done here; every other conversion
// is the C library's.

#include "common/core/zTypes.h"

#include <cstdarg>

// printf into a buffer of uSize characters. The result is the length the whole text has (it may be
// larger than what fitted), or -1 on an encoding error. The buffer always ends with a terminator
// (when uSize is not 0) and never receives more than uSize - 1 characters.
int zPrintToBuffer(zCharA* pBuffer, zSize uSize, const zCharA* pszFormat, va_list args);
int zPrintToBuffer(zCharW* pBuffer, zSize uSize, const zCharW* pszFormat, va_list args);

// Bounded printf. A text shorter than uSize is stored with its terminator: uLength is its length and
// the result false. Otherwise the first uSize - 1 characters are kept and terminated, uLength is
// uSize - 1 and the result true (the text was cut).
bool zFormatBounded(zUInt32 uSize, zCharA* pBuffer, zUInt32& uLength, const zCharA* pszFormat, ...);
bool zFormatBounded(zUInt32 uSize, zCharW* pBuffer, zUInt32& uLength, const zCharW* pszFormat, ...);
bool zFormatBoundedV(zUInt32 uSize, zCharA* pBuffer, zUInt32& uLength, const zCharA* pszFormat, va_list args);
bool zFormatBoundedV(zUInt32 uSize, zCharW* pBuffer, zUInt32& uLength, const zCharW* pszFormat, va_list args);

// Older name used by the number-text routines.
bool zFormatIntoBuffer(zUInt32 uSize, zCharA* pBuffer, zUInt32& uLength, const zCharA* pszFormat, ...);
bool zFormatIntoBuffer(zUInt32 uSize, zCharW* pBuffer, zUInt32& uLength, const zCharW* pszFormat, ...);

// scanf over a text; returns the number of fields converted (EOF when the text ends before the first
// conversion). At most 20 targets are meant to be passed.
int zSScanf(const zCharA* pszText, const zCharA* pszFormat, ...);
int zSScanf(const zCharW* pszText, const zCharW* pszFormat, ...);
int zSScanfV(const zCharA* pszText, const zCharA* pszFormat, va_list args);
int zSScanfV(const zCharW* pszText, const zCharW* pszFormat, va_list args);

// True when the first n bytes are equal (n = 0 included).
bool zMemEqual(const void* pA, const void* pB, zSize n);

// The first character of a C text equal to c once both are lower-cased; null when there is none.
const zCharA* zFindCharNoCase(zCharA c, const zCharA* pszText);
const zCharW* zFindCharNoCase(zCharW c, const zCharW* pszText);
