#pragma once
// Ribbon trails as the trail tank stores them.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/math/zBox3.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"

struct zSGlParticleBufferObject;

// One point of a trail: the ribbon's edges are position + side and position - side.
struct zSTrailPoint {
  zCVec3 m_v3Position;
  zCVec3 m_v3Side{0.0f, 1.0f, 0.0f};  // half the ribbon's width
  zCVec3 m_v3Velocity;                // not saved: a loaded point rests
  zCColor m_cColor;
  zFloat m_fTime = 1.0f;  // seconds of life left
};
static_assert(sizeof(zSTrailPoint) == 56, "trail points are copied as plain 56-byte records");

// One trail: no point, or at least two.
struct zSTrail {
  zCTArray<zSTrailPoint> m_aPoints;
  zCBox3 m_oBounds;
  zFloat m_fInitialLife = 1.0f;  // the texture's u runs from the head (time / this) to 0 at the tail
  zFloat m_fDamping = 1.0f;
};
