// The saved forms of the math value types. Member names, kinds and order are part of every saved
// file: a change here breaks the reading of files written before it. Each field and each nested
// value goes one nesting level deeper than the value that holds it; the first failure ends the
// routine, and what was read before it stays read.

#include "common/math/zExtentUnion.h"
#include "common/math/zFloatRect.h"
#include "common/math/zIntRect.h"
#include "common/math/zShapes.h"
#include "common/math/zTriangleMesh.h"
#include "common/reflection/zSerializer.h"

namespace {

template <class TVisit>
bool Member(zISerializer& s, TVisit visit) {
  s.AddIndent(1);
  const bool ok = visit();
  s.AddIndent(-1);
  return ok;
}

bool Field(zISerializer& s, zFloat& v, zSz name) { return zSerializeFloatMember(s, v, name); }
bool Field(zISerializer& s, zUInt32& v, zSz name) { return zSerializeUIntMember(s, v, name); }
bool Field(zISerializer& s, zInt32& v, zSz name) { return Member(s, [&] { return s.Int32(v, name); }); }
bool Field(zISerializer& s, zUInt8& v, zSz name) { return Member(s, [&] { return s.UChar(v, name); }); }
bool Field(zISerializer& s, zCString& v, zSz name) { return Member(s, [&] { return s.String(v, name); }); }

// A nested value under its own type's field names; the holder gives it no name.
template <class T>
bool Nested(zISerializer& s, T& value) {
  return Member(s, [&] { return value.Serialize(s); });
}

template <class T>
bool Array(zISerializer& s, zCTArray<T>& array) {
  return Member(s, [&] { return zSerializeVector(s, array); });
}

} // namespace

bool zCVec2::Serialize(zISerializer& s) { return Field(s, m_fX, "m_fX") && Field(s, m_fY, "m_fY"); }

bool zCVec4::Serialize(zISerializer& s) {
  return Field(s, m_fX, "m_fX") && Field(s, m_fY, "m_fY") && Field(s, m_fZ, "m_fZ") && Field(s, m_fW, "m_fW");
}

bool zCQuaternion::Serialize(zISerializer& s) {
  return Field(s, m_fX, "m_fX") && Field(s, m_fY, "m_fY") && Field(s, m_fZ, "m_fZ") && Field(s, m_fW, "m_fW");
}

bool zCMatrix4::Serialize(zISerializer& s) {
  for (zFloat& element : value) {
    if (!Field(s, element, "value[]")) return false;
  }
  return true;
}

bool zCIntRect::Serialize(zISerializer& s) { return Nested(s, m_i2TopLeft) && Nested(s, m_i2Size); }

bool zCFloatRect::Serialize(zISerializer& s) { return Nested(s, m_v2Min) && Nested(s, m_v2Max); }

bool zCBox3::Serialize(zISerializer& s) { return Nested(s, m_v3Min) && Nested(s, m_v3Max); }

bool zCCone::Serialize(zISerializer& s) {
  return Nested(s, m_v3Apex) && Nested(s, m_v3Axis) && Field(s, m_fHeight, "m_fHeight") &&
         Field(s, m_fHalfAngle, "m_fHalfAngle");
}

bool zCOBox3::Serialize(zISerializer& s) { return Nested(s, m_m4Transform) && Nested(s, m_b3Box); }

bool zCSphere::Serialize(zISerializer& s) {
  return Nested(s, m_v3Center) && Field(s, m_fRadius, "m_fRadius") && Field(s, m_fSquareRadius, "m_fSquareRadius");
}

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

bool zCOExtentUnion::Serialize(zISerializer& s) { return Nested(s, m_oExtent) && Nested(s, m_m4Frame); }

bool zSTriangle::Serialize(zISerializer& s) {
  return Field(s, m_uIndex0, "m_uIndex0") && Field(s, m_uIndex1, "m_uIndex1") && Field(s, m_uIndex2, "m_uIndex2");
}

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

bool zSTriangleMesh::Serialize(zISerializer& s) {
  // Read back and not otherwise used: there has only ever been version 1.
  zUInt32 version = 1;
  if (!Field(s, version, "uVersion") || !Array(s, m_aTriangles) || !Array(s, m_aVertices) ||
      !Array(s, m_asBoneNames) || !Field(s, m_sDbgName, "m_sDbgName")) {
    return false;
  }
  if (!s.IsSaving() && m_sDbgName.IsEmpty()) m_sDbgName = s.GetFileName();
  return true;
}
