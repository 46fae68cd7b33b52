/*
 * Holds one process-wide restart argument list beside a file-local flag that callers set
 * themselves: appending an argument leaves the flag alone, while unregistering resets both
 * together.
 */
#include "common/core/zRestart.h"

constinit zSRestartArguments zRestartArguments;

namespace {
constinit bool g_bRestartRegistered = false;
}

void zAddRecoveryArgument() { zRestartArguments.m_asArguments.Append(zCString("-recovery"_zl)); }

zUInt32 zBuildRestartCommandLine(const zSRestartArguments&) { return 0; }

void zUnregisterRestart() {
  zRestartArguments.m_asArguments.Clear();
  g_bRestartRegistered = false;
}

bool zIsRestartRegistered() { return g_bRestartRegistered; }
void zSetRestartRegistered(bool bRegistered) { g_bRestartRegistered = bRegistered; }
