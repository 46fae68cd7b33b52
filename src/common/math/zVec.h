#pragma once
// Float vectors and integer pairs: the value types every subsystem keeps positions, directions and
// sizes in, with the operations all of them share.
//
// Each component of a result is one double-precision expression rounded to float once; lengths are
// the float square root of a double sum. +Y is up, +Z forward, a heading is atan2(x, z).

#include "common/math/zMathMeta.h"
#include "common/math/zScalar.h"

#include <cfloat>

class zCVec3;
class zCInt2;
class zCUInt2;

class zCVec2 {
public:
  Z_REFLECT(zCVec2, zCNullClass, 0x001CBAD2, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);

  zFloat m_fX = 0.0f;
  zFloat m_fY = 0.0f;

  constexpr zCVec2() = default;
  constexpr zCVec2(zFloat x, zFloat y) : m_fX(x), m_fY(y) {}
  // The (x, z) pair of a space vector: the ground plane seen from above.
  static zCVec2 FromXZ(const zCVec3& v);
  // The (x, y) pair of a space vector: the screen plane.
  static zCVec2 FromXY(const zCVec3& v);
  // Each component converted; unsigned values of 2^31 and above stay positive.
  static zCVec2 FromInt2(const zCInt2& v);
  static zCVec2 FromUInt2(const zCUInt2& v);
  // Both pairs exactly equal.
  zBool EqualsXZ(const zCVec3& v) const;
  // Each component carried from [a, b] to [c, d]: t = (v - a)/(b - a), (1 - t)c + td. out may be v.
  static void Remap(zCVec2& out, const zCVec2& v, const zCVec2& a, const zCVec2& b, const zCVec2& c, const zCVec2& d);

  void Set(zFloat x, zFloat y) { m_fX = x; m_fY = y; }
  void SetZero() { m_fX = m_fY = 0.0f; }
  void SetX(zFloat x) { m_fX = x; }
  void SetY(zFloat y) { m_fY = y; }

  friend zCVec2 operator+(const zCVec2& a, const zCVec2& b) { return {a.m_fX + b.m_fX, a.m_fY + b.m_fY}; }
  friend zCVec2 operator-(const zCVec2& a, const zCVec2& b) { return {a.m_fX - b.m_fX, a.m_fY - b.m_fY}; }
  friend zCVec2 operator*(const zCVec2& a, zFloat s) { return {a.m_fX * s, a.m_fY * s}; }
  friend bool operator==(const zCVec2& a, const zCVec2& b) { return a.m_fX == b.m_fX && a.m_fY == b.m_fY; }
  friend bool operator!=(const zCVec2& a, const zCVec2& b) { return !(a == b); }

  static zCVec2 Max(const zCVec2& a, const zCVec2& b) {
    return {a.m_fX > b.m_fX ? a.m_fX : b.m_fX, a.m_fY > b.m_fY ? a.m_fY : b.m_fY};
  }
  static zBool AllGreaterEqual(const zCVec2& a, const zCVec2& b) { return a.m_fX >= b.m_fX && a.m_fY >= b.m_fY; }
  // The 2D cross product of b - a and c - a.
  static zFloat Cross(const zCVec2& a, const zCVec2& b, const zCVec2& c);
};

