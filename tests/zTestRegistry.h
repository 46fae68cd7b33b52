// The reflection registry of a test program: the built-in types and the rows a test file names,
// built once per process as the program's start-up would build its own lists.
#pragma once

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"

// Announces the built-in types and the rows, builds the meta classes and runs their static
// constructors. Answers true on the call that built the registry, false on later calls, so that
// the caller can add what goes with the classes (resource managers, say) once.
inline bool zBuildTestRegistry(const zSMetaTypeAnnouncement* pRows, zUInt uCount) {
  static bool s_bBuilt = false;
  if (s_bBuilt) return false;
  s_bBuilt = true;
  zAnnounceBuiltinMetaTypes();
  zAnnounceMetaTypes(pRows, uCount);
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  return true;
}

template <zUInt N>
bool zBuildTestRegistry(const zSMetaTypeAnnouncement (&rows)[N]) {
  return zBuildTestRegistry(rows, N);
}
