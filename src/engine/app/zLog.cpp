/*
 * Writes log lines to a replaceable stream and describes the log levels to the reflection system.
 */
#include "engine/app/zLog.h"

#include "common/reflection/zEnumMetaType.h"
#include "engine/app/zValueUtils.h"

namespace {

std::FILE* g_pLogStream = nullptr;  // null: the standard error stream, which is no constant

}  // namespace

zCMetaClass* zSLogLevel::GetStaticMetaClass() {
  return zFindOrBuildEnumMetaType(s_pMetaClass, kClassId, zUInt32(sizeof(EType)), &StaticConstructor);
}

void zSLogLevel::StaticConstructor(zCMetaClass* meta) {
  zNameEnumMetaType(meta, "zSLogLevel::EType"_zl, "Log level"_zl);
  zDeclareEnumValue(meta, 2001, Trace, "zSLogLevel::Trace"_zl, "Trace"_zl);
  zDeclareEnumValue(meta, 2002, Debug, "zSLogLevel::Debug"_zl, "Debug"_zl);
  zDeclareEnumValue(meta, 2003, Info, "zSLogLevel::Info"_zl, "Info"_zl);
  zDeclareEnumValue(meta, 2004, Warn, "zSLogLevel::Warn"_zl, "Warn"_zl);
  zDeclareEnumValue(meta, 2005, Error, "zSLogLevel::Error"_zl, "Error"_zl);
  zDeclareEnumValue(meta, 2006, Fatal, "zSLogLevel::Fatal"_zl, "Fatal"_zl);
}

bool zLog(zSLogLevel::EType eLevel, const zCharA* pszMessage) {
  // Fatal, 5, still passes; 6 returns here before anything is written.
  if (zUInt32(eLevel) > zSLogLevel::Fatal) return false;
  std::FILE* pStream = g_pLogStream ? g_pLogStream : stderr;
  // Null is replaced by empty text because "%s" with a null pointer is undefined.
  std::fprintf(pStream, "%s: %s\n", zGetLogLevelName(eLevel).GetText(), pszMessage ? pszMessage : "");
  std::fflush(pStream);
  return true;
}

std::FILE* zSetLogStream(std::FILE* pStream) {
  // The stored null is turned into stderr, so the caller gets a stream it can write to or hand
  // back later. Passing null as the new stream returns the log to stderr.
  std::FILE* pPrevious = g_pLogStream ? g_pLogStream : stderr;
  g_pLogStream = pStream;
  return pPrevious;
}
