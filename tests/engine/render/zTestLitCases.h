#pragma once
// The lights the lit sample shaders are checked with, one set for both shader languages (they follow
// one set of lighting rules): a white 2 x 2 plane at z 0 seen straight on, and the pixels each case
// gives at the plane's centre and at its corner.

#include "engine/render/zRenderPass.h"

#include <vector>

struct zSTestLitCase {
  const char* what;
  std::vector<zSRenderLight> lights;
  int centre[3];
  int corner[3];
};

inline std::vector<zSTestLitCase> zTestLitCases() {
  zSRenderLight omni;
  omni.m_uKind = zRENDER_LIGHT_OMNI;
  omni.m_v3Position = zCVec3(0.0f, 0.0f, 1.0f);
  omni.m_fRangeMin = 0.0f;
  omni.m_fRangeMax = 3.0f;
  omni.m_fDiffuseIntensity = 1.0f;
  zSRenderLight red = omni;
  red.m_cColor = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  zSRenderLight spot = omni;
  spot.m_uKind = zRENDER_LIGHT_SPOT;
  spot.m_v3Direction = zCVec3(0.0f, 0.0f, -1.0f);
  spot.m_fAngleMax = 0.3f;  // reaches about 0.3 around the centre
  zSRenderLight sun;
  sun.m_uKind = zRENDER_LIGHT_DIRECTIONAL;
  sun.m_v3Position = zCVec3(0.0f, 0.0f, 100.0f);  // far beyond its range: a directional light has none
  sun.m_v3Direction = zCVec3(0.0f, 0.0f, -1.0f);
  sun.m_fRangeMax = 1.0f;
  sun.m_fDiffuseIntensity = 0.5f;
  zSRenderLight ambient = omni;
  ambient.m_fDiffuseIntensity = 0.0f;
  ambient.m_fAmbientIntensity = 0.25f;
  ambient.m_v3Position = zCVec3(0.0f, 0.0f, -1.0f);  // behind the plane: the ambient share still reaches it

  // The corner pixel's centre lies at (-0.98, -0.98) in world space: 1.71 from the omni light, which
  // then keeps 0.43 of its reach and meets the plane at a cosine of 0.58.
  return {
      zSTestLitCase{"no light", {}, {0, 0, 0}, {0, 0, 0}},
      zSTestLitCase{"white omni light above the centre", {omni}, {170, 170, 170}, {64, 64, 64}},
      zSTestLitCase{"red omni light", {red}, {170, 0, 0}, {64, 0, 0}},
      zSTestLitCase{"spot light: its cone misses the corner", {spot}, {170, 170, 170}, {0, 0, 0}},
      zSTestLitCase{"directional light at half intensity", {sun}, {128, 128, 128}, {128, 128, 128}},
      zSTestLitCase{"two lights add", {red, sun}, {255, 128, 128}, {192, 128, 128}},
      zSTestLitCase{"ambient share", {ambient}, {42, 42, 42}, {27, 27, 27}},
  };
}

// The shadow-casting spot light both languages' shadow checks use: 4 above the plane looking down,
// white, diffuse only, a half angle of 0.6 and a reach fading from its position to 10.
inline zSRenderLight zTestShadowSpot() {
  zSRenderLight spot;
  spot.m_uKind = zRENDER_LIGHT_SPOT;
  spot.m_bCastsShadow = 1;
  spot.m_v3Position = zCVec3(0.0f, 0.0f, 4.0f);
  spot.m_v3Direction = zCVec3(0.0f, 0.0f, -1.0f);
  spot.m_fAngleMax = 0.6f;
  spot.m_fRangeMin = 0.0f;
  spot.m_fRangeMax = 10.0f;
  spot.m_fDiffuseIntensity = 1.0f;
  return spot;
}
