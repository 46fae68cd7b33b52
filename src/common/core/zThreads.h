#pragma once
// Threads, semaphores and critical sections for engine code, over the standard library's threads
// and locks.

#include "common/core/zTypes.h"

#include <condition_variable>
#include <mutex>
#include <thread>

// ---------------------------------------------------------------------------------------------------
// Threads

// How a thread is made. The standard threads take the system's stack size, so m_uStackSize is a
// wish the system may not honour; a suspended thread waits for zResumeThread before its entry runs.
struct zSThreadDesc {
  zUInt32 m_uStackSize = 0;
  bool m_bSuspended = false;
};

using zFnThreadEntry = void (*)(void* pUserData);
class zCThread;

// Starts a thread that calls pfnEntry(pUserData); null for no entry.
zCThread* zCreateThread(const zSThreadDesc& desc, zFnThreadEntry pfnEntry, void* pUserData);
// Lets a thread made suspended run; nothing for one already running.
void zResumeThread(zCThread* pThread);
// Waits until the thread has ended and frees it (a suspended thread is resumed first).
void zWaitAndFreeThread(zCThread* pThread);

// Ends the calling thread at once, unwinding its stack. Only for threads made by zCreateThread.
[[noreturn]] void zExitThread();

// ---------------------------------------------------------------------------------------------------
// Semaphores

// A counting semaphore, initially 0, that never counts past its maximum.
class zCSemaphore {
 public:
  static constexpr zUInt32 kDefaultMaximum = 1048576;
  explicit zCSemaphore(zUInt32 uMaximum = kDefaultMaximum) : m_uMaximum(uMaximum) {}
  zCSemaphore(const zCSemaphore&) = delete;
  zCSemaphore& operator=(const zCSemaphore&) = delete;

  // Counts one up and wakes one waiter; false, changing nothing, at the maximum.
  bool Release();
  // Waits until the count is above 0, then counts one down.
  void Wait();
  // The same, waiting at most the milliseconds given (plus one, so that 0 still lets a releasing
  // thread in); false when the time ran out.
  bool Wait(zUInt32 uMilliseconds);
  zUInt32 GetCount() const;

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  zUInt32 m_uCount = 0;
  zUInt32 m_uMaximum;
};

// ---------------------------------------------------------------------------------------------------
// Critical sections

// A lock that the thread holding it may take again; each Enter needs its Leave.
class zCCriticalSection {
 public:
  zCCriticalSection() = default;
  zCCriticalSection(const zCCriticalSection&) = delete;
  zCCriticalSection& operator=(const zCCriticalSection&) = delete;

  void Enter() { m_lock.lock(); }
  void Leave() { m_lock.unlock(); }
  bool TryEnter() { return m_lock.try_lock(); }
  // Tries again every 5 ms until the microseconds given (in whole milliseconds) have passed.
  bool TryEnterFor(zUInt64 u64Microseconds);

 private:
  std::recursive_mutex m_lock;
};
