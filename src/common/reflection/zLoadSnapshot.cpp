#include "common/reflection/zLoadSnapshot.h"

#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zObjectCollector.h"

namespace {

constexpr zSz kSnapshotRootName = "Snapshot";

// The passes decide which members a Serialize routine carries: the copy must carry the same ones
// as the load it stands in for.
void CopyPasses(zISerializer& to, const bool (&flags)[3]) {
  to.m_bFlag0 = flags[0];
  to.m_bFlag1 = flags[1];
  to.m_bFlag2 = flags[2];
}

// Whether the class that made the object can destroy it and construct it again in the same
// memory. The object must answer that class too: a class named by mistake, which would build
// another object over it, leaves it to the copy.
bool CanMakeAgain(const zISerializable& object, const zCMetaClass* madeBy) {
  return madeBy && object.GetMetaClass() == madeBy && !madeBy->HasFlags(zMETA_ABSTRACT) && madeBy->m_pfnConstruct &&
         madeBy->m_pfnDestroy;
}

}  // namespace

zCLoadSnapshot::zCLoadSnapshot(zISerializable* object, const zISerializer& loader) : m_pObject(object) {
  if (!object || loader.IsRestoring()) return;
  if (object == loader.GetFreshTarget() && CanMakeAgain(*object, loader.GetFreshTargetClass())) {
    m_pClass = loader.GetFreshTargetClass();
    m_bTaken = m_bMakeAgain = true;
    return;
  }
  m_bFlags[0] = loader.m_bFlag0;
  m_bFlags[1] = loader.m_bFlag1;
  m_bFlags[2] = loader.m_bFlag2;
  // The binary form carries every kind of value (the text form has no wide texts).
  zCBinarySaver saver;
  // The copy is part of putting the object back: a Serialize that a save lets change its object
  // must leave it as the load will find it.
  saver.SetRestoring(true);
  CopyPasses(saver, m_bFlags);
  m_bTaken = saver.Open(m_oData) && saver.SerializeRoot(object, kSnapshotRootName);
  saver.CloseFile();
  if (m_bTaken) m_aLinked = saver.GetObjectTable();
  if (!m_bTaken) m_oData.Resize(0);
}

bool zCLoadSnapshot::Restore() {
  if (!m_bTaken) return false;
  if (m_bMakeAgain) {
    m_pClass->Destroy(m_pObject);
    return m_pClass->Construct(m_pObject) == m_pObject;
  }
  m_oData.Rewind();
  // The copy is the program's own, not input: what fails here is the load's damage, told by the
  // load that failed.
  zCLoadReportsMuted held;
  zCBinaryLoader loader;
  loader.SetRestoring(true);
  CopyPasses(loader, m_bFlags);
  if (!loader.Open(m_oData) || !loader.SerializeRoot(m_pObject, kSnapshotRootName)) return false;
  zRelinkUnownedTableObjects(loader, m_aLinked);
  return true;
}
