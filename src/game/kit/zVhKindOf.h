#pragma once
// Class-kind tests of the game: whether an object's class is T or derives from T, asked of the
// reflection (the object's own meta class, then IsKindOf against T's). They cost two virtual calls
// and allocate nothing.
//
// A game class's named test is made with one line after the class, naming the class without its
// "zCVh" prefix:
//   Z_VH_KIND_TEST(MainMenuGs)   // zVhIsMainMenuGs(p): is p a zCVhMainMenuGs?

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflect.h"

// Null answers false, so that a test of an optional pointer needs no check of its own.
template <class T, class TObject>
inline bool zVhIsKindOf(const TObject* pObject) {
  return pObject && pObject->GetMetaClass()->IsKindOf(zTMetaClassOf<T>());
}

#define Z_VH_KIND_TEST(NAME) \
  template <class TObject>   \
  inline bool zVhIs##NAME(const TObject* pObject) { return zVhIsKindOf<zCVh##NAME>(pObject); }
