#pragma once
// Doubly linked lists with one link layout for two kinds:
// - intrusive lists (zCTIntrusiveList), whose nodes are the listed objects themselves, carrying the
//   links {m_pNext, m_pPrev, m_pOwner} as members; such a list never owns, allocates or frees them;
// - pooled node lists (zCTNodeList), whose nodes {next, prev, owner, payload} come from the
//   free-list pool of their size and belong to the list; zCTMap keeps key/value pairs in one.
// The forward chain ends with the end marker (all bits set), not null; the backward chain ends with
// null. A list is empty exactly when its count is 0: first is then the end marker and last is null.
// Operations do not check their preconditions (popping an empty list, unlinking a foreign node).
// A walk during which nodes may be unlinked uses zCTNodeListIterator, which every unlink moves off
// the node it takes away.

#include "common/core/zFreeList.h"
#include "common/core/zTypes.h"

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <class TNode>
class zCTNodeListIterator;

template <class TNode>
class zCTIntrusiveList {
 public:
  static TNode* End() { return reinterpret_cast<TNode*>(~zPtr(0)); }
  static bool AtEnd(const TNode* pNode) { return pNode == End(); }
  static TNode* Next(const TNode* pNode) { return pNode->m_pNext; }
  static void NextOf(TNode*& cursor) { cursor = cursor->m_pNext; }

  zCTIntrusiveList() = default;
  // Members link to their list's address: a list is neither copied nor moved.
  zCTIntrusiveList(const zCTIntrusiveList&) = delete;
  zCTIntrusiveList& operator=(const zCTIntrusiveList&) = delete;

  zUInt32 GetCount() const { return m_uCount; }
  bool IsEmpty() const { return m_uCount == 0; }
  // Grows with every link and unlink: what was built from the list's order is stale once it moved.
  zUInt32 GetChangeCount() const { return m_uChanges; }
  TNode* Begin() const { return m_pFirst; }
  TNode* GetLast() const { return m_pLast; }

  // Links an unlinked node (links all null) before `pPosition`, a node of this list; the end marker
  // appends and the first node prepends.
  void InsertBefore(TNode* pNode, TNode* pPosition) {
    SetOwner(pNode);
    if (AtEnd(pPosition)) {
      if (m_uCount == 0) {
        m_pFirst = pNode;
      } else {
        m_pLast->m_pNext = pNode;
        pNode->m_pPrev = m_pLast;
      }
      pNode->m_pNext = End();
      m_pLast = pNode;
    } else if (pPosition == m_pFirst) {
      m_pFirst->m_pPrev = pNode;
      pNode->m_pNext = m_pFirst;
      m_pFirst = pNode;
    } else {
      pNode->m_pPrev = pPosition->m_pPrev;
      pNode->m_pNext = pPosition;
      pPosition->m_pPrev->m_pNext = pNode;
      pPosition->m_pPrev = pNode;
    }
    ++m_uCount;
    ++m_uChanges;
  }
  void PushFrontNode(TNode* pNode) { InsertBefore(pNode, m_pFirst); }
  void PushBackNode(TNode* pNode) { InsertBefore(pNode, End()); }
  // The game's names for the same two links.
  void LinkFront(TNode* pNode) { InsertBefore(pNode, m_pFirst); }
  void LinkBack(TNode* pNode) { InsertBefore(pNode, End()); }

  // Unlinks the first node (count at least 1) and clears its links; the node stays the caller's.
  void PopFront() {
    TNode* pNode = m_pFirst;
    MoveIteratorsOff(pNode);
    if (m_uCount == 1) {
      m_pFirst = End();
      m_pLast = nullptr;
    } else {
      m_pFirst = pNode->m_pNext;
      m_pFirst->m_pPrev = nullptr;
    }
    --m_uCount;
    ++m_uChanges;
    ClearLinks(pNode);
  }

  // Unlinks a node from the list named in its owner field and clears its links. Iterators standing
  // on the node move on to the node that followed it.
  static void Unlink(TNode* pNode) {
    zCTIntrusiveList* pList = pNode->m_pOwner;
    pList->MoveIteratorsOff(pNode);
    if (pNode->m_pPrev) pNode->m_pPrev->m_pNext = pNode->m_pNext;
    else pList->m_pFirst = pNode->m_pNext;
    if (AtEnd(pNode->m_pNext)) pList->m_pLast = pNode->m_pPrev;
    else pNode->m_pNext->m_pPrev = pNode->m_pPrev;
    ClearLinks(pNode);
    --pList->m_uCount;
    ++pList->m_uChanges;
  }

