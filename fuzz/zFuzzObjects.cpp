/*
 * Finds what a loaded graph must free and which resource classes can be read back from a cooked
 * copy. The first job works on one load's objects, using the loader's record of link owners; the
 * second filters the class registry once and keeps the result for the whole process.
 */
#include "zFuzzObjects.h"

#include "common/files/zLocalText.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectCollector.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zSerializer.h"

namespace zfuzz {

void DestroyLoadedGraph(zISerializer& loader, zCObjectVectorHolder& root) {
  zCTArray<zISerializable*> reached;
  zCObjectCollector collector(reached, &root);
  collector.Collect();
  root.m_vpObjects.Clear();
  zCTArray<zISerializable*> doomed;
  // Owners are looked up for the whole list before the first delete, since deleting an owner may
  // free objects still waiting in reached.
  for (zISerializable* object : reached) {
    const zISerializable* owner = loader.GetLinkOwner(object);
    if (!owner || owner == &root) doomed.Append(object);
  }
  for (zISerializable* object : doomed) zDeleteInstance(*object->GetMetaClass(), object);
}

const zCTArray<zCMetaClass*>& CookedCopyClasses() {
  // Built on the first call and fixed afterwards, so the registry must be complete by then.
  static const zCTArray<zCMetaClass*> s_classes = [] {
    zCTArray<zCMetaClass*> derived;
    zCTArray<zCMetaClass*> classes;
    zGetDerivedMetaClasses(zIResource::GetStaticMetaClass(), derived);
    for (zCMetaClass* meta : derived) {
      // Sentence tables keep their cooked copy as files of their own, read by a target of its own.
      if (meta->HasFlags(zMETA_ABSTRACT) || !meta->m_pfnConstruct || meta->IsKindOf(zCLocalText::GetStaticMetaClass()))
        continue;
      classes.Append(meta);
    }
    return classes;
  }();
  return s_classes;
}

}  // namespace zfuzz
