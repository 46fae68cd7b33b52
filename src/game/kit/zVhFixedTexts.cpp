/*
 * Formats short display strings from numbered placeholders; the makers return a new string by
 * value.
 */
#include "game/kit/zVhFixedTexts.h"

#include "common/core/zFormatBraces.h"

void zVhFormatDistanceDebug(zCString& out, zFloat fDist, zFloat fToCenter, zFloat fToCurrent, zFloat fTotal) {
  zFormatBraces("Dist : {0}\nToCenter : {1}\nToCurrent : {2}\nTotal : {3}\n", out, fDist, fToCenter, fToCurrent,
                fTotal);
}

zCString zVhMakeDistanceDebugText(zFloat fDist, zFloat fToCenter, zFloat fToCurrent, zFloat fTotal) {
  zCString out;
  zVhFormatDistanceDebug(out, fDist, fToCenter, fToCurrent, fTotal);
  return out;
}

zCString zVhMakePriceText(const zCString& sName, zUInt32 uCount, zUInt32 uPrice) {
  zCString out;
  // Placeholders go by argument index, so the price prints before the count: "Ore", 3 and 50 give
  // "Ore (£ 50) x 3". The pound sign is the single byte A3, as in Latin-1.
  zFormatBraces("{0} (\xA3 {2}) x {1}", out, sName, uCount, uPrice);
  return out;
}

zCString zVhMakeGainText(zUInt64 uCredits) {
  zCString out;
  zFormatBraces("+{0}\xA3", out, uCredits);
  return out;
}

zCString zVhMakeGroupGainText(zUInt64 uCredits) {
  zCString out;
  // The trailing space is the only difference from zVhMakeGainText.
  zFormatBraces("+{0}\xA3 ", out, uCredits);
  return out;
}

zCString zVhMakeRatioText(zFloat fRatio) {
  zCString out;
  zFormatBraces("\xA3 x {0}", out, fRatio);
  return out;
}
