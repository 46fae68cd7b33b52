#pragma once
// Init-term records: static records {callback, priority, name} that order the start-up and shut-down
// work of the program's units without any unit knowing the others. Static initialisers register
// them; the engine main sorts the list and runs the callbacks with true at start-up and with false,
// in reverse, at shut-down. The list never owns its records; a record unlinks itself when destroyed.

#include "common/core/zTypes.h"

struct zSInitTermList;

struct zSInitTerm {
  using zFnCallback = void (*)(bool bStart);

  // Registers the record (see zInitTermRegister).
  zSInitTerm(zFnCallback pfnCallback, zUInt32 uPriority, const zCharA* pszName);
  ~zSInitTerm();
  zSInitTerm(const zSInitTerm&) = delete;
  zSInitTerm& operator=(const zSInitTerm&) = delete;

  zSInitTerm* m_pNext;      // following record; zInitTermEnd() after the last
  zSInitTerm* m_pPrevious;  // preceding record; null for the first
  zSInitTermList* m_pList;  // the list holding the record; null while unlinked
  zFnCallback m_pfnCallback;
  zUInt32 m_uPriority;      // compared unsigned, higher runs earlier: -1 is the highest
  const zCharA* m_pszName;
};

// The one list of the program: {count, first (the end marker when empty), last (null when empty)}.
struct zSInitTermList {
  zUInt32 m_uCount;
  zSInitTerm* m_pFirst;
  zSInitTerm* m_pLast;
};

// The end marker of the forward chain: all bits set.
inline zSInitTerm* zInitTermEnd() { return reinterpret_cast<zSInitTerm*>(~zPtr(0)); }

// Clears the record's links, pushes it at the front of the list and stores callback, priority and
// name. Returns the record. During a pass the record goes straight to its sorted place instead, ahead
// of the records of equal priority, so that the pass reaches it exactly when it lies ahead of the
// record being run.
zSInitTerm* zInitTermRegister(zSInitTerm* pRecord, zSInitTerm::zFnCallback pfnCallback, zUInt32 uPriority,
                              const zCharA* pszName);
// Creates the list on first use and puts the record at its front.
void zInitTermPush(zSInitTerm* pRecord);
// Takes the record out of its list; the list ceases to exist with its last record, so that a later
// push creates it afresh. A record that is not linked is left alone.
void zInitTermUnlink(zSInitTerm* pRecord);
// The list, or null while it does not exist.
zSInitTermList* zInitTermGetList();

// Sorts the list by descending priority, compared unsigned; records of equal priority keep the order
// in which they were registered.
void zInitTermSort();
// Calls every callback with the argument: true from first to last, false from last to first. Returns
// the number of records the list held when the pass began (0 and nothing called for an empty or
// missing list). A callback may register new records; it must not unlink its own.
zUInt32 zInitTermRunAll(bool bStart);
