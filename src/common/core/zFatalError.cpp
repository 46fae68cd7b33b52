/*
 * Routes fatal errors through one replaceable handler, whose answer decides whether zFatalError
 * returns or ends the process.
 */
#include "common/core/zFatalError.h"

#include "common/core/zMessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

zFnFatalErrorHandler g_pfnHandler = &zDefaultFatalErrorHandler;

}  // namespace

bool zDefaultFatalErrorHandler(void* pRecord) {
  if (pRecord) {
    zUInt32 uWord = 0;
    // The word lies at byte offset 16; copying its bytes makes no demand on the record's type or
    // alignment.
    std::memcpy(&uWord, static_cast<const zUInt8*>(pRecord) + 4 * sizeof(zUInt32), sizeof(uWord));
    if (uWord != 0) return true;
  }
  zShowMessageBox(zFATAL_ERROR_TEXT, zFATAL_ERROR_TITLE);
  return false;
}

void zSetFatalErrorHandler(zFnFatalErrorHandler pfnHandler) {
  if (!pfnHandler) {
    zShowMessageBox(zFATAL_ERROR_TEXT, zFATAL_ERROR_TITLE);
    return;
  }
  g_pfnHandler = pfnHandler;
}

bool zCallFatalErrorHandler(void* pRecord) { return g_pfnHandler(pRecord); }

void zFatalError(void* pRecord) {
  if (g_pfnHandler(pRecord)) return;
  // A fatal error is a failure: the exit code says so to whoever started the program.
  std::fflush(nullptr);
  // _Exit skips destructors and atexit functions and may leave stdio buffers unwritten, hence the
  // flush before it.
  std::_Exit(zFATAL_ERROR_EXIT_CODE);
}
