#include "engine/ui/zUINineSlice.h"

#include "engine/render/z2dRenderModule.h"
#include "engine/render/zTexture.h"

#include <cmath>

namespace {

// Screen cuts along one axis: the two outer slices keep their texel length times the scale unless
// the length cannot hold both.
void NineSliceCuts(zFloat fStart, zFloat fLength, zFloat fScale, const zFloat (&afTexels)[4], zFloat (&afCuts)[4]) {
  const zFloat fLow = (afTexels[1] - afTexels[0]) * fScale, fHigh = (afTexels[3] - afTexels[2]) * fScale;
  const zFloat fShare = fLow + fHigh > 0.0f ? fLow / (fLow + fHigh) : 0.0f;
  const zFloat fFirst = std::fmin(fLow, fLength * fShare);
  const zFloat fLast = std::fmin(fHigh, fLength * (1.0f - fShare));
  afCuts[0] = fStart;
  afCuts[1] = fStart + fFirst;
  afCuts[2] = fStart + fLength - fLast;
  afCuts[3] = fStart + fLength;
}

}  // namespace

void zUIDrawNineSlice(zI2dRenderModule& module, zCTexture& texture, const zCVec2& topLeft, const zCVec2& size,
                      zFloat fScale, const zFloat (&afColumns)[4], const zFloat (&afRows)[4], const zCColor& colour) {
  zFloat aX[4], aY[4];
  NineSliceCuts(topLeft.m_fX, size.m_fX, fScale, afColumns, aX);
  NineSliceCuts(topLeft.m_fY, size.m_fY, fScale, afRows, aY);
  zCVec2 aTexels[4], aCorners[4];
  for (int k = 0; k < 4; ++k) {
    aTexels[k] = zCVec2(afColumns[k], afRows[k]);
    aCorners[k] = zCVec2(aX[k], aY[k]);
  }
  module.DrawFrameEx(&texture, aTexels, aCorners, colour);
}
