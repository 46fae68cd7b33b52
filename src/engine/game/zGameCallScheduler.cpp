#include "engine/game/zGameCallScheduler.h"

#include "common/core/zHeap.h"
#include "common/core/zLog.h"

#include <cmath>
#include <cstdio>
#include <new>

zSScheduledCall* const zCGameCallScheduler::kLeft = reinterpret_cast<zSScheduledCall*>(~zPtr(0));

zCGameCallSignal* zCGameCallScheduler::s_pRunningSignal = nullptr;

zCGameCallScheduler::~zCGameCallScheduler() { Clear(); }

void zCGameCallScheduler::ForgetSignal(zCGameCallSignal* signal) {
  if (signal && s_pRunningSignal == signal) s_pRunningSignal = nullptr;
}

void zCGameCallScheduler::InsertBefore(zSScheduledCall* entry, zSScheduledCall* next, zSScheduledCall* prev) {
  entry->m_pNext = next;
  entry->m_pPrev = prev;
  if (next) next->m_pPrev = entry;
  (prev ? prev->m_pNext : m_pFirst) = entry;
}

void zCGameCallScheduler::Schedule(zIGameCall* call, const zSGameCallContext& context, zFloat dueTime) {
  if (!call) return;
  void* memory = zAlloc(sizeof(zSScheduledCall));
  if (!memory) throw std::bad_alloc();
  zSScheduledCall* entry = ::new (memory) zSScheduledCall();
  entry->m_uSlot = m_apEntries.GetCount();
  m_apEntries.Append(entry);
  entry->m_pCall = call;
  entry->m_oContext = context;
  entry->m_fDueTime = dueTime;

  if (m_bIndexed && std::isnan(dueTime)) {
    m_bIndexed = false;
    m_oLastDueAt.clear();
  }
  if (!m_bIndexed) {
    zSScheduledCall* prev = nullptr;
    zSScheduledCall* next = m_pFirst;
    while (next && next->m_fDueTime < dueTime) {
      prev = next;
      next = next->m_pNext;
    }
    InsertBefore(entry, next, prev);
    return;
  }
  // After the oldest entry of the greatest earlier time: before every entry due then or later.
  auto at = m_oLastDueAt.lower_bound(dueTime);
  zSScheduledCall* prev = at == m_oLastDueAt.begin() ? nullptr : std::prev(at)->second;
  InsertBefore(entry, prev ? prev->m_pNext : m_pFirst, prev);
  if (at == m_oLastDueAt.end() || at->first != dueTime) m_oLastDueAt.emplace_hint(at, dueTime, entry);
}

void zCGameCallScheduler::RemoveFromDueList(zSScheduledCall* entry) {
  zSScheduledCall* prev = entry->m_pPrev;
  zSScheduledCall* next = entry->m_pNext;
  if (m_bIndexed && (!next || next->m_fDueTime != entry->m_fDueTime)) {
    // The oldest of its time leaves: the one before it takes its place, or the time goes.
    auto at = m_oLastDueAt.begin();
    if (at->second != entry) at = m_oLastDueAt.find(entry->m_fDueTime);
    if (prev && prev->m_fDueTime == entry->m_fDueTime)
      at->second = prev;
    else
      m_oLastDueAt.erase(at);
  }
  (prev ? prev->m_pNext : m_pFirst) = next;
  if (next) next->m_pPrev = prev;
  entry->m_pNext = kLeft;
  entry->m_pPrev = nullptr;
  if (!m_pFirst) m_bIndexed = true;
}

void zCGameCallScheduler::FreeEntry(zSScheduledCall* entry) {
  // The last entry of the array takes the freed one's place; the array's order means nothing.
  zSScheduledCall* last = m_apEntries[m_apEntries.GetCount() - 1];
  m_apEntries[entry->m_uSlot] = last;
  last->m_uSlot = entry->m_uSlot;
  m_apEntries.RemoveLast();
  entry->~zSScheduledCall();
  zFree(entry);
}

void zCGameCallScheduler::Update(const zSTimePair* pTime) {
  const zFloat time = pTime ? pTime->m_fTime : 0.0f;
  zUInt32 runs = 0;
  while (m_pFirst && m_pFirst->m_fDueTime <= time) {
    if (runs == kMaxRunsPerUpdate) {
      zLogLine("zCGameCallScheduler: %u calls ran in one update; the rest waits for the next (a cycle of calls without delay?)",
               unsigned(runs));
      return;
    }
    ++runs;
    zSScheduledCall* entry = m_pFirst;
    zIGameCall* call = entry->m_pCall;
    zCGameCallSignal* outer = s_pRunningSignal;
    s_pRunningSignal = call->GetSignal();
    if (s_pRunningSignal) s_pRunningSignal->m_pContext = &entry->m_oContext;
    m_pRunning = entry;
    call->Execute();
    m_pRunning = nullptr;
    // The call may have stopped or destroyed its signal, left it or been destroyed: the call is not
    // touched again, and the signal only when it still exists, so that its context does not point
    // at the freed entry.
    if (s_pRunningSignal) s_pRunningSignal->m_pContext = nullptr;
    s_pRunningSignal = outer;
    if (entry->m_pNext != kLeft) RemoveFromDueList(entry);
    FreeEntry(entry);
  }
}

void zCGameCallScheduler::Unschedule(zIGameCall* call) {
  for (zSScheduledCall* entry = m_pFirst; entry;) {
    zSScheduledCall* next = entry->m_pNext;
    if (entry->m_pCall == call) RemoveFromDueList(entry);
    entry = next;
  }
}

void zCGameCallScheduler::Clear() {
  for (zSScheduledCall* entry = m_pFirst; entry;) {
    zSScheduledCall* next = entry->m_pNext;
    entry->m_pNext = kLeft;
    entry->m_pPrev = nullptr;
    entry = next;
  }
  m_pFirst = nullptr;
  m_oLastDueAt.clear();
  m_bIndexed = true;
  // The entry that is running is freed by the update that runs it.
  for (zUInt32 i = 0; i < m_apEntries.GetCount(); ++i) {
    if (m_apEntries[i] == m_pRunning) continue;
    m_apEntries[i]->~zSScheduledCall();
    zFree(m_apEntries[i]);
  }
  m_apEntries.Clear();
  if (m_pRunning) {
    m_pRunning->m_uSlot = 0;
    m_apEntries.Append(m_pRunning);
  }
}
