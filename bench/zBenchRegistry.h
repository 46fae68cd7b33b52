// The reflection registry of a benchmark program: the built-in types and the given classes,
// initialised with their static constructors run, once per process.
#pragma once

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"

namespace zbench {

// One mark for the whole process, whatever rows each call names: the registry takes its rows once.
inline bool& RegistryBuilt() {
  static bool built = false;
  return built;
}

// Only the first call of a process announces and builds; true for that call.
template <size_t N>
bool BuildRegistry(const zSMetaTypeAnnouncement (&rows)[N]) {
  if (RegistryBuilt()) return false;
  RegistryBuilt() = true;
  zAnnounceBuiltinMetaTypes();
  zAnnounceMetaTypes(rows, N);
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  return true;
}

}  // namespace zbench
