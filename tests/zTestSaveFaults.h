#pragma once
// The two ways a save through the atomic writer can fail once it has begun: a write to the
// temporary file (a full disk) and the rename over the old file. While a zCTestSaveFault lives,
// every save fails at its step; a saver's test runs each of kTestSaveFaults.

#include "platform/files/zsysFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

enum class zETestSaveFault { Write, Rename };

inline constexpr zETestSaveFault kTestSaveFaults[] = {zETestSaveFault::Write, zETestSaveFault::Rename};

inline const char* zTestSaveFaultName(zETestSaveFault fault) {
  return fault == zETestSaveFault::Write ? "a failed write" : "a failed rename";
}

// Gives the writer's file a descriptor that may only read it: every write from now on fails, as on
// a full disk. Has the shape of the writer's after-open hook.
inline void zTestFailWrites(std::FILE* file, const char* tempPath) {
  const int readOnly = open(tempPath, O_RDONLY | O_CLOEXEC);
  dup2(readOnly, fileno(file));
  close(readOnly);
}

// Taking the temporary file away makes the rename fail. Has the shape of the before-rename hook.
inline void zTestFailRename(const char* tempPath, const char*) { unlink(tempPath); }

class zCTestSaveFault {
 public:
  explicit zCTestSaveFault(zETestSaveFault fault) {
    if (fault == zETestSaveFault::Write)
      zsys::SetAfterOpenHook(&zTestFailWrites);
    else
      zsys::SetBeforeRenameHook(&zTestFailRename);
  }
  ~zCTestSaveFault() {
    zsys::SetAfterOpenHook(nullptr);
    zsys::SetBeforeRenameHook(nullptr);
  }
  zCTestSaveFault(const zCTestSaveFault&) = delete;
  zCTestSaveFault& operator=(const zCTestSaveFault&) = delete;
};