  // Moves a node of this list to its tail (a window list drawn in order then draws it on top); the
  // count stays. Iterators standing on it go on with the node that followed it, as after an unlink:
  // the walk skips nothing and meets the node again at the tail.
  void MoveToTail(TNode* pNode) {
    if (pNode == m_pLast) return;
    MoveIteratorsOff(pNode);
    if (pNode->m_pPrev) pNode->m_pPrev->m_pNext = pNode->m_pNext;
    else m_pFirst = pNode->m_pNext;
    pNode->m_pNext->m_pPrev = pNode->m_pPrev;
    m_pLast->m_pNext = pNode;
    pNode->m_pPrev = m_pLast;
    pNode->m_pNext = End();
    m_pLast = pNode;
    ++m_uChanges;
  }

  // Moves every node, in order, to the end of `to`; this list becomes empty.
  void MoveAllToEnd(zCTIntrusiveList& to) {
    if (m_uCount == 0) return;
    ++m_uChanges;
    ++to.m_uChanges;
    for (TNode* p = m_pFirst; !AtEnd(p); p = p->m_pNext) to.SetOwner(p);
    if (to.m_uCount != 0) {
      to.m_pLast->m_pNext = m_pFirst;
      m_pFirst->m_pPrev = to.m_pLast;
      to.m_uCount += m_uCount;
    } else {
      to.m_pFirst = m_pFirst;
      to.m_uCount = m_uCount;
      m_pFirst->m_pPrev = nullptr;
    }
    to.m_pLast = m_pLast;
    m_uCount = 0;
    m_pFirst = End();
    m_pLast = nullptr;
  }

 protected:
  friend class zCTNodeListIterator<TNode>;

  ~zCTIntrusiveList() = default;

  // Walks the chain of registered iterators: few at a time, and none in most lists.
  void MoveIteratorsOff(const TNode* pNode) {
    for (zCTNodeListIterator<TNode>* p = m_pIterators; p; p = p->m_pNextIterator) {
      if (p->m_pResume == pNode) p->m_pResume = pNode->m_pNext;
    }
  }

  static void ClearLinks(TNode* pNode) {
    pNode->m_pNext = nullptr;
    pNode->m_pPrev = nullptr;
    pNode->m_pOwner = nullptr;
  }
  // The owner field may name a derived list type (the frame-updater list).
  void SetOwner(TNode* pNode) { pNode->m_pOwner = static_cast<decltype(pNode->m_pOwner)>(this); }

  zUInt32 m_uCount = 0;
  zUInt32 m_uChanges = 0;
  TNode* m_pFirst = End();
  TNode* m_pLast = nullptr;
  zCTNodeListIterator<TNode>* m_pIterators = nullptr;  // the registered iterators, newest first
};

// A walk that survives the unlinking of the node it stands on (by Unlink, PopFront or a pooled
// list's Remove): the iterator is registered in its list's chain from construction to destruction,
// and an unlink moves every registered iterator standing on the node to the node that followed it.
// The next step then continues there, so no node is skipped or visited twice. An iterator lives
// within its list's life and is neither copied nor moved, since the chain holds its address.
//
//   for (zCTNodeListIterator<TNode> it(list); it.IsValid(); it.Next()) Visit(it.Get());
template <class TNode>
class zCTNodeListIterator {
  using List = zCTIntrusiveList<TNode>;

 public:
  explicit zCTNodeListIterator(List& list)
      : m_pNextIterator(list.m_pIterators), m_pCurrent(list.m_pFirst), m_pResume(list.m_pFirst), m_pList(&list) {
    list.m_pIterators = this;
  }
  ~zCTNodeListIterator() {
    zCTNodeListIterator** pp = &m_pList->m_pIterators;
    while (*pp != this) pp = &(*pp)->m_pNextIterator;
    *pp = m_pNextIterator;
  }
  zCTNodeListIterator(const zCTNodeListIterator&) = delete;
  zCTNodeListIterator& operator=(const zCTNodeListIterator&) = delete;

  // The node of this step; after an unlink under the iterator, the unlinked node until Next.
  TNode* Get() const { return m_pCurrent; }

