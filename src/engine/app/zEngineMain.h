#pragma once
// The engine main: the whole run between the program entry and the exit code.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zCCommandLine;

// The application handler: the engine main calls the callback on the user data with the command line,
// between the start-up and the shut-down pass of the init-terms; its result is the exit code.
struct zSAppHandler {
  void* m_pUserData;
  int (*m_pfnCallback)(void* pUserData, zCCommandLine* pCommandLine);
};

// Keeps the arguments as the current command line, applies "-tam=", "-pt=", "-dev" and "-demo",
// registers for restart, sorts the init-terms and runs them with true, calls the handler, runs the
// init-terms with false, unregisters, and returns the handler's result.
int zEngineMain(int iArgCount, const zCharA* const* apszArguments, const zSAppHandler& handler);

// Run mode: user mode (1) unless "-dev" made it developer mode (0). Some editor classes read it to
// hide themselves from users.
inline constexpr zUInt32 zRUN_MODE_DEVELOPER = 0;
inline constexpr zUInt32 zRUN_MODE_USER = 1;
zUInt32 zGetRunMode();
void zSetRunMode(zUInt32 uRunMode);

// The hiding group of editor classes kept from players: "Internal" in user mode, the shared empty
// string in developer mode. A class copies it when its static constructor runs, so the run mode at
// that moment decides.
const zCString& zGetInternalGroup();
