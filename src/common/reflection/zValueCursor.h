#pragma once
// Value cursors: how code that does not know the classes it walks (property panels, value
// formatting, tree views, collection access) names one reflected value. A value cursor holds the
// value (a value holder), the aspect under which it is viewed and a word chosen by its creator (an
// element index for collection elements). A member cursor also remembers the member through which
// the value is reached, the cursor of the enclosing value and the element index inside a fixed-array
// member, and keeps the cursors linked below it.
//
// From a cursor the caller finds the access interface offered for the value (GetAccess), replaces
// the value it names (Set) and lists the values below it (zCMetaField::Visit, the collection
// helpers). Cursor arrays hold heap cursors that belong to whoever owns the array.

#include "common/core/zArray.h"
#include "common/core/zHeap.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zValueHolder.h"

class zCValueCursor {
 public:
  Z_HEAP_OPERATORS

  zCValueCursor() = default;
  // The holder is copied (an owned value into an owned copy); a null aspect is the root aspect of
  // the holder's type.
  zCValueCursor(const zCValueHolder& value, zCMetaAspect* aspect, zUInt32 extra);
  zCValueCursor(const zCValueCursor& other);
  zCValueCursor& operator=(const zCValueCursor& other);
  // Empties the holder.
  virtual ~zCValueCursor();

  // The interface object of the adapter that the value's type offers for the interface class under
  // the cursor's aspect (the type's parents searched when asked), or null.
  virtual void* GetAccess(const zCMetaClass* interfaceClass, bool searchParents) const;
  template <class I>
  I* GetAccess(bool searchParents = true) const {
    return static_cast<I*>(GetAccess(I::GetStaticMetaClass(), searchParents));
  }

  const zCValueHolder& GetValue() const { return m_oValue; }
  zCMetaType* GetType() const { return m_oValue.GetType(); }
  void* GetInstance() const { return m_oValue.GetInstance(); }
  zCMetaAspect* GetAspect() const { return m_pAspect; }

  zPtr m_aReserved[3] = {0, 0, 0};
  zCValueHolder m_oValue;
  zCMetaAspect* m_pAspect = nullptr;
  zUInt32 m_uExtra = 0;
};

class zCMemberCursor;

// The member cursors linked under one cursor {count, last, first}.
struct zSCursorChildList {
  zUInt32 m_uCount = 0;
  zCMemberCursor* m_pLast = nullptr;
  zCMemberCursor* m_pFirst = nullptr;
};

class zCMemberCursor : public zCValueCursor {
 public:
  zCMemberCursor() = default;
  // Both keep the member in the last visitor word as well; the parent stays null.
  zCMemberCursor(const zCValueHolder& value, zCMetaAspect* aspect, zUInt32 extra, const zCMetaMember* member, zInt32 index);
  zCMemberCursor(const zCValueCursor& value, const zCMetaMember* member, zInt32 index);
  // A copy names the same value through the same member but starts unlinked: no parent, no
  // siblings, no children.
  zCMemberCursor(const zCMemberCursor& other);
  zCMemberCursor& operator=(const zCMemberCursor& other) = delete;
  // Unlinks the cursor from its parent and lets its children go, so that no cursor is left
  // pointing at it.
  ~zCMemberCursor() override;

  // The member's own adapter for the interface when it serves the cursor's aspect, else the value
  // type's.
  void* GetAccess(const zCMetaClass* interfaceClass, bool searchParents) const override;
  using zCValueCursor::GetAccess;

  // Replaces the holder by a copy of value and sets the aspect (the holder type's root aspect when
  // null), the extra word, the member and the index.
  void Set(const zCValueHolder& value, zCMetaAspect* aspect, zUInt32 extra, const zCMetaMember* member, zInt32 index);
  // Set with a value lent from address: the cursor then borrows it and owns nothing.
  void SetBorrowed(void* address, zCMetaType* type, zCMetaAspect* aspect, zUInt32 extra, const zCMetaMember* member,
                   zInt32 index);

  const zCMetaMember* GetMember() const { return m_pMember; }
  zCMemberCursor* GetParent() const { return m_pParent; }
  const zSCursorChildList& GetChildren() const { return m_oChildren; }

  zCMemberCursor* m_pPreviousSibling = nullptr;
  zCMemberCursor* m_pNextSibling = nullptr;
  zSCursorChildList* m_pOwningList = nullptr;
  zCMemberCursor* m_pParent = nullptr;
  zSCursorChildList m_oChildren;
  // Two words that the visitors walking the cursors keep for themselves.
  zPtr m_aVisitorWords[2] = {0, 0};
  const zCMetaMember* m_pMember = nullptr;
  zInt32 m_iIndex = -1;

 private:
  void Unlink();
};

// The cursors of a collection value: count cursors on the same holder and aspect whose extra words
// are 0 to count - 1.
void zAppendIndexedCursors(const zCValueHolder& value, zCMetaAspect* aspect, zUInt count, zCTArray<zCValueCursor*>& out);
// One cursor per record that a collection lists for its elements.
struct zSValueCursorRecord {
  zCValueHolder m_oValue;
  zCMetaAspect* m_pAspect = nullptr;
  zUInt32 m_uExtra = 0;
};
void zAppendRecordCursors(const zSValueCursorRecord* records, zUInt count, zCTArray<zCValueCursor*>& out);

// A check an accessor runs on a value before it takes it; 1 lets the next check run.
using zFnValueCheck = zInt (*)(zCValueHolder& value);
// The holder an accessor receives: the value itself when there is no check; otherwise copy, filled
// with a copy of the value on which the checks ran in order until one answered other than 1.
const zCValueHolder& zPrepareAccessorValue(const zCValueHolder& value, const zCTArray<zFnValueCheck>& checks,
                                           zCValueHolder& copy);

// Copies the holder, the aspect, the extra word (and for member cursors the member and the index);
// the parent, the links and the visitor words stay.
void zAssignCursor(zCValueCursor& destination, const zCValueCursor& source);
void zAssignCursor(zCMemberCursor& destination, const zCMemberCursor& source);
// Same instance, same aspect, same extra word.
bool zCursorsEqual(const zCValueCursor& a, const zCValueCursor& b);
bool zCursorsDiffer(const zCValueCursor& a, const zCValueCursor& b);

// The cursor's value read anew: through its member from the parent's instance, or a copy of its own
// holder when it has no member. False when the member cannot answer.
bool zReadCursorValue(const zCMemberCursor& cursor, zCValueHolder& out);
// The units of the first member up the cursor chain that has one; at the top the last member's
// (empty) pair; null when the cursor has no member.
const zSPhysicalUnitPair* zFindCursorUnits(const zCMemberCursor& cursor);
// The label, or the name when it has none, of the member, or of the value's type without a member.
const zCString& zGetCursorDisplayName(const zCMemberCursor& cursor);

// Links the cursor at the tail of the parent's children, makes parent its parent, then reads its
// value through its member from the parent's instance.
void zLinkChildCursor(zCMemberCursor& cursor, zCMemberCursor& parent);
// True when the member holds a value equal to the holder's (by the holder type's Equals) in every
// instance that the parents of the cursors name; cursors without a parent instance are skipped.
bool zAllCursorsHaveValue(const zCMetaMember& member, const zCTArray<zCMemberCursor*>& cursors, const zCValueHolder& value);
