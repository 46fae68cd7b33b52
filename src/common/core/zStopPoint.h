#pragma once
// Base of the objects kept on a stack of owned objects. A pushed object is asked whether it may
// enter; one that refuses is popped and destroyed again. Objects live in the engine heap and are
// destroyed with delete, which gives their memory back to it.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/core/zString.h"

#include <new>

class zCStopPointStack;

class zIStopPoint {
public:
  zIStopPoint() : m_pOwner(nullptr) {}
  virtual ~zIStopPoint() {}

  virtual zCString GetName() const { return zCString(); }
  // Asked when the object is pushed: false sends it away again.
  virtual bool Activate() = 0;
  virtual void Execute() = 0;
  // Whether the object is a stop point; plain objects are not.
  virtual bool IsStopPoint() const { return false; }

  zCStopPointStack* GetOwner() const { return m_pOwner; }

  static void* operator new(zSize uSize) {
    void* p = zAlloc(uSize);
    if (!p) throw std::bad_alloc();
    return p;
  }
  static void operator delete(void* p) { zFree(p); }

protected:
  friend class zCStopPointStack;
  zCStopPointStack* m_pOwner;  // set when the object is pushed
};

// The stop point itself: it always enters and marks a place on the stack that later objects are
// stacked above.
class zCStopPoint : public zIStopPoint {
public:
  zCString GetName() const override { return zCString("StopPoint"); }
  bool Activate() override { return true; }
  void Execute() override {}
  bool IsStopPoint() const override { return true; }
};

// A stack that owns its objects. Header-only: the engine heap and arrays sit above this layer.
class zCStopPointStack {
public:
  zCStopPointStack() = default;
  zCStopPointStack(const zCStopPointStack&) = delete;
  zCStopPointStack& operator=(const zCStopPointStack&) = delete;
  // The objects still on the stack are destroyed, the top first.
  ~zCStopPointStack() {
    while (m_aObjects.GetCount() != 0) DestroyDownTo(m_aObjects.GetCount() - 1);
  }

  // Takes ownership of the object, stacks it and asks it to enter. An object that refuses is
  // destroyed again, with every object stacked above it meanwhile, and Push answers false. When it
  // stays and the top is no stop point, a new stop point is pushed above it.
  bool Push(zIStopPoint* pObject) {
    if (!pObject) return false;
    pObject->m_pOwner = this;
    m_aObjects.Append(pObject);
    if (!pObject->Activate()) {
      const zUInt index = IndexOf(pObject);
      if (index < m_aObjects.GetCount()) DestroyDownTo(index);
      return false;
    }
    if (m_aObjects.GetCount() != 0 && !m_aObjects.GetLast()->IsStopPoint()) Push(new zCStopPoint);
    return true;
  }

  zUInt GetCount() const { return m_aObjects.GetCount(); }
  zIStopPoint* Get(zUInt index) const { return index < m_aObjects.GetCount() ? m_aObjects[index] : nullptr; }
  zIStopPoint* GetTop() const { return m_aObjects.GetCount() ? m_aObjects.GetLast() : nullptr; }

private:
  zUInt IndexOf(const zIStopPoint* pObject) const {
    for (zUInt i = m_aObjects.GetCount(); i-- > 0;)
      if (m_aObjects[i] == pObject) return i;
    return m_aObjects.GetCount();
  }
  // Destroys the objects from the top down to the index, that one included.
  void DestroyDownTo(zUInt index) {
    while (m_aObjects.GetCount() > index) {
      zIStopPoint* pTop = m_aObjects.GetLast();
      m_aObjects.RemoveLast();
      delete pTop;
    }
  }

  zCTArray<zIStopPoint*> m_aObjects;
};
