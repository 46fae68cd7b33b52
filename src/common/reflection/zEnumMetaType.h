#pragma once
// The meta type of a reflected enumeration: a class-like native type of 1, 2 or 4 bytes whose values
// are listed as records (name, label, member id, numeric value) in declaration order. The code that
// declares an enumeration builds, fills and registers it.

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflect.h"

// The common parent of every enumeration's meta type ("Enum super type"); it has no members.
class zIEnumSuperType {
  Z_REFLECT_OBJECT(zIEnumSuperType, zCNullClass, 1754, abstract)

 public:
  virtual ~zIEnumSuperType() = default;
  // Sets the label.
  static void StaticConstructor(zCMetaClass* meta);
};

// One value of an enumeration.
class zCMetaEnumValue : public zCMetaItem {
 public:
  zCMetaEnumValue() { SetFlags(zMETA_TYPE | zMETA_CALLABLE, 0); }
  zInt GetKind() const override { return zMETA_KIND_ENUM_VALUE; }

  zInt32 m_iValue = 0;
};

class zCEnumMetaType : public zCMetaClass {
 public:
  // Native (0x20), neither defaults done nor abstract; its parent is the enumeration super type's
  // meta class (null when there is none), whose root aspect it reports.
  zCEnumMetaType(zUInt32 id, zCMetaClass* parent);
  ~zCEnumMetaType() override;
  void Clear() override;

  bool IsKindOf(const zCMetaType* type) const override { return type == this; }
  bool IsSameType(const zCMetaType* type) const override { return type == this; }
  // Stores a zero of the enumeration's size; copies 1, 2 or 4 bytes (4 for any other size).
  void* Construct(void* memory) const override;
  void* CopyConstruct(void* memory, const void* source) const override;
  void Destroy(void* instance) const override {}
  bool Equals(const void* a, const void* b) const override { return zCMetaType::Equals(a, b); }
  // The declaring code passes the size twice: the second argument is both size and alignment.
  void SetSizeAlign(zUInt32 size, zUInt32 alignment) override { zCMetaClass::SetSizeAlign(alignment, alignment); }

  // Appends a value record; without a label the record stays unlabelled.
  zCMetaEnumValue* AddValue(zUInt32 memberId, zInt32 value, const zCStringView& name, const zCStringView& label);
  zCMetaEnumValue* AddValue(zUInt32 memberId, zInt32 value, const zCStringView& name) {
    return AddValue(memberId, value, name, zEmptyViewA);
  }
  // The value stored at the address with the enumeration's size, sign-extended from 1 and 2 bytes.
  zInt32 ReadValue(const void* address) const;
  void WriteValue(void* address, zInt32 value) const;
  // The first record with the numeric value, or null.
  zCMetaEnumValue* FindValue(zInt32 value) const;
  zUInt GetValueCount() const { return m_aValues.GetCount(); }
  zCMetaEnumValue* GetValueRecord(zUInt index) const { return index < m_aValues.GetCount() ? m_aValues[index] : nullptr; }

  zCTArray<zCMetaEnumValue*> m_aValues;

 private:
  void DeleteValues();
};

// Declaring an enumeration. Its getter finds the meta type by class id or builds one of the given
// size under zIEnumSuperType and registers it with the static constructor that declares it; that
// constructor names and labels the type (zNameEnumMetaType), then declares each value in order.
zCMetaClass* zFindOrBuildEnumMetaType(zCMetaClass*& cache, zUInt32 classId, zUInt32 size, zFnStaticConstructor declare);
void zNameEnumMetaType(zCMetaClass* meta, const zCStringView& name, const zCStringView& label);
// The value with its member id, numeric value and qualified name ("zSLogLevel::Trace"), appended
// to the type's values; the second form also labels it. Null when meta is not an enumeration.
zCMetaEnumValue* zDeclareEnumValue(zCMetaClass* meta, zUInt32 memberId, zInt32 value, const zCStringView& name);
zCMetaEnumValue* zDeclareEnumValue(zCMetaClass* meta, zUInt32 memberId, zInt32 value, const zCStringView& name,
                                   const zCStringView& label);
