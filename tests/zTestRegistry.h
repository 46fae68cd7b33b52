// The reflection registry of a test program: the built-in types and the rows a test file names,
// built as the program's start-up would build its own lists.
#pragma once

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaMember.h"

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

// Ids, parents, versions and member names of the program's classes are checked once, against the
// golden dump (tests/reflect/zRegistry.golden); a test that needs a class or a member for what else
// it checks finds it by name.

// The class of that name in the registry; null when none is built.
inline zCMetaClass* zTestFindClass(const char* name) {
  return zCMetaClassLister::Get().FindByNameExact(zCStringView::FromSz(name));
}

// The class's own field or property of that name, the field first; null when it has neither.
inline zCMetaMember* zTestFindOwnMember(const zCMetaClass& meta, const char* name) {
  const zCStringView wanted = zCStringView::FromSz(name);
  for (zCMetaField* field : meta.GetFields())
    if (field->GetName().Equals(wanted)) return field;
  return meta.FindPropertyByName(wanted, false);
}

// The class's own method of that name; null when it has none.
inline zCMetaMethod* zTestFindOwnMethod(const zCMetaClass& meta, const char* name) {
  for (zCMetaMethod* method : meta.GetMethods())
    if (method->GetName().Equals(zCStringView::FromSz(name))) return method;
  return nullptr;
}
