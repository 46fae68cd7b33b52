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
// larger than what fitted), or -1 on an encoding error. Widths and precisions far beyond uSize are
// cut to what the buffer can show: the buffer's text is the same and the result still exceeds
// uSize, but it is not the length the uncut width would have given. The buffer always ends with a terminator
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
// conversion). At most 20 targets, each a pointer; the targets in use are those before the first
// null one. A format that asks for more targets than that converts nothing and answers 0: the scan
// never writes through a pointer it was not given. A null text or format converts nothing either.
inline constexpr zUInt32 zSCANF_MAX_TARGETS = 20;

namespace ztext_detail {
int ScanWithTargets(zUInt32 uTargets, const zCharA* pszText, const zCharA* pszFormat, ...);
int ScanWithTargets(zUInt32 uTargets, const zCharW* pszText, const zCharW* pszFormat, ...);

template <class... TTargets>
zUInt32 CountLeadingTargets(TTargets*... pTargets) {
  const void* apTargets[] = {static_cast<const void*>(pTargets)..., nullptr};
  zUInt32 n = 0;
  while (apTargets[n]) ++n;
  return n;
}
}  // namespace ztext_detail

template <class... TTargets>
  requires(sizeof...(TTargets) <= zSCANF_MAX_TARGETS)
int zSScanf(const zCharA* pszText, const zCharA* pszFormat, TTargets*... pTargets) {
  return ztext_detail::ScanWithTargets(ztext_detail::CountLeadingTargets(pTargets...), pszText, pszFormat, pTargets...);
}
template <class... TTargets>
  requires(sizeof...(TTargets) <= zSCANF_MAX_TARGETS)
int zSScanf(const zCharW* pszText, const zCharW* pszFormat, TTargets*... pTargets) {
  return ztext_detail::ScanWithTargets(ztext_detail::CountLeadingTargets(pTargets...), pszText, pszFormat, pTargets...);
}

// The number of target pointers a scan format consumes (suppressed conversions take none, "%n"
// takes one, a positional "%3$d" needs at least three).
zUInt32 zCountScanTargets(const zCharA* pszFormat);
zUInt32 zCountScanTargets(const zCharW* pszFormat);

// The argument-list forms trust the caller to pass what the format names.
int zSScanfV(const zCharA* pszText, const zCharA* pszFormat, va_list args);
int zSScanfV(const zCharW* pszText, const zCharW* pszFormat, va_list args);

// Typed readers: one number from the start of a text, white space skipped first, reading stopping at
// the first character that cannot continue the number ("12abc" gives 12). The value is 0 and bOk
// false unless exactly one value was read and it fits the type; a number too large for its type
// fails rather than wrapping. "l" means 32 bits, as in the engine's formats.
zUInt32 zParseHex(const zCharA* pszText, bool& bOk);         // "%x"; an optional "0x" prefix
zUInt32 zParseHex(const zCharW* pszText, bool& bOk);
zFloat zParseFloat(const zCharA* pszText, bool& bOk);        // "%f"
zFloat zParseFloat(const zCharW* pszText, bool& bOk);
zUInt64 zParseUInt64(const zCharA* pszText, bool& bOk);      // "%llu"; no minus sign
zUInt64 zParseUInt64(const zCharW* pszText, bool& bOk);
zUInt32 zParseULong(const zCharA* pszText, bool& bOk);       // "%lu"; no minus sign
zUInt32 zParseULong(const zCharW* pszText, bool& bOk);
zInt64 zParseInt64(const zCharA* pszText, bool& bOk);        // "%lld"
zInt64 zParseInt64(const zCharW* pszText, bool& bOk);
zInt32 zParseLong(const zCharA* pszText, bool& bOk);         // "%ld"
zInt32 zParseLong(const zCharW* pszText, bool& bOk);
// "0x%08x": the text must begin with "0x"; at most 8 hexadecimal digits are read.
zUInt32 zParsePointerHex(const zCharA* pszText, bool& bOk);
zUInt32 zParsePointerHex(const zCharW* pszText, bool& bOk);

// The same readers without a flag: 0 when nothing could be read.
zInt32 zTextToLong(const zCharA* pszText);
zInt32 zTextToLong(const zCharW* pszText);

// Characters allowed in a file name: printable ASCII except " * : < > ? |. Both path separators pass,
// so a name checked only with these may still climb out of its folder: callers that build paths
// from what a player typed refuse separators and ".." themselves.
bool zIsFileNameChar(zCharA c);
bool zIsFileNameChar(zCharW c);
// Every character passes zIsFileNameChar (the empty text does).
bool zIsFileNameText(const zCharA* pszText);
bool zIsFileNameText(const zCharW* pszText);

// Copies at most uCount characters of the source (fewer when it is shorter) and terminates: the
// buffer holds at least uCount + 1 characters. Returns the number of characters copied.
zUInt32 zCopyBounded(zUInt32 uCount, const zCharA* pszSource, zCharA* pBuffer);
zUInt32 zCopyBounded(zUInt32 uCount, const zCharW* pszSource, zCharW* pBuffer);

// True when the first n bytes are equal (n = 0 included).
bool zMemEqual(const void* pA, const void* pB, zSize n);

// The first character of a C text equal to c once both are lower-cased; null when there is none.
const zCharA* zFindCharNoCase(zCharA c, const zCharA* pszText);
const zCharW* zFindCharNoCase(zCharW c, const zCharW* pszText);
