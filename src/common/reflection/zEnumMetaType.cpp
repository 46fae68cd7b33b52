/*
 * Implements enumeration meta types and the functions that declare them. A getter calls
 * zFindOrBuildEnumMetaType, which reuses a registered type or builds one and registers it together
 * with its declaring routine. That routine names the type and appends value records, which
 * FindValue later searches. ReadValue and WriteValue move numbers between raw memory and zInt32,
 * choosing the width from the type's size.
 */
#include "common/reflection/zEnumMetaType.h"

#include <cstring>

zCEnumMetaType::zCEnumMetaType(zUInt32 id, zCMetaClass* parent) : zCMetaClass(id, true) {
  m_pParent = parent;
  // Four bytes is the starting size; zFindOrBuildEnumMetaType replaces it with the declared one.
  SetSizeAlign(4, 4);
}

zCEnumMetaType::~zCEnumMetaType() { DeleteValues(); }

void zCEnumMetaType::Clear() {
  zCMetaClass::Clear();
  DeleteValues();
}

// Records flagged static are not owned here, so they are dropped from the list but not deleted.
// Emptying the array makes a second call harmless, as when the destructor runs after Clear.
void zCEnumMetaType::DeleteValues() {
  for (zCMetaEnumValue* value : m_aValues) {
    if (!value->HasFlags(zMETA_STATIC)) delete value;
  }
  m_aValues.Clear();
}

void* zCEnumMetaType::Construct(void* memory) const {
  if (!memory) return nullptr;
  std::memset(memory, 0, GetSize());
  return memory;
}

void* zCEnumMetaType::CopyConstruct(void* memory, const void* source) const {
  if (!memory || !source) return nullptr;
  const zUInt32 size = GetSize();
  std::memcpy(memory, source, size == 1 || size == 2 ? size : 4);
  return memory;
}

zCMetaEnumValue* zCEnumMetaType::AddValue(zUInt32 memberId, zInt32 value, const zCStringView& name, const zCStringView& label) {
  auto* record = new zCMetaEnumValue();
  record->SetId(memberId);
  record->m_iValue = value;
  record->SetName(name);
  if (!label.IsEmpty()) record->SetLabel(label);
  m_aValues.Append(record);
  return record;
}

zInt32 zCEnumMetaType::ReadValue(const void* address) const {
  switch (GetSize()) {
    case 1: {
      zInt8 v;
      std::memcpy(&v, address, 1);
      return v;
    }
    case 2: {
      zInt16 v;
      std::memcpy(&v, address, 2);
      return v;
    }
    default: {
      zInt32 v;
      // Copying bytes puts no alignment demand on the address.
      std::memcpy(&v, address, 4);
      return v;
    }
  }
}

void zCEnumMetaType::WriteValue(void* address, zInt32 value) const {
  switch (GetSize()) {
    case 1: {
      // Narrowing keeps the low 8 bits: 200 is stored as 0xC8, which ReadValue returns as -56.
      const zInt8 v = zInt8(value);
      std::memcpy(address, &v, 1);
      break;
    }
    case 2: {
      const zInt16 v = zInt16(value);
      std::memcpy(address, &v, 2);
      break;
    }
    default:
      std::memcpy(address, &value, 4);
      break;
  }
}

// Searches in declaration order, so of two names sharing a number the one declared earlier is
// returned.
zCMetaEnumValue* zCEnumMetaType::FindValue(zInt32 value) const {
  for (zCMetaEnumValue* record : m_aValues) {
    if (record->m_iValue == value) return record;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Declaring enumerations

void zIEnumSuperType::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Enum super type"_zl); }

zCMetaClass* zFindOrBuildEnumMetaType(zCMetaClass*& cache, zUInt32 classId, zUInt32 size, zFnStaticConstructor declare) {
  if (zIsBuiltMetaClass(cache)) return cache;
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  if (lister.IsDestroyed()) return nullptr;
  // A type already registered under this id is taken as it is; size and declare are then ignored.
  if (zCMetaClass* found = lister.FindById(classId)) {
    cache = found;
    return found;
  }
  auto* meta = new zCEnumMetaType(classId, zIEnumSuperType::GetStaticMetaClass());
  meta->SetSizeAlign(size, size);
  cache = meta;
  meta->m_ppCache = &cache;
  lister.Register(meta, declare);
  // Once classes have been initialised, a type registered this late needs its defaults set here.
  if (lister.HasInitializedClasses()) meta->InitDefaults();
  return meta;
}

void zNameEnumMetaType(zCMetaClass* meta, const zCStringView& name, const zCStringView& label) {
  meta->SetName(name);
  meta->SetLabel(label);
}

zCMetaEnumValue* zDeclareEnumValue(zCMetaClass* meta, zUInt32 memberId, zInt32 value, const zCStringView& name) {
  // The cast also yields null for a null meta, so nothing is appended then.
  auto* type = dynamic_cast<zCEnumMetaType*>(meta);
  return type ? type->AddValue(memberId, value, name) : nullptr;
}

zCMetaEnumValue* zDeclareEnumValue(zCMetaClass* meta, zUInt32 memberId, zInt32 value, const zCStringView& name,
                                   const zCStringView& label) {
  auto* type = dynamic_cast<zCEnumMetaType*>(meta);
  return type ? type->AddValue(memberId, value, name, label) : nullptr;
}
