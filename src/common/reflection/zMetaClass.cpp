/*
 * Keeps the process-wide list of type descriptions and gives each meta class its place in the
 * class tree, its attached records and its object operations. Order matters while a class is set
 * up: the parent link decides whether the defaults include an aspect, and a member takes the
 * root's aspect as it stands when it is attached. Objects pass through Alloc, Construct, Destroy
 * and Free, where a missing callback ends in a logged refusal instead of a call. Teardown takes
 * the links apart before it deletes the records they join.
 */
#include "common/reflection/zMetaClass.h"

#include "common/core/zHeap.h"
#include "common/core/zLog.h"

#include <cstdio>
#include <cstring>
#include <new>

// ---------------------------------------------------------------------------------------------------
// Type keys

void zSMetaTypeKey::Append(zUInt32 code, bool isConst) {
  if (m_u8Count >= kMaxCodes) return;
  m_auCodes[m_u8Count] = code;
  // The const bit has the same index as the code. Appending 13 as non-const and then 2000 as const
  // gives the codes {13, 2000}, the mask binary 10 and the count 2.
  const zUInt16 bit = zUInt16(1u << m_u8Count);
  m_u16ConstMask = isConst ? zUInt16(m_u16ConstMask | bit) : zUInt16(m_u16ConstMask & ~bit);
  ++m_u8Count;
}

void zSMetaTypeKey::AppendKey(const zSMetaTypeKey& other) {
  // Const bits move with their codes: bit 0 of the other key lands at this key's current count, so
  // after one existing code it becomes bit 1.
  for (zUInt32 i = 0; i < other.m_u8Count && i < kMaxCodes; ++i) Append(other.m_auCodes[i], (other.m_u16ConstMask >> i) & 1u);
}

bool operator==(const zSMetaTypeKey& a, const zSMetaTypeKey& b) {
  // All eight slots are compared, used or not, so unused slots must stay zero for equal types to
  // give equal keys.
  if (std::memcmp(a.m_auCodes, b.m_auCodes, sizeof(a.m_auCodes)) != 0) return false;
  return (a.m_u16ConstMask & 0xFFu) == (b.m_u16ConstMask & 0xFFu);
}

// ---------------------------------------------------------------------------------------------------
// Meta types

void zReportMetaRefusal(const zCMetaType& type, const char* operation, const char* reason) {
  const zCString& name = type.GetName();
  zLogF(zSLogLevel::Error, "%s refused for the type \"%s\" (id 0x%x): %s", operation, name.GetText(),
        unsigned(type.GetId()), reason);
}

namespace {
// Trivially constructed, so types built by static initialisers of any unit find it ready.
constinit zSMetaTypeList g_MetaTypeList;
}  // namespace

zSMetaTypeList* zGetMetaTypeList() { return g_MetaTypeList.m_uCount ? &g_MetaTypeList : nullptr; }

zCMetaType::zCMetaType(zUInt32 id, bool isConst) {
  m_uId = id;
  m_uFlags = zMETA_TYPE | (isConst ? zMETA_CONST : 0u);
  // Each type joins at the tail and remembers the list it joined, which the destructor needs to
  // take it out again.
  m_pTypeList = &g_MetaTypeList;
  m_pPrevType = g_MetaTypeList.m_pLast;
  if (m_pPrevType) m_pPrevType->m_pNextType = this;
  else g_MetaTypeList.m_pFirst = this;
  g_MetaTypeList.m_pLast = this;
  ++g_MetaTypeList.m_uCount;
}

zCMetaType::~zCMetaType() {
  // A neighbour's link is patched where there is a neighbour, and the list's first or last pointer
  // where there is none, so removal works at either end and for a sole entry.
  if (!m_pTypeList) return;
  if (m_pPrevType) m_pPrevType->m_pNextType = m_pNextType;
  else m_pTypeList->m_pFirst = m_pNextType;
  if (m_pNextType) m_pNextType->m_pPrevType = m_pPrevType;
  else m_pTypeList->m_pLast = m_pPrevType;
  --m_pTypeList->m_uCount;
  m_pTypeList = nullptr;
}

void zCMetaType::SetIdAndName(zUInt32 id, const zCStringView& name) {
  m_uId = id;
  SetName(name);
}

void zCMetaType::AppendTypeKey(zSMetaTypeKey& key) const { key.Append(m_uId, HasFlags(zMETA_CONST)); }
void zCMetaType::AppendName(zCStringW& out) const { out.Append(zCStringView(m_sName)); }
void zCMetaType::AppendName(zCString& out) const { out.Append(m_sName); }
void zCMetaType::AppendDisplayName(zCStringW& out) const { out.Append(zCStringView(GetDisplayName())); }
void zCMetaType::AppendDisplayName(zCString& out) const { out.Append(GetDisplayName()); }

