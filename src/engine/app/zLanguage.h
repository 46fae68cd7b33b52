#pragma once
// The languages the program knows: a fixed table of 24 entries, each a two-letter code and a display
// name, and the current language. Localized texts and the audio module select their content by the
// index; sentence tables name their columns by the codes.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

inline constexpr zUInt32 zLANGUAGE_COUNT = 24;
// The index that means "no language".
inline constexpr zUInt32 zLANGUAGE_NONE = zLANGUAGE_COUNT;

// The current language: 1 ("FR") until the start-up sets it (the game was made in French first).
zUInt32 zGetCurrentLanguage();
const zCString& zGetCurrentLanguageCode();
// Tells every language-change listener (old, new), first to last, then stores the new index. The
// program itself never calls it after start-up.
void zSetCurrentLanguage(zUInt32 uLanguage);

// Code and name of a language; the empty string for an index past the table.
const zCString& zGetLanguageCode(zUInt32 uLanguage);
const zCString& zGetLanguageName(zUInt32 uLanguage);

// The language whose code equals the first two characters of the text, upper-cased; zLANGUAGE_NONE
// when none does.
zUInt32 zFindLanguageByCode(const zCharA* pszText);
// The language whose name equals the text exactly (letter case counts); zLANGUAGE_NONE when none does.
zUInt32 zFindLanguageByName(const zCStringView& name);

// The language of the user's interface when it is one of the nine the system knows; zLANGUAGE_NONE
// otherwise.
zUInt32 zGetSystemLanguage();

// Init-term callback: at start-up the current language comes from "-loc" (one separator character of
// any kind, then a code or a name of the table, letter case ignored: "-loc=fr", "-loc:DE",
// "-loc=German"), else from the system when it is one of the nine; otherwise it stays as it is.
void zInitLocalCurrentLanguage(bool bStart);
