/*
 * Checks the restart registration and the collector that copies the command line for a restart.
 * Registering replaces the argument list in zRestartArguments with "-recovery" and sets the
 * collector; unregistering empties the list. The last test sees the same registration from inside
 * zEngineMain and finds it gone afterwards.
 */
#include "engine/app/zRestartRegistration.h"

#include "common/core/zCommandLine.h"
#include "engine/app/zEngineMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const zCTArray<zCString>& asArguments) {
  std::vector<std::string> texts;
  for (const zCString& s : asArguments) texts.emplace_back(s.GetText());
  return texts;
}

TEST(zRestart, RegistrationLeavesExactlyTheRecoveryArgumentAndUnregistrationEmptiesIt) {
  // A leftover entry shows that registering replaces the list rather than adding to it.
  zRestartArguments.m_asArguments.Append(zCString("stale"_zl));
  for (int i = 0; i < 2; ++i) {  // registering again does not pile up arguments
    zRegisterRestartRecovery();
    EXPECT_TRUE(zIsRestartRegistered());
    EXPECT_EQ(Texts(zRestartArguments.m_asArguments), std::vector<std::string>{"-recovery"});
    EXPECT_EQ(zRestartArguments.m_pfnCollector, &zCollectRestartArguments);
  }
  zUnregisterRestart();
  EXPECT_FALSE(zIsRestartRegistered());
  EXPECT_EQ(zRestartArguments.m_asArguments.GetCount(), 0u);
  EXPECT_EQ(zRestartArguments.m_pfnCollector, &zCollectRestartArguments) << "the collector stays";
}

TEST(zRestart, CollectingCopiesTheCommandLineWithoutAnyRecoveryArgument) {
  zCTArray<zCString> asArguments;
  zCollectRestartArguments(asArguments);
  EXPECT_EQ(asArguments.GetCount(), 0u) << "no current command line: nothing to collect";

  // The match is by the start of the argument: "-recoveryX" is dropped as well, while
  // "-x=-recovery" stays because the word comes later in it.
  const char* apszArgs[] = {"prog", "-recovery", "-dev", "-recoveryX", "-x=-recovery"};
  {
    zCCommandLine commandLine;
    commandLine.Init(5, apszArgs);
    // Put in before the call, this entry survives, since the filter applies to the command line
    // and not to what the array already holds.
    asArguments.Append(zCString("-recovery"_zl));
    zCollectRestartArguments(asArguments);
  }
  // The command line object is gone by now, so the collected strings must stand on their own.
  EXPECT_EQ(Texts(asArguments), (std::vector<std::string>{"-recovery", "prog", "-dev", "-x=-recovery"}));
  // Copies: the collected strings do not point into the process's argument texts.
  EXPECT_NE(asArguments[1].GetText(), apszArgs[0]);
}

// Runs as the program's handler, the one point where the test can look at the registration while
// zEngineMain is still active.
int CheckRegistered(void*, zCCommandLine*) {
  EXPECT_TRUE(zIsRestartRegistered());
  EXPECT_EQ(Texts(zRestartArguments.m_asArguments), std::vector<std::string>{"-recovery"});
  return 0;
}

TEST(zRestart, TheRegistrationIsInForceWhileTheEngineMainRuns) {
  const char* apszArgs[] = {"prog", "-dev"};
  zEngineMain(2, apszArgs, zSAppHandler{nullptr, CheckRegistered});
  EXPECT_FALSE(zIsRestartRegistered());
  EXPECT_EQ(zRestartArguments.m_asArguments.GetCount(), 0u);
}

}  // namespace
