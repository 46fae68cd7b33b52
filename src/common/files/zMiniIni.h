#pragma once
// The mini INI reader: small configuration files of sections and key/value entries, read straight
// from the file on every request (no parsed form is kept). Section and key names compare without
// letter case; the first matching section and, inside it, the first matching entry win.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// The default value through which the lookups below tell a missing key from a present one.
inline constexpr zSz zMINI_INI_NOT_FOUND = "~*NOT~FOUND*~";

// Copies the key's value (or default, when the file, the section or the key is missing) into
// buffer, cut to size - 1 characters and terminated; answers the length placed. A null or empty
// section is the part of the file before the first header. Nothing is written when buffer is
// null, size is 0 or key is null.
zUInt32 zMiniIniGets(zSz file, zSz section, zSz key, zSz defaultValue, zCharA* buffer, zUInt32 size);

// True and the value in buffer when the key is present in the one section named. A value of
// size - 2 characters or more counts as cut and so as absent.
bool zMiniIniFind(const zCString& file, zSz section, zSz key, zCharA* buffer, zUInt32 size);

// As zMiniIniFind, with alternative sections separated by "|", tried in order until one holds the
// key. An empty file name finds nothing.
bool zMiniIniFindValue(const zCString& file, zSz section, zSz key, zCharA* buffer, zUInt32 size);