class zCVec3 {
public:
  Z_REFLECT(zCVec3, zCNullClass, 0x001CBAD1, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fX = 0.0f;
  zFloat m_fY = 0.0f;
  zFloat m_fZ = 0.0f;

  static const zCVec3 Zero;
  static const zCVec3 AxisX;
  static const zCVec3 Up;
  static const zCVec3 Forward;
  static const zCVec3 Lowest;  // all -FLT_MAX
  static const zCVec3 Highest; // all +FLT_MAX

  constexpr zCVec3() = default;
  constexpr zCVec3(zFloat x, zFloat y, zFloat z) : m_fX(x), m_fY(y), m_fZ(z) {}
  // (x, 0, z): the vector flattened onto the ground plane.
  static constexpr zCVec3 FromXZ(const zCVec3& v) { return {v.m_fX, 0.0f, v.m_fZ}; }
  // (x, y, 0) of a plane vector.
  static constexpr zCVec3 FromVec2(const zCVec2& v) { return {v.m_fX, v.m_fY, 0.0f}; }
  // Writes the pair into x and z; y is kept.
  void SetXZ(const zCVec2& v) { m_fX = v.m_fX; m_fZ = v.m_fY; }
  // One shared vector set from three floats and handed back by reference, for callers that need a
  // vector object for an argument list. Every call overwrites it: main thread only, and the result
  // is used before the next call.
  static zCVec3& SetScratch(zFloat x, zFloat y, zFloat z);

  void Set(zFloat x, zFloat y, zFloat z) { m_fX = x; m_fY = y; m_fZ = z; }
  zFloat GetX() const { return m_fX; }
  zFloat GetY() const { return m_fY; }
  zFloat GetZ() const { return m_fZ; }
  void SetX(zFloat x) { m_fX = x; }
  void SetY(zFloat y) { m_fY = y; }
  void SetZ(zFloat z) { m_fZ = z; }
  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);
  zFloat& operator[](zInt i) { return (&m_fX)[i]; }
  zFloat operator[](zInt i) const { return (&m_fX)[i]; }

  // Arithmetic.
  friend zCVec3 operator+(const zCVec3& a, const zCVec3& b) { return {a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ}; }
  friend zCVec3 operator-(const zCVec3& a, const zCVec3& b) { return {a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ}; }
  friend zCVec3 operator*(const zCVec3& a, const zCVec3& b) { return {a.m_fX * b.m_fX, a.m_fY * b.m_fY, a.m_fZ * b.m_fZ}; }
  friend zCVec3 operator*(const zCVec3& a, zFloat s) { return {a.m_fX * s, a.m_fY * s, a.m_fZ * s}; }
  friend zCVec3 operator*(zFloat s, const zCVec3& a) { return a * s; }
  // Multiplies by the float 1/s; no zero check.
  friend zCVec3 operator/(const zCVec3& a, zFloat s) { return a * static_cast<zFloat>(1.0 / s); }
  zCVec3& operator+=(const zCVec3& b) { return *this = *this + b; }
  zCVec3& operator-=(const zCVec3& b) { return *this = *this - b; }
  zCVec3& operator*=(const zCVec3& b) { return *this = *this * b; }
  zCVec3& operator*=(zFloat s) { return *this = *this * s; }
  zCVec3& operator+=(zFloat s) { m_fX += s; m_fY += s; m_fZ += s; return *this; }
  zCVec3& operator-=(zFloat s) { m_fX -= s; m_fY -= s; m_fZ -= s; return *this; }
  // a + b*s and a - b*s, each component rounded once.
  static zCVec3 AddScaled(const zCVec3& a, const zCVec3& b, zFloat s);
  static zCVec3 SubScaled(const zCVec3& a, const zCVec3& b, zFloat s);
  static void Swap(zCVec3& a, zCVec3& b) { const zCVec3 t = a; a = b; b = t; }

  // Sign and magnitude (sign bits flipped, cleared or set: -0.0 and NaN keep their payloads).
  friend zCVec3 operator-(const zCVec3& a) { return {zFlipSign(a.m_fX), zFlipSign(a.m_fY), zFlipSign(a.m_fZ)}; }
  zCVec3 GetAbs() const { return {zAbs(m_fX), zAbs(m_fY), zAbs(m_fZ)}; }
  void Abs() { *this = GetAbs(); }
  // Each component keeps its magnitude and takes the sign bit of the matching component of source
  // (so -0.0 and NaN signs count); the static form writes into out.
  void CopySign(const zCVec3& source) { CopySign(*this, *this, source); }
  static void CopySign(zCVec3& out, const zCVec3& target, const zCVec3& source);

