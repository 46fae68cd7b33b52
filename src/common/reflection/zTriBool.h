#pragma once
// Reflected small values of the core: the three-state boolean and the typed value reference.

#include "common/reflection/zReflect.h"

// A boolean that may also say "neither": 0 false, 1 true, 2 leave as it is (the default).
class zCTriBool {
  Z_REFLECT_OBJECT(zCTriBool, zCNullClass, 0x5b17385, concrete)
 public:
  static constexpr zInt32 kFalse = 0;
  static constexpr zInt32 kTrue = 1;
  static constexpr zInt32 kNeither = 2;

  // The editor shows the value as three exclusive check boxes, "Default", "True" and "False".
  static void StaticConstructor(zCMetaClass* meta);
  bool UiGetIsDefault() const { return m_iValue == kNeither; }
  bool UiGetIsTrue() const { return m_iValue == kTrue; }
  bool UiGetIsFalse() const { return m_iValue == kFalse; }
  // Checking a box stores its value; unchecking one leaves the value to the box checked next.
  void UiSetIsDefault(bool bSet) { Store(bSet, kNeither); }
  void UiSetIsTrue(bool bSet) { Store(bSet, kTrue); }
  void UiSetIsFalse(bool bSet) { Store(bSet, kFalse); }

  zCTriBool() : m_iValue(kNeither) {}
  // Instances are destroyed through the meta class, which deletes by this type's pointer.
  virtual ~zCTriBool() = default;
  explicit zCTriBool(zInt32 iValue) : m_iValue(iValue) {}
  zCTriBool(const zCTriBool& other) : m_iValue(other.m_iValue) {}
  zCTriBool& operator=(const zCTriBool& other) {
    m_iValue = other.m_iValue;
    return *this;
  }

  zInt32 m_iValue;

 private:
  void Store(bool bSet, zInt32 iValue) {
    if (bSet) m_iValue = iValue;
  }
};

class zISerializer;

// The member visitor of a three-state value saved as an unsigned 32-bit number under the name, one
// indentation level deeper. A loaded number outside the three states fails and leaves the value
// as it was.
bool zSerializeTriBool(zISerializer& serializer, zCTriBool& value, zSz name);

// A reference to a reflected value: the instance and the meta class it is an instance of. It has
// no virtual table, so its meta class is always its own.
class zCTypedPtr {
  Z_REFLECT(zCTypedPtr, zCNullClass, 17, concrete)
 public:
  static void StaticConstructor(zCMetaClass* meta) { meta->SetFlags(0x4u, 0u); }

  zCTypedPtr() : m_pInstance(nullptr), m_pMetaClass(nullptr) {}
  zCTypedPtr(void* pInstance, zCMetaClass* pMetaClass) : m_pInstance(pInstance), m_pMetaClass(pMetaClass) {}
  zCTypedPtr(const zCTypedPtr&) = default;
  zCTypedPtr& operator=(const zCTypedPtr&) = default;

  void* m_pInstance;
  zCMetaClass* m_pMetaClass;
};
