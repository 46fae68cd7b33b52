#pragma once
// One frame updater per object class and scene: the 3D objects of a class that currently need work
// each frame (emitting emitters, trails, ropes, animated objects) register in their scene's
// updater list, and one updater of that class calls them all. The updater exists while it holds an
// object; the frame-updater list owns it from its insertion on.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"

#include <functional>

// T: the object class; iPriority: the updater's place in the list; pfnStep: what one object does
// per frame (a member function of T or a function taking T& first, then the time pair); uClassId:
// the key by which the list finds the updater.
template <class T, zInt32 iPriority, auto pfnStep, zUInt32 uClassId = T::kClassId>
class zCTClassUpdater : public zIFrameUpdater {
 public:
  static constexpr zInt32 kPriority = iPriority;
  static constexpr zUInt32 kKey = uClassId;

  zCTClassUpdater() = default;
  zCTClassUpdater(const zCTClassUpdater&) = delete;
  zCTClassUpdater& operator=(const zCTClassUpdater&) = delete;

  // The updater of the class in the list, or null.
  static zCTClassUpdater* Find(const zCFrameUpdaters& list) {
    return static_cast<zCTClassUpdater*>(list.FindByIdAndPriority(uClassId, iPriority));
  }

  // Appends the object to the class's updater, which is made on the first registration; an object
  // registered twice is held twice. Returns the object's slot.
  static zUInt32 Register(zCFrameUpdaters& list, T* pObject) {
    zCTClassUpdater* pNode = Find(list);
    if (!pNode) {
      pNode = zNewFrameUpdater<zCTClassUpdater>();
      pNode->SetPriority(iPriority);
      pNode->SetId(uClassId);
      list.Insert(pNode);
    }
    const zUInt32 uSlot = pNode->m_apObjects.GetCount();
    pNode->m_apObjects.Append(pObject);
    return uSlot;
  }

  // Removes the object's first entry. An updater left without objects goes at once when it is not
  // walking its objects; inside its walk (an object leaving from its own step) it goes when the walk
  // ends empty, so that the walk never outlives its updater. Callers that know they run inside the
  // walk say so with bDeferred; the outcome is the same.
  static void Unregister(zCFrameUpdaters& list, T* pObject, bool bDeferred = false) {
    (void)bDeferred;
    zCTClassUpdater* pNode = Find(list);
    if (!pNode) return;
    pNode->RemoveObject(pObject);
    if (!pNode->m_apObjects.IsEmpty() || pNode->IsWalking()) return;
    list.Remove(pNode);
    zDeleteHeapObject(pNode);
  }

  // Calls every object once, in registration order. The count is read on every pass, so objects
  // appended meanwhile are called in the same frame; an object removed meanwhile moves the index
  // back when it stood before it, so that none is skipped.
  void Update(const zSTimePair* pTime) override {
    m_iIteration = 0;
    while (zUInt32(m_iIteration) < m_apObjects.GetCount()) {
      T* pObject = m_apObjects[zUInt32(m_iIteration)];
      ++m_iIteration;
      std::invoke(pfnStep, *pObject, pTime);
    }
    m_iIteration = -1;
    // Emptied during the walk: the list unlinks and frees the updater once this call returns. An
    // object that joined after the last one left keeps it.
    if (m_apObjects.IsEmpty() && GetList() && GetList()->GetCurrent() == this) GetList()->RequestRemoval();
  }

  // Removes the object's first entry; nothing happens when it is not held.
  void RemoveObject(T* pObject) {
    zUInt uIndex;
    if (!m_apObjects.Find(pObject, &uIndex)) return;
    if (IsWalking() && zInt32(uIndex) < m_iIteration) --m_iIteration;
    m_apObjects.RemoveAt(uIndex);
  }

  bool IsWalking() const { return m_iIteration != -1; }
  const zCTArray<T*>& GetObjects() const { return m_apObjects; }

 private:
  zCTArray<T*> m_apObjects;
  zInt32 m_iIteration = -1;  // the next object to call while walking
};

// The name under which the scenes' per-class groups are known elsewhere.
template <class T, zInt32 iPriority, auto pfnStep, zUInt32 uClassId = T::kClassId>
using zCTypedGroupUpdater = zCTClassUpdater<T, iPriority, pfnStep, uClassId>;
