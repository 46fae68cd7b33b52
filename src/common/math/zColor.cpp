/*
 * Converts colours between RGB, HSL and hexadecimal text, and blends them. SetLightness chains
 * ToHsl and FromHsl to swap the lightness; FromHsl gets each channel from HueToRgb, with the hue
 * shifted by a third for red and blue. Intermediate sums run in double and are rounded to float at
 * fixed points, so moving a cast can change the last bits of a result.
 */
#include "common/math/zColor.h"

#include "common/math/zScalar.h"

namespace {

constexpr zDouble D(zFloat f) { return f; }
inline zFloat F(zDouble d) { return static_cast<zFloat>(d); }

// The thirds are float constants; sums with them are taken in double, as the colour pickers that
// wrote saved colours did, so round trips land on the same floats.
constexpr zDouble kThird = D(1.0f / 3.0f);      // 0.3333333432674408
constexpr zDouble kTwoThirds = D(2.0f / 3.0f);  // 0.6666666865348816
constexpr zFloat kSixthF = 1.0f / 6.0f;
constexpr zFloat kTwoThirdsF = 2.0f / 3.0f;

zFloat LerpChannel(zFloat a, zFloat b, zFloat oneMinusT, zFloat t) {
  return zSaturate(F(D(a) * oneMinusT + D(b) * t));
}

} // namespace

zCColor zCColor::Lerp(const zCColor& a, const zCColor& b, zFloat t) {
  const zFloat u = 1.0f - t;
  return zCColor(LerpChannel(a.m_fR, b.m_fR, u, t), LerpChannel(a.m_fG, b.m_fG, u, t),
                 LerpChannel(a.m_fB, b.m_fB, u, t), LerpChannel(a.m_fA, b.m_fA, u, t));
}

void zCColor::ToHsl(zFloat& hue, zFloat& saturation, zFloat& lightness) const {
  zFloat max = m_fR, min = m_fR;
  if (m_fG > max) max = m_fG;
  if (m_fB > max) max = m_fB;
  if (m_fG < min) min = m_fG;
  if (m_fB < min) min = m_fB;
  const zFloat l = F((D(max) + min) * 0.5);
  const zFloat delta = max - min;
  // Grey has no hue, and leaving here keeps the divisions below away from a zero delta.
  if (delta == 0.0f) {
    hue = 0.0f;
    saturation = 0.0f;
    lightness = max;
    return;
  }
  saturation = l < 0.5f ? F(D(delta) / (D(max) + min)) : F(D(delta) / (2.0 - max - min));
  // Take (1, 0.5, 0): k is 1/6, dG about 0.583 and dB about 0.667, so the hue is 0.083, or 30
  // degrees.
  const zFloat k = F(1.0 / (6.0 * delta));
  const zFloat dR = F((D(max) - m_fR) * k + 0.5);
  const zFloat dG = F((D(max) - m_fG) * k + 0.5);
  const zFloat dB = F((D(max) - m_fB) * k + 0.5);
  zFloat h;
  if (m_fR == max) h = dB - dG;
  else if (m_fG == max) h = F(kThird + dR - dB);
  else h = F(kTwoThirds + dG - dR);
  // With red the largest and blue above green the difference is negative: (1, 0, 0.5) gives
  // -0.083, which wraps to 0.917.
  if (h < 0.0f) h += 1.0f;
  if (h > 1.0f) h -= 1.0f;
  hue = h;
  lightness = l;
}

zFloat zCColor::HueToRgb(zFloat v1, zFloat v2, zFloat hue) {
  zFloat x = hue;
  // One turn is enough for FromHsl, whose shifted hues lie within -1/3..4/3 when the hue is in
  // 0..1.
  if (x < 0.0f) x += 1.0f;
  if (x > 1.0f) x -= 1.0f;
  if (x < kSixthF) return F(D(v1) + (D(v2) - v1) * 6.0 * x);
  if (x < 0.5f) return v2;
  if (x < kTwoThirdsF) return F(D(v1) + (D(v2) - v1) * (kTwoThirds - x) * 6.0);
  return v1;
}

void zCColor::FromHsl(zFloat hue, zFloat saturation, zFloat lightness) {
  if (saturation == 0.0f) {
    m_fR = m_fG = m_fB = lightness;
    return;
  }
  const zDouble l = lightness, s = saturation;
  // v2 is the highest channel and v1 the lowest, with the lightness midway: l = 0.25 and s = 1
  // give 0.5 and 0.
  const zFloat v2 = lightness < 0.5f ? F(l * (1.0 + s)) : F((l + s) - s * l);
  const zFloat v1 = F(2.0 * l - v2);
  m_fR = HueToRgb(v1, v2, F(hue + kThird));
  m_fG = HueToRgb(v1, v2, hue);
  m_fB = HueToRgb(v1, v2, F(hue - kThird));
}

void zCColor::SetLightness(zFloat lightness) {
  zFloat h, s, l;
  ToHsl(h, s, l);
  FromHsl(h, s, lightness);
}

namespace {

zUInt32 HexChannel(zFloat f) { return zUInt32(zInt32(f * 255.0f)) & 0xFFu; }

}  // namespace

void zCColor::ToHexText(zCString& out) const {
  out.Format("%02x%02x%02x%02x", HexChannel(m_fR), HexChannel(m_fG), HexChannel(m_fB), HexChannel(m_fA));
}

bool zCColor::FromHexText(const zCStringView& text) {
  // The view need not end in a terminator: scanf reads a copy.
  const zCString copy(text);
  zUInt32 r = 0, g = 0, b = 0, a = 0;
  const int n = copy.Scan("%02x%02x%02x%02x", &r, &g, &b, &a);
  if (n < 3) return false;
  m_fR = zFloat(r) / 255.0f;
  m_fG = zFloat(g) / 255.0f;
  m_fB = zFloat(b) / 255.0f;
  m_fA = n == 4 ? zFloat(a) / 255.0f : 1.0f;
  return true;
}
