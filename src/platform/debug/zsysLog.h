#pragma once
// The platform floor's way into the program's log. The log writer sits on the core floor, which
// this floor may not include, so the writer installs itself here as the sink; a program without
// the writer (the platform's own tests) gets its lines on the standard error stream, as the
// writer would write them.

namespace zsys {

// Receives one line without its line feed.
using LogSink = void (*)(const char* line);
// Null puts the standard error stream back.
void SetLogSink(LogSink sink);

// Formats one line and hands it to the sink.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace zsys
