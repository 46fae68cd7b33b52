#pragma once
// Method pointers of the game and the state-method slot through which hexes, ships, windows and game
// states run their current state handler.
//
// A method pointer is a C++ pointer to a member function: null when empty, equal when it names the
// same method with the same object adjustment (a base's method reached through another base is
// another handler). A bound method pairs it with the object it is called on.

#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"

#include <utility>

template <class TOwner, class TSignature>
using zSMethodPtr = TSignature TOwner::*;

template <class TOwner, class TSignature>
struct zSBoundMethod {
  TOwner* m_pObject = nullptr;
  zSMethodPtr<TOwner, TSignature> m_pMethod = nullptr;

  template <class... TArgs>
  decltype(auto) Invoke(TArgs&&... args) const {
    return (m_pObject->*m_pMethod)(std::forward<TArgs>(args)...);
  }
  bool operator==(const zSBoundMethod&) const = default;
};

// The phase a state handler is called with.
enum zEStatePhase : zInt32 {
  zSTATE_PHASE_ENTER = 0,   // it becomes the current state
  zSTATE_PHASE_LEAVE = 1,   // it stops being the current state
  zSTATE_PHASE_UPDATE = 2,  // the owner's update, with the frame's time pair
};

// The current state handler of an owner, embedded in the owner; the owner hands itself to every
// operation, so the slot holds nothing but the handler and stays valid when the owner is copied.
// The time pair is the one the owner's update received, or a pair of zeros outside an update.
// An empty slot calls nothing: Set or Replace of an empty handler only stores it, Update and Clear
// of an empty slot do nothing.
template <class TOwner>
class zCTStateMethodSlot {
 public:
  using Handler = zSMethodPtr<TOwner, void(zEStatePhase ePhase, const zSTimePair* pTime)>;

  Handler Get() const { return m_pHandler; }
  bool IsEmpty() const { return m_pHandler == nullptr; }

  // Starts a handler without leaving the one that was there.
  void Set(TOwner& owner, Handler handler, const zSTimePair* pTime) {
    m_pHandler = handler;
    Call(owner, zSTATE_PHASE_ENTER, pTime);
  }

  // Leaves the current handler and enters the new one with the same time pair; the current handler
  // again changes nothing.
  void Replace(TOwner& owner, Handler handler, const zSTimePair* pTime) {
    if (handler == m_pHandler) return;
    Call(owner, zSTATE_PHASE_LEAVE, pTime);
    Set(owner, handler, pTime);
  }

  void Update(TOwner& owner, const zSTimePair* pTime) { Call(owner, zSTATE_PHASE_UPDATE, pTime); }

  // Leaves the current handler and empties the slot.
  void Clear(TOwner& owner, const zSTimePair* pTime) {
    Call(owner, zSTATE_PHASE_LEAVE, pTime);
    m_pHandler = nullptr;
  }

 private:
  void Call(TOwner& owner, zEStatePhase ePhase, const zSTimePair* pTime) const {
    using Bound = zSBoundMethod<TOwner, void(zEStatePhase, const zSTimePair*)>;
    if (m_pHandler) Bound{&owner, m_pHandler}.Invoke(ePhase, pTime);
  }

  Handler m_pHandler = nullptr;
};

// The run code's name for Replace.
template <class TOwner>
inline void zVhStateMachineSetState(zCTStateMethodSlot<TOwner>& slot, TOwner& owner,
                                    typename zCTStateMethodSlot<TOwner>::Handler handler, const zSTimePair* pTime) {
  slot.Replace(owner, handler, pTime);
}
