/*
 * Checks the engine's entry point from start to exit code. It runs the start pass over the
 * registered records, applies the process options, calls the handler with the current command
 * line, then runs the end pass in reverse order. The tests observe this through globals: a text
 * trace of the calls and a list of the affinity masks asked for.
 */
#include "engine/app/zEngineMain.h"

#include "common/core/zCommandLine.h"
#include "common/core/zInitTerm.h"
#include "platform/process/zsysThread.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string g_trace;
void First(bool bStart) { g_trace += bStart ? "first+ " : "first- "; }
void Second(bool bStart) { g_trace += bStart ? "second+ " : "second- "; }

int Handler(void* pUserData, zCCommandLine* pCommandLine) {
  g_trace += "handler ";
  EXPECT_EQ(pUserData, &g_trace);
  EXPECT_TRUE(zCurrentCommandLine.Holds(pCommandLine));
  EXPECT_STREQ(pCommandLine->Argument(1), "-x");
  return 7;
}

TEST(zEngineMain, TheHandlerRunsBetweenTheTwoPassesAndItsResultIsTheExitCode) {
  g_trace.clear();
  // The record with priority 10000 starts ahead of the one with 600 and ends after it, although it
  // is constructed later.
  zSInitTerm second(Second, 600, "_zSecond");
  zSInitTerm first(First, 10000, "_zFirst");
  const char* apszArgs[] = {"prog", "-x"};
  EXPECT_EQ(zEngineMain(2, apszArgs, zSAppHandler{&g_trace, Handler}), 7);
  EXPECT_EQ(g_trace, "first+ second+ handler second- first- ");
  // The command line lives no longer than the call, so none is current afterwards.
  EXPECT_EQ(zCurrentCommandLine.Get(), nullptr);
}

std::vector<std::uint64_t> g_masks;
bool RecordMask(std::uint64_t mask) {
  g_masks.push_back(mask);
  return true;
}
int ReturnZero(void*, zCCommandLine*) { return 0; }

struct zSOptionsCase {
  std::vector<const char*> args;
  std::vector<std::uint64_t> masks;  // affinity masks asked for, in order
  zUInt32 uRunMode;
};

TEST(zEngineMain, ProcessOptionsSetTheThreadAffinityAndTheRunMode) {
  // A -tam value of 0, an empty one or one that is no number all ask for mask 1, while -1 asks for
  // all 64 bits. A -pt option asks for mask 1 whatever its value, after the mask from -tam.
  // -developer selects the developer mode just as -dev does, but -demo does not.
  const zSOptionsCase cases[] = {
      {{}, {}, zRUN_MODE_USER},
      {{"-tam=0"}, {1}, zRUN_MODE_USER},
      {{"-tam=abc"}, {1}, zRUN_MODE_USER},
      {{"-tam="}, {1}, zRUN_MODE_USER},
      {{"-tam=3"}, {3}, zRUN_MODE_USER},
      {{"-tam=-1"}, {~std::uint64_t{0}}, zRUN_MODE_USER},
      {{"-tam=4294967296"}, {std::uint64_t{1} << 32}, zRUN_MODE_USER},  // wider than 32 bits
      {{"-tam=3", "-pt=9"}, {3, 1}, zRUN_MODE_USER},                    // ends pinned to processor 0
      {{"-pt="}, {1}, zRUN_MODE_USER},
      {{"-pt=7"}, {1}, zRUN_MODE_USER},
      {{"-dev", "-demo"}, {}, zRUN_MODE_DEVELOPER},
      {{"-demo"}, {}, zRUN_MODE_USER},
      {{"-developer"}, {}, zRUN_MODE_DEVELOPER},
  };
  const zCTestHook affinity(&zsys::SetAffinityHook, &RecordMask);
  for (const zSOptionsCase& c : cases) {
    // Slot 0 is the program name, so the options of a case start at index 1.
    std::vector<const char*> args{"prog"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    g_masks.clear();
    // The run mode is global and would carry over from the case before, so it is put back before
    // each run.
    zSetRunMode(zRUN_MODE_USER);
    zEngineMain(int(args.size()), args.data(), zSAppHandler{nullptr, ReturnZero});
    EXPECT_EQ(g_masks, c.masks) << (c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(zGetRunMode(), c.uRunMode) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

}  // namespace
