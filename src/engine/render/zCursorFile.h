#pragma once
// Cursor files: the icon family's directory (an icon or a cursor), whose first image is a 32-bit
// BGRA bitmap, a 24-, 8-, 4- or 1-bit bitmap with its transparency mask, or a PNG; a cursor's
// directory gives the hot spot. The pointer shape is made by the desktop layer.

#include "common/core/zArray.h"
#include "common/core/zCursor.h"
#include "common/core/zString.h"

// The file's shape, or null, with one error line naming the file, when it is missing or not a
// cursor the reader knows.
zHCursor zLoadCursorFromFile(const zCharA* pszPath);
// The same from bytes in memory; the name goes into the error line.
zHCursor zCreateCursorFromMemory(const zUInt8* pData, zSize uSize, const zCStringView& name);

// The largest side the reader accepts: a pointer shape is small, and a damaged size must not make
// it allocate gigabytes.
inline constexpr zUInt32 kMaxCursorSide = 1024;

// A cursor file of one 32-bit image from RGBA pixels (top row first), its mask set where alpha is
// 0, with the hot spot; what the sample data's generator writes.
void zEncodeCursorFile(const zUInt8* pRgba, zUInt32 uWidth, zUInt32 uHeight, zUInt32 uHotX, zUInt32 uHotY,
                       zCTArray<zUInt8>& out);
