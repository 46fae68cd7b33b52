#pragma once
// One particle as the particle tank stores it and the render module draws it, and what the render
// module reads of a tank: the draw record carries it, filled by the particle floor above.

#include "common/core/zTypes.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"

struct zSGlParticleBufferObject;

// One particle, fields in their stored order.
struct zSParticle {
  zUInt32 m_eOrient = 0;  // 0 default, 1 along the second axis, 2 both axes given
  zCVec3 m_v3Position;
  zCVec3 m_v3Velocity;    // units per second
  zCVec3 m_v3Axis1;       // orientation axis scaled by the height (mode 2)
  zCVec3 m_v3Axis2;       // mode 1: unit direction of motion; mode 2: axis scaled by the width
  zCColor m_cColor;
  zCVec2 m_v2Size{1.0f, 1.0f};  // drawn as half width and half height
  zCVec2 m_v2Extra;       // left to renderers; the GL module's pivot offset
  zFloat m_fSizeFactor = 1.0f;
  zFloat m_fLife = 0.0f;  // seconds left; living while above 0
  zFloat m_fLifeMax = 0.0f;
  zFloat m_fUvSlide = 0.0f;  // the GL module's texture frame: its sign mirrors the corners
  zFloat m_fRotation = 0.0f;
  zFloat m_fRotationSpeed = 0.0f;
  zUInt32 m_uRandom = 0;  // 0 to 32767, drawn at birth; not saved
};
// The records are copied as bytes between tanks, the GL module's buffers and saved files: a plain
// value of a fixed size, with no pointer in it.
static_assert(sizeof(zSParticle) == 112, "a particle record is 112 bytes");

// A tank's records as the render module sees them.
struct zSParticleTankView {
  zSParticle* m_pParticles = nullptr;
  zUInt32 m_uCount = 0;
  zUInt32 m_uLiving = 0;
  zUInt8 m_bCompact = 0;  // the living records are the first m_uLiving ones
  zSGlParticleBufferObject** m_ppGlObject = nullptr;  // the tank's slot for the GL module's object
  // When a module that keeps the tank's vertices in a buffer builds them again.
  zUInt32 m_uTileSize = 0;         // texels of one tile of the particle texture; 0: the texture's height
  zInt32 m_iRefreshMode = 0;       // 0 every draw, 1 on a count change, 2 also on camera moves
  zFloat m_fRefreshThreshold = 0.0f;  // mode 2: the camera move that counts; 0 or less: any move
};
