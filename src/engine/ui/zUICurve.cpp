#include "engine/ui/zUICurve.h"

namespace {

// Each operation is its own float result (the build turns contraction off), so the sums come out
// the same on every machine in the order written here.
void zCatmullRomComponent(zFloat* c, zFloat p0, zFloat p1, zFloat p2, zFloat p3) {
  c[0] = p1;
  c[2] = (-0.5f * p0) + (0.5f * p2);
  c[4] = ((-2.5f * p1) + p0) + (2.0f * p2) + (-0.5f * p3);
  c[6] = ((-0.5f * p0) + (1.5f * p1)) + (-1.5f * p2) + (0.5f * p3);
}

inline void zCurveSampleAt(const zFloat* c, zFloat t, zFloat* out) {
  out[0] = ((c[6] * t + c[4]) * t + c[2]) * t + c[0];
  out[1] = ((c[7] * t + c[5]) * t + c[3]) * t + c[1];
}

}  // namespace

void zCurveCoeffsCatmullRom(zSCurveCoeffs& out, const zCVec2& p0, const zCVec2& p1, const zCVec2& p2,
                            const zCVec2& p3) {
  zCatmullRomComponent(out.m_af, p0.m_fX, p1.m_fX, p2.m_fX, p3.m_fX);
  zCatmullRomComponent(out.m_af + 1, p0.m_fY, p1.m_fY, p2.m_fY, p3.m_fY);
}

void zCurveSample10(const zSCurveCoeffs& coeffs, zSCurveSamples& out) {
  const zFloat* c = coeffs.m_af;
  zFloat* s = out.m_af;
  s[0] = c[0];
  s[1] = c[1];
  zCurveSampleAt(c, 1.0f / 9.0f, s + 2);
  zCurveSampleAt(c, 2.0f / 9.0f, s + 4);
  zCurveSampleAt(c, 3.0f / 9.0f, s + 6);
  zCurveSampleAt(c, 4.0f / 9.0f, s + 8);
  zCurveSampleAt(c, 5.0f / 9.0f, s + 10);
  zCurveSampleAt(c, 6.0f / 9.0f, s + 12);
  zCurveSampleAt(c, 7.0f / 9.0f, s + 14);
  zCurveSampleAt(c, 8.0f / 9.0f, s + 16);
  zCurveSampleAt(c, 1.0f, s + 18);
}
