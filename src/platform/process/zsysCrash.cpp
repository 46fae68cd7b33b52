/*
 * Writes a crash report from inside a signal handler. InstallCrashHandler does beforehand what a
 * handler should not do: it formats the path, stores the folder and writer in static memory, warms
 * up the backtrace and registers OnCrash on an alternate stack. OnCrash then writes the file and
 * raises the signal again under its default action.
 */
#include "platform/process/zsysCrash.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace zsys {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kPathSize = 4096;
constexpr std::size_t kCommentSize = 64 * 1024;
constexpr std::size_t kAltStackSize = 64 * 1024;
constexpr int kMaxFrames = 64;

// Everything the handler touches is reserved here, before any crash.
char g_szFolder[kPathSize];
char g_szPath[kPathSize];
char g_szComment[kCommentSize];
alignas(16) std::uint8_t g_aAltStack[kAltStackSize];
CrashCommentWriter g_pfnWriter = nullptr;
volatile sig_atomic_t g_bInHandler = 0;

void WriteAll(int fd, const char* pText, std::size_t uLength) {
  while (uLength != 0) {
    const ssize_t n = write(fd, pText, uLength);
    if (n <= 0) return;
    pText += n;
    uLength -= std::size_t(n);
  }
}

void WriteText(int fd, const char* pszText) { WriteAll(fd, pszText, strlen(pszText)); }

// mkdir -p of the folder, in place on a copy of the path.
void MakeFolder(char* pszFolder) {
  // Starting past the first character skips the root slash; "/a/b/" makes /a, then /a/b. For a
  // folder that exists mkdir just fails, which is ignored.
  for (char* p = pszFolder + 1; *p; ++p) {
    if (*p != '/') continue;
    *p = 0;
    mkdir(pszFolder, 0700);
    *p = '/';
  }
}

void OnCrash(int iSignal) {
  // A fault inside the handler itself goes straight to the default action.
  if (!g_bInHandler) {
    g_bInHandler = 1;
    char szFolder[kPathSize];
    memcpy(szFolder, g_szFolder, sizeof(szFolder));
    MakeFolder(szFolder);
    const int fd = open(g_szPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      WriteText(fd, "Signal: ");
      WriteText(fd, sigabbrev_np(iSignal) ? sigabbrev_np(iSignal) : "?");
      WriteText(fd, "\n");
      if (g_pfnWriter) {
        const std::uint32_t uLength = g_pfnWriter(g_szComment, std::uint32_t(sizeof(g_szComment)));
        // The answered length may reach or exceed the buffer, so it is capped at 65535, one below
        // the size.
        WriteAll(fd, g_szComment, uLength < sizeof(g_szComment) ? uLength : sizeof(g_szComment) - 1);
      }
      WriteText(fd, "==== Backtrace ====\n");
      void* apFrames[kMaxFrames];
      backtrace_symbols_fd(apFrames, backtrace(apFrames, kMaxFrames), fd);
      close(fd);
    }
  }
  // The signal is blocked while its handler runs, so raise leaves it pending and the default
  // action ends the process on return.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(iSignal, &action, nullptr);
  raise(iSignal);
}

}  // namespace

bool InstallCrashHandler(const char* pszFolder, CrashCommentWriter pfnWriter) {
  const int iLength = std::snprintf(g_szPath, sizeof(g_szPath), "%scrash-%ld.txt", pszFolder, long(getpid()));
  if (iLength < 0 || std::size_t(iLength) >= sizeof(g_szPath)) {
    // An empty path makes open fail in a handler installed earlier, rather than creating a file
    // under a truncated name.
    g_szPath[0] = 0;
    return false;
  }
  std::snprintf(g_szFolder, sizeof(g_szFolder), "%s", pszFolder);
  g_pfnWriter = pfnWriter;

  // The first backtrace loads the unwinder, which allocates: do it now rather than in the handler.
  void* apFrames[2];
  backtrace(apFrames, 2);

  stack_t stack{};
  stack.ss_sp = g_aAltStack;
  stack.ss_size = sizeof(g_aAltStack);
  if (sigaltstack(&stack, nullptr) != 0) return false;

  struct sigaction action {};
  action.sa_handler = &OnCrash;
  // Without this flag the handler would run on the very stack that may have overflowed.
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  bool bOk = true;
  // The call stands before bOk so that one failure does not keep the remaining signals from being
  // taken.
  for (int iSignal : kSignals) bOk = sigaction(iSignal, &action, nullptr) == 0 && bOk;
  return bOk;
}

}  // namespace zsys
