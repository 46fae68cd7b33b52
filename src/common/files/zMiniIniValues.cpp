/*
 * Looks up one INI value as text, then scans it straight into untyped targets, whose types the
 * format alone decides.
 */
#include "common/files/zMiniIniValues.h"

#include "common/core/zTextUtils.h"
#include "common/files/zMiniIni.h"

bool zMiniIniReadValues(const zCString& file, zSz section, zSz key, zSz format, void* p0, void* p1, void* p2,
                        void* p3) {
  zCharA buffer[128];
  if (!zMiniIniFindValue(file, section, key, buffer, sizeof buffer)) return false;
  // With p1 given and p2, p3 null this is 1 + 1 + 0 + 0 = 2.
  const int iExpected = 1 + (p1 != nullptr) + (p2 != nullptr) + (p3 != nullptr);
  return zSScanf(buffer, format, p0, p1, p2, p3) == iExpected;
}
