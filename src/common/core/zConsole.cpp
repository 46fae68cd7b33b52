/*
 * Holds the console stream as one pointer; null means stdout, so setting null returns to it.
 */
#include "common/core/zConsole.h"

namespace {

std::FILE* g_pConsole = nullptr;

std::FILE* Console() { return g_pConsole ? g_pConsole : stdout; }

}  // namespace

std::FILE* zSetConsoleStream(std::FILE* pStream) {
  std::FILE* pOld = Console();
  g_pConsole = pStream;
  return pOld;
}

std::FILE* zGetConsoleStream() { return Console(); }
