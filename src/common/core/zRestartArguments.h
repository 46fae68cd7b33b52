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
// Removes every argument that begins with the text (compared over the text's length), walking from
// the last to the first; returns the number removed.
zUInt32 zRemoveRestartArguments(const zCStringView& prefix);
// The restart command line: every argument widened and followed by one blank ("a b "). False, with
// the output empty, when there is no argument or the line would exceed 2048 characters.
inline constexpr zUInt32 zRESTART_COMMAND_LINE_MAX = 2048;
bool zFormatRestartCommandLine(const zSRestartArguments& record, zCStringW& out);
// Registers the arguments as the restart command line with the system and returns the system's
// answer; 0 here, since the system offers no such registration (the line is still built and checked).
zUInt32 zBuildRestartCommandLine(const zSRestartArguments& record);
// Registers the current arguments again.
zUInt32 zRefreshRestartRegistration();
// The recovery callback the system would call while the process fails: refills the arguments
// through the collector and says so on the standard output. No recovery is offered by the system,
// so there is nothing to report back; returns 0.
zUInt32 zRecoveryCallback(void* pParameter);
// Empties the restart arguments and clears the registration flag; the collector stays.
void zUnregisterRestart();
bool zIsRestartRegistered();
void zSetRestartRegistered(bool bRegistered);
