#pragma once
// Restart after a failure: the arguments the program would be restarted with, the collector that
// refills them, and whether the restart registration is in force. The application core registers at
// the start of the engine main and unregisters at its end.
//
// Linux offers no service that restarts a failed program with given arguments: the bookkeeping is
// kept, and nothing is registered with the system.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

struct zSRestartArguments {
  // Appends further arguments to the array (the application core installs its own).
  using zFnCollector = void (*)(zCTArray<zCString>& asArguments);

  zCTArray<zCString> m_asArguments;
  zFnCollector m_pfnCollector = nullptr;
};

extern constinit zSRestartArguments zRestartArguments;

// Appends "-recovery" (a view of the literal) to the restart arguments.
void zAddRecoveryArgument();
// Registers the arguments as the restart command line with the system and returns the system's
// answer; 0 here, since the system offers no such registration.
zUInt32 zBuildRestartCommandLine(const zSRestartArguments& record);
// Empties the restart arguments and clears the registration flag; the collector stays.
void zUnregisterRestart();
bool zIsRestartRegistered();
void zSetRestartRegistered(bool bRegistered);
