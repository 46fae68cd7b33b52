#pragma once
// Where libraries loaded by bare file name are looked for.

#include "common/core/zTypes.h"

// Makes libraries loaded by bare file name be looked for in the folder first (null or empty: the
// system's search alone). Always true here: the search path can always be changed.
bool zSetDllDirectory(const zCharA* pszPath);
