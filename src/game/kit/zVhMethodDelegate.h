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

// A callback slot that may be empty: the empty slot is the absent callback, assigning an empty
// one clears it, and InvokeIfSet calls nothing while it is absent.
template <class TSignature>
using zCTOptionalCallback = zSTCallback<TSignature>;
