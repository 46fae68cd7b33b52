#pragma once
// zwin internals: the window system's video subsystem.

#include <string>

namespace zwin::detail {

// Starts the video subsystem on first use (again after a failed start). It then stays up for the
// rest of the process: shutting it down unloads the GL driver, and restarting it for the next
// window or display query would reopen the display connection each time.
bool EnsureVideo();
bool VideoActive();

void SetLastError(const std::string& text);

}  // namespace zwin::detail
