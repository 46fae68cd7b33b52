#pragma once
// Matching file names against a list of patterns, as file dialogs filter them.

#include "common/core/zTypes.h"

// True when the file name ends with one of the patterns of the list, which are separated by
// cSeparator ("*.png;*.jpg"): case-insensitively, a leading '*' dropped, and only when the name is
// longer than the pattern.
bool zMatchFilePatterns(const zCharA* pszName, const zCharA* pszPatterns, zCharA cSeparator);
