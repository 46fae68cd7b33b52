// The reflection registry of a test program: the built-in types and the rows a test file names,
// built as the program's start-up would build its own lists.
#pragma once

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"

// Counts the registries a test program has made: zTestRegistryReset.cpp adds one after each test,
// so helpers that prepare classes once per registry can tell a new one from the one they prepared.
inline zUInt32& zTestRegistryGeneration() {
  static zUInt32 s_uGeneration = 0;
  return s_uGeneration;
}

// Announces the built-in types and the rows, builds the meta classes and runs their static
// constructors. Answers true on the call that built the registry, false while it stands, so that
// the caller can add what goes with the classes (resource managers, say) once per registry: a
// program linking zTestRegistryReset.cpp gets a new registry for each test.
inline bool zBuildTestRegistry(const zSMetaTypeAnnouncement* pRows, zUInt uCount) {
  if (zCMetaClassLister::Get().HasInitializedClasses()) return false;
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
