/*
 * Draws a texture over a rectangle as a three by three grid of quads. The screen cuts are worked
 * out separately for each axis, then paired with the texel columns and rows they came from, so
 * slice and texels always share an index. Texels become texture coordinates through the texture's
 * inverse size.
 */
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
  // With texel cuts 0, 8, 24, 32, scale 1 and length 10, both outer slices want 8 and the share is
  // 0.5, so each gets 5 and the centre has no width. At length 100 both keep 8 and the centre
  // takes 84.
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
  zS2dQuad aQuads[9];
  zUInt uCount = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      zS2dQuad& q = aQuads[uCount++];
      q.m_fX0 = aX[column];
      q.m_fX1 = aX[column + 1];
      q.m_fY0 = aY[row];
      q.m_fY1 = aY[row + 1];
      const zFloat u0 = afColumns[column] * texture.m_fInvWidth, u1 = afColumns[column + 1] * texture.m_fInvWidth;
      const zFloat v0 = afRows[row] * texture.m_fInvHeight, v1 = afRows[row + 1] * texture.m_fInvHeight;
      // Corner order is top left, top right, bottom right, bottom left.
      const zFloat uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
      for (int k = 0; k < 8; ++k) q.m_afUv[k] = uv[k];
      q.m_cColor = colour;
    }
  }
  module.DrawTexturedQuads(&texture, aQuads, uCount, true);
}
