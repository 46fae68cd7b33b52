// The quads of a run of advanced flares. This file is compiled on its own without errno for the
// math routines, so that the square root is the processor's instruction and the direction and
// projection step runs on several flares per instruction; every float is still worked out by the
// same operations in the same order as for a flare alone (the square root is exact either way).
#include "engine/particles/zLensFlare.h"

#include <cmath>

#include "common/math/zScalar.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"

namespace {

// Each step is taken for every flare of the run before the next step: a flare's square root, arc
// cosines, ramp look-ups and divisions wait on one another, and the same step of the other flares
// next to them keeps the processor busy meanwhile. The values of one step sit in arrays of their
// own, one slot per flare.
struct zSAdvancedFlareRun {
  static constexpr zUInt N = zCAdvancedLensFlareRuntime::kRunLength;
  const zCAdvancedLensRenderQuadParam* apParam[N];
  zFloat afPx[N], afPy[N], afPz[N];  // the source's place
  zFloat afAx[N], afAy[N], afAz[N];  // its axis
  zFloat afIntensity[N];
  zFloat afEmissionLimit[N], afIncidenceLimit[N];  // the cosines of the largest angles
  zFloat afEmission[N], afIncidence[N];  // the cosines of the angles
  zFloat afScreenX[N], afScreenY[N];
  zUInt8 abShown[N];
};

// The flares of slots [0, n) whose direction, angles and place on the screen let them be seen:
// their cosines and screen places filled, abShown set. A flare's value is what it is alone; the
// loop has no branch, so that the compiler takes several flares per instruction. It is built twice,
// for processors with 256-bit vectors and for any other, and chosen once at start: the same
// operations on twice as many flares at a time, each rounded as before (products are never fused
// into one rounding in this tree).
__attribute__((target_clones("avx2", "default"))) void FindShownFlares(zSAdvancedFlareRun& r, zUInt n, const zCVec3& eye, const zCVec3& forward, const zCMatrix4& m) {
  const zFloat ex = eye.m_fX, ey = eye.m_fY, ez = eye.m_fZ;
  const zDouble fx = forward.m_fX, fy = forward.m_fY, fz = forward.m_fZ;
  const zFloat m0 = m[0], m1 = m[1], m2 = m[2], m3 = m[3], m4 = m[4], m5 = m[5], m6 = m[6], m7 = m[7];
  const zFloat m8 = m[8], m9 = m[9], m10 = m[10], m11 = m[11], m12 = m[12], m13 = m[13], m14 = m[14], m15 = m[15];
  for (zUInt j = 0; j < n; ++j) {
    const zFloat px = r.afPx[j], py = r.afPy[j], pz = r.afPz[j];
    const zFloat dx = ex - px, dy = ey - py, dz = ez - pz;
    const zFloat dd = static_cast<zFloat>(static_cast<zDouble>(dx) * dx + static_cast<zDouble>(dy) * dy +
                                          static_cast<zDouble>(dz) * dz);
    const zFloat inv = static_cast<zFloat>(1.0 / static_cast<zDouble>(std::sqrt(dd)));
    const zFloat ux = dx * inv, uy = dy * inv, uz = dz * inv;
    zFloat e = static_cast<zFloat>(static_cast<zDouble>(r.afAx[j]) * ux + static_cast<zDouble>(r.afAy[j]) * uy +
                                   static_cast<zDouble>(r.afAz[j]) * uz);
    e = e < 0.0f ? 0.0f : (1.0f < e ? 1.0f : e);
    zFloat c = -static_cast<zFloat>(fx * ux + fy * uy + fz * uz);
    c = c < 0.0f ? 0.0f : (1.0f < c ? 1.0f : c);
    const zFloat x = px * m0 + py * m4 + pz * m8 + m12;
    const zFloat y = px * m1 + py * m5 + pz * m9 + m13;
    const zFloat z = px * m2 + py * m6 + pz * m10 + m14;
    const zFloat w = px * m3 + py * m7 + pz * m11 + m15;
    const zFloat sz = z / w;
    r.afEmission[j] = e;
    r.afIncidence[j] = c;
    r.afScreenX[j] = x / w;
    r.afScreenY[j] = y / w;
    r.abShown[j] = zUInt8(!(dd <= 3.0e-6f) & !(r.afEmissionLimit[j] >= e) & !(r.afIncidenceLimit[j] >= c) &
                          (w > 0.0f) & !(sz > 1.0f));
  }
}

// The ramps' values from the keys their walks found (zCFloatRamp::FindKeys): every look-up
// blended, then the exact ones take their key's value, so that the loops have no branch.
__attribute__((target_clones("avx2", "default"))) void BlendRampKeys(zUInt n, const zFloat* t, const zFloat* t0,
                                                                     const zFloat* t1, const zFloat* v0,
                                                                     const zFloat* v1, const zUInt8* exact,
                                                                     zFloat* value) {
  for (zUInt k = 0; k < n; ++k) value[k] = zCFloatRamp::BlendKeys(t[k], t0[k], t1[k], v0[k], v1[k]);
  for (zUInt k = 0; k < n; ++k) value[k] = exact[k] ? v0[k] : value[k];
}

// Each cosine's angle over its largest angle, several at a time: the arc cosine in float steps is
// the library's own, worked out for a row of cosines at once instead of one call each.
__attribute__((target_clones("avx2", "default"))) void AnglesOverLargest(zUInt n, zFloat* t, const zFloat* max) {
  for (zUInt k = 0; k < n; ++k) t[k] = zAcosSteps(t[k]) / max[k];
}

}  // namespace

