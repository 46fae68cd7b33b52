#include "engine/app/zValueUtils.h"

#include <cmath>
#include <cstdio>

zInt zRoundToInt(zFloat x) {
  return (x - std::trunc(x) > 0.5f) ? zInt(std::ceil(x)) : zInt(std::floor(x));
}

zInt zScanHexColor(const zCharA* pszText, zUInt32 auValues[4]) {
  if (!pszText) return 0;
  unsigned int v[4] = {};
  const int n = std::sscanf(pszText, "%02x%02x%02x%02x", &v[0], &v[1], &v[2], &v[3]);
  for (int i = 0; i < 4; ++i) auValues[i] = v[i];
  return n > 0 ? n : 0;
}

const zCString& zGetLogLevelName(zUInt32 uLevel) {
  static const zCString kNames[zLOG_LEVEL_COUNT + 1] = {"Trace"_zl, "Debug"_zl, "Info"_zl, "Warn"_zl,
                                                        "Error"_zl, "Fatal"_zl, ""_zl};
  return kNames[uLevel < zLOG_LEVEL_COUNT ? uLevel : zLOG_LEVEL_COUNT];
}
