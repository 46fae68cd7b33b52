// The saved forms of the math value types that are not their member lists (zMathMeta.cpp has the
// lists). Member names, kinds and order are part of every saved file: a change here breaks the
// reading of files written before it. Each field and each nested
// value goes one nesting level deeper than the value that holds it; the first failure ends the
// routine, and what was read before it stays read.

#include "common/math/zExtentUnion.h"
#include "common/math/zFloatRect.h"
#include "common/math/zIntRect.h"
#include "common/math/zShapes.h"
#include "common/math/zTriangleMesh.h"
#include "common/reflection/zReflectMembers.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// One value one nesting level below the object, by the member routine of its kind; records and
// arrays name their own items.
template <class T>
bool Field(zISerializer& s, T& value, zSz name) {
  return zSerializeMemberValue(s, value, name);
}
template <class T>
bool Nested(zISerializer& s, T& value) {
  return zSerializeMemberValue(s, value, "");
}

} // namespace

// The rectangle is not reflected, so it has no member list.
bool zCFloatRect::Serialize(zISerializer& s) { return Nested(s, m_v2Min) && Nested(s, m_v2Max); }

// Not its member list: the kind chooses the fields that follow it, and files from before format 1.6
// have no version word.
bool zCExtentUnion::Serialize(zISerializer& s) {
  zUInt32 version = 1;
  bool hasVersion = s.IsSaving();
  if (!hasVersion) {
    zSVersionPair format;
    s.GetFormatVersion(format);
    hasVersion = format.m_u16Minor >= 6;
  }
  if (hasVersion && !Field(s, version, "uVersion")) return false;
  if (!Field(s, iType, "iType")) return false;
  bool ok;
  switch (iType) {
  case Box:
    ok = Nested(s, m_v3HalfExtents);
    break;
  case Sphere:
    ok = Field(s, m_fSphereRadius, "Sphere radius");
    break;
  case Cylinder:
    ok = Field(s, m_fCylinderRadius, "Cylinder radius") && Field(s, m_fCylinderHalfHeight, "Cylinder half height");
    break;
  case Cone:
    ok = Field(s, m_fConeHalfAngle, "Cone half angle") && Field(s, m_fConeHalfHeight, "Cone half height");
    break;
  default:
    // Every operation on an extent chooses its shape by the kind: a kind that none of them knows
    // is damage, not a shape.
    return s.IsSaving();
  }
  if (ok && !hasVersion) {
    // Files from before the version word could hold negative sizes; every operation expects them
    // positive.
    if (iType == Box) m_v3HalfExtents.Abs();
    if (iType == Sphere) m_fSphereRadius = zAbs(m_fSphereRadius);
    if (iType == Cylinder) {
      m_fCylinderRadius = zAbs(m_fCylinderRadius);
      m_fCylinderHalfHeight = zAbs(m_fCylinderHalfHeight);
    }
    if (iType == Cone) {
      m_fConeHalfAngle = zAbs(m_fConeHalfAngle);
      m_fConeHalfHeight = zAbs(m_fConeHalfHeight);
    }
  }
  return ok;
}

// Not its member list: the bone and weight arrays are saved interleaved, element by element.
bool zSVertex::Serialize(zISerializer& s) {
  if (!Nested(s, m_v3Position) || !Nested(s, m_v3Normal) || !Nested(s, m_v2TexCoord)) return false;
  for (zInt i = 0; i < 4; ++i) {
    // The stored names carry the letter i, not the index.
    if (!Field(s, m_aSkinBones[i], "m_aSkinBones[i]") || !Field(s, m_aSkinWeights[i], "m_aSkinWeights[i]")) {
      return false;
    }
  }
  return Nested(s, m_v3Tangent) && Nested(s, m_v3Binormal) && zSerializeColorMember(s, m_oColor);
}

