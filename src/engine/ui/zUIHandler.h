#pragma once
// Handler slots of the widgets: a set flag and a bound member function. The binding is the invoker
// of the member function's signature (one stateless object per target class and argument type,
// all sharing a base with a pure Invoke), the target object and the member pointer itself, so a
// slot is a plain value that widgets copy and compare without owning anything.

#include "common/core/zTypes.h"

#include <cstring>

template <class TArg>
class zCUIMemberInvoker {
 public:
  virtual ~zCUIMemberInvoker() = default;
  // Calls the member function kept in `member` on the target with the argument.
  virtual void Invoke(void* pTarget, const void* pMember, TArg arg) const = 0;
};

template <class TTarget, class TArg>
class zCTUIMemberInvoker final : public zCUIMemberInvoker<TArg> {
 public:
  using zFnMember = void (TTarget::*)(TArg);

  void Invoke(void* pTarget, const void* pMember, TArg arg) const override {
    zFnMember member;
    std::memcpy(static_cast<void*>(&member), pMember, sizeof(member));
    (static_cast<TTarget*>(pTarget)->*member)(arg);
  }
  static const zCUIMemberInvoker<TArg>* Get() {
    static const zCTUIMemberInvoker s_oInvoker;
    return &s_oInvoker;
  }
};

template <class TArg>
struct zSTUIHandler {
  zUInt8 m_bSet = 0;
  const zCUIMemberInvoker<TArg>* m_pInvoker = nullptr;
  void* m_pTarget = nullptr;
  // Member pointers of classes with one base chain are two words wide.
  alignas(void*) unsigned char m_aMember[2 * sizeof(void*)] = {};

  template <class TTarget>
  void Bind(TTarget* pTarget, void (TTarget::*member)(TArg)) {
    static_assert(sizeof(member) <= sizeof(m_aMember), "a member pointer of this width needs a wider slot");
    m_pInvoker = zCTUIMemberInvoker<TTarget, TArg>::Get();
    m_pTarget = pTarget;
    std::memset(m_aMember, 0, sizeof(m_aMember));
    std::memcpy(m_aMember, static_cast<const void*>(&member), sizeof(member));
    m_bSet = 1;
  }
  bool IsSet() const { return m_bSet != 0; }
  bool IsUnset() const { return m_bSet == 0; }
  // The binding stays but is no longer called.
  void Unbind() { m_bSet = 0; }
  void Call(TArg arg) const {
    if (m_bSet) Invoke(arg);
  }
  // For callers that tested IsSet themselves.
  void Invoke(TArg arg) const { m_pInvoker->Invoke(m_pTarget, m_aMember, arg); }
};
