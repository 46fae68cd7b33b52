#include "common/reflection/zReflect.h"

zCMetaClass* zFindOrBuildMetaClass(zCMetaClass*& cache, zUInt32 classId, zFnMetaClassGetter parentGetter,
                                   void (*init)(zCMetaClass* meta), zCMetaClass* (*create)()) {
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  if (lister.IsDestroyed()) return nullptr;
  zSMetaTypeKey key;
  key.Append(classId, false);
  if (zCMetaClass* found = lister.FindByKey(key)) {
    cache = found;
    return found;
  }
  zCMetaClass* meta = create();
  // Cached before the parent is built: a class reached again while its ancestors build finds it
  // instead of building a second one.
  cache = meta;
  meta->m_ppCache = &cache;
  parentGetter();
  init(meta);
  return meta;
}
