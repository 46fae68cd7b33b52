#pragma once
// The process-wide fatal-error handler. A fatal error is handed to the handler with an error
// record; when the handler does not let the program go on, the process ends at once.

#include "common/core/zTypes.h"

// Takes an error record and answers whether the program may go on. The record's layout belongs to
// the code that raises the error; the default handler reads only its fifth 32-bit word.
using zFnFatalErrorHandler = bool (*)(void* pRecord);

inline constexpr const zCharA* zFATAL_ERROR_TEXT = "A fatal error occurred";
inline constexpr const zCharA* zFATAL_ERROR_TITLE = "Fatal error";
// The exit code of a process ended by a fatal error.
inline constexpr int zFATAL_ERROR_EXIT_CODE = 3;

// Installs the handler; null is refused with the fatal-error box and changes nothing.
void zSetFatalErrorHandler(zFnFatalErrorHandler pfnHandler);

// Calls the handler; when it answers false the process ends at once with a failure exit code.
void zFatalError(void* pRecord);
// Only calls the handler and returns its answer.
bool zCallFatalErrorHandler(void* pRecord);

// True when the record's fifth 32-bit word is not 0; otherwise (and for no record) shows the
// fatal-error box and answers false.
bool zDefaultFatalErrorHandler(void* pRecord);