void* zCMetaType::Alloc() const {
  const zSMetaSizeAlign sa = GetSizeAlign();
  // A size or alignment of 0, which the base GetSizeAlign reports, is raised to 1 for the request.
  // Failure throws, so a null answer from an override means a refusal and not a lack of memory.
  void* memory = zAllocAligned(sa.m_uSize ? sa.m_uSize : 1, sa.m_uAlignment ? sa.m_uAlignment : 1);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void zCMetaType::Free(void* memory) const { zFree(memory); }

void* zCMetaType::Construct(void* memory) const {
  zReportMetaRefusal(*this, "Construct", "the type has no constructor");
  return nullptr;
}

void* zCMetaType::CopyConstruct(void* memory, const void* source) const {
  zReportMetaRefusal(*this, "CopyConstruct", "the type has no copy constructor");
  return nullptr;
}

void zCMetaType::Destroy(void* instance) const { zReportMetaRefusal(*this, "Destroy", "the type has no destructor"); }

bool zCMetaType::Equals(const void* a, const void* b) const {
  if (!a || !b) return a == b;
  // A type that reports size 0 compares no bytes, so two non-null instances of it count as equal.
  return std::memcmp(a, b, GetSizeAlign().m_uSize) == 0;
}

// ---------------------------------------------------------------------------------------------------
// Meta classes

zCMetaClass::zCMetaClass() : zCMetaType(0, false) {}

zCMetaClass::zCMetaClass(zUInt32 id, bool native) : zCMetaType(id, false) {
  SetFlags(native ? zMETA_NATIVE : 0u, zMETA_DEFAULTS | zMETA_ABSTRACT | zMETA_NATIVE);
}

// Clear and the destructor share one non-virtual routine. Running it a second time finds empty
// arrays and lists, so an explicit Clear may come before destruction.
zCMetaClass::~zCMetaClass() { ClearClass(); }

void zCMetaClass::Clear() { ClearClass(); }

namespace {

// Every record is cleared, but one with the static flag is not deleted, because its storage does
// not belong to the class. Emptying the array afterwards leaves no pointers to deleted records.
template <class T>
void zDeleteOwnedRecords(zCTArray<T*>& records) {
  for (T* record : records) {
    record->Clear();
    if (!record->HasFlags(zMETA_STATIC)) delete record;
  }
  records.Clear();
}

}  // namespace

void zCMetaClass::ClearClass() {
  ClearItem();
  // The children are not touched: at teardown they may already be gone.
  m_oChildren = zSMetaChildList();
  // The chain runs through the same records that the field and property arrays hold, so it is
  // taken apart before those arrays delete them. The next pointer is read first because the
  // member's own link is then emptied.
  for (zCMetaMember* member = m_pMemberChain; member;) {
    zCMetaMember* next = member->m_pNextInChain;
    member->m_pNextInChain = nullptr;
    member = next;
  }
  m_pMemberChain = nullptr;
  zDeleteOwnedRecords(m_aFields);
  zDeleteOwnedRecords(m_aProperties);
  zDeleteOwnedRecords(m_aMethods);
  zDeleteOwnedRecords(m_aReserved);
  zDeleteOwnedRecords(m_aAspects);
  while (zCMetaAdapter* adapter = m_oAdapters.m_pLast) {
    // The adapter is taken off the tail and its links are emptied before it is cleared or deleted,
    // so the list never holds an adapter that is already gone.
    m_oAdapters.m_pLast = adapter->m_pPrevious;
    if (m_oAdapters.m_pLast) m_oAdapters.m_pLast->m_pNext = nullptr;
    else m_oAdapters.m_pFirst = nullptr;
    --m_oAdapters.m_uCount;
    adapter->m_pPrevious = adapter->m_pNext = nullptr;
    adapter->m_pList = nullptr;
    adapter->Clear();
    if (!adapter->HasFlags(zMETA_STATIC)) delete adapter;
  }
}

void zCMetaClass::AppendTypeKey(zSMetaTypeKey& key) const { key.Append(m_uId, false); }

bool zCMetaClass::IsKindOf(const zCMetaType* type) const {
  // The walk starts at the class itself, so a class is a kind of itself; a null argument matches
  // nothing.
  for (const zCMetaClass* c = this; c; c = c->m_pParent) {
    if (c == type) return true;
  }
  return false;
}

zCMetaAspect* zCMetaClass::GetRootAspect() const {
  // Reads the root's aspects as they are now, so the answer is null until the root has been given
  // one.
  const zCMetaClass* root = this;
  while (root->m_pParent) root = root->m_pParent;
  return root->m_aAspects.GetCount() ? root->m_aAspects[0] : nullptr;
}

zCMetaAdapter* zCMetaClass::FindAdapter(const zCMetaClass* interfaceClass, const zCMetaAspect* aspect, bool searchParents) const {
  for (const zCMetaClass* c = this; c; c = searchParents ? c->m_pParent : nullptr) {
    for (zCMetaAdapter* adapter = c->m_oAdapters.m_pLast; adapter; adapter = adapter->m_pPrevious) {
      // The aspect is compared as given: null finds only adapters stored with a null aspect and
      // does not stand for the root aspect, as it does in AddAdapter. Walking from the tail lets a
      // later adapter win over an earlier one with the same interface and aspect.
      if (adapter->m_pAspect == aspect && adapter->GetInterfaceMetaClass() == interfaceClass) return adapter;
    }
  }
  return nullptr;
}

void* zCMetaClass::Alloc() const {
  if (m_uSize == 0) {
    zReportMetaRefusal(*this, "Alloc", "the class holds no object (size 0)");
    return nullptr;
  }
  return zCMetaType::Alloc();
}

zCMetaClass* zCMetaClass::GetDynamicClass(const void* instance) const {
  // Without a class-of callback, or for a null instance, the answer is the static class the
  // question was put to.
  if (m_pfnClassOf && instance) return m_pfnClassOf(instance);
  return const_cast<zCMetaClass*>(this);
}

// Loaders create objects from class ids read from files: a class that must not or cannot be built
// answers null instead of running a missing or forbidden callback.
void* zCMetaClass::Construct(void* memory) const {
  if (!memory) {
    zReportMetaRefusal(*this, "Construct", "no memory was given");
    return nullptr;
  }
  if (HasFlags(zMETA_ABSTRACT)) {
    zReportMetaRefusal(*this, "Construct", "the class is abstract");
    return nullptr;
  }
  if (!m_pfnConstruct) {
    zReportMetaRefusal(*this, "Construct", "the class cannot be default-constructed");
    return nullptr;
  }
  return m_pfnConstruct(memory);
}

void* zCMetaClass::CopyConstruct(void* memory, const void* source) const {
  if (!memory || !source) {
    zReportMetaRefusal(*this, "CopyConstruct", "no memory or no source was given");
    return nullptr;
  }
  if (!m_pfnCopy) {
    zReportMetaRefusal(*this, "CopyConstruct", "the class cannot be copied");
    return nullptr;
  }
  return m_pfnCopy(memory, source);
}

void zCMetaClass::Destroy(void* instance) const {
  if (!instance) return;
  if (!m_pfnDestroy) {
    zReportMetaRefusal(*this, "Destroy", "the class has no destructor");
    return;
  }
  m_pfnDestroy(instance);
}

void zCMetaClass::Assign(void* target, const void* source) const {
  if (!target || !source) {
    zReportMetaRefusal(*this, "Assign", "no target or no source was given");
    return;
  }
  if (!m_pfnAssign) {
    zReportMetaRefusal(*this, "Assign", "the class has no assign entry");
    return;
  }
  m_pfnAssign(target, source);
}

bool zCMetaClass::Equals(const void* a, const void* b) const {
  // The missing callback is checked before the pointers, so without one even two nulls compare as
  // false, unlike in the base type.
  if (!m_pfnEquals) {
    zReportMetaRefusal(*this, "Equals", "the class has no comparison");
    return false;
  }
  if (!a || !b) return a == b;
  return m_pfnEquals(a, b);
}

void zCMetaClass::MarkDefaultsGiven() {
  SetFlags(zMETA_DEFAULTS, 0);
  SetIcon(zMETA_DEFAULT_CLASS_ICON);
}

void zCMetaClass::InitDefaults() {
  MarkDefaultsGiven();
  // The parent must be linked before this runs, or a derived class would pass for a root and get
  // an aspect of its own. Id 0 makes the aspect take an automatic id.
  if (!m_pParent) {
    zCMetaAspect* aspect = AddAspect(new zCMetaAspect(), zMETA_DEFAULT_ASPECT_NAME, 0);
    aspect->m_bDefault = true;
  }
}

void zCMetaClassBase::InitDefaults() { MarkDefaultsGiven(); }

void zCMetaClass::GetAllMembers(zCTArray<zCMetaMember*>& out, bool withParents) const {
  // The parent's members are appended first, and whatever the caller already had in the array
  // stays in front of them.
  if (withParents && m_pParent) m_pParent->GetAllMembers(out, true);
  // The chain holds the newest member first: filling from the end puts them in declaration order.
  // Never more slots than the class lists fields and properties, whatever the chain holds.
  const zUInt listed = m_aFields.GetCount() + m_aProperties.GetCount();
  zUInt n = 0;
  for (zCMetaMember* member = m_pMemberChain; member && n < listed; member = member->m_pNextInChain) ++n;
  if (n == 0) return;
  const zUInt start = out.GetCount();
  out.Resize(start + n);
  zUInt slot = start + n;
  // With 2 entries already present and the chain C, B, A, n is 3 and slot starts at 5: C goes to
  // 4, B to 3 and A to 2. The earlier loop counted the same links, so this one stops before the
  // chain runs out.
  for (zCMetaMember* member = m_pMemberChain; slot > start; member = member->m_pNextInChain) out[--slot] = member;
}

void zCMetaClass::PropagateIcon() {
  // An icon equal to the default counts as having none, even if it was set explicitly.
  const bool hasOwn = !GetIcon().Equals(zMETA_DEFAULT_CLASS_ICON);
  for (zCMetaClass* child = m_oChildren.m_pLast; child; child = child->m_pPreviousSibling) {
    // The child gets its icon before the recursion, so a grandchild that still shows the default
    // receives it in turn. A child with its own icon keeps it and passes that one down instead.
    if (hasOwn && child->GetIcon().Equals(zMETA_DEFAULT_CLASS_ICON)) child->SetIcon(GetIcon());
    child->PropagateIcon();
  }
}

void zCMetaClass::LinkUnder(zCMetaClass* parent) {
  // The parent must not be null, and nothing here leaves an earlier child list, so a class is to
  // be linked once.
  zSMetaChildList& list = parent->m_oChildren;
  m_pParent = parent;
  m_pOwningList = &list;
  m_pPreviousSibling = list.m_pLast;
  m_pNextSibling = nullptr;
  if (list.m_pLast) list.m_pLast->m_pNextSibling = this;
  else list.m_pFirst = this;
  list.m_pLast = this;
  ++list.m_uCount;
}

zCMetaAttribute* zCMetaClass::FindAttribute(zUInt32 key) const {
  for (const zCMetaClass* c = this; c; c = c->m_pParent) {
    // The nearest class wins: an attribute on the class hides one with the same key on an
    // ancestor.
    if (zCMetaAttribute* attribute = c->FindOwnAttribute(key)) return attribute;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Attaching members

namespace {

void zAttach(zCMetaClass* owner, zCMetaAttachable* record, const zCStringView& name, zUInt32 id, const zCStringView& defaultName) {
  record->SetOwner(owner);
  // An id given by the caller comes first, then the one the record already has, then an automatic
  // one; names follow the same order. Automatic ids are negative numbers stored unsigned, so -1
  // becomes 0xFFFFFFFF. One is taken only when needed, so its value depends on the order of
  // attachment.
  if (id != 0) record->SetId(id);
  else if (record->GetId() == 0) record->SetId(zUInt32(zTakeMetaMemberId()));
  if (!name.IsEmpty()) record->SetName(name);
  else if (record->GetName().IsEmpty()) record->SetName(defaultName);
}

}  // namespace

zCMetaMember* zCMetaClass::LinkMember(zCMetaMember* member) {
  zAttach(this, member, zEmptyViewA, 0, "<unnamed meta member>"_zl);
  // Linking at the head makes the chain newest first, which GetAllMembers reverses. The aspect is
  // read once here and does not follow later changes at the root.
  member->m_pNextInChain = m_pMemberChain;
  m_pMemberChain = member;
  member->m_pAspect = GetRootAspect();
  return member;
}

zCMetaMember* zCMetaClass::AddReservedMember(zCMetaMember* member) {
  zAttach(this, member, zEmptyViewA, 0, "<unnamed meta member>"_zl);
  m_aReserved.Append(member);
  return member;
}

zCMetaField* zCMetaClass::AddField(zCMetaField* field) {
  LinkMember(field);
  // The array keeps declaration order and is also what ClearClass deletes from; the chain only
  // links the records.
  m_aFields.Append(field);
  return field;
}

zCMetaProperty* zCMetaClass::AddProperty(zCMetaProperty* property) {
  LinkMember(property);
  m_aProperties.Append(property);
  return property;
}

zCMetaMethod* zCMetaClass::AddMethod(zCMetaMethod* method) {
  // Methods stay off the member chain, so they get no aspect here and GetAllMembers does not
  // return them.
  zAttach(this, method, zEmptyViewA, 0, "<unnamed meta member>"_zl);
  m_aMethods.Append(method);
  return method;
}

zCMetaAdapter* zCMetaClass::AddAdapter(zCMetaAdapter* adapter, const zCStringView& name, zCMetaAspect* aspect, zUInt32 id) {
  // The default is resolved at once, so the adapter stores a null aspect if the root has none yet.
  adapter->m_pAspect = aspect ? aspect : GetRootAspect();
  zAttach(this, adapter, name, id, "<unnamed meta adapter>"_zl);
  adapter->m_pList = &m_oAdapters;
  adapter->m_pPrevious = m_oAdapters.m_pLast;
  adapter->m_pNext = nullptr;
  if (m_oAdapters.m_pLast) m_oAdapters.m_pLast->m_pNext = adapter;
  else m_oAdapters.m_pFirst = adapter;
  m_oAdapters.m_pLast = adapter;
  ++m_oAdapters.m_uCount;
  return adapter;
}

zCMetaAspect* zCMetaClass::AddAspect(zCMetaAspect* aspect, const zCStringView& name, zUInt32 id) {
  zAttach(this, aspect, name, id, "<unnamed aspect>"_zl);
  m_aAspects.Append(aspect);
  return aspect;
}

// ---------------------------------------------------------------------------------------------------
// Class-tree queries

zCMetaClass* zCMetaClass::GetCommonBase(zCMetaClass* a, zCMetaClass* b) {
  // Only a climbs, since IsKindOf already looks through all ancestors of b. With A under X under
  // R, and B under R, a goes from A to X to R, where B is a kind of R and R is the answer. If a
  // reaches its root without a match, the two swap roles once; the climb on the other side then
  // ends with a null a.
  while (a && b) {
    if (a->IsKindOf(b)) return b;
    if (b->IsKindOf(a)) return a;
    if (a->m_pParent) {
      a = a->m_pParent;
    } else {
      zCMetaClass* up = b->m_pParent;
      b = a;
      a = up;
    }
  }
  return nullptr;
}

// A null argument comes back as null.
zCMetaClass* zCMetaClass::GetRoot(zCMetaClass* meta) {
  while (meta && meta->m_pParent) meta = meta->m_pParent;
  return meta;
}

zCMetaClass* zCreateMetaClass() { return new zCMetaClass(); }
zCMetaClass* zCreateMetaClassBase() { return new zCMetaClassBase(); }

void* zNewInstance(const zCMetaType& type) {
  void* memory = type.Alloc();
  // Null here means the type refused, for example a class of size 0.
  if (!memory) return nullptr;
  void* instance = type.Construct(memory);
  if (!instance) type.Free(memory);
  return instance;
}

void zDeleteInstance(const zCMetaType& type, void* instance) {
  if (!instance) return;
  // The memory is released even when Destroy is refused. The pointer must be the start of the
  // block Alloc gave, because Free receives it unchanged.
  type.Destroy(instance);
  type.Free(instance);
}

void zShortTypeName(zCString& text) {
  zCString shortened;
  for (zUInt32 i = 0; i < text.GetLength(); ++i) {
    const zCharA c = text[i];
    if (c != '&' && c != '*') shortened.AppendChar(c);
  }
  // Only a whole name is replaced: "zFloat*" becomes "float", while "const zInt&" becomes "const
  // zInt" and stays so.
  if (shortened.Equals("zSz"_zl)) shortened = "string"_zl;
  else if (shortened.Equals("zInt"_zl) || shortened.Equals("zUInt"_zl)) shortened = "int"_zl;
  else if (shortened.Equals("zFloat"_zl)) shortened = "float"_zl;
  else if (shortened.Equals("zBool"_zl)) shortened = "bool"_zl;
  text = shortened;
}

// ---------------------------------------------------------------------------------------------------
// Member ids and groups

namespace {
zInt32 g_iNextMemberId = -1;
}

// The first call gives -1, the next -2. After a reset the same ids are handed out again.
zInt32 zTakeMetaMemberId() { return g_iNextMemberId--; }
void zResetMetaMemberIds() { g_iNextMemberId = -1; }

zCString& zCurrentMemberGroup() {
  // The string is created on first use and never deleted, so the returned reference stays valid
  // while static objects are destroyed at exit. Callers share this one string and can change it.
  static zCString* s_pGroup = new zCString();
  return *s_pGroup;
}
