#pragma once
// The log level as a member type: the reflected enumeration that a level file's log call stores.

#include "common/core/zLog.h"
#include "common/reflection/zMetaTypeOf.h"

// The reflected enumeration "zSLogLevel::EType" ("Log level"), type id 2000: the six levels in
// order, value ids 2001 to 2006, each labelled with the level's name. It accepts any stored
// number; the users of a level check its range.
struct zSLogLevelMetaType {
  static constexpr zUInt32 kClassId = 2000;
  static inline zCMetaClass* s_pMetaClass = nullptr;
  static zCMetaClass* GetStaticMetaClass();
  // Names and labels the type, then declares the values.
  static void StaticConstructor(zCMetaClass* meta);
};

template <>
struct zTMetaTypeTraits<zSLogLevel::EType> {
  static zCMetaType* Get() { return zSLogLevelMetaType::GetStaticMetaClass(); }
};
