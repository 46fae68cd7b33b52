#pragma once
// Registered so that levels naming it still build one; no code fills or reads its array.

#include "common/core/zArray.h"
#include "common/reflection/zReflect.h"

class zCVhHexGridManager {
  Z_REFLECT_OBJECT(zCVhHexGridManager, zCNullClass, 0x2CA6B5E, concrete)

public:
  zCVhHexGridManager() = default;
  zCVhHexGridManager(const zCVhHexGridManager&) = delete;
  zCVhHexGridManager& operator=(const zCVhHexGridManager&) = delete;
  virtual ~zCVhHexGridManager() = default;

  zCTArray<void*> m_apEntries;
};
