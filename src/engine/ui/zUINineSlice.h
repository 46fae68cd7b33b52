#pragma once
// Nine slices of a texture over a rectangle: the skin frames of every window and the grips of the
// splitter and sizeable windows.

#include "common/math/zColor.h"
#include "common/math/zVec.h"

class zI2dRenderModule;
class zCTexture;

// The texels are cut at four columns and four rows. The corner slices keep their texel size times
// the scale, each side shrunk by its share when the rectangle is too small for both; the edges
// stretch along one axis and the centre along both. One quad call for all nine.
void zUIDrawNineSlice(zI2dRenderModule& module, zCTexture& texture, const zCVec2& topLeft, const zCVec2& size,
                      zFloat fScale, const zFloat (&afColumns)[4], const zFloat (&afRows)[4], const zCColor& colour);
