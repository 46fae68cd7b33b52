#include "common/reflection/zLogLevelMetaType.h"

#include "common/reflection/zEnumMetaType.h"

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
