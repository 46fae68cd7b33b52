#pragma once
// Declaring the "Window" script functions on a window class's meta class.

#include "common/reflection/zMetaTypedMembers.h"
#include "engine/ui/zUIWindow.h"

#include <type_traits>

template <class F>
struct zTUIScriptArity;
template <class R, class... TArgs>
struct zTUIScriptArity<R(TArgs...)> {
  static constexpr zSize kCount = sizeof...(TArgs);
};

// The script-method record of a window member function: the record of its signature (which
// unpacks the arguments, calls the member on the target and stores the result when one is asked
// for), named, with one name per parameter, and added to the meta class. Only the window classes'
// members are taken: the record calls them on a window.
template <class C, class F, class... TNames>
  requires std::is_base_of_v<zCUIWindow, C>
zCMetaMethod* zCreateUIScriptMethod(zUInt32 id, const zCStringView& name, F C::*function, zCMetaClass* meta,
                                    TNames... parameterNames) {
  static_assert(sizeof...(TNames) == zTUIScriptArity<F>::kCount, "every parameter of a script function is named");
  static_assert(sizeof...(TNames) <= 4, "script functions take at most four parameters");
  return zDeclareMetaMethod<C>(meta, id, name, function, parameterNames...);
}
