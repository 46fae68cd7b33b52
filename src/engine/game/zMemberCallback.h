#pragma once
// A receiver of deferred reactions: a member function of a target object, called with a pointer to
// one argument value. Objects keep their state-dependent reactions in such members and post calls
// of them on their scene's deferred-call list; the posted call's target is the receiver itself, so
// that dropping every pending call of a receiver is one RemoveValue on the list.

#include "engine/game/zGameScene.h"

#include <cstring>
#include <type_traits>

class zCMemberCallback {
 public:
  using zFnThunk = void (*)(void* target, const void* value);

  zCMemberCallback() = default;
  template <class T, void (T::*Method)(const void*)>
  static zCMemberCallback Make(T* target) {
    return zCMemberCallback([](void* t, const void* value) { (static_cast<T*>(t)->*Method)(value); }, target);
  }

  // Calls the member function on the target with the value's pointer; an empty receiver (no
  // target or no function) does nothing.
  void Invoke(const void* value) const {
    if (m_pfnThunk && m_pTarget) m_pfnThunk(m_pTarget, value);
  }
  void Clear() { *this = zCMemberCallback(); }
  bool IsSet() const { return m_pfnThunk && m_pTarget; }

 private:
  zCMemberCallback(zFnThunk thunk, void* target) : m_pfnThunk(thunk), m_pTarget(target) {}

  zFnThunk m_pfnThunk = nullptr;
  void* m_pTarget = nullptr;
};

// Queues a call of the receiver for the end of the scene's updates. A bool or float travels in the
// bits of the call's argument slot and an object as its pointer; the receiver is handed a pointer
// to the value. The receiver must outlive its pending calls or drop them first
// (zDropMemberCalls).
template <class TValue>
void zPostMemberCall(zCTNodeList<zCDeferredCall>& calls, zCMemberCallback& receiver, TValue value) {
  static_assert(sizeof(TValue) <= sizeof(void*) && std::is_trivially_copyable_v<TValue>,
                "a value must fit the argument slot");
  zCDeferredCall call;
  call.m_pfnThunk = [](void* target, void* argument) {
    // The slot's bits are copied back into a value of the type that was posted.
    TValue received;
    std::memcpy(&received, &argument, sizeof(TValue));
    static_cast<zCMemberCallback*>(target)->Invoke(&received);
  };
  call.m_pTarget = &receiver;
  std::memcpy(&call.m_pArgument, &value, sizeof(TValue));
  calls.PushBack(call);
}

// Drops every pending call of the receiver.
inline void zDropMemberCalls(zCTNodeList<zCDeferredCall>& calls, zCMemberCallback& receiver) {
  zCDeferredCall key;
  key.m_pTarget = &receiver;
  calls.RemoveValue(key);
}
