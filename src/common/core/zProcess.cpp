/*
 * Ends the process without running destructors or exit handlers, and finds its main window.
 */
#include "common/core/zProcess.h"

#include "platform/window/zwinWindow.h"

#include <cstdio>
#include <cstdlib>

void zExitProcess() {
  // _Exit need not flush streams, so buffered output is written first.
  std::fflush(nullptr);
  std::_Exit(0);
}

bool zFindProcessWindowProc(zwin::Window* pWindow, zwin::Window** ppFound) {
  if (!pWindow) return true;
  *ppFound = pWindow;
  return false;
}

zwin::Window* zFindProcessWindow() {
  zwin::Window* pFound = nullptr;
  zFindProcessWindowProc(zwin::MainWindow(), &pFound);
  return pFound;
}
