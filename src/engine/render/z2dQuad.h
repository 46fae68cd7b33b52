#pragma once
// The textured quad record shared by the 2D module and text layout: texture coordinates of the
// corners top-left, top-right, bottom-right, bottom-left, the screen rectangle and the colour.

#include "common/core/zTypes.h"
#include "common/math/zColor.h"

struct zS2dQuad {
  zFloat m_afUv[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  zFloat m_fX0 = 0.0f;
  zFloat m_fY0 = 0.0f;
  zFloat m_fX1 = 0.0f;
  zFloat m_fY1 = 0.0f;
  zCColor m_cColor;
};
static_assert(sizeof(zS2dQuad) == 16 * sizeof(zFloat), "sixteen floats, as the draw loops read them");
