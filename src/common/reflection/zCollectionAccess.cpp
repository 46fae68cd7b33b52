/*
 * Answers questions about an array held in a value holder by passing the array's address on to its
 * buffer meta class. Callers start at zFindCollectionAccess.
 */
#include "common/reflection/zCollectionAccess.h"

#include "common/reflection/zContainerMetaClass.h"

void zICollectionAccess::GetItemLabel(const zCValueHolder& value, zInt index, zCString& out) const {
  if (m_pfnItemLabel) {
    m_pfnItemLabel(value, index, out);
    return;
  }
  out = zFormatCollectionItemLabel(index);
}

zUInt zCBufferCollectionAccess::GetCount(const zCValueHolder& value) const {
  return m_pBuffer ? m_pBuffer->GetElementCount(zHolderValueAddress(value)) : 0;
}

zCMetaType* zCBufferCollectionAccess::GetItemType() const { return m_pBuffer ? m_pBuffer->GetElementType() : nullptr; }

zCMetaMember* zCBufferCollectionAccess::GetNamingMember(const zCValueHolder& value) const {
  const zCMetaType* type = value.GetType();
  // GetParent belongs to class types, hence the kind check before the cast. The search starts at
  // the parent because the property sits on the buffer, not on the array's own class.
  if (!type || type->GetKind() != zMETA_KIND_CLASS) return nullptr;
  const zCMetaClass* parent = static_cast<const zCMetaClass*>(type)->GetParent();
  return parent ? parent->FindPropertyById(zMEMBERID_BUFFER_OBJECTS, false) : nullptr;
}

void zCBufferCollectionAccess::GetItem(const zCValueHolder& value, zInt index, zCValueHolder& out) const {
  void* array = const_cast<void*>(zHolderValueAddress(value));
  // A negative index must be stopped before the cast turns it into a huge unsigned one. An index
  // past the end comes back null from GetElement, and out then borrows a null item.
  void* item = m_pBuffer && index >= 0 ? m_pBuffer->GetElement(array, zUInt(index)) : nullptr;
  out.Borrow(GetItemType(), item);
}

zICollectionAccess* zFindCollectionAccess(const zCMetaType* type) {
  if (!type) return nullptr;
  zCMetaAdapter* adapter = type->FindAdapter(zICollectionAccess::GetStaticMetaClass(), type->GetRootAspect(), true);
  return adapter ? static_cast<zICollectionAccess*>(adapter->GetInterface()) : nullptr;
}
