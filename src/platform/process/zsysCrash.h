#pragma once
// The crash handler: when the process receives SIGSEGV, SIGBUS, SIGFPE, SIGILL or SIGABRT, it
// writes a crash file and then lets the signal take its default action (the process ends as the
// signal would have ended it).
//
// The handler runs on an alternate signal stack, so a stack overflow can still be reported. The
// code that crashed may hold any lock, the heap's among them, so the handler takes no memory: the
// comment is built into a buffer reserved at installation and everything is written with write(2).

#include <cstddef>
#include <cstdint>

namespace zsys {

// Fills the buffer with the crash comment (zero-terminated) and answers its length. Called from the
// handler: it must not allocate; best effort.
using CrashCommentWriter = std::uint32_t (*)(char* pBuffer, std::uint32_t uSize);

// Installs the handler for the five signals. The crash file is <folder>crash-<pid>.txt; the folder
// (ending with '/') is made when the crash happens if it is missing. Installing again replaces the
// folder and the writer. False when the folder path is too long or a signal could not be taken.
bool InstallCrashHandler(const char* pszFolder, CrashCommentWriter pfnWriter);

}  // namespace zsys