  // Nothing happens at the end, so that a stray step never reads through the end marker.
  void Next() {
    if (AtEnd()) return;
    if (m_pCurrent == m_pResume) m_pResume = m_pResume->m_pNext;
    m_pCurrent = m_pResume;
  }
  bool AtEnd() const { return !m_pResume || List::AtEnd(m_pResume); }
  bool IsValid() const { return !AtEnd(); }
  bool Differs(const zCTNodeListIterator& other) const {
    return m_pList != other.m_pList || m_pCurrent != other.m_pCurrent;
  }

 private:
  friend List;

  zCTNodeListIterator* m_pNextIterator;
  TNode* m_pCurrent;
  TNode* m_pResume;  // the current node unless it was unlinked; then the node that followed it
  List* m_pList;
};

// A node of a pooled list: the three links, then the payload, constructed in place.
template <class T>
struct zSTListNode {
  zSTListNode* m_pNext;
  zSTListNode* m_pPrev;
  zCTIntrusiveList<zSTListNode>* m_pOwner;
  alignas(T) unsigned char m_aPayload[sizeof(T)];

  template <class... TArgs>
  explicit zSTListNode(TArgs&&... args) : m_pNext(nullptr), m_pPrev(nullptr), m_pOwner(nullptr) {
    ::new (static_cast<void*>(m_aPayload)) T(std::forward<TArgs>(args)...);
  }
  ~zSTListNode() { GetPayload()->~T(); }
  zSTListNode(const zSTListNode&) = delete;
  zSTListNode& operator=(const zSTListNode&) = delete;

  T* GetPayload() { return std::launder(reinterpret_cast<T*>(m_aPayload)); }
  const T* GetPayload() const { return std::launder(reinterpret_cast<const T*>(m_aPayload)); }
  static zSTListNode* OfPayload(T* pPayload) {
    return reinterpret_cast<zSTListNode*>(reinterpret_cast<unsigned char*>(pPayload) - offsetof(zSTListNode, m_aPayload));
  }
};

template <class T>
class zCTNodeList : public zCTIntrusiveList<zSTListNode<T>> {
  using Base = zCTIntrusiveList<zSTListNode<T>>;

 public:
  using Node = zSTListNode<T>;
  static_assert(alignof(Node) <= 16, "pool items are aligned to 16 bytes at most");

  zCTNodeList() = default;
  zCTNodeList(const zCTNodeList& other) { CopyFrom(other); }
  zCTNodeList& operator=(const zCTNodeList& other) {
    if (this != &other) {
      UnlinkAll();
      CopyFrom(other);
    }
    return *this;
  }
  ~zCTNodeList() { UnlinkAll(); }

  static T* Payload(Node* pNode) { return pNode->GetPayload(); }
  static const T* Payload(const Node* pNode) { return pNode->GetPayload(); }
  static Node* NodeOf(T* pPayload) { return Node::OfPayload(pPayload); }
  zCFreeListAllocator* GetAllocator() const { return m_pAllocator; }

  // A new node at the tail, its payload built from the arguments (value-initialised without any:
  // plain payloads start as zeros); returns the payload.
  template <class... TArgs>
  T* PushBack(TArgs&&... args) {
    Node* pNode = NewNode(std::forward<TArgs>(args)...);
    this->PushBackNode(pNode);
    return pNode->GetPayload();
  }

  // A node taken from this list's pool, unlinked, its payload built from the arguments.
  template <class... TArgs>
  Node* NewNode(TArgs&&... args) {
    void* pItem = zGetFreeListAllocator(sizeof(Node), &m_pAllocator)->Take();
    return ::new (pItem) Node(std::forward<TArgs>(args)...);
  }
  // Gives an unlinked node back to the pool without destroying its payload.
  void GiveBack(Node* pNode) { m_pAllocator->GiveBack(pNode); }
  // Destroys the payload of an unlinked node, then gives the node back.
  void ReleaseNode(Node* pNode) {
    pNode->~Node();
    GiveBack(pNode);
  }

  // Pops and releases every node, first to last.
  void UnlinkAll() {
    while (this->m_uCount != 0) {
      Node* pNode = this->m_pFirst;
      this->PopFront();
      ReleaseNode(pNode);
    }
  }
  // Older name used by the game-object framework's callers.
  void Clear() { UnlinkAll(); }

