#pragma once
// The process: ending it at once and finding its own window.

namespace zwin {
class Window;
}

// Ends the process at once with exit code 0.
[[noreturn]] void zExitProcess();

// Window-search callback: stores a window of this process and stops the search (false); goes on
// (true) for no window.
bool zFindProcessWindowProc(zwin::Window* pWindow, zwin::Window** ppFound);
// The program's own (main) window, or null.
zwin::Window* zFindProcessWindow();
