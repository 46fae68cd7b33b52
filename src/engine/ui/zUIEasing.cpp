#include "engine/ui/zUIEasing.h"

#include <cmath>

namespace {

// The fractions and the shaped values are kept in 32-bit floats, with pi in 32 bits too, so that
// eased values match the ones the game's data were tuned with to the last bit.
constexpr float kEasePi = 3.1415927f;

float zEaseFraction(float x, float a, float b) { return (x - a) / (b - a); }

float zEaseBlend(float s, float a, float b) { return a * (1.0f - s) + b * s; }

}  // namespace

// Equal bounds would give a NaN from 0 / 0; a is the only value the range holds.
float zEaseInOut(float x, float a, float b) {
  if (a == b) return a;
  const float e = zEaseFraction(x, a, b);
  const float s = static_cast<float>((std::cos(-(1.0 - e) * kEasePi) + 1.0) * 0.5);
  return zEaseBlend(s, a, b);
}

float zEaseIn(float x, float a, float b) {
  if (a == b) return a;
  const float e = zEaseFraction(x, a, b);
  const float s = static_cast<float>(std::cos(-e * (kEasePi / 2.0) - (1.0 - e) * kEasePi) + 1.0);
  return zEaseBlend(s, a, b);
}

float zEaseOut(float x, float a, float b) {
  if (a == b) return a;
  const float e = zEaseFraction(x, a, b);
  const float s = static_cast<float>(std::cos(-(1.0 - e) * (kEasePi / 2.0)));
  return zEaseBlend(s, a, b);
}
