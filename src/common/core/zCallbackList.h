#pragma once
// Callback lists: the subscribers of one event, each an {object, function} entry, called in order
// with one argument. Entries may be added or removed while the list is being invoked, from inside
// the very callbacks, without an entry being skipped or called twice; a subscriber keeps a
// connection so that it can take itself off the list when it goes away.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"

#include <type_traits>

// One entry: the object passed as receiver and the function called on it. Two entries are equal
// when both words are. On its own an entry serves as a delegate: a member naming whom to call back.
template <class TSignature>
struct zSTCallback;

template <class TResult, class TArg>
struct zSTCallback<TResult(TArg)> {
  using zFnFunction = TResult (*)(void* pObject, TArg arg);

  void* m_pObject = nullptr;
  zFnFunction m_pfnFunction = nullptr;

  // The entry that calls the member function `Method` on `pObject`.
  template <auto Method, class TClass>
  static zSTCallback Bind(TClass* pObject) {
    return zSTCallback{static_cast<void*>(pObject), &CallMember<Method, TClass>};
  }

  TResult Invoke(TArg arg) const { return m_pfnFunction(m_pObject, arg); }
  // An empty entry (both words zero) is not called; it gives a default result.
  TResult InvokeIfSet(TArg arg) const {
    if (IsSet()) return Invoke(arg);
    if constexpr (!std::is_void_v<TResult>) return TResult();
  }
  bool IsSet() const { return m_pObject != nullptr || m_pfnFunction != nullptr; }
  bool operator==(const zSTCallback&) const = default;

 private:
  template <auto Method, class TClass>
  static TResult CallMember(void* pObject, TArg arg) {
    return (static_cast<TClass*>(pObject)->*Method)(arg);
  }
};

// The chain of invocations running on this thread, innermost first, so that a removal can keep
// every running invocation of its list in step (see zCTCallbackList::Remove).
struct zSCallbackInvocation {
  const void* m_pList;
  zInt32 m_iSavedIndex;  // the running index of the invocation this one interrupted
  zSCallbackInvocation* m_pOuter;
};
zSCallbackInvocation*& zCallbackInvocations();

template <class TArg>
class zCTCallbackList {
 public:
  using Entry = zSTCallback<void(TArg)>;

  zCTCallbackList() = default;
  zCTCallbackList(const zCTCallbackList&) = delete;
  zCTCallbackList& operator=(const zCTCallbackList&) = delete;

  // Opens a cleared slot at the index for the caller to fill; callers append (index = count).
  Entry* Add(zUInt uIndex) { return new (m_aEntries.InsertAt(uIndex)) Entry(); }
  Entry* Add(const Entry& entry) { return new (m_aEntries.InsertAt(m_aEntries.GetCount())) Entry(entry); }

  // Calls every entry in index order. The count is read again before every step, so entries that a
  // callback appends are called in the same invocation. An invocation from inside a callback runs
  // the whole list and then hands the running index back to the interrupted one.
  void Invoke(TArg arg) {
    zSCallbackInvocation*& pTop = zCallbackInvocations();
    zSCallbackInvocation self{this, m_iRunning, pTop};
    pTop = &self;
    struct Restore {
      zCTCallbackList* pList;
      zSCallbackInvocation* pSelf;
      ~Restore() {
        pList->m_iRunning = pSelf->m_iSavedIndex;
        zCallbackInvocations() = pSelf->m_pOuter;
      }
    } restore{this, &self};
    for (m_iRunning = 1; zUInt(m_iRunning) <= m_aEntries.GetCount(); ++m_iRunning) {
      const Entry entry = m_aEntries[zUInt(m_iRunning - 1)];  // a callback may move the entries
      entry.Invoke(arg);
    }
  }

  // Removes the first equal entry; nothing happens when none is equal. A running invocation whose
  // current entry sits at or after the removed one steps back by one, so that no entry is skipped.
  void Remove(const Entry& entry) {
    zUInt uIndex;
    if (!m_aEntries.Find(entry, &uIndex)) return;
    const zInt32 iIndex = zInt32(uIndex);
    if (m_iRunning != -1 && iIndex < m_iRunning) --m_iRunning;
    for (zSCallbackInvocation* p = zCallbackInvocations(); p; p = p->m_pOuter)
      if (p->m_pList == this && p->m_iSavedIndex != -1 && iIndex < p->m_iSavedIndex) --p->m_iSavedIndex;
    m_aEntries.RemoveAt(uIndex);
  }

  zUInt GetCount() const { return m_aEntries.GetCount(); }
  const Entry& operator[](zUInt uIndex) const { return m_aEntries[uIndex]; }
  const zCTArray<Entry>& GetEntries() const { return m_aEntries; }
  // One more than the index of the entry being called; -1 while no invocation runs.
  zInt32 GetRunningIndex() const { return m_iRunning; }

 private:
  zCTArray<Entry> m_aEntries;
  zInt32 m_iRunning = -1;
};

// A subscription: the list subscribed to (null when not connected) and the entry on it.
template <class TArg>
class zCTCallbackConnection {
 public:
  using List = zCTCallbackList<TArg>;
  using Entry = typename List::Entry;

  zCTCallbackConnection() = default;
  zCTCallbackConnection(const zCTCallbackConnection&) = delete;
  zCTCallbackConnection& operator=(const zCTCallbackConnection&) = delete;
  // A subscriber that goes away is never called again.
  ~zCTCallbackConnection() { Disconnect(); }

  // Appends the entry to the list and keeps both (after leaving a former list).
  void Connect(List* pList, const Entry& entry) {
    Disconnect();
    pList->Add(entry);
    m_pList = pList;
    m_Entry = entry;
  }
  void Disconnect() {
    if (!m_pList) return;
    m_pList->Remove(m_Entry);
    m_pList = nullptr;
  }
  bool IsConnected() const { return m_pList != nullptr; }
  List* GetList() const { return m_pList; }

 private:
  List* m_pList = nullptr;
  Entry m_Entry;
};

// The engine's event lists pass one pointer-sized argument.
using zCCallbackList = zCTCallbackList<void*>;
using zCCallbackConnection = zCTCallbackConnection<void*>;
