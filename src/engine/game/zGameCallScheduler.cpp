#include "engine/game/zGameCallScheduler.h"

#include "common/core/zHeap.h"
#include "common/core/zLog.h"

#include <cstdio>
#include <new>

zSScheduledCall* const zCGameCallScheduler::kLeft = reinterpret_cast<zSScheduledCall*>(~zPtr(0));

zCGameCallSignal* zCGameCallScheduler::s_pRunningSignal = nullptr;

zCGameCallScheduler::~zCGameCallScheduler() { Clear(); }

void zCGameCallScheduler::ForgetSignal(zCGameCallSignal* signal) {
  if (signal && s_pRunningSignal == signal) s_pRunningSignal = nullptr;
}

void zCGameCallScheduler::Schedule(zIGameCall* call, const zSGameCallContext& context, zFloat dueTime) {
  if (!call) return;
  void* memory = zAlloc(sizeof(zSScheduledCall));
  if (!memory) throw std::bad_alloc();
  zSScheduledCall* entry = ::new (memory) zSScheduledCall();
  m_apEntries.Append(entry);
  entry->m_pCall = call;
  entry->m_oContext = context;
  entry->m_fDueTime = dueTime;

  zSScheduledCall** link = &m_pFirst;
  while (*link && (*link)->m_fDueTime < dueTime) link = &(*link)->m_pNext;
  entry->m_pNext = *link;
  *link = entry;
}

void zCGameCallScheduler::RemoveFromDueList(zSScheduledCall* entry) {
  for (zSScheduledCall** link = &m_pFirst; *link; link = &(*link)->m_pNext) {
    if (*link == entry) {
      *link = entry->m_pNext;
      break;
    }
  }
  entry->m_pNext = kLeft;
}

void zCGameCallScheduler::FreeEntry(zSScheduledCall* entry) {
  zUInt index = 0;
  if (m_apEntries.Find(entry, &index)) m_apEntries.RemoveAt(index);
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
  zSScheduledCall** link = &m_pFirst;
  while (*link) {
    zSScheduledCall* entry = *link;
    if (entry->m_pCall == call) {
      *link = entry->m_pNext;
      entry->m_pNext = kLeft;
    } else {
      link = &entry->m_pNext;
    }
  }
}

void zCGameCallScheduler::Clear() {
  for (zSScheduledCall* entry = m_pFirst; entry;) {
    zSScheduledCall* next = entry->m_pNext;
    entry->m_pNext = kLeft;
    entry = next;
  }
  m_pFirst = nullptr;
  // The entry that is running is freed by the update that runs it.
  for (zUInt32 i = 0; i < m_apEntries.GetCount(); ++i) {
    if (m_apEntries[i] == m_pRunning) continue;
    m_apEntries[i]->~zSScheduledCall();
    zFree(m_apEntries[i]);
  }
  m_apEntries.Clear();
  if (m_pRunning) m_apEntries.Append(m_pRunning);
}
