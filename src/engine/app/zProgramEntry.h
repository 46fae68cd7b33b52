#pragma once
// The program entry and the game entry.
//
// main hands its arguments to zMainGuarded with the game entry: the crash handler is installed, the
// game entry runs, and any exception that leaves it ends the program with exit code -1. The game
// entry builds the engine object and the application context on its own stack and runs the engine
// main with the application handler on the context.

#include "common/core/zTypes.h"
#include "engine/app/zAppContext.h"
#include "engine/app/zEngineWindow.h"

class zCCommandLine;

using zFnGameEntry = int (*)(int iArgCount, zCharA** apszArguments);
using zFnAppMain = int (*)(void* pContext, zCCommandLine* pCommandLine);

// Installs the crash handler (zInstallCrashReport), then returns the game entry's result, or -1
// when an exception leaves it.
int zMainGuarded(int iArgCount, zCharA** apszArguments, zFnGameEntry pfnGameEntry);

// A crash writes "crash-<pid>.txt" into the folder "zProject/" of the user's data folder: the crash
// comment (the report of every info feed) and a backtrace. The comment also goes to the store
// platform.
bool zInstallCrashReport();

// The game entry's steps after the engine exists: the engine main with the handler pfnAppMain on
// the context, the current context cleared. Answers the handler's result, or 1 when start-up could
// not make the game; the handler then does not run.
int zRunGameEntry(zSAppContext& context, int iArgCount, zCharA** apszArguments, zFnAppMain pfnAppMain);

// The game entry on an engine class: the engine is built first and destroyed last, after the
// context has stopped being current, also when an exception passes. The engine makes its desktop
// with pfnMakeUIDesktop (none: no desktop).
template <class TEngine>
int zTGameEntry(int iArgCount, zCharA** apszArguments, zFnAppMain pfnAppMain, zFnMakeUIDesktop pfnMakeUIDesktop = nullptr) {
  TEngine engine;
  engine.m_pfnMakeUIDesktop = pfnMakeUIDesktop;
  zSAppContext context(&engine, zVH_RESOURCE_FOLDER);
  return zRunGameEntry(context, iArgCount, apszArguments, pfnAppMain);
}
