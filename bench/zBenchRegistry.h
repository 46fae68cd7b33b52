// The reflection registry of a benchmark program: the built-in types and the given classes,
// initialised with their static constructors run, once per process.
#pragma once

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClassLister.h"

namespace zbench {

template <size_t N>
void BuildRegistry(const zSMetaTypeAnnouncement (&rows)[N]) {
  static bool s_bBuilt = false;
  if (s_bBuilt) return;
  s_bBuilt = true;
  zAnnounceBuiltinMetaTypes();
  zAnnounceMetaTypes(rows, N);
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

}  // namespace zbench
