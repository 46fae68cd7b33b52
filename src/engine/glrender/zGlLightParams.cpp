/*
 * Passes the lights selected for an object to its shader parameters. zAddLightingParams registers
 * the parameters and keeps their pointers; zSetLightingParams later writes through them for each
 * selection. Light i owns column i of every light matrix, and the same i picks its shadow matrix,
 * its shadow map and its bit in the variant key.
 */
#include "engine/glrender/zGlRenderModule.h"

#include "engine/render/zRenderPass.h"
#include "engine/render/zShadowRenderLayer.h"
#include "engine/render/zTexture.h"

#include <cmath>
#include <cstdio>

namespace {

// A column is four consecutive values, so column 2 fills value[8] to value[11].
void SetLightColumn(zCMatrix4& m, zUInt32 column, zFloat a, zFloat b, zFloat c, zFloat d) {
  m.value[4 * column + 0] = a;
  m.value[4 * column + 1] = b;
  m.value[4 * column + 2] = c;
  m.value[4 * column + 3] = d;
}

zCMatrix4 ZeroLightMatrix() {
  zCMatrix4 m;
  for (zFloat& v : m.value) v = 0.0f;
  return m;
}

}  // namespace

void zAddLightingParams(zCShaderParamSet& set, zCGlRenderModule::zSLightingParams& out) {
  out.m_pColors = set.AddMatrix4Param(zMakeShaderParamName("lightColors"_zl));
  out.m_pPositions = set.AddMatrix4Param(zMakeShaderParamName("lightPositions"_zl));
  out.m_pDirections = set.AddMatrix4Param(zMakeShaderParamName("lightDirections"_zl));
  out.m_pRanges = set.AddMatrix4Param(zMakeShaderParamName("lightRanges"_zl));
  out.m_pIntensities = set.AddMatrix4Param(zMakeShaderParamName("lightIntensities"_zl));
  for (zUInt32 i = 0; i < 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "shadowMatrix%u", unsigned(i));
    out.m_apShadowMatrix[i] = set.AddMatrix4Param(zMakeShaderParamName(zCStringView::FromSz(name)));
    std::snprintf(name, sizeof(name), "shadowMap%u", unsigned(i));
    out.m_apShadowMap[i] = set.AddTextureParam(zMakeShaderParamName(zCStringView::FromSz(name)));
  }
  out.m_pShadowSizes = set.AddMatrix4Param(zMakeShaderParamName("shadowSizes"_zl));
}

void zSetLightingParams(const zCGlRenderModule::zSLightingParams& params, const zSSelectedLights& lights, zUInt64 key) {
  // One pointer is tested for the whole group, because zAddLightingParams fills them all together.
  if (!params.m_pColors) return;
  zCMatrix4 colors = ZeroLightMatrix(), positions = ZeroLightMatrix(), directions = ZeroLightMatrix();
  zCMatrix4 ranges = ZeroLightMatrix(), intensities = ZeroLightMatrix(), sizes = ZeroLightMatrix();
  bool shadowed = false;
  for (zUInt32 i = 0; i < lights.m_uCount && i < 4; ++i) {
    const zSRenderLight& light = lights.m_aLights[i];
    const zCColor& c = light.m_cColor;
    SetLightColumn(colors, i, c.m_fR, c.m_fG, c.m_fB, c.m_fA);
    const zCVec3& p = light.m_v3Position;
    SetLightColumn(positions, i, p.m_fX, p.m_fY, p.m_fZ, zFloat(light.m_uKind));
    const zCVec3& d = light.m_v3Direction;
    // The fourth value is the cosine of the angle, which a program can compare with a dot product
    // directly.
    SetLightColumn(directions, i, d.m_fX, d.m_fY, d.m_fZ, std::cos(light.m_fAngleMax));
    // The programs divide by the length of the range, which must not be 0.
    const zFloat end = light.m_fRangeMax > light.m_fRangeMin ? light.m_fRangeMax : light.m_fRangeMin + 0.01f;
    // A light whose range starts and ends at 5 is sent as 5 to 5.01.
    SetLightColumn(ranges, i, light.m_fRangeMin, end, 0.0f, 0.0f);
    SetLightColumn(intensities, i, light.m_fAmbientIntensity, light.m_fDiffuseIntensity, light.m_fSpecularIntensity,
                   0.0f);
    const zSShadowSlot* slot = light.m_pShadowSlot;
    // Bits 0 to 3 of the key say which lights cast a sampled shadow, so the key must have been
    // built from this same selection. A key ending in binary 0101 sets the maps of lights 0 and 2
    // only, provided they have slots.
    if (!slot || ((key >> i) & 1) == 0) continue;
    params.m_apShadowMatrix[i]->Set(slot->m_mShadowMatrix);
    params.m_apShadowMap[i]->Set(slot->m_hDepthTexture);
    if (const zCTexture* map = zTextureOf(slot->m_hDepthTexture)) {
      const zFloat w = zFloat(map->GetWidth()), h = zFloat(map->GetHeight());
      // Holds the map's size and the step of one texel: a 1024 by 512 map gives 1024, 512, 1/1024
      // and 1/512. A zero side gives a step of 0 instead of a division by zero.
      SetLightColumn(sizes, i, w, h, w > 0.0f ? 1.0f / w : 0.0f, h > 0.0f ? 1.0f / h : 0.0f);
    }
    shadowed = true;
  }
  // The matrices are written whole even for fewer than four lights, so the zero columns clear
  // lights left by an earlier selection.
  params.m_pColors->Set(colors);
  params.m_pPositions->Set(positions);
  params.m_pDirections->Set(directions);
  params.m_pRanges->Set(ranges);
  params.m_pIntensities->Set(intensities);
  if (shadowed) params.m_pShadowSizes->Set(sizes);
}
