#pragma once
// Base of the objects kept on a stack of owned objects. A pushed object is asked whether it may
// enter; one that refuses is popped and destroyed again. Objects live in the engine heap and are
// destroyed with delete, which gives their memory back to it.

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
  zCStopPointStack* m_pOwner;  // set when the object is pushed
};
