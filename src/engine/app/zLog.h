#pragma once
// The engine's log: its levels, reflected for the editor and the level files, and the routine that
// writes one line per message to the log stream.

#include "common/core/zTypes.h"
#include "common/reflection/zMetaTypeOf.h"

#include <cstdio>

struct zSLogLevel {
  enum EType : zUInt32 { Trace = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5 };

  // The reflected enumeration "zSLogLevel::EType" ("Log level"), type id 2000: the six levels in
  // order, value ids 2001 to 2006, each labelled with the level's name. It accepts any stored
  // number; the users of a level check its range.
  static constexpr zUInt32 kClassId = 2000;
  static inline zCMetaClass* s_pMetaClass = nullptr;
  static zCMetaClass* GetStaticMetaClass();
  // Names and labels the type, then declares the values.
  static void StaticConstructor(zCMetaClass* meta);
};

template <>
struct zTMetaTypeTraits<zSLogLevel::EType> {
  static zCMetaType* Get() { return zSLogLevel::GetStaticMetaClass(); }
};

// Writes "<level name>: <message>" and a line feed to the log stream and flushes it, so that the
// line survives a crash that follows; a null message is written as the empty text. A level past
// Fatal writes nothing and answers false, as a level file's log call with such a level fails to
// load.
bool zLog(zSLogLevel::EType eLevel, const zCharA* pszMessage);
// Where log lines go (initially the standard error stream); returns the previous stream.
std::FILE* zSetLogStream(std::FILE* pStream);