  // Unlinks and releases the node at the position, a node of this list, after moving the
  // position on to the following node (the end marker after the last), so that a walk can go on.
  void Remove(Node*& position) {
    Node* pNode = position;
    position = pNode->m_pNext;
    Base::Unlink(pNode);
    ReleaseNode(pNode);
  }

  // Links the node at the front of `to` (unlinking it from its list first) and stores the value in
  // its payload; a node already in `to` only gets the value. Both lists take nodes of one size
  // from the same pool, so `to` may give the node back later.
  static void Relink(Node* pNode, zCTNodeList& to, const T& value) {
    if (pNode->m_pOwner != &to) {
      if (pNode->m_pOwner) Base::Unlink(pNode);
      zGetFreeListAllocator(sizeof(Node), &to.m_pAllocator);
      to.LinkFront(pNode);
    }
    *pNode->GetPayload() = value;
  }

  // Unlinks and releases, first to last, every node whose payload equals the value.
  void RemoveValue(const T& value) {
    Node* pNode = this->m_pFirst;
    while (!Base::AtEnd(pNode)) {
      if (*pNode->GetPayload() == value) Remove(pNode);
      else pNode = pNode->m_pNext;
    }
  }

  // The payload of the first node, in list order, that the predicate accepts; null when none does.
  template <class TPredicate>
  T* FindIf(TPredicate&& predicate) {
    for (Node* p = this->m_pFirst; !Base::AtEnd(p); p = p->m_pNext) {
      if (predicate(*p->GetPayload())) return p->GetPayload();
    }
    return nullptr;
  }

 private:
  void CopyFrom(const zCTNodeList& other) {
    for (Node* p = other.m_pFirst; !Base::AtEnd(p); p = p->m_pNext) PushBack(*p->GetPayload());
  }

  zCFreeListAllocator* m_pAllocator = nullptr;  // bound on the first node taken
};

// ---------------------------------------------------------------------------------------------------
// zCTMap: key/value pairs in a node list, found by walking from the first node. Keys need not be
// unique; the first match in list order wins.

template <class K, class V>
struct zSTMapPair {
  K m_Key;
  V m_Value;
};

// Keys compare with Equals when they have it (texts: same length, same bytes; case matters and a
// prefix does not match), otherwise with ==.
template <class K, class TKey>
bool zMapKeyEquals(const K& key, const TKey& other) {
  if constexpr (requires { key.Equals(other); }) return key.Equals(other);
  else return key == other;
}

template <class K, class V>
class zCTMap : public zCTNodeList<zSTMapPair<K, V>> {
  using List = zCTNodeList<zSTMapPair<K, V>>;

 public:
  using Pair = zSTMapPair<K, V>;
  using Node = typename List::Node;

  zCTMap() = default;
  zCTMap(const zCTMap&) = default;
  zCTMap& operator=(const zCTMap&) = default;
  virtual ~zCTMap() = default;

  // The value of the first node whose key matches; null when none does.
  template <class TKey>
  V* Find(const TKey& key) {
    Pair* pPair = this->FindIf([&key](const Pair& pair) { return zMapKeyEquals(pair.m_Key, key); });
    return pPair ? &pPair->m_Value : nullptr;
  }
  template <class TKey>
  const V* Find(const TKey& key) const {
    return const_cast<zCTMap*>(this)->Find(key);
  }
  template <class TKey>
  bool Contains(const TKey& key) const {
    return Find(key) != nullptr;
  }

  // A new entry holding copies of both, at the front (so that it shadows older entries of the same
  // key); returns the entry.
  template <class TKey, class TValue>
  Pair* Insert(const TKey& key, const TValue& value) {
    Node* pNode = this->NewNode(Pair{K(key), V(value)});
    this->PushFrontNode(pNode);
    return pNode->GetPayload();
  }

  // Assigns the value of the first matching entry, or inserts one; returns the value.
  template <class TKey, class TValue>
  V* Set(const TKey& key, const TValue& value) {
    if (V* pValue = Find(key)) {
      *pValue = value;
      return pValue;
    }
    return &Insert(key, value)->m_Value;
  }

  // Removes the first matching entry; nothing happens when there is none.
  template <class TKey>
  void Remove(const TKey& key) {
    for (Node* p = this->m_pFirst; !List::AtEnd(p); p = p->m_pNext) {
      if (zMapKeyEquals(p->GetPayload()->m_Key, key)) {
        List::Remove(p);
        return;
      }
    }
  }
};
