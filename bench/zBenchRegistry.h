// The class registry of a benchmark program: the built-in types and the rows it names, built once.
#pragma once

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"

namespace zbench {

// One mark for the whole process, whatever rows each call names.
inline bool& RegistryBuilt() {
  static bool built = false;
  return built;
}

// Only the first call of a process announces and builds: the registry takes its rows once. True
// for that call.
template <zUInt N>
bool BuildRegistryOnce(const zSMetaTypeAnnouncement (&rows)[N]) {
  if (RegistryBuilt()) return false;
  RegistryBuilt() = true;
  zAnnounceBuiltinMetaTypes();
  zAnnounceMetaTypes(rows);
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  return true;
}

}  // namespace zbench
