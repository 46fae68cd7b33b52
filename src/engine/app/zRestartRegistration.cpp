/*
 * Prepares the arguments for a restart: a fixed recovery argument plus those a collector copies
 * from the current command line.
 */
#include "engine/app/zRestartRegistration.h"

#include "common/core/zCommandLine.h"

void zRegisterRestartRecovery() {
  zSetRestartRegistered(true);
  zRestartArguments.m_asArguments.Clear();
  zRestartArguments.m_pfnCollector = zCollectRestartArguments;
  zAddRecoveryArgument();
  zBuildRestartCommandLine(zRestartArguments);
}

void zCollectRestartArguments(zCTArray<zCString>& asArguments) {
  const zCCommandLine* pCommandLine = zCurrentCommandLine.Get();
  if (!pCommandLine) return;
  for (zUInt32 i = 0; i < pCommandLine->GetCount(); ++i) {
    const zCStringView argument = zCStringView::FromSz(pCommandLine->Argument(i));
    // This is a prefix test, so "-recovery" and an argument such as "-recovery=1" are both left
    // out.
    if (!argument.StartsWith("-recovery")) asArguments.Append(zCString(argument));
  }
}
