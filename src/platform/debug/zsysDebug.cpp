#include "platform/debug/zsysDebug.h"

#include <signal.h>
#include <unistd.h>

namespace zsys {

void StopWithDebugBreak(const char* line, std::size_t length) {
  if (line && length) {
    ssize_t written = write(STDERR_FILENO, line, length);
    (void)written;
  }
  raise(SIGTRAP);
  // A handler that returns, or an ignored signal, must not let the damaged caller go on.
  __builtin_trap();
}

}  // namespace zsys
