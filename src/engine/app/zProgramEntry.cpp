#include "engine/app/zProgramEntry.h"

#include "common/core/zInfoFeed.h"
#include "common/files/zFiles.h"
#include "common/core/zCurrentContext.h"
#include "engine/app/zEngineMain.h"
#include "platform/process/zsysCrash.h"
#include "platform/store/zstoreApi.h"

#include <cstdio>

namespace {

// Runs inside the crash handler: the comment goes into the handler's reserved buffer, then to the
// store platform, which may keep it with its own dump.
zUInt32 WriteCrashComment(zCharA* pBuffer, zUInt32 uSize) {
  const zUInt32 uLength = zBuildCrashComment(pBuffer, uSize);
  zstore::Backend& platform = zstore::Current();
  platform.SetMiniDumpComment(pBuffer);
  platform.WriteMiniDump(0, nullptr, 0);
  return uLength;
}

// The application handler runs only on a started engine: after a failed start-up there is no game
// for it to run.
struct zSGuardedAppMain {
  zSAppContext* m_pContext;
  zFnAppMain m_pfnAppMain;
};

int RunAppMainIfStarted(void* pUserData, zCCommandLine* pCommandLine) {
  const auto& guarded = *static_cast<const zSGuardedAppMain*>(pUserData);
  if (guarded.m_pContext->m_bStartFailed) return 1;
  return guarded.m_pfnAppMain(guarded.m_pContext, pCommandLine);
}

}  // namespace

bool zInstallCrashReport() {
  zCString folder = zGetAppDataFolder();
  if (folder.IsEmpty()) return false;
  folder.Append("zProject/"_zl);
  return zsys::InstallCrashHandler(folder.GetText(), &WriteCrashComment);
}

int zMainGuarded(int iArgCount, zCharA** apszArguments, zFnGameEntry pfnGameEntry) {
  zInstallCrashReport();
  try {
    return pfnGameEntry(iArgCount, apszArguments);
  } catch (...) {
    return -1;
  }
}

int zRunGameEntry(zSAppContext& context, int iArgCount, zCharA** apszArguments, zFnAppMain pfnAppMain) {
  zSGuardedAppMain guarded{&context, pfnAppMain};
  const zSAppHandler handler{&guarded, &RunAppMainIfStarted};
  const int iResult = zEngineMain(iArgCount, apszArguments, handler);
  zCurrentContext.Clear();
  return context.m_bStartFailed ? 1 : iResult;
}
