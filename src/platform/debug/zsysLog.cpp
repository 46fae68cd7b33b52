/*
 * Formats each line in two passes and hands it to the installed sink, or to the standard error
 * stream when there is none.
 */
#include "platform/debug/zsysLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace zsys {

namespace {

LogSink g_sink = nullptr;

}  // namespace

void SetLogSink(LogSink sink) { g_sink = sink; }

void LogLine(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list measure;
  // Measuring uses up an argument list, so it works on a copy and leaves args for the second pass.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string line(length > 0 ? std::size_t(length) : 0u, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
  va_end(args);
  if (g_sink != nullptr) {
    g_sink(line.c_str());
    return;
  }
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace zsys
