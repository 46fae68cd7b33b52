#pragma once
// The one-word singly linked list that holds the children of a composite atom and the game
// variables of an atom. The list is its head: the link of its first member, or null when empty.
// Each member carries one link word: the link of the next member, null after the last, and the
// all-ones word while the member is in no list. The list never owns, allocates or frees a member,
// and a member is in at most one list at a time. New members go first, so a walk meets them in the
// reverse order of their addition.

#include "common/core/zTypes.h"

#include <cassert>
#include <type_traits>

struct zSSListLink {
  zSSListLink* m_pNext;
};
static_assert(sizeof(zSSListLink) == sizeof(void*), "a link is one pointer-sized word");

// The link of a member in no list.
inline zSSListLink* zSListUnlinked() { return reinterpret_cast<zSSListLink*>(~zPtr(0)); }

// The base that carries the link. It is the first thing its holder's own part holds, and it is set
// to "in no list" before the holder's constructor runs.
class zCSListMember {
 public:
  zCSListMember() = default;
  // A copy would claim a place in its original's list.
  zCSListMember(const zCSListMember&) = delete;
  zCSListMember& operator=(const zCSListMember&) = delete;

  bool IsInSList() const { return m_oLink.m_pNext != zSListUnlinked(); }

  zSSListLink m_oLink{zSListUnlinked()};
};

// The member whose link this is, and the link of a member: the only conversions between the two.
// The link is the whole of the standard-layout zCSListMember, so its address is that base's, and
// the cast to the member class applies the base's place inside it.
template <class T>
T* zSListMemberOf(zSSListLink* link) {
  static_assert(std::is_standard_layout_v<zCSListMember>, "the link and its base share their address");
  return static_cast<T*>(reinterpret_cast<zCSListMember*>(link));
}
template <class T>
zSSListLink* zSListLinkOf(T* member) {
  return &static_cast<zCSListMember*>(member)->m_oLink;
}

template <class T>
class zCTSList {
 public:
  zCTSList() = default;
  // Members point at each other, not at the head: a copied head would share their chain.
  zCTSList(const zCTSList&) = delete;
  zCTSList& operator=(const zCTSList&) = delete;

  bool IsEmpty() const { return m_pHead == nullptr; }
  T* GetFirst() const { return m_pHead ? zSListMemberOf<T>(m_pHead) : nullptr; }
  // The member after this one, or null after the last.
  static T* GetNext(T* member) {
    zSSListLink* next = zSListLinkOf(member)->m_pNext;
    return next ? zSListMemberOf<T>(next) : nullptr;
  }

  // Puts a member that is in no list first.
  void AddFirst(T* member) {
    zSSListLink* link = zSListLinkOf(member);
    assert(link->m_pNext == zSListUnlinked() && "a member is in one list at a time");
    link->m_pNext = m_pHead;
    m_pHead = link;
  }

  // Takes a member of this list out of it; its link then marks it as in no list. A member of no
  // list or of another list leaves the list as it is.
  void Remove(T* member) {
    zSSListLink* link = zSListLinkOf(member);
    zSSListLink** at = &m_pHead;
    // Walking for a member of no list would follow its all-ones link.
    if (link->m_pNext != zSListUnlinked()) {
      while (*at && *at != link) at = &(*at)->m_pNext;
    }
    if (*at != link) {
      assert(false && "removing a member that is not in this list");
      return;
    }
    *at = link->m_pNext;
    link->m_pNext = zSListUnlinked();
  }

  void RemoveAll() {
    zSSListLink* link = m_pHead;
    while (link) {
      zSSListLink* next = link->m_pNext;
      link->m_pNext = zSListUnlinked();
      link = next;
    }
    m_pHead = nullptr;
  }

  // Calls fn with every member, first to last. The next link is read after each call, so that a
  // call may take its successor out of the list; a member that takes itself out during its call is
  // followed by the member that came after it when the call began.
  template <class TFn>
  void ForEach(TFn&& fn) const {
    zSSListLink* link = m_pHead;
    while (link) {
      zSSListLink* const nextBefore = link->m_pNext;
      fn(zSListMemberOf<T>(link));
      link = link->m_pNext == zSListUnlinked() ? nextBefore : link->m_pNext;
    }
  }

  zSSListLink* m_pHead = nullptr;
};
