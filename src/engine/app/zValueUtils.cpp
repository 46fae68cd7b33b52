/*
 * Stateless helpers that round numbers, read and grey colours, and map small numbers to names.
 */
#include "engine/app/zValueUtils.h"

#include <cmath>
#include <cstdio>

zInt zRoundToInt(zFloat x) {
  // For a negative x the difference is never above 0, so the floor is taken: -2.3 gives -3, while
  // 2.7 gives 3.
  return (x - std::trunc(x) > 0.5f) ? zInt(std::ceil(x)) : zInt(std::floor(x));
}

zInt zScanHexColor(const zCharA* pszText, zUInt32 auValues[4]) {
  if (!pszText) return 0;
  unsigned int v[4] = {};
  const int n = std::sscanf(pszText, "%02x%02x%02x%02x", &v[0], &v[1], &v[2], &v[3]);
  for (int i = 0; i < 4; ++i) auValues[i] = v[i];
  // sscanf answers a negative EOF for empty text, which becomes 0 here.
  return n > 0 ? n : 0;
}

void zMakeGrey(zUInt8 au8Rgb[3]) {
  // The weights add up to 255, so white stays 255 and the result fits a byte; pure red gives 54.
  const zUInt8 grey = zUInt8((54u * au8Rgb[0] + 183u * au8Rgb[1] + 18u * au8Rgb[2]) / 255u);
  au8Rgb[0] = au8Rgb[1] = au8Rgb[2] = grey;
}

const zCharA* const zMemberNamePrefixes[zMEMBER_PREFIX_COUNT] = {"Ui", "UI", "Sc", "SC"};

const zCharA* zGetShapeKindName(zUInt32 uKind) {
  static const zCharA* const kNames[zSHAPE_KIND_COUNT] = {"Box", "Cylinder"};
  return uKind < zSHAPE_KIND_COUNT ? kNames[uKind] : nullptr;
}

const zCharA* const zInitTermLevelNames[zINIT_TERM_LEVEL_COUNT] = {
    "Highest",
    "Memory",
    "AdditionalDynamicModules",
    "DefaultDynamicModules",
    "ReflectionClasses",
    "ReflectionSpecificAccess",
    "ReflectionDefaultAccess",
    "ReflectionStaticConstructors",
    "ReflectionAdditionalAccess",
    "ReflectionDummyLabels",
    "Utilities",
    "Game",
    "Editor",
    "GameEditor",
    "Low",
    "Engine",
    "Library",
    "Lowest",
};
