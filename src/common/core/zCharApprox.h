#pragma once
// Plainer stand-ins for characters: a font without a glyph, or a text that must fit 8-bit
// storage, can still show something close (a Cyrillic letter becomes a Latin one, a typographic
// quote a plain one).

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

// One character that can stand in for the code point, or 0 when there is none. The result may be
// above 255 itself (a Cyrillic letter gives a Latin letter with a diacritic): callers apply the
// function again until they reach a character they can show.
zUInt32 zApproximateCodePoint(zUInt32 uCodePoint);

// The plainer character a font shows for one it lacks, 0 when there is none: accented Latin
// letters give their base letters, typographic spaces a space, quotes the apostrophe, guillemets the
// double quote. Every ASCII code but the double quote and the grave accent gives 0, so repeating the
// call on its own result always ends.
zUInt32 zFallbackChar(zUInt32 uCodePoint);

// The same with multi-character forms ("ss" for the sharp s, "..." for the ellipsis): writes up to
// four code points and returns their count, 0 when there is none.
zUInt32 zTransliterateCodePoint(zUInt32 uCodePoint, zUInt32 auOut[4]);

// Appends the transliteration of the code point, each of its results of 256 and above
// transliterated again; returns the number of characters appended, 0 when there is none.
zUInt32 zAppendTransliteration(zUInt32 uCodePoint, zCString& out);

// Appends 16-bit text as 8-bit text: characters below 256 as they are, every other one by its
// transliteration, or "?" when it has none. Reports the index of the first transliterated and of
// the first unmapped character (-1 when none) and how many there were of each.
void zNarrowText(const zCStringViewW& text, zCString& out, zInt& iFirstApproximated, zInt& iApproximated,
                 zInt& iFirstUnmapped, zInt& iUnmapped);

// Assigns the UTF-8 form of the code points to out; false, leaving out unchanged, when one is not a
// code point (above U+10FFFF or a surrogate).
bool zEncodeUtf8Text(const zCTArray<zUInt32>& codePoints, zCString& out);
