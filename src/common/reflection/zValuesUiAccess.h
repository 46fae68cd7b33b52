#pragma once
// zIValuesUiAccess: the access interface kept for the editor's property panels, one operation from a
// 32-bit value to a 32-bit value; zCFuncValuesUiAccess implements it with a plain function. No type
// carries such an adapter yet: the classes are registered so that the editor can attach them.

#include "common/core/zTypes.h"
#include "common/reflection/zAccess.h"

class zIValuesUiAccess : public zIAccess {
  Z_REFLECT_OBJECT(zIValuesUiAccess, zIAccess, 0xdb1c, abstract)

 public:
  virtual zInt32 Apply(zInt32 argument) const = 0;
};

class zCFuncValuesUiAccess : public zIValuesUiAccess {
  Z_REFLECT_OBJECT(zCFuncValuesUiAccess, zIValuesUiAccess, 0xdb1f, concrete)

 public:
  using zFnApply = zInt32 (*)(zInt32 argument);

  zCFuncValuesUiAccess() = default;
  explicit zCFuncValuesUiAccess(zFnApply function) : m_pfnFunction(function) {}
  zCFuncValuesUiAccess(const zCFuncValuesUiAccess& other) = default;

  // The function's answer for the argument; without a function the argument comes back unchanged.
  zInt32 Apply(zInt32 argument) const override { return m_pfnFunction ? m_pfnFunction(argument) : argument; }

  zFnApply m_pfnFunction = nullptr;
};
