#pragma once
// zCValueHolder: the handle through which reflection, value access and script calls exchange a
// value: its type, a pointer to it and whether the holder owns it. An owned value is destroyed
// through its type and freed when the holder is emptied; a borrowed one is left alone.

#include "common/core/zTypes.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"

#include <type_traits>

// Registered under the name script data knows it by: the argument of a delegate's method.
class zCValueHolder {
  Z_REFLECT_NAMED(zCValueHolder, "zCGoDelegateArgument", zCNullClass, 0x208c, concrete)

 public:
  // The member "Value": the held instance.
  static void StaticConstructor(zCMetaClass* meta);

  zCValueHolder() = default;
  zCValueHolder(zCMetaType* type, void* instance, bool owned) : m_pType(type), m_pInstance(instance), m_bOwned(owned) {}
  zCValueHolder(const zCValueHolder& other) { *this = other; }
  ~zCValueHolder() { Clear(); }

  // A borrowed instance is shared; an owned one is copied into a new instance of its type, so that
  // each holder owns its own.
  zCValueHolder& operator=(const zCValueHolder& other);

  // Empties the holder; an owned instance is destroyed and freed.
  void Clear();
  // Empties the holder, then lets it borrow the instance.
  void Borrow(zCMetaType* type, void* instance);
  // Empties the holder, then makes it own a copy of the source value: memory from the type's Alloc,
  // copy-constructed through the type. False, with the holder empty, when the type cannot copy.
  bool SetCopy(zCMetaType* type, const void* source);

  // The typed entries for a value whose C++ type is known: T's meta type is taken from T itself.
  // SetOwnedCopy empties the holder, then makes it own a copy of *source. With resolveDynamicClass
  // the copy is made and later destroyed through the class of the object's real type, as a getter
  // that answers a reference to a live object needs: the static type would slice a derived object
  // (or refuse, for an abstract one). A temporary filled from a by-value getter passes false: its
  // static type is exact. The answer is the copy (the object of the class recorded), null with the
  // holder empty when that class cannot copy. The source must not be the holder's own value, which
  // is released before the copy is made.
  template <class T>
  void* SetOwnedCopy(const T* source, bool resolveDynamicClass);
  // Empties the holder, then lets it borrow *value. For a pointer T = P* the holder carries the
  // pointer meta type of P and the address of the pointer slot, so that a write through the holder
  // changes the slot.
  template <class T>
  void SetReference(T* value) {
    Borrow(zTMetaTypeOf<T>(), value);
  }

  zCMetaType* GetType() const { return m_pType; }
  void* GetInstance() const { return m_pInstance; }
  bool IsOwned() const { return m_bOwned; }

  zCMetaType* m_pType = nullptr;  // a meta class, or the meta type of a pointer or a reference
  void* m_pInstance = nullptr;
  bool m_bOwned = false;
};

template <class T>
void* zCValueHolder::SetOwnedCopy(const T* source, bool resolveDynamicClass) {
  zCMetaType* type = zTMetaTypeOf<T>();
  const void* object = source;
  if (resolveDynamicClass && source) {
    zCMetaType* real = type->GetDynamicClass(source);
    // The real class's copy callback reads the object from its own start, which lies before the T
    // part when T is not the first base of the real class (an adapter's interface, for one).
    if constexpr (std::is_polymorphic_v<T>) {
      if (real != type) object = dynamic_cast<const void*>(source);
    }
    type = real;
  }
  return SetCopy(type, object) ? m_pInstance : nullptr;
}

// True when the holder has a value that can stand for a value of the type: one of the type or of a
// class derived from it, held directly or through a reference.
bool zHolderHoldsValueOf(const zCValueHolder& holder, const zCMetaType* type);
// The address of the holder's value: its instance, or the referee of a reference holder.
const void* zHolderValueAddress(const zCValueHolder& holder);

// Replaces the value at address, a value of the type, by a copy of the value at source: the copy is
// made first, so that a type that cannot copy leaves the old value as it was (false).
bool zReplaceValue(const zCMetaType& type, void* address, const void* source);

// Holders hold no pointer into themselves: arrays of them (argument lists) may move them.
Z_DECLARE_RELOCATABLE(zCValueHolder);

// A reference to one element (point, segment, handle) of a reflected value, handed out by editing
// adapters: the value, the aspect under which its adapters are looked up, and the element index.
class zCMetaElementRef {
 public:
  // A null aspect is replaced by the root aspect of the value's class.
  zCMetaElementRef(const zCValueHolder& value, zCMetaAspect* aspect, zInt32 index);
  zCMetaElementRef(const zCMetaElementRef& other) = delete;
  zCMetaElementRef& operator=(const zCMetaElementRef& other) = delete;
  virtual ~zCMetaElementRef();
  // The interface that the value's class offers under the aspect: the adapter of that interface
  // class (the class's own first, then, when inherit is set, its ancestors'), or null.
  virtual void* GetAccess(const zCMetaClass* interfaceClass, bool inherit) const;

  zPtr m_aReserved[3] = {0, 0, 0};  // list links, unused by the tools
  zCValueHolder m_oValue;
  zCMetaAspect* m_pAspect = nullptr;
  zInt32 m_iIndex = 0;
};

// Older name used by the line editing adapters.
using zCObjectElementRef = zCMetaElementRef;
