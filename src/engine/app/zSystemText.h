#pragma once
// System services that answer in engine strings: the local time and durations as text, clipboard
// text, error texts, the current time, the process environment and shared libraries.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Appends the time (seconds since 1970) as local calendar time, "%a %d/%m/%Y %H:%M:%S" with English
// day names ("Mon 01/01/2001 00:00:00"), at most 255 characters.
void zGetTimeText(zTimeT iTime, zCString& out);

// Appends "<d>d, " when the seconds exceed a day, then "<h>h, " when the rest exceeds an hour, then
// "<m>mn, " when the rest exceeds a minute, then "<s>s" (so 60 seconds give "60s").
void zGetDurationText(zUInt32 uSeconds, zCString& out);
// The same for the time from start to end (0 when end comes first).
void zGetDurationText(zTimeT iStart, zTimeT iEnd, zCString& out);

// The current time in seconds since 1970.
zTimeT zGetCurrentTime();

// Assigns the clipboard's text, converted to the engine's 8-bit text (characters outside Latin-1
// become '?'), and answers true; false, leaving out alone, when the clipboard holds no text.
bool zGetClipboardText(zCString& out);

// Appends the error number in decimal, a blank and the system's message for it; when the system
// has none, the number followed by " Could not retrieve error text".
void zGetErrorText(zUInt32 uCode, zCString& out);
// The same for the calling thread's last error.
void zGetLastErrorText(zCString& out);
zCString zGetLastErrorText();
// "code <n>" for the last error, in one cached string that lives until zFreeLastErrorCodeText.
const zCString& zGetLastErrorCodeText();
// Frees the cached text (the init-term that shuts the program down calls it).
void zFreeLastErrorCodeText(bool bStart);

// Sets a process environment variable; false for an invalid name.
bool zSetEnvironmentVariable(const zCharA* pszName, const zCharA* pszValue);

// Shared libraries by file name ("libfoo.so") or path.
bool zLoadLibrary(const zCharA* pszName, void** ppHandle);
bool zCanLoadLibrary(const zCharA* pszName);
void zFreeLibrary(void* pHandle);

// Appends the login name of the process's user (at most 256 characters); false, leaving out alone,
// when the system does not know the user.
bool zGetUserName(zCString& out);
