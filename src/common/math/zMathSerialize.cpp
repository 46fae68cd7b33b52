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

// Not its member list: a version word leads, and a mesh loaded without a name takes its file's.
bool zSTriangleMesh::Serialize(zISerializer& s) {
  // Read back and not otherwise used: there has only ever been version 1.
  zUInt32 version = 1;
  if (!Field(s, version, "uVersion") || !Nested(s, m_aTriangles) || !Nested(s, m_aVertices) ||
      !Nested(s, m_asBoneNames) || !Field(s, m_sDbgName, "m_sDbgName")) {
    return false;
  }
  if (!s.IsSaving() && m_sDbgName.IsEmpty()) m_sDbgName = s.GetFileName();
  return true;
}
