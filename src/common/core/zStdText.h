#pragma once
// Standard text forms: unique ids, error codes, C-library error numbers, the current UTC date and
// time, and colours.

#include "common/core/zString.h"
#include "common/core/zUniqueId.h"
#include "platform/time/zsysTime.h"

// "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}" with braces; without, the four 32-bit words
// as eight hexadecimal digits each, joined by "-".
void zAppendUniqueIdText(zCString& out, const zCUniqueId& id, bool bBraces);
void zAppendUniqueIdText(zCStringW& out, const zCUniqueId& id, bool bBraces);

// An entry of an error-code table.
struct zSErrorCodeText {
  zInt32 m_iCode;
  zCStringView m_sText;
};

// "<code> : <text>", the text of the first entry with that code, or "Unknown error code".
void zAppendErrorCodeText(zCString& out, zInt32 iCode, const zSErrorCodeText* pTable, zUInt32 uCount);
zCString zErrorCodeText(zInt32 iCode, const zSErrorCodeText* pTable, zUInt32 uCount);
// Builds the text and drops it; always false, for callers that report and fail in one expression.
bool zDiscardErrorCodeText(zInt32 iCode, const zSErrorCodeText* pTable, zUInt32 uCount);

// "Errno = <number> : <the C library's message>".
void zAppendErrnoText(zCString& out, int iErrno);
// The same for the calling thread's current errno.
zCString zCurrentErrnoText();

// Date-time text options, five bytes in this order.
struct zSDateTimeOptions {
  zCharA m_cDateSeparator;
  zCharA m_cDateTimeSeparator;
  zCharA m_cTimeSeparator;
  zUInt8 m_bUnits;    // h, m and s after the hour, minute and second
  zUInt8 m_bSeconds;  // the seconds are written
};

// Appends the current UTC date and time: year-month-day, the date-time separator, hour, minute and
// optionally seconds, e.g. "2014-03-07_09:05" or "2014-03-07_09h:05m:30s".
void zAppendDateTimeText(zCString& out, const zSDateTimeOptions& options);

// The clock behind zAppendDateTimeText; tests install a fixed one. Returns the previous clock;
// null restores the system clock.
using zFnUtcClock = zsys::SystemTime (*)();
zFnUtcClock zSetUtcClock(zFnUtcClock pfnClock);

// A colour as "%02x%02x%02x%02x" of red, green, blue and alpha, each channel times 255 truncated
// toward zero (1.0 gives ff, 0.5 gives 7f).
void zAppendColorHexText(zCString& out, zFloat r, zFloat g, zFloat b, zFloat a);
// The same channels packed: red in the lowest byte, alpha in the highest, each its low 8 bits.
zUInt32 zPackColor(zFloat r, zFloat g, zFloat b, zFloat a);
