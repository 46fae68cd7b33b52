/*
 * Builds, links, compares and reads the cursors through which generic code reaches reflected
 * values. Visit makes unlinked member cursors for a field; zLinkChildCursor hangs a cursor under a
 * parent and refreshes its holder through the member. zReadCursorValue, zFindCursorUnits and
 * zAllCursorsHaveValue then follow that parent pointer to find the enclosing instance or units.
 * Parents, children and siblings refer to each other by plain pointers, so a member cursor takes
 * itself out of the chain when it is destroyed.
 */
#include "common/reflection/zValueCursor.h"

namespace {

// An explicit aspect wins. With none given, an empty holder has no type to ask, so the result
// stays null.
zCMetaAspect* RootAspectOf(const zCValueHolder& value, zCMetaAspect* aspect) {
  if (aspect) return aspect;
  return value.GetType() ? value.GetType()->GetRootAspect() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Value cursors

zCValueCursor::zCValueCursor(const zCValueHolder& value, zCMetaAspect* aspect, zUInt32 extra)
    : m_oValue(value), m_pAspect(RootAspectOf(value, aspect)), m_uExtra(extra) {}

zCValueCursor::zCValueCursor(const zCValueCursor& other)
    : m_oValue(other.m_oValue), m_pAspect(other.m_pAspect), m_uExtra(other.m_uExtra) {}

zCValueCursor& zCValueCursor::operator=(const zCValueCursor& other) {
  zAssignCursor(*this, other);
  return *this;
}

zCValueCursor::~zCValueCursor() { m_oValue.Clear(); }

void* zCValueCursor::GetAccess(const zCMetaClass* interfaceClass, bool searchParents) const {
  const zCMetaType* type = m_oValue.GetType();
  if (!type || !interfaceClass) return nullptr;
  // The adapter is only the lookup result; callers get the interface object behind it, and null
  // covers an untyped holder, a null interface class and a missing adapter alike.
  zCMetaAdapter* adapter = type->FindAdapter(interfaceClass, m_pAspect, searchParents);
  return adapter ? adapter->GetInterface() : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Member cursors

zCMemberCursor::zCMemberCursor(const zCValueHolder& value, zCMetaAspect* aspect, zUInt32 extra, const zCMetaMember* member,
                               zInt32 index)
    : zCValueCursor(value, aspect, extra), m_pMember(member), m_iIndex(index) {
  m_aVisitorWords[1] = zPtr(member);
}

zCMemberCursor::zCMemberCursor(const zCValueCursor& value, const zCMetaMember* member, zInt32 index)
    : zCValueCursor(value), m_pMember(member), m_iIndex(index) {
  m_aVisitorWords[1] = zPtr(member);
}

zCMemberCursor::zCMemberCursor(const zCMemberCursor& other)
    : zCValueCursor(other), m_pMember(other.m_pMember), m_iIndex(other.m_iIndex) {}

zCMemberCursor::~zCMemberCursor() { Unlink(); }

void zCMemberCursor::Unlink() {
  // Children are detached, not deleted, because they belong to whoever owns their cursor array.
  // The next pointer is read first, since the loop clears it in the child.
  for (zCMemberCursor* child = m_oChildren.m_pFirst; child;) {
    zCMemberCursor* next = child->m_pNextSibling;
    child->m_pParent = nullptr;
    child->m_pPreviousSibling = child->m_pNextSibling = nullptr;
    child->m_pOwningList = nullptr;
    child = next;
  }
  m_oChildren = zSCursorChildList();
  // Closes the gap in the parent's list. Taking B out of A, B, C makes A and C neighbours and the
  // count 2; taking out the first or last cursor moves the list's own end pointer instead.
  if (zSCursorChildList* list = m_pOwningList) {
    if (m_pPreviousSibling) m_pPreviousSibling->m_pNextSibling = m_pNextSibling;
    else list->m_pFirst = m_pNextSibling;
    if (m_pNextSibling) m_pNextSibling->m_pPreviousSibling = m_pPreviousSibling;
    else list->m_pLast = m_pPreviousSibling;
    --list->m_uCount;
  }
  m_pOwningList = nullptr;
  m_pPreviousSibling = m_pNextSibling = nullptr;
  m_pParent = nullptr;
}

void* zCMemberCursor::GetAccess(const zCMetaClass* interfaceClass, bool searchParents) const {
  if (m_pMember && interfaceClass) {
    zCMetaAdapter* own = m_pMember->FindAdapter(interfaceClass->GetId());
    // An adapter of the member counts only under exactly this cursor's aspect; otherwise the
    // lookup falls through to the value type, where searchParents applies.
    if (own && own->GetAspect() == m_pAspect) return own->GetInterface();
  }
  return zCValueCursor::GetAccess(interfaceClass, searchParents);
}

void zCMemberCursor::Set(const zCValueHolder& value, zCMetaAspect* aspect, zUInt32 extra, const zCMetaMember* member,
                         zInt32 index) {
  // The caller may pass this cursor's own holder to change just the other fields, so the copy is
  // skipped then.
  if (&value != &m_oValue) m_oValue = value;
  // Resolved from the holder after it was replaced, so a null aspect follows the new type and not
  // the previous one.
  m_pAspect = RootAspectOf(m_oValue, aspect);
  m_uExtra = extra;
  m_pMember = member;
  m_iIndex = index;
}

void zCMemberCursor::SetBorrowed(void* address, zCMetaType* type, zCMetaAspect* aspect, zUInt32 extra,
                                 const zCMetaMember* member, zInt32 index) {
  // The holder is marked as not owning, so assigning it copies just the address. The memory at
  // that address must outlive the cursor's use of it.
  const zCValueHolder borrowed(type, address, false);
  Set(borrowed, aspect, extra, member, index);
}

// ---------------------------------------------------------------------------------------------------
// Cursors below a value

void zCMetaField::Visit(void* instance, zCTArray<zCMemberCursor*>& cursors) const {
  zCMetaType* type = GetType();
  const zInt count = GetElementCount(instance);
  // A negative count yields one cursor with index -1 for the member as a whole. A count of 3
  // yields indexes 0, 1 and 2, and a count of 0 appends nothing. The cursors come out without a
  // parent.
  if (count < 0) {
    auto* cursor = new zCMemberCursor();
    cursor->SetBorrowed(GetAddress(instance, -1), type, nullptr, 0, this, -1);
    cursors.Append(cursor);
    return;
  }
  for (zInt i = 0; i < count; ++i) {
    auto* cursor = new zCMemberCursor();
    cursor->SetBorrowed(GetAddress(instance, i), type, nullptr, 0, this, zInt32(i));
    cursors.Append(cursor);
  }
}

void zAppendIndexedCursors(const zCValueHolder& value, zCMetaAspect* aspect, zUInt count, zCTArray<zCValueCursor*>& out) {
  // Every cursor names the same collection value; only the extra word tells the elements apart, so
  // a count of 3 gives 0, 1 and 2.
  for (zUInt i = 0; i < count; ++i) out.Append(new zCValueCursor(value, aspect, zUInt32(i)));
}

void zAppendRecordCursors(const zSValueCursorRecord* records, zUInt count, zCTArray<zCValueCursor*>& out) {
  for (zUInt i = 0; i < count; ++i) out.Append(new zCValueCursor(records[i].m_oValue, records[i].m_pAspect, records[i].m_uExtra));
}

const zCValueHolder& zPrepareAccessorValue(const zCValueHolder& value, const zCTArray<zFnValueCheck>& checks,
                                           zCValueHolder& copy) {
  if (checks.IsEmpty()) return value;
  // The checks take a mutable holder, so they work on the copy and the caller's value is not
  // replaced by them.
  copy = value;
  for (zFnValueCheck check : checks) {
    // Stopping is not reported: if the checks answer 1, 0, the third never runs and the copy is
    // returned as the second left it.
    if (check(copy) != 1) break;
  }
  return copy;
}

// ---------------------------------------------------------------------------------------------------
// Cursor operations

void zAssignCursor(zCValueCursor& destination, const zCValueCursor& source) {
  if (&destination == &source) return;
  destination.m_oValue = source.m_oValue;
  destination.m_pAspect = source.m_pAspect;
  destination.m_uExtra = source.m_uExtra;
}

void zAssignCursor(zCMemberCursor& destination, const zCMemberCursor& source) {
  // The casts pick the base overload; without them this call would resolve to this same function
  // and recurse without end.
  zAssignCursor(static_cast<zCValueCursor&>(destination), static_cast<const zCValueCursor&>(source));
  destination.m_pMember = source.m_pMember;
  destination.m_iIndex = source.m_iIndex;
}

bool zCursorsEqual(const zCValueCursor& a, const zCValueCursor& b) {
  // Compares instance addresses, not contents, so two cursors owning separate copies of the same
  // number are different. The member and index of member cursors play no part.
  return a.GetInstance() == b.GetInstance() && a.m_pAspect == b.m_pAspect && a.m_uExtra == b.m_uExtra;
}

bool zCursorsDiffer(const zCValueCursor& a, const zCValueCursor& b) { return !zCursorsEqual(a, b); }

bool zReadCursorValue(const zCMemberCursor& cursor, zCValueHolder& out) {
  if (!cursor.m_pMember) {
    out = cursor.m_oValue;
    return true;
  }
  // The member reads from the parent's instance, not from this cursor's holder, which may be out
  // of date. Without a parent the member receives a null instance.
  void* instance = cursor.m_pParent ? cursor.m_pParent->GetInstance() : nullptr;
  return cursor.m_pMember->GetValue(instance, out, cursor.m_iIndex);
}

const zSPhysicalUnitPair* zFindCursorUnits(const zCMemberCursor& cursor) {
  if (!cursor.m_pMember) return nullptr;
  const zCMetaMember* last = cursor.m_pMember;
  // Starts at the cursor itself and climbs, so the nearest unit wins: an element without a unit
  // inside a field that has one takes the field's. A cursor without a member ends the climb, and
  // the last member seen supplies the result.
  for (const zCMemberCursor* c = &cursor; c; c = c->m_pParent) {
    if (!c->m_pMember) break;
    last = c->m_pMember;
    if (last->HasUnit()) return &last->GetUnits();
  }
  return &last->GetUnits();
}

const zCString& zGetCursorDisplayName(const zCMemberCursor& cursor) {
  if (cursor.m_pMember) return cursor.m_pMember->GetDisplayName();
  return cursor.GetType() ? cursor.GetType()->GetDisplayName() : zMetaEmptyString();
}

// The cursor must not be in another list when it comes here, because its old links are overwritten
// without repairing that list. The parent keeps no ownership of it.
void zLinkChildCursor(zCMemberCursor& cursor, zCMemberCursor& parent) {
  zSCursorChildList& list = parent.m_oChildren;
  cursor.m_pOwningList = &list;
  cursor.m_pPreviousSibling = list.m_pLast;
  cursor.m_pNextSibling = nullptr;
  if (list.m_pLast) list.m_pLast->m_pNextSibling = &cursor;
  else list.m_pFirst = &cursor;
  list.m_pLast = &cursor;
  ++list.m_uCount;
  cursor.m_pParent = &parent;
  // The cursor's own index: an element of a fixed array reads that element, not the first one.
  if (cursor.m_pMember) cursor.m_pMember->GetValue(parent.GetInstance(), cursor.m_oValue, cursor.m_iIndex);
}

bool zAllCursorsHaveValue(const zCMetaMember& member, const zCTArray<zCMemberCursor*>& cursors, const zCValueHolder& value) {
  const zCMetaType* type = value.GetType();
  for (const zCMemberCursor* cursor : cursors) {
    void* instance = cursor->m_pParent ? cursor->m_pParent->GetInstance() : nullptr;
    if (!instance) continue;
    zCValueHolder read;
    // Index -1 reads the member as a whole, whatever index the cursor carries.
    if (!member.GetValue(instance, read, -1)) return false;
    // An untyped holder fails at the first cursor that has a parent instance, while an array with
    // no such cursor still gives true.
    if (!type || !type->Equals(zHolderValueAddress(read), zHolderValueAddress(value))) return false;
  }
  return true;
}
