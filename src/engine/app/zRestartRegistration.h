#pragma once
// The engine main's restart registration (the bookkeeping itself is the core's,
// common/core/zRestartArguments.h).

#include "common/core/zRestartArguments.h"

// Sets the registration flag, refills the restart arguments with "-recovery" alone and installs
// zCollectRestartArguments as the collector. The system offers no restart or recovery registration,
// so nothing is handed to it.
void zRegisterRestartRecovery();
// Appends a copy of every argument of the current command line, program path included, that does not
// begin with "-recovery".
void zCollectRestartArguments(zCTArray<zCString>& asArguments);
