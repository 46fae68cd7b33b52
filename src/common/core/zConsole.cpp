#include "common/core/zConsole.h"

namespace {

std::FILE* g_pConsole = nullptr;

std::FILE* Console() { return g_pConsole ? g_pConsole : stdout; }

}  // namespace

void zConsoleCursorForward(zUInt32 uColumns) { std::fprintf(Console(), "\x1b[%uC", uColumns); }
void zConsoleCursorBack(zUInt32 uColumns) { std::fprintf(Console(), "\x1b[%uD", uColumns); }

std::FILE* zSetConsoleStream(std::FILE* pStream) {
  std::FILE* pOld = Console();
  g_pConsole = pStream;
  return pOld;
}

std::FILE* zGetConsoleStream() { return Console(); }
