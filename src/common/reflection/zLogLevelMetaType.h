#pragma once
// The log level as a member type: the reflected enumeration that a level file's log call stores.

#include "common/core/zLog.h"
#include "common/reflection/zMetaTypeOf.h"

template <>
struct zTMetaTypeTraits<zSLogLevel::EType> {
  static zCMetaType* Get() { return zSLogLevel::GetStaticMetaClass(); }
};
