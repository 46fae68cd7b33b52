/*
 * Answers questions about the process, a path or a stream through direct system calls, reporting
 * failure as empty or false.
 */
#include "platform/process/zsysProcess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace zsys {

std::string ExecutablePath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return {};
  // readlink adds no terminating zero, so its count sets the length.
  return std::string(buf, static_cast<std::size_t>(n));
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsTerminal(std::FILE* stream) {
  if (!stream) return false;
  const int fd = fileno(stream);
  return fd >= 0 && isatty(fd) == 1;
}

}  // namespace zsys
