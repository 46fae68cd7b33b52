#pragma once
// The call scheduler of a scene: the calls that signals have fired, waiting for their due time in
// a list sorted by it. The scene runs it from its own updater list with its own time.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"
#include "engine/game/zGameCall.h"

#include <map>

// One queued call.
struct zSScheduledCall {
  zSScheduledCall* m_pNext = nullptr;  // kLeft once the entry has left the due list
  zIGameCall* m_pCall = nullptr;
  zSGameCallContext m_oContext;
  zFloat m_fDueTime = -1.0f;
  // The entry before it in the due list, so that an entry leaves the list without a walk.
  zSScheduledCall* m_pPrev = nullptr;
  // Its place in the scheduler's entry array, so that freeing it needs no search.
  zUInt m_uSlot = 0;
};

class zCGameCallScheduler : public zIFrameUpdater {
 public:
  // A cycle of zero-delay calls that fire one another would keep one update going for ever: an
  // update runs at most this many entries and leaves the rest for the next.
  static constexpr zUInt32 kMaxRunsPerUpdate = 100000;

  zCGameCallScheduler() = default;
  zCGameCallScheduler(const zCGameCallScheduler&) = delete;
  zCGameCallScheduler& operator=(const zCGameCallScheduler&) = delete;
  ~zCGameCallScheduler() override;

  // Queues the call before every entry due at the same time or later: of entries due at the same
  // time the last queued runs first.
  void Schedule(zIGameCall* call, const zSGameCallContext& context, zFloat dueTime);
  // Runs every entry due at the pair's time, each with its context set on the call's signal;
  // entries queued meanwhile that are due run in the same update.
  void Update(const zSTimePair* pTime) override;
  // Takes every entry of the call out of the due list; they stay allocated until Clear.
  void Unschedule(zIGameCall* call);
  // Frees every entry.
  void Clear();

  // A signal that goes away while one of its calls runs: the update does not clear its context.
  static void ForgetSignal(zCGameCallSignal* signal);

  const zSScheduledCall* GetFirstDue() const { return m_pFirst; }
  zUInt32 GetEntryCount() const { return m_apEntries.GetCount(); }

  static zSScheduledCall* const kLeft;

 private:
  void InsertBefore(zSScheduledCall* entry, zSScheduledCall* next, zSScheduledCall* prev);
  void RemoveFromDueList(zSScheduledCall* entry);
  void FreeEntry(zSScheduledCall* entry);

  zCTArray<zSScheduledCall*> m_apEntries;
  zSScheduledCall* m_pFirst = nullptr;
  zSScheduledCall* m_pRunning = nullptr;  // the entry whose call executes
  // Every due time in the list and the oldest entry due then (the last of its run in the list): a
  // new entry goes right after the one of the greatest time below its own, found without walking
  // the list. Kept while the list is sorted, that is while no entry due at NaN has come in (NaN
  // compares false both ways, and the list then keeps whatever order insertion before the first
  // entry not earlier gives); until the list is empty again, insertion walks it.
  std::map<zFloat, zSScheduledCall*> m_oLastDueAt;
  bool m_bIndexed = true;
  // The signal whose context points into the running entry, of whichever scheduler runs one.
  static zCGameCallSignal* s_pRunningSignal;
};
