#include "common/core/zLog.h"

#include "platform/debug/zsysLog.h"

#include <cstdarg>

namespace {

std::FILE* g_pLogStream = nullptr;  // null: the standard error stream, which is no constant

std::FILE* LogStream() { return g_pLogStream ? g_pLogStream : stderr; }

// One line under the stream's lock, so that lines of two threads never mix. Nothing here
// allocates: the heap's own report and a failing heap write through it.
void WriteLogLine(const zCString* pLevelName, zSz pszFormat, std::va_list args) {
  std::FILE* pStream = LogStream();
  flockfile(pStream);
  if (pLevelName) std::fprintf(pStream, "%s: ", pLevelName->GetText());
  std::vfprintf(pStream, pszFormat, args);
  std::fputc('\n', pStream);
  std::fflush(pStream);
  funlockfile(pStream);
}

void WritePlatformLine(const char* pszLine) { zLogLine("%s", pszLine); }

// The platform floor's lines come here from the moment this writer is part of the program.
const bool g_bPlatformSinkInstalled = (zsys::SetLogSink(&WritePlatformLine), true);

}  // namespace

const zCString& zGetLogLevelName(zUInt32 uLevel) {
  static const zCString kNames[zLOG_LEVEL_COUNT + 1] = {"Trace"_zl, "Debug"_zl, "Info"_zl, "Warn"_zl,
                                                        "Error"_zl, "Fatal"_zl, ""_zl};
  return kNames[uLevel < zLOG_LEVEL_COUNT ? uLevel : zLOG_LEVEL_COUNT];
}

bool zLog(zSLogLevel::EType eLevel, const zCharA* pszMessage) {
  return zLogF(eLevel, "%s", pszMessage ? pszMessage : "");
}

bool zLogF(zSLogLevel::EType eLevel, zSz pszFormat, ...) {
  if (zUInt32(eLevel) > zSLogLevel::Fatal) return false;
  std::va_list args;
  va_start(args, pszFormat);
  WriteLogLine(&zGetLogLevelName(eLevel), pszFormat, args);
  va_end(args);
  return true;
}

void zLogLine(zSz pszFormat, ...) {
  std::va_list args;
  va_start(args, pszFormat);
  WriteLogLine(nullptr, pszFormat, args);
  va_end(args);
}

std::FILE* zSetLogStream(std::FILE* pStream) {
  std::FILE* pPrevious = LogStream();
  g_pLogStream = pStream;
  return pPrevious;
}
