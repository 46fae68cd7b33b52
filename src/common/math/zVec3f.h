#pragma once
// The reflected face of the four-lane SIMD value: x, y, z and a fourth lane without meaning. Copies move
// all sixteen bytes, the fourth lane included, so SIMD code may keep data there between operations.

#include "common/math/zMathMeta.h"
#include "common/math/zVec.h"

#include <xmmintrin.h>

class alignas(16) zCVec3f {
public:
  Z_REFLECT(zCVec3f, zCNullClass, 0x001CBADB, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  __m128 m_v;

  zCVec3f() : m_v(_mm_setzero_ps()) {}
  zCVec3f(zFloat x, zFloat y, zFloat z, zFloat w = 0.0f) : m_v(_mm_setr_ps(x, y, z, w)) {}
  explicit zCVec3f(__m128 v) : m_v(v) {}

  zFloat GetX() const { return _mm_cvtss_f32(m_v); }
  zFloat GetY() const { return Lane(1); }
  zFloat GetZ() const { return Lane(2); }
  // Each setter replaces one lane and keeps the other three.
  void SetX(zFloat x) { SetLane(0, x); }
  void SetY(zFloat y) { SetLane(1, y); }
  void SetZ(zFloat z) { SetLane(2, z); }
  // The pair into x and z; y and the fourth lane stay.
  void SetXZ(const zCVec2& v) {
    SetLane(0, v.m_fX);
    SetLane(2, v.m_fY);
  }

private:
  zFloat Lane(zInt i) const {
    alignas(16) zFloat f[4];
    _mm_store_ps(f, m_v);
    return f[i];
  }
  void SetLane(zInt i, zFloat value) {
    alignas(16) zFloat f[4];
    _mm_store_ps(f, m_v);
    f[i] = value;
    m_v = _mm_load_ps(f);
  }
};

static_assert(sizeof(zCVec3f) == 16 && alignof(zCVec3f) == 16, "one SSE register");