namespace {

// The extremes of the positions and skin bones of a run of decoded vertices, kept in registers.
class zCVertexExtremes {
 public:
  // p: the stored vertex, whose position's three little-endian floats lead and are followed by more
  // bytes (the vector form runs only where stored floats are memory's); bones: the four bone bytes
  // as they lie in memory.
  void Add(const zUInt8* p, zUInt32 bones) {
#if defined(__SSE2__)
    // The fourth lane holds the normal's x and is dropped at the end.
    const __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(p));
    m_low = _mm_min_ps(v, m_low);
    m_high = _mm_max_ps(v, m_high);
    m_nan = _mm_or_ps(m_nan, _mm_cmpunord_ps(v, v));
#else
    for (int axis = 0; axis < 3; ++axis) {
      const zFloat c = zRawFloat(p + 4 * axis);
      m_low[axis] = c < m_low[axis] ? c : m_low[axis];
      m_high[axis] = c > m_high[axis] ? c : m_high[axis];
      m_nan = m_nan || c != c;
    }
#endif
    // One running maximum per byte: four independent chains.
    for (int k = 0; k < 4; ++k) {
      const zUInt32 b = (bones >> (8 * k)) & 0xFFu;
      m_bones[k] = b > m_bones[k] ? b : m_bones[k];
    }
  }
  void Finish(zSDecodedVertexFacts& facts) const {
    zFloat low[4], high[4];
#if defined(__SSE2__)
    alignas(16) zUInt32 nan[4];
    _mm_storeu_ps(low, m_low);
    _mm_storeu_ps(high, m_high);
    _mm_store_si128(reinterpret_cast<__m128i*>(nan), _mm_castps_si128(m_nan));
    facts.bNotANumber = (nan[0] | nan[1] | nan[2]) != 0;
#else
    std::memcpy(low, m_low, sizeof(m_low));
    std::memcpy(high, m_high, sizeof(m_high));
    facts.bNotANumber = m_nan;
#endif
    facts.v3Low = zCVec3(low[0], low[1], low[2]);
    facts.v3High = zCVec3(high[0], high[1], high[2]);
    zUInt32 bone = 0;
    for (zUInt32 b : m_bones) bone = b > bone ? b : bone;
    facts.uHighestBone = zUInt8(bone);
  }

 private:
  static constexpr zFloat kInf = std::numeric_limits<zFloat>::infinity();
#if defined(__SSE2__)
  __m128 m_low = _mm_set1_ps(kInf), m_high = _mm_set1_ps(-kInf), m_nan = _mm_setzero_ps();
#else
  zFloat m_low[3] = {kInf, kInf, kInf}, m_high[3] = {-kInf, -kInf, -kInf};
  bool m_nan = false;
#endif
  zUInt32 m_bones[4] = {0, 0, 0, 0};
};

} // namespace

// The stored vertex differs from the one in memory only in its interleaved skin pairs: the fields
// before and after them are copied as they stand, and the 16 stored bytes from the first bone to
// the third weight are rearranged as two words (the fourth weight lies where memory holds it).
// Written straight into the array: a vertex assembled on the stack first was read back from
// stores of other widths, which the processor cannot forward, and cost more than the copy.
void zDecodeStoredVertices(const zUInt8* in, zSize count, zSVertex* out, zSDecodedVertexFacts* facts) {
  constexpr zUInt32 kBytes = zTRawRecord<zSVertex>::kBytes;
  static_assert(std::is_trivially_copyable_v<zSVertex> && sizeof(zSVertex) == kBytes);
  zCVertexExtremes extremes;
  if constexpr (!zRAW_BYTES_ARE_MEMORY) {
    for (zSize i = 0; i < count; ++i, in += kBytes) {
      zSVertex v;
      zTRawRecord<zSVertex>::Decode(in, v);
      std::memcpy(static_cast<void*>(out + i), &v, sizeof(v));
      zUInt32 bones = 0;
      for (int k = 0; k < 4; ++k) bones |= zUInt32(v.m_aSkinBones[k]) << (8 * k);
      extremes.Add(in, bones);
    }
  } else {
    constexpr zSize kSkin = offsetof(zSVertex, m_aSkinBones);
    constexpr zSize kLastWeight = offsetof(zSVertex, m_aSkinWeights) + 12;
    static_assert(kSkin == 32 && offsetof(zSVertex, m_aSkinWeights) == kSkin + 4 && kLastWeight == 48);
    for (zSize i = 0; i < count; ++i, in += kBytes) {
      zUInt8* o = reinterpret_cast<zUInt8*>(out + i);
      std::memcpy(o, in, kSkin);
      // Stored bytes 0..15 from kSkin are b0 w0 w0 w0 w0 b1 w1 w1 w1 w1 b2 w2 w2 w2 w2 b3; memory
      // wants b0 b1 b2 b3 w0 w0 w0 w0 w1 w1 w1 w1 w2 w2 w2 w2.
      zUInt64 lo, hi;
      std::memcpy(&lo, in + kSkin, 8);
      std::memcpy(&hi, in + kSkin + 8, 8);
      const zUInt64 bones = (lo & 0xFF) | ((lo >> 40) & 0xFF) << 8 | ((hi >> 16) & 0xFF) << 16 | (hi >> 56) << 24;
      const zUInt64 first = bones | ((lo >> 8) & 0xFFFFFFFFu) << 32;
      const zUInt64 second = (lo >> 48) | (hi & 0xFFFF) << 16 | ((hi >> 24) & 0xFFFFFFFFu) << 32;
      std::memcpy(o + kSkin, &first, 8);
      std::memcpy(o + kSkin + 8, &second, 8);
      std::memcpy(o + kLastWeight, in + kLastWeight, kBytes - kLastWeight);
      extremes.Add(in, zUInt32(bones));
    }
  }
  if (facts) {
    facts->uCount = count;
    extremes.Finish(*facts);
  }
}

