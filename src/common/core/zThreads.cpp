/*
 * Runs a caller's function on its own thread, held at a gate until it may go, and implements
 * counting semaphores and a timed lock attempt. zWaitAndFreeThread joins and deletes the object
 * that zCreateThread returned, so the pointer is dead afterwards. Gate and semaphore both guard a
 * value with a mutex and recheck it on waking, so a spurious wake-up lets nobody through.
 */
#include "common/core/zThreads.h"

#include <chrono>
#include <new>

namespace {

// Thrown by zExitThread and caught by the thread's own entry, so that the stack unwinds.
struct zSThreadExit {};

}  // namespace

class zCThread {
 public:
  zCThread(bool bSuspended, zFnThreadEntry pfnEntry, void* pUserData) : m_bGo(!bSuspended) {
    // Started in the body, with m_thread declared last, so that the lock, condition variable and
    // flag exist before the new thread uses them.
    m_thread = std::thread([this, pfnEntry, pUserData] {
      {
        std::unique_lock<std::mutex> lock(m_lock);
        m_wake.wait(lock, [this] { return m_bGo; });
      }
      try {
        pfnEntry(pUserData);
      } catch (const zSThreadExit&) {
      }
    });
  }

  void Resume() {
    {
      std::lock_guard<std::mutex> lock(m_lock);
      m_bGo = true;
    }
    m_wake.notify_one();
  }

  void Join() {
    // A thread still held at the gate would never end, and join would block forever.
    Resume();
    m_thread.join();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_bGo;
  std::thread m_thread;
};

zCThread* zCreateThread(const zSThreadDesc& desc, zFnThreadEntry pfnEntry, void* pUserData) {
  if (!pfnEntry) return nullptr;
  return new (std::nothrow) zCThread(desc.m_bSuspended, pfnEntry, pUserData);
}

void zResumeThread(zCThread* pThread) {
  if (pThread) pThread->Resume();
}

void zWaitAndFreeThread(zCThread* pThread) {
  if (!pThread) return;
  pThread->Join();
  delete pThread;
}

void zExitThread() { throw zSThreadExit{}; }

bool zCSemaphore::Release() {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_uCount >= m_uMaximum) return false;
    ++m_uCount;
  }
  m_wake.notify_one();
  return true;
}

void zCSemaphore::Wait() {
  std::unique_lock<std::mutex> lock(m_lock);
  m_wake.wait(lock, [this] { return m_uCount > 0; });
  --m_uCount;
}

bool zCSemaphore::Wait(zUInt32 uMilliseconds) {
  std::unique_lock<std::mutex> lock(m_lock);
  // Widened before adding one: in 32 bits 0xFFFFFFFF + 1 would wrap to 0.
  if (!m_wake.wait_for(lock, std::chrono::milliseconds(zUInt64(uMilliseconds) + 1), [this] { return m_uCount > 0; }))
    return false;
  --m_uCount;
  return true;
}

zUInt32 zCSemaphore::GetCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_uCount;
}

bool zCCriticalSection::TryEnterFor(zUInt64 u64Microseconds) {
  // The division drops the remainder: 1999 microseconds wait 1 ms, 999 wait 0 but still get one
  // attempt.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(u64Microseconds / 1000);
  for (;;) {
    if (m_lock.try_lock()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