  // Products.
  static zCVec3 Cross(const zCVec3& a, const zCVec3& b);
  // The cross product divided by its length; no zero check.
  static zCVec3 CrossNormalized(const zCVec3& a, const zCVec3& b);
  static zFloat Dot(const zCVec3& a, const zCVec3& b) {
    return static_cast<zFloat>(static_cast<zDouble>(a.m_fX) * b.m_fX + static_cast<zDouble>(a.m_fY) * b.m_fY +
                               static_cast<zDouble>(a.m_fZ) * b.m_fZ);
  }

  // Lengths.
  zFloat GetSquaredNorm() const { return Dot(*this, *this); }
  zFloat GetNorm() const;
  zFloat GetSquaredNormXZ() const {
    return static_cast<zFloat>(static_cast<zDouble>(m_fX) * m_fX + static_cast<zDouble>(m_fZ) * m_fZ);
  }
  zFloat GetNormXZ() const;
  static zFloat Distance(const zCVec3& a, const zCVec3& b) { return (a - b).GetNorm(); }
  static zFloat SquaredDistance(const zCVec3& a, const zCVec3& b) { return (a - b).GetSquaredNorm(); }
  static zFloat DistanceXZ(const zCVec3& a, const zCVec3& b) { return (a - b).GetNormXZ(); }

  // The display text "[x|y|z]", each component as the brace formatter prints a float by default
  // ("%g"), appended in 8-bit or 16-bit text.
  void AppendText(zCString& out) const;
  void AppendText(zCStringW& out) const;

  // Normalisation. The plain forms make no check (a zero vector gives infinities or NaN).
  void Normalize();
  void NormalizeTo(zCVec3& dst) const;
  zFloat NormalizeGetLength();
  // Refuses a squared length at or below zNORMALIZE_EPSILON and keeps the vector.
  zBool SafeNormalize();
  // Refuses a length (not squared) at or below zNORMALIZE_EPSILON and leaves dst untouched (returns 0);
  // otherwise writes this / length to dst and returns the length.
  zFloat SafeNormalizeTo(zCVec3& dst) const;
  // Scales the vector to length r; no zero check.
  void SetLength(zFloat r);
  // (a - b)/|a - b|: the direction from b towards a; no zero check.
  static zCVec3 GetDirectionFrom(const zCVec3& a, const zCVec3& b);

  // Tests.
  zBool IsNonZero() const { return SquaredNormD() > static_cast<zDouble>(zNORMALIZE_EPSILON); }
  zBool IsNormalized() const;
  zBool IsZero() const { return m_fX == 0.0f && m_fY == 0.0f && m_fZ == 0.0f; }
  // Infinite components count as numbers; only NaN fails.
  zBool IsNumber() const { return IsNum(m_fX) && IsNum(m_fY) && IsNum(m_fZ); }
  friend bool operator==(const zCVec3& a, const zCVec3& b) { return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ; }
  friend bool operator!=(const zCVec3& a, const zCVec3& b) { return !(a == b); }
  static zBool AllGreaterEqual(const zCVec3& a, const zCVec3& b) {
    return a.m_fX >= b.m_fX && a.m_fY >= b.m_fY && a.m_fZ >= b.m_fZ;
  }
  static zBool AllGreater(const zCVec3& a, const zCVec3& b) { return a.m_fX > b.m_fX && a.m_fY > b.m_fY && a.m_fZ > b.m_fZ; }

  // Bounds.
  static zCVec3 Min(const zCVec3& a, const zCVec3& b) {
    return {a.m_fX < b.m_fX ? a.m_fX : b.m_fX, a.m_fY < b.m_fY ? a.m_fY : b.m_fY, a.m_fZ < b.m_fZ ? a.m_fZ : b.m_fZ};
  }
  static zCVec3 Max(const zCVec3& a, const zCVec3& b) {
    return {a.m_fX > b.m_fX ? a.m_fX : b.m_fX, a.m_fY > b.m_fY ? a.m_fY : b.m_fY, a.m_fZ > b.m_fZ ? a.m_fZ : b.m_fZ};
  }
  void SetMin(const zCVec3& b) { *this = Min(*this, b); }
  void SetMax(const zCVec3& b) { *this = Max(*this, b); }
  // Per component: at or below low gives low, at or above high gives high.
  static zCVec3 Clamp(const zCVec3& v, const zCVec3& low, const zCVec3& high) {
    return {ClampC(v.m_fX, low.m_fX, high.m_fX), ClampC(v.m_fY, low.m_fY, high.m_fY), ClampC(v.m_fZ, low.m_fZ, high.m_fZ)};
  }
  zFloat GetMinComponent() const {
    const zFloat m = m_fX < m_fY ? m_fX : m_fY;
    return m < m_fZ ? m : m_fZ;
  }

