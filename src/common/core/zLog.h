#pragma once
// The program's log: one writer for every line the program prints, on the lowest floor that can
// hold it, so that a test captures any line with zSetLogStream. The platform floor reaches it
// through zsys::LogLine (platform/debug/zsysLog.h), whose sink this writer installs.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

#include <cstdio>

// The log's levels. Their reflected enumeration, which a level file's log call stores, is the
// reflection floor's (zSLogLevelMetaType, common/reflection/zLogLevelMetaType.h).
struct zSLogLevel {
  enum EType : zUInt32 { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5 };
};

// The names of the log levels Trace to Fatal, by level; the empty string past them.
inline constexpr zUInt32 zLOG_LEVEL_COUNT = 6;
const zCString& zGetLogLevelName(zUInt32 uLevel);

// Writes "<level name>: <message>" and a line feed to the log stream and flushes it, so that the
// line survives a crash that follows; a null message is written as the empty text. A level past
// Fatal writes nothing and answers false, as a level file's log call with such a level fails to
// load.
bool zLog(zSLogLevel::EType eLevel, const zCharA* pszMessage);
// The same with a printf-style message.
bool zLogF(zSLogLevel::EType eLevel, zSz pszFormat, ...) __attribute__((format(printf, 2, 3)));
// Writes a printf-style line as it stands (no level name) and a line feed, and flushes it: for the
// lines whose form is older than the levels (tool usage, statistics, "Fatal error: ...").
void zLogLine(zSz pszFormat, ...) __attribute__((format(printf, 1, 2)));
// Where log lines go (initially the standard error stream); returns the previous stream.
std::FILE* zSetLogStream(std::FILE* pStream);
