#pragma once
// What a load may change of an object, kept so that a load that fails part-way gives the object
// back as it was. Loaders read values straight into the object's members, and a failure can come
// after some were written (the binary end word is read only after the object's Serialize), so the
// object is saved to memory before the load and read back from there when the load fails. Any
// class is served this way, whatever its members are. The objects it links are saved with it: on a
// restore those it owns (claimed, zISerializer::ClaimLinkedObject) are made anew, as the failed
// load may have destroyed them, and links to the others point to the same objects as before.
// An object that the loader was told is fresh (zISerializer::SetFreshTarget) is not saved: its
// class makes it again on a restore, as it was when the load began.

#include "common/core/zArray.h"
#include "common/streams/zMemoryStream.h"
#include "common/reflection/zSerializable.h"

class zISerializer;

class zCLoadSnapshot {
 public:
  // Saves the object as the loader will read it (the same data and state passes). Nothing is kept
  // for a loader that is itself putting an object back, or when the object cannot be saved.
  // Nothing is saved either for the loader's fresh object when its class can make it again.
  zCLoadSnapshot(zISerializable* object, const zISerializer& loader);
  zCLoadSnapshot(const zCLoadSnapshot&) = delete;
  zCLoadSnapshot& operator=(const zCLoadSnapshot&) = delete;

  // Reads the kept object back; false when nothing was kept or the reading failed.
  bool Restore();

 private:
  zISerializable* m_pObject = nullptr;
  zCMemoryStream m_oData;
  zCTArray<zISerializable*> m_aLinked;  // the objects the copy links, in its table's order
  bool m_bTaken = false;
  bool m_bMakeAgain = false;
  const zCMetaClass* m_pClass = nullptr;  // the class that makes a fresh object again
  bool m_bFlags[3] = {};
};