  // (1 - t)a + tb.
  static zCVec3 Lerp(const zCVec3& a, const zCVec3& b, zFloat t) {
    return {zLerp(a.m_fX, b.m_fX, t), zLerp(a.m_fY, b.m_fY, t), zLerp(a.m_fZ, b.m_fZ, t)};
  }

  // |b - a| <= d, with cheap per-axis rejections first.
  static zBool IsNear(const zCVec3& a, const zCVec3& b, zFloat d);

  // Headings: atan2(x, z), +-pi/2 by the sign of x when |z| is below zHEADING_EPSILON.
  zFloat GetYaw() const;
  // The signed turn from a's heading to b's, wrapped into [-pi, pi).
  static zFloat GetYawDelta(const zCVec3& a, const zCVec3& b);
  static zCVec3 FromYaw(zFloat h) { return {zSin(h), 0.0f, zCos(h)}; }
  static zCVec3 FromYaw(zFloat h, zFloat r) {
    return {static_cast<zFloat>(std::sin(static_cast<zDouble>(h)) * r), 0.0f,
            static_cast<zFloat>(std::cos(static_cast<zDouble>(h)) * r)};
  }

  // Stepping and segments.
  // Moves point towards target by at most maxStep; lands exactly on it, and answers true, when the
  // step reaches it.
  static zBool StepTowards(const zCVec3& target, zCVec3& point, zFloat maxStep);
  // Moves a point inside the sphere onto its surface, away from the centre; true when it moved.
  static zBool PushOutOfSphere(zCVec3& point, const zCVec3& center, zFloat radius);
  // The nearest point of segment AB to p; answers 0 for A, 1 for B, 2 for a point between.
  static zInt ClosestPointOnSegment(const zCVec3& p, const zCVec3& a, const zCVec3& b, zCVec3& out);
  // The parameter of that point, 0 at A and 1 at B.
  static zFloat GetSegmentParameter(const zCVec3& p, const zCVec3& a, const zCVec3& b);
  // StepTowards with a separate output: when the step is shorter than |to - from| (and that distance
  // is not vanishing, squared above 1e-24) out = from + (to - from) step/distance and the result is 0;
  // otherwise out = to and the result is 1.
  static zInt StepTowardsInto(const zCVec3& from, const zCVec3& to, zFloat step, zCVec3& out);

  // Parts along a unit direction n: n (n.v), and what is left, v - n (n.v).
  static zCVec3 ProjectOnto(const zCVec3& v, const zCVec3& n);
  static zCVec3 RemoveAlong(const zCVec3& v, const zCVec3& n);
  // Both parts at once.
  static void SplitAlong(const zCVec3& v, const zCVec3& n, zCVec3& parallel, zCVec3& perpendicular);

  // Basis tests. The perpendicular tolerance is about |a||b|/16384, rounded down to a power of two.
  static zBool ArePerpendicular(const zCVec3& a, const zCVec3& b);
  static zBool IsParallelToUp(const zCVec3& v);
  static zBool AreOrthonormal(const zCVec3& a, const zCVec3& b, const zCVec3& c);
  // t > a.b.
  static zBool IsDotBelow(const zCVec3& a, const zCVec3& b, zFloat t);