// The highest index is the highest of all the words: where stored words are memory's, one pass
// copies them and keeps that maximum, sixteen bytes at a time.
void zDecodeStoredTriangles(const zUInt8* in, zSize count, zSTriangle* out, zSDecodedTriangleFacts* facts) {
  zUInt32 highest = 0;
  zSize at = 0;
#if defined(__SSE2__)
  if constexpr (zRAW_BYTES_ARE_MEMORY) {
    // Without an unsigned comparison in SSE2, the words are compared as signed after flipping their
    // top bit. Four running maxima, so that a comparison does not wait for the one before it.
    const __m128i flip = _mm_set1_epi32(zInt32(0x80000000u));
    __m128i top[4] = {flip, flip, flip, flip};
    const zSize words = count * 3;
    auto* o = reinterpret_cast<zUInt8*>(out);
    for (; at + 16 <= words; at += 16) {
      for (int k = 0; k < 4; ++k) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (at + 4 * k) * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + (at + 4 * k) * 4), w);
        const __m128i x = _mm_xor_si128(w, flip);
        const __m128i above = _mm_cmpgt_epi32(x, top[k]);
        top[k] = _mm_or_si128(_mm_and_si128(above, x), _mm_andnot_si128(above, top[k]));
      }
    }
    for (const __m128i& t : top) {
      alignas(16) zUInt32 lanes[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_xor_si128(t, flip));
      for (zUInt32 lane : lanes) highest = lane > highest ? lane : highest;
    }
    for (; at < words; ++at) {
      const zUInt32 w = zRawUInt32(in + at * 4);
      std::memcpy(o + at * 4, &w, 4);
      highest = w > highest ? w : highest;
    }
    at = count;
  }
#endif
  constexpr zSize kPiece = 1024;
  for (; at < count; at += kPiece) {
    const zSize n = count - at < kPiece ? count - at : kPiece;
    zDecodeRawWords(in + at * zTRawRecord<zSTriangle>::kBytes, n, out + at);
    for (const zSTriangle* t = out + at; t != out + at + n; ++t) {
      const zUInt32 a = t->m_uIndex0 > t->m_uIndex1 ? t->m_uIndex0 : t->m_uIndex1;
      const zUInt32 b = a > t->m_uIndex2 ? a : t->m_uIndex2;
      highest = highest > b ? highest : b;
    }
  }
  if (facts) {
    facts->uCount = count;
    facts->uHighestIndex = highest;
  }
}

// Not its member list: a version word leads, and a mesh loaded without a name takes its file's.
bool zSTriangleMesh::Serialize(zISerializer& s) {
  zSDecodedVertexFacts vertices;
  zSDecodedTriangleFacts triangles;
  return SerializeWithFacts(s, vertices, triangles);
}

bool zSTriangleMesh::SerializeWithFacts(zISerializer& s, zSDecodedVertexFacts& vertices, zSDecodedTriangleFacts& triangles) {
  vertices = {};
  triangles = {};
  // Read back and not otherwise used: there has only ever been version 1.
  zUInt32 version = 1;
  if (!Field(s, version, "uVersion") || !zSerialize(s, m_aTriangles, &triangles) || !zSerialize(s, m_aVertices, &vertices) ||
      !Nested(s, m_asBoneNames) || !Field(s, m_sDbgName, "m_sDbgName")) {
    return false;
  }
  if (!s.IsSaving() && m_sDbgName.IsEmpty()) m_sDbgName = s.GetFileName();
  return true;
}
