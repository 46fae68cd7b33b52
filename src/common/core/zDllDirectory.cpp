/*
 * Forwards the library folder to the zsys layer and returns its result.
 */
#include "common/core/zDllDirectory.h"

#include "platform/system/zsysLibrary.h"

bool zSetDllDirectory(const zCharA* pszPath) { return zsys::SetLibraryFolder(pszPath); }