  // Component choice; ties go to x, then y, then z.
  zInt GetLargestAbsComponent(zFloat& value) const;
  zInt GetSmallestAbsComponent() const;
  zInt GetLargestComponent() const;
  zInt GetSmallestComponent() const;

private:
  zDouble SquaredNormD() const {
    return static_cast<zDouble>(m_fX) * m_fX + static_cast<zDouble>(m_fY) * m_fY + static_cast<zDouble>(m_fZ) * m_fZ;
  }
  static zBool IsNum(zFloat c) { return c > 0.0f || c <= 0.0f; }
  static zFloat ClampC(zFloat v, zFloat lo, zFloat hi) { return v <= lo ? lo : (v >= hi ? hi : v); }
};

inline constexpr zCVec3 zCVec3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr zCVec3 zCVec3::AxisX{1.0f, 0.0f, 0.0f};
inline constexpr zCVec3 zCVec3::Up{0.0f, 1.0f, 0.0f};
inline constexpr zCVec3 zCVec3::Forward{0.0f, 0.0f, 1.0f};
inline constexpr zCVec3 zCVec3::Lowest{-FLT_MAX, -FLT_MAX, -FLT_MAX};
inline constexpr zCVec3 zCVec3::Highest{FLT_MAX, FLT_MAX, FLT_MAX};

inline zCVec2 zCVec2::FromXZ(const zCVec3& v) { return {v.m_fX, v.m_fZ}; }
inline zCVec2 zCVec2::FromXY(const zCVec3& v) { return {v.m_fX, v.m_fY}; }
inline zBool zCVec2::EqualsXZ(const zCVec3& v) const { return m_fX == v.m_fX && m_fY == v.m_fZ; }

// The unit vector from b towards a; points closer than sqrt(1e-7) give the forward vector (0, 0, 1).
zCVec3 zGetDirection(const zCVec3& a, const zCVec3& b);

// Point in triangle in the plane: the three edge tests against 0.01 must agree, so a point very close
// to an edge counts as inside for one winding and outside for the other.
zBool zIsPointInTriangle2d(const zCVec2& p, const zCVec2& a, const zCVec2& b, const zCVec2& c);

class zCVec4 {
public:
  Z_REFLECT(zCVec4, zCNullClass, 0x027EFC2A, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fX = 0.0f;
  zFloat m_fY = 0.0f;
  zFloat m_fZ = 0.0f;
  zFloat m_fW = 0.0f;

  constexpr zCVec4() = default;
  constexpr zCVec4(zFloat x, zFloat y, zFloat z, zFloat w) : m_fX(x), m_fY(y), m_fZ(z), m_fW(w) {}
  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);
  void Set(zFloat x, zFloat y, zFloat z, zFloat w) { m_fX = x; m_fY = y; m_fZ = z; m_fW = w; }
  // x, y, z with w = 0: a direction.
  void Set(zFloat x, zFloat y, zFloat z) { Set(x, y, z, 0.0f); }
  static zFloat Dot(const zCVec4& a, const zCVec4& b) {
    return static_cast<zFloat>(static_cast<zDouble>(a.m_fX) * b.m_fX + static_cast<zDouble>(a.m_fY) * b.m_fY +
                               static_cast<zDouble>(a.m_fZ) * b.m_fZ + static_cast<zDouble>(a.m_fW) * b.m_fW);
  }
  friend bool operator==(const zCVec4& a, const zCVec4& b) {
    return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ && a.m_fW == b.m_fW;
  }
};

