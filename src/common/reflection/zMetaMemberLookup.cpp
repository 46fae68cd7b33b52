// The member lookups of zCMetaClass: linear scans of the class's small arrays, then of each
// ancestor's when asked. A member declared twice is found as the first one.

#include "common/reflection/zMetaClass.h"

namespace {

// Each lookup starts at the class itself and climbs m_pParent, so a class's own record hides an
// ancestor's with the same id, and a search that finds nothing answers null. The by-id lookups for
// fields, properties, methods and aspects share this scan, while adapters form a linked list and
// are walked separately. The combined lookups are built on the single-kind ones, and the visiting
// and collecting functions follow the same climb without stopping at a match.
template <class T>
T* zFindInArray(const zCTArray<T*>& records, zUInt32 id) {
  for (T* record : records) {
    if (record->GetId() == id) return record;
  }
  return nullptr;
}

}  // namespace

zCMetaField* zCMetaClass::FindFieldById(zUInt32 id, bool searchParents) const {
  // With searchParents false the step yields null, so the loop body runs once, for this class
  // alone.
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    if (zCMetaField* field = zFindInArray(c->m_aFields, id)) return field;
  }
  return nullptr;
}

// Matches only the exact start of a field: an array field at offset 16 with 4-byte elements is
// found by 16, not by 20. Offsets are compared as stored at every level, with no adjustment for
// where a base lies in the derived object.
zCMetaField* zCMetaClass::FindFieldByOffset(zUInt32 offset) const {
  for (const zCMetaClass* c = this; c; c = c->m_pParent) {
    for (zCMetaField* field : c->m_aFields) {
      if (field->m_uOffset == offset) return field;
    }
  }
  return nullptr;
}

zCMetaProperty* zCMetaClass::FindPropertyById(zUInt32 id, bool searchParents) const {
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    if (zCMetaProperty* property = zFindInArray(c->m_aProperties, id)) return property;
  }
  return nullptr;
}

zCMetaMethod* zCMetaClass::FindMethodById(zUInt32 id, bool searchParents) const {
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    if (zCMetaMethod* method = zFindInArray(c->m_aMethods, id)) return method;
  }
  return nullptr;
}

zCMetaAdapter* zCMetaClass::FindAdapterById(zUInt32 id, bool searchParents) const {
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    // The walk runs from the tail backwards, so of two adapters with one id in the same class the
    // one nearer the tail is answered.
    for (zCMetaAdapter* adapter = c->m_oAdapters.m_pLast; adapter; adapter = adapter->m_pPrevious) {
      if (adapter->GetId() == id) return adapter;
    }
  }
  return nullptr;
}

zCMetaAspect* zCMetaClass::FindAspectById(zUInt32 id, bool searchParents) const {
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    if (zCMetaAspect* aspect = zFindInArray(c->m_aAspects, id)) return aspect;
  }
  return nullptr;
}

// Always climbs the whole chain. FindMember does not look in m_aReserved, so reserved members are
// reached by id only through here.
zCMetaMember* zCMetaClass::FindReservedMember(zUInt32 id) const {
  for (const zCMetaClass* c = this; c; c = c->m_pParent) {
    if (zCMetaMember* member = zFindInArray(c->m_aReserved, id)) return member;
  }
  return nullptr;
}

zCMetaMember* zCMetaClass::FindFieldOrProperty(zUInt32 id, bool searchParents) const {
  if (zCMetaField* field = FindFieldById(id, searchParents)) return field;
  return FindPropertyById(id, searchParents);
}

// Kind outranks depth: each kind is searched through the whole chain before the next is tried.
// With searchParents set, a grandparent's field with id 7 is answered before this class's own
// method with id 7.
zCMetaAttachable* zCMetaClass::FindMember(zUInt32 id, bool searchParents) const {
  if (zCMetaField* field = FindFieldById(id, searchParents)) return field;
  if (zCMetaProperty* property = FindPropertyById(id, searchParents)) return property;
  if (zCMetaMethod* method = FindMethodById(id, searchParents)) return method;
  if (zCMetaAdapter* adapter = FindAdapterById(id, searchParents)) return adapter;
  return FindAspectById(id, searchParents);
}

zCMetaProperty* zCMetaClass::FindPropertyByName(const zCStringView& name, bool searchParents) const {
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    for (zCMetaProperty* property : c->m_aProperties) {
      // The whole name must match. A property declared through zNewMetaProperty with a setter is
      // named like "GetRadius/SetRadius", so "GetRadius" alone misses it.
      if (property->GetName().Equals(name)) return property;
    }
  }
  return nullptr;
}

// Methods of the class come before its ancestors', and an ancestor's method is still visited when
// a derived class has one with the same id. The callback returns nothing, so it cannot end the
// walk early.
void zCMetaClass::ForEachMethod(void (*callback)(void* userData, zCMetaMethod* method), void* userData,
                                bool searchParents) const {
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    for (zCMetaMethod* method : c->m_aMethods) callback(userData, method);
  }
}

void zCMetaClass::ForEachChainMember(void (*callback)(void* userData, zCMetaMember* member), void* userData,
                                     bool searchParents) const {
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    // The next link is read after the callback returns, so the callback must leave the member
    // alive and its m_pNextInChain intact.
    for (zCMetaMember* member = c->m_pMemberChain; member; member = member->m_pNextInChain) callback(userData, member);
  }
}

// Appends to whatever out already holds, and keeps repeats.
void zCMetaClass::CollectAspects(zCTArray<zCMetaAspect*>& out) const {
  for (const zCMetaClass* c = this; c; c = c->m_pParent) {
    for (zCMetaAspect* aspect : c->m_aAspects) out.Append(aspect);
  }
}

void zCMetaClass::CollectAdapterAspects(zCTArray<zCMetaAspect*>& out) const {
  for (const zCMetaClass* c = this; c; c = c->m_pParent) {
    for (zCMetaAdapter* adapter = c->m_oAdapters.m_pLast; adapter; adapter = adapter->m_pPrevious) {
      zUInt at = 0;
      // The check covers all of out, including entries the caller put there, so an aspect shared
      // by several adapters is added once.
      if (!out.Find(adapter->m_pAspect, &at)) out.Append(adapter->m_pAspect);
    }
  }
}
