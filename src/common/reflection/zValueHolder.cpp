/*
 * Keeps a value together with its meta type, either owned on memory from that type or borrowed by
 * address. Every way of filling a holder first clears it, so an owned value is destroyed and its
 * memory freed exactly through the type that made it. The free functions look through reference
 * types to the value behind them, and zCMetaElementRef adds an aspect and index to a holder.
 */
#include "common/reflection/zValueHolder.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zPointerMetaType.h"

void zCValueHolder::StaticConstructor(zCMetaClass* meta) {
  zDeclareMetaField<zCValueHolder>(meta, 0, "Value"_zl, &zCValueHolder::m_pInstance);
}

zCValueHolder& zCValueHolder::operator=(const zCValueHolder& other) {
  if (this == &other) return *this;
  Clear();
  m_pType = other.m_pType;
  // Only an owned value is duplicated; a borrowed one is shared by address, so both holders then
  // depend on the same outside storage.
  if (other.m_bOwned && other.m_pInstance && other.m_pType) {
    void* memory = m_pType->Alloc();
    m_pInstance = m_pType->CopyConstruct(memory, other.m_pInstance);
    if (!m_pInstance) {
      // A type without a copy callback cannot be owned twice: the copy stays empty.
      m_pType->Free(memory);
      m_bOwned = false;
      return *this;
    }
    m_bOwned = true;
  } else {
    m_pInstance = other.m_pInstance;
    m_bOwned = false;
  }
  return *this;
}

void zCValueHolder::Clear() {
  if (m_bOwned && m_pInstance && m_pType) {
    m_pType->Destroy(m_pInstance);
    m_pType->Free(m_pInstance);
  }
  m_pType = nullptr;
  m_pInstance = nullptr;
  m_bOwned = false;
}

void zCValueHolder::Borrow(zCMetaType* type, void* instance) {
  Clear();
  m_pType = type;
  m_pInstance = instance;
}

// The source must not lie inside the value this holder owns, because that is destroyed before the
// copy. On failure the holder stays empty.
bool zCValueHolder::SetCopy(zCMetaType* type, const void* source) {
  Clear();
  if (!type || !source) return false;
  void* memory = type->Alloc();
  void* instance = type->CopyConstruct(memory, source);
  if (!instance) {
    type->Free(memory);
    return false;
  }
  m_pType = type;
  m_pInstance = instance;
  m_bOwned = true;
  return true;
}

namespace {

// The value type a holder carries, seen through a reference: the referee for a reference holder.
const zCMetaType* zValueTypeOf(const zCMetaType* type) {
  if (type && type->GetKind() == zMETA_KIND_REFERENCE) return static_cast<const zCReferenceMetaType*>(type)->GetTarget();
  return type;
}

}  // namespace

bool zHolderHoldsValueOf(const zCValueHolder& holder, const zCMetaType* type) {
  if (!holder.m_pInstance || !holder.m_pType || !type) return false;
  const zCMetaType* have = zValueTypeOf(holder.m_pType);
  const zCMetaType* want = zValueTypeOf(type);
  // The held type is asked, so a derived value fits a wanted base, not the reverse.
  return have && want && have->IsKindOf(want);
}

const void* zHolderValueAddress(const zCValueHolder& holder) {
  if (!holder.m_pInstance) return nullptr;
  // A reference holder's instance is a slot containing the address, so one more load reaches the
  // value.
  if (holder.m_pType && holder.m_pType->GetKind() == zMETA_KIND_REFERENCE) return *static_cast<void* const*>(holder.m_pInstance);
  return holder.m_pInstance;
}

bool zReplaceValue(const zCMetaType& type, void* address, const void* source) {
  if (!address || !source) return false;
  if (address == source) return true;
  // Copying aside first means a type that cannot be copied leaves the destination untouched, and a
  // source inside the old value is read before that value is destroyed.
  void* memory = type.Alloc();
  void* copy = type.CopyConstruct(memory, source);
  if (!copy) {
    type.Free(memory);
    return false;
  }
  type.Destroy(address);
  type.CopyConstruct(address, copy);
  type.Destroy(copy);
  type.Free(memory);
  return true;
}

zCMetaElementRef::zCMetaElementRef(const zCValueHolder& value, zCMetaAspect* aspect, zInt32 index)
    : m_oValue(value), m_pAspect(aspect), m_iIndex(index) {
  if (!m_pAspect && m_oValue.m_pType) m_pAspect = m_oValue.m_pType->GetRootAspect();
}

zCMetaElementRef::~zCMetaElementRef() { m_oValue.Clear(); }

void* zCMetaElementRef::GetAccess(const zCMetaClass* interfaceClass, bool inherit) const {
  const zCMetaType* type = m_oValue.GetType();
  if (!type) return nullptr;
  zCMetaAdapter* adapter = type->FindAdapter(interfaceClass, m_pAspect, inherit);
  return adapter ? adapter->GetInterface() : nullptr;
}
