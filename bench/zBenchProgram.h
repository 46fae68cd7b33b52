// The program itself under a benchmark: the sample data root written beside the benchmark, where the
// program's data-root search looks first, and every run of the program a child process of its own,
// so that what a run measures (its peak resident size, its start-up, the cooked cache it found) is
// that run's alone. The registries of the program and of the generator are made once per process:
// the benchmark's own process makes neither, each child makes what it needs.
#pragma once

#include "tools/zSampleData.h"

#include "common/files/zFiles.h"
#include "engine/app/zPlatformInfo.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace zbench {

// Runs the work (bool work(double (&)[N])) in a child process and answers the values it wrote
// through the pipe; false when the child failed.
template <std::size_t N, class Work>
bool InChild(Work&& work, double (&out)[N]) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  if (child == 0) {
    close(ends[0]);
    double values[N] = {};
    const bool ok = work(values);
    const bool sent = write(ends[1], values, sizeof(values)) == ssize_t(sizeof(values));
    _exit(ok && sent ? 0 : 1);
  }
  close(ends[1]);
  const bool read_all = read(ends[0], out, sizeof(out)) == ssize_t(sizeof(out));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return read_all && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The sample data root beside this benchmark, written by the generator in a child process; false,
// with the reason, when a root stands there already (another run's, which this one must not
// remove) or the generator failed (what it wrote is removed).
inline bool WriteSampleRootBeside(std::string& root, const char*& reason) {
  zCString exeFolder;
  zGetExeFolder(exeFolder);
  root = std::string(exeFolder.GetText()) + "VoidResources/";
  if (zIsDirectory(zCStringView::FromSz(root.c_str()))) {
    reason = "a data root stands beside the benchmark already";
    return false;
  }
  double unused[1] = {0};
  const bool written = InChild(
      [&](double (&)[1]) {
        zStartSampleDataRegistry();
        return zWriteSampleDataRoot(root, nullptr);
      },
      unused);
  if (!written) {
    reason = "the sample data root could not be written";
    zRemoveDirectoryTree(zCStringView::FromSz(root.c_str()), true);
  }
  return written;
}

}  // namespace zbench