void zCAdvancedLensFlareRuntime::WriteQuads(zCAdvancedLensFlareRuntime* const* runtimes, zUInt count,
                                            zCLensQuadWriter& quads, const zSLensView& view,
                                            zCRenderTarget* pDepthSource, bool bOcclusion) {
  if (!view.m_pCamera) return;
  const zCCamera& camera = *view.m_pCamera;
  zSAdvancedFlareRun r;
  zUInt n = 0;
  if (count > kRunLength) count = kRunLength;
  for (zUInt j = 0; j < count; ++j) {
    zCAdvancedLensFlareRuntime& rt = *runtimes[j];
    const auto* pSettings = static_cast<const zCAdvancedLensFlareSettings*>(rt.m_pSettings);
    if (!pSettings) continue;
    const zCAdvancedLensRenderQuadParam& p = pSettings->m_oParam;
    zSLensFlarePlacement P;
    rt.FillPlacement(P);
    if (!(P.m_fIntensity > 0.0f)) continue;
    r.apParam[n] = &p;
    r.afPx[n] = P.m_v3Position.m_fX;
    r.afPy[n] = P.m_v3Position.m_fY;
    r.afPz[n] = P.m_v3Position.m_fZ;
    r.afAx[n] = P.m_v3Axis.m_fX;
    r.afAy[n] = P.m_v3Axis.m_fY;
    r.afAz[n] = P.m_v3Axis.m_fZ;
    r.afIntensity[n] = P.m_fIntensity;
    r.afEmissionLimit[n] = rt.m_oEmissionLimit.Of(p.m_fEmissionAngleMax);
    r.afIncidenceLimit[n] = rt.m_oIncidenceLimit.Of(p.m_fIncidenceAngleMax);
    // The ramps are walked last of all; their lines are asked for in two steps before.
    p.m_oEmissionAngleIntensity.PrefetchHead();
    p.m_oIncidenceAngleIntensity.PrefetchHead();
    ++n;
  }
  FindShownFlares(r, n, camera.m_v3Position, view.m_v3CameraForward, view.m_mViewProjection);
  // The shown flares' slots, and per flare its two ramps (emission, incidence), their angles and
  // largest angles, then the ramps' inputs and values.
  zUInt8 aShown[kRunLength];
  const zCFloatRamp* apRamps[2 * kRunLength];
  zFloat afT[2 * kRunLength], afMax[2 * kRunLength], afValue[2 * kRunLength];
  // What the shown flares' quads are made of, one slot per shown flare.
  zFloat afCx[kRunLength], afCy[kRunLength], afHw[kRunLength], afHh[kRunLength];
  zFloat afIntensity[kRunLength], afDispersal[kRunLength], afHalfHeight[kRunLength], afRatio[kRunLength];
  zUInt8 abOnScreen[kRunLength];
  zUInt shown = 0;
  for (zUInt j = 0; j < n; ++j) {
    if (!r.abShown[j]) continue;
    const zCAdvancedLensRenderQuadParam& p = *r.apParam[j];
    apRamps[2 * shown] = &p.m_oEmissionAngleIntensity;
    afT[2 * shown] = r.afEmission[j];
    afMax[2 * shown] = p.m_fEmissionAngleMax;
    apRamps[2 * shown + 1] = &p.m_oIncidenceAngleIntensity;
    afT[2 * shown + 1] = r.afIncidence[j];
    afMax[2 * shown + 1] = p.m_fIncidenceAngleMax;
    afCx[shown] = r.afScreenX[j];
    afCy[shown] = r.afScreenY[j];
    afIntensity[shown] = r.afIntensity[j];
    afDispersal[shown] = p.m_fDispersal;
    afHalfHeight[shown] = p.m_fScreenHalfHeight;
    afRatio[shown] = p.m_fWidthHeightRatio;
    p.m_oEmissionAngleIntensity.PrefetchFirstKeys();
    p.m_oIncidenceAngleIntensity.PrefetchFirstKeys();
    aShown[shown++] = zUInt8(j);
  }
  AnglesOverLargest(2 * shown, afT, afMax);
  // The walks over the keys one ramp after the other, their arithmetic for all of them at once.
  zFloat afT0[2 * kRunLength], afT1[2 * kRunLength], afV0[2 * kRunLength], afV1[2 * kRunLength];
  zUInt8 abExact[2 * kRunLength];
  for (zUInt k = 0; k < 2 * shown; ++k)
    abExact[k] = zUInt8(apRamps[k]->FindKeys(afT[k], afT0[k], afT1[k], afV0[k], afV1[k]));
  BlendRampKeys(2 * shown, afT, afT0, afT1, afV0, afV1, abExact, afValue);
  // The quads' centres and half sizes, several flares per instruction as above.
  const zFloat aspect = view.m_fAspect;
  for (zUInt k = 0; k < shown; ++k) {
    const zFloat cx = afCx[k] * afDispersal[k], cy = afCy[k] * afDispersal[k];
    const zFloat hh = afHalfHeight[k] * afValue[2 * k + 1] * afIntensity[k] * afValue[2 * k];
    const zFloat hw = afRatio[k] * hh / aspect;
    afCx[k] = cx;
    afCy[k] = cy;
    afHh[k] = hh;
    afHw[k] = hw;
    abOnScreen[k] = zUInt8((cx - hw <= 1.0f) & (cy - hh <= 1.0f) & (cx + hw >= -1.0f) & (cy + hh >= -1.0f));
  }
  const bool occlusion = bOcclusion && g_oRenderSettings.m_bFlareOcclusion && pDepthSource;
  // The shown flares whose quads are written.
  zUInt8 aWritten[kRunLength];
  zUInt written = 0;
  for (zUInt k = 0; k < shown; ++k) {
    if (!abOnScreen[k]) continue;
    // A hidden flare's quad is not written at all rather than written and taken back.
    const zUInt j = aShown[k];
    if (occlusion && zTestLensFlareOcclusion(zCVec3(r.afPx[j], r.afPy[j], r.afPz[j]), camera, *pDepthSource))
      continue;
    aWritten[written++] = zUInt8(k);
  }
  if (zSVertex* v = quads.OpenPreparedQuads(written)) {
    for (zUInt q = 0; q < written; ++q, v += 4) {
      const zUInt k = aWritten[q];
      const zCAdvancedLensRenderQuadParam& p = *r.apParam[aShown[k]];
      zCLensQuadWriter::WritePreparedQuad(v, zCVec2(afCx[k], afCy[k]), zCVec2(afHw[k], afHh[k]), p.m_fRotation,
                                          p.m_v4TexRect, p.m_cColor);
    }
    return;
  }
  for (zUInt q = 0; q < written; ++q) {
    const zUInt k = aWritten[q];
    const zCAdvancedLensRenderQuadParam& p = *r.apParam[aShown[k]];
    quads.AddQuad(zCVec2(afCx[k], afCy[k]), zCVec2(afHw[k], afHh[k]), p.m_fRotation, p.m_v4TexRect, p.m_cColor);
  }
}
