#include "common/core/zLog.h"

#include "common/core/zPathText.h"
#include "platform/debug/zsysLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::FILE* g_pLogStream = nullptr;  // null: the standard error stream, which is no constant

std::FILE* LogStream() { return g_pLogStream ? g_pLogStream : stderr; }

// A line as a player reads it: the host's folders of the data root and the saves left out (the
// file named from there on), control bytes but line breaks and tabs written as "\x07".
void WriteShownText(std::FILE* pStream, const zCharA* pText, std::size_t uLength) {
  for (std::size_t i = 0; i < uLength;) {
    bool skipped = false;
    for (zUInt32 slot = 0; const zCString* pFolder = zGetShownPathFolder(slot); ++slot) {
      const std::size_t n = pFolder->GetLength();
      // Only a path below the folder loses it: a line about the folder itself names it whole.
      if (n > 1 && n < uLength - i && std::memcmp(pText + i, pFolder->GetText(), n) == 0 &&
          std::strchr(" \"':)", pText[i + n]) == nullptr) {
        i += n;
        skipped = true;
        break;
      }
    }
    if (skipped) continue;
    const unsigned char c = static_cast<unsigned char>(pText[i++]);
    if ((c < 32 && c != '\n' && c != '\t') || c == 127) std::fprintf(pStream, "\\x%02x", unsigned(c));
    else std::fputc(c, pStream);
  }
}

// One line under the stream's lock, so that lines of two threads never mix. Nothing here
// allocates: the heap's own report and a failing heap write through it. The line is made in a
// buffer of the writer's own, shared under the lock.
void WriteLogLine(const zCString* pLevelName, zSz pszFormat, std::va_list args) {
  static char s_acLine[16384];
  std::FILE* pStream = LogStream();
  flockfile(pStream);
  if (pLevelName) std::fprintf(pStream, "%s: ", pLevelName->GetText());
  std::va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(s_acLine, sizeof(s_acLine), pszFormat, copy);
  va_end(copy);
  if (length >= 0 && std::size_t(length) < sizeof(s_acLine)) WriteShownText(pStream, s_acLine, std::size_t(length));
  else std::vfprintf(pStream, pszFormat, args);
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
