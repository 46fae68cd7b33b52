/*
 * Edits one process-wide list of restart arguments and flattens it into a single wide command
 * line. Refreshing runs the list through the builder, which formats the line and then drops it.
 * The registered flag is separate state: only its setter and unregistering change it.
 */
#include "common/core/zRestartArguments.h"

#include <cstdio>

constinit zSRestartArguments zRestartArguments;

namespace {
constinit bool g_bRestartRegistered = false;
}

void zAddRecoveryArgument() { zRestartArguments.m_asArguments.Append(zCString("-recovery"_zl)); }

zUInt32 zRemoveRestartArguments(const zCStringView& prefix) {
  zCTArray<zCString>& args = zRestartArguments.m_asArguments;
  zUInt32 uRemoved = 0;
  // Walking down keeps the indexes still to be visited valid, since a removal can only disturb
  // elements already tested.
  for (zUInt i = args.GetCount(); i-- > 0;) {
    if (args[i].StartsWith(prefix)) {
      args.RemoveAt(i);
      ++uRemoved;
    }
  }
  return uRemoved;
}

bool zFormatRestartCommandLine(const zSRestartArguments& record, zCStringW& out) {
  out.Clear();
  const zCTArray<zCString>& args = record.m_asArguments;
  if (args.IsEmpty()) return false;
  // Summed in 64 bits so that long arguments cannot wrap below the limit; "a" and "bc" need 2 + 3
  // = 5 characters, the closing blank included.
  zUInt64 uNeeded = 0;
  for (const zCString& arg : args) uNeeded += arg.GetLength() + 1u;
  if (uNeeded > zRESTART_COMMAND_LINE_MAX) return false;
  zCharW* p = out.SetLength(zUInt32(uNeeded));
  for (const zCString& arg : args) {
    // Engine text is Latin-1: each byte is its own code point.
    for (zUInt32 i = 0; i < arg.GetLength(); ++i) *p++ = zCharW(zUInt8(arg[i]));
    *p++ = u' ';
  }
  return true;
}

zUInt32 zBuildRestartCommandLine(const zSRestartArguments& record) {
  zCStringW commandLine;
  zFormatRestartCommandLine(record, commandLine);
  return 0;
}

zUInt32 zRefreshRestartRegistration() { return zBuildRestartCommandLine(zRestartArguments); }

zUInt32 zRecoveryCallback(void*) {
  if (zRestartArguments.m_pfnCollector) zRestartArguments.m_pfnCollector(zRestartArguments.m_asArguments);
  std::fputs("recovery callback !\n", stdout);
  std::fflush(stdout);
  return 0;
}

void zUnregisterRestart() {
  zRestartArguments.m_asArguments.Clear();
  g_bRestartRegistered = false;
}

bool zIsRestartRegistered() { return g_bRestartRegistered; }
void zSetRestartRegistered(bool bRegistered) { g_bRestartRegistered = bRegistered; }
