#pragma once
// Delegates: a member function of the game bound to its object in one of the engine's callback
// slots (zSTCallback, the UI's listeners and the game's own slots). A delegate is the slot's two
// words, built in the slot itself; it allocates nothing and owns nothing. A member reached through
// a second base runs on that base: the bound call converts the object first.

#include "common/core/zCallbackList.h"

template <class TMethod>
struct zTMethodSignature;
template <class TClass, class TResult, class TArg>
struct zTMethodSignature<TResult (TClass::*)(TArg)> {
  using Type = TResult(TArg);
};
template <class TClass, class TResult, class TArg>
struct zTMethodSignature<TResult (TClass::*)(TArg) const> {
  using Type = TResult(TArg);
};

// The slot that calls Method (a one-argument member function) on pObject.
template <auto Method, class TClass>
zSTCallback<typename zTMethodSignature<decltype(Method)>::Type> zMakeMethodDelegate(TClass* pObject) {
  return zSTCallback<typename zTMethodSignature<decltype(Method)>::Type>::template Bind<Method>(pObject);
}

// Older name used by the window builders.
template <auto Method, class TClass>
auto zMakeMethodDelegateG1(TClass* pObject) { return zMakeMethodDelegate<Method>(pObject); }
// Older name used by the ranking and track panels.
template <auto Method, class TClass>
auto zMakeMethodDelegateG3(TClass* pObject) { return zMakeMethodDelegate<Method>(pObject); }

namespace zdelegate {
template <class TSignature>
struct zTArgumentDropper;
template <class TResult, class TArg>
struct zTArgumentDropper<TResult(TArg)> {
  template <auto Method, class TClass>
  static TResult Call(void* pObject, TArg) {
    return (static_cast<TClass*>(pObject)->*Method)();
  }
};
}  // namespace zdelegate

// A member function without argument in a slot of one argument, which it never sees: the root
// game state's handlers need nothing of what their slot passes.
template <class TSignature, auto Method, class TClass>
zSTCallback<TSignature> zMakeMethodDelegateDroppingArgument(TClass* pObject) {
  return zSTCallback<TSignature>{static_cast<void*>(pObject), &zdelegate::zTArgumentDropper<TSignature>::template Call<Method, TClass>};
}

// A callback slot that may be empty: the empty slot is the absent callback, assigning an empty
// one clears it, and InvokeIfSet calls nothing while it is absent.
template <class TSignature>
using zCTOptionalCallback = zSTCallback<TSignature>;
