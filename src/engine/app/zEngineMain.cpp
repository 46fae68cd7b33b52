#include "engine/app/zEngineMain.h"

#include "common/core/zTextUtils.h"
#include "common/core/zCommandLine.h"
#include "common/core/zInitTerm.h"
#include "engine/app/zRestartRegistration.h"
#include "platform/process/zsysThread.h"

namespace {

constinit zUInt32 g_uRunMode = zRUN_MODE_USER;

void ApplyProcessOptions(const zCCommandLine& commandLine) {
  if (const zCharA* pszMask = commandLine.FindPrefix("-tam=")) {
    // A signed 64-bit value: a mask for every processor of the machine fits. An unreadable value or 0
    // would leave the thread on no processor: processor 0 is meant then.
    long long iMask = 0;
    if (zSScanf(pszMask, "%lld", &iMask) != 1 || iMask == 0) iMask = 1;
    zsys::SetCurrentThreadAffinityMask(zUInt64(iMask));
  }
  // The value of "-pt=" is not read: the option alone pins the main thread to processor 0.
  if (commandLine.HasOption("-pt=")) zsys::SetCurrentThreadAffinityMask(1);

  if (commandLine.HasOption("-dev"))
    g_uRunMode = zRUN_MODE_DEVELOPER;
  else if (commandLine.HasOption("-demo"))
    g_uRunMode = zRUN_MODE_USER;
}

}  // namespace

zUInt32 zGetRunMode() { return g_uRunMode; }
void zSetRunMode(zUInt32 uRunMode) { g_uRunMode = uRunMode; }

const zCString& zGetInternalGroup() {
  static const zCString s_sInternal(zCStringView::FromSz("Internal"));
  static const zCString s_sNone;
  return g_uRunMode == zRUN_MODE_USER ? s_sInternal : s_sNone;
}

int zEngineMain(int iArgCount, const zCharA* const* apszArguments, const zSAppHandler& handler) {
  // The command line stops being current when it goes out of scope, an exception included.
  zCCommandLine commandLine;
  commandLine.Init(iArgCount > 0 ? zUInt32(iArgCount) : 0u, apszArguments);

  ApplyProcessOptions(commandLine);
  zRegisterRestartRecovery();

  zInitTermSort();
  zInitTermRunAll(true);
  const int iExitCode = handler.m_pfnCallback(handler.m_pUserData, &commandLine);
  zInitTermRunAll(false);

  zUnregisterRestart();
  return iExitCode;
}
