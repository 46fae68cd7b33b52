/*
 * Supplies the reflected log-level enumeration on request: the getter hands the shared enum
 * builder the cached pointer, the type id, the size of the enum and the constructor that fills in
 * the description.
 */
#include "common/reflection/zLogLevelMetaType.h"

#include "common/reflection/zEnumMetaType.h"

zCMetaClass* zSLogLevelMetaType::GetStaticMetaClass() {
  return zFindOrBuildEnumMetaType(s_pMetaClass, kClassId, zUInt32(sizeof(zSLogLevel::EType)), &StaticConstructor);
}

void zSLogLevelMetaType::StaticConstructor(zCMetaClass* meta) {
  zNameEnumMetaType(meta, "zSLogLevel::EType"_zl, "Log level"_zl);
  // The id, here 2001, is separate from the stored number, which is the enumerator's own value.
  zDeclareEnumValue(meta, 2001, zSLogLevel::Trace, "zSLogLevel::Trace"_zl, "Trace"_zl);
  zDeclareEnumValue(meta, 2002, zSLogLevel::Debug, "zSLogLevel::Debug"_zl, "Debug"_zl);
  zDeclareEnumValue(meta, 2003, zSLogLevel::Info, "zSLogLevel::Info"_zl, "Info"_zl);
  zDeclareEnumValue(meta, 2004, zSLogLevel::Warn, "zSLogLevel::Warn"_zl, "Warn"_zl);
  zDeclareEnumValue(meta, 2005, zSLogLevel::Error, "zSLogLevel::Error"_zl, "Error"_zl);
  zDeclareEnumValue(meta, 2006, zSLogLevel::Fatal, "zSLogLevel::Fatal"_zl, "Fatal"_zl);
}