// Integer pairs. The lerp truncates toward zero: (int)(b*t + a*(1 - t)).
class zCInt2 {
public:
  Z_REFLECT(zCInt2, zCNullClass, 0x001CBAD4, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zInt m_iX = 0;
  zInt m_iY = 0;

  static const zCInt2 One;

  constexpr zCInt2() = default;
  constexpr zCInt2(zInt x, zInt y) : m_iX(x), m_iY(y) {}
  // Each component truncated toward zero through a 64-bit integer of which the low 32 bits are kept.
  static zCInt2 FromVec2(const zCVec2& v);
  // Each component through a 32-bit truncation; values outside the 32-bit range (and NaN) give
  // INT_MIN, as the processor's conversion does. Differs from FromVec2 only outside that range.
  static zCInt2 FromVec2Trunc32(const zCVec2& v);
  void Set(zInt x, zInt y) { m_iX = x; m_iY = y; }
  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);
  zBool IsZero() const { return m_iX == 0 && m_iY == 0; }
  friend bool operator==(const zCInt2& a, const zCInt2& b) { return a.m_iX == b.m_iX && a.m_iY == b.m_iY; }
  friend bool operator!=(const zCInt2& a, const zCInt2& b) { return !(a == b); }
  static zCInt2 Lerp(const zCInt2& a, const zCInt2& b, zFloat t) {
    return {LerpC(a.m_iX, b.m_iX, t), LerpC(a.m_iY, b.m_iY, t)};
  }
  // Every component at least 1.
  zCInt2 AtLeastOne() const { return {m_iX > 1 ? m_iX : 1, m_iY > 1 ? m_iY : 1}; }

private:
  static zInt LerpC(zInt a, zInt b, zFloat t) {
    const zDouble dt = t;
    return static_cast<zInt>(static_cast<zFloat>(b * dt + a * (1.0 - dt)));
  }
};
inline constexpr zCInt2 zCInt2::One{1, 1};

class zCUInt2 {
public:
  Z_REFLECT(zCUInt2, zCNullClass, 0x001CBAEA, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zUInt m_uX = 0;
  zUInt m_uY = 0;

  static const zCUInt2 One;

  constexpr zCUInt2() = default;
  constexpr zCUInt2(zUInt x, zUInt y) : m_uX(x), m_uY(y) {}
  void Set(zUInt x, zUInt y) { m_uX = x; m_uY = y; }
  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);
  zBool IsZero() const { return m_uX == 0 && m_uY == 0; }
  friend bool operator==(const zCUInt2& a, const zCUInt2& b) { return a.m_uX == b.m_uX && a.m_uY == b.m_uY; }
  friend bool operator!=(const zCUInt2& a, const zCUInt2& b) { return !(a == b); }
  // Component-wise tests: both components must pass.
  static zBool AllGreater(const zCUInt2& a, const zCUInt2& b) { return a.m_uX > b.m_uX && a.m_uY > b.m_uY; }
  static zBool AllGreaterEqual(const zCUInt2& a, const zCUInt2& b) { return a.m_uX >= b.m_uX && a.m_uY >= b.m_uY; }
  static zCUInt2 Lerp(const zCUInt2& a, const zCUInt2& b, zFloat t) {
    return {LerpC(a.m_uX, b.m_uX, t), LerpC(a.m_uY, b.m_uY, t)};
  }
  // t a + (1 - t) b: the weight goes to the first pair.
  static zCUInt2 Blend(const zCUInt2& a, const zCUInt2& b, zFloat t) { return Lerp(b, a, t); }
  zCUInt2 AtLeastOne() const { return {m_uX > 1 ? m_uX : 1u, m_uY > 1 ? m_uY : 1u}; }

private:
  static zUInt LerpC(zUInt a, zUInt b, zFloat t) {
    const zDouble dt = t;
    return static_cast<zUInt>(static_cast<zFloat>(b * dt + a * (1.0 - dt)));
  }
};
inline constexpr zCUInt2 zCUInt2::One{1u, 1u};

inline zCVec2 zCVec2::FromInt2(const zCInt2& v) { return {static_cast<zFloat>(v.m_iX), static_cast<zFloat>(v.m_iY)}; }
inline zCVec2 zCVec2::FromUInt2(const zCUInt2& v) { return {static_cast<zFloat>(v.m_uX), static_cast<zFloat>(v.m_uY)}; }

// The headings of the six rotation steps of a hexagonal cell: k * pi/3.
extern const zFloat zHexHeadings[6];
// A damaged file may store a step past 5; it turns as its value mod 6.
inline zFloat zGetHexHeading(zUInt step) { return zHexHeadings[step % 6]; }
