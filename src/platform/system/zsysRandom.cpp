/*
 * Fills a buffer from getrandom, looping until it is full.
 */
#include "platform/system/zsysRandom.h"

#include <sys/random.h>

#include <cerrno>

namespace zsys {

bool RandomBytes(void* buffer, std::size_t size) {
  unsigned char* p = static_cast<unsigned char*>(buffer);
  while (size > 0) {
    const ssize_t n = getrandom(p, size, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A call may give fewer bytes than asked; the loop requests the rest.
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace zsys
