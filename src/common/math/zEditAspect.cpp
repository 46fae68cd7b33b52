#include "common/math/zEditAspect.h"

#include "common/math/zShapes.h"

zBool zCEditAspect::UsesMember(const zCMetaMember* member) const {
  for (const zCMetaMember* used : m_apUsedMembers) {
    if (used == member) return true;
  }
  return false;
}

zCColor zCEditAspect::PickColour(const zSGoDrawParams& state, const zCMetaElementRef& e) const {
  if (state.m_bSelected) return m_bUseSelectedColour ? m_cSelectedColour : state.m_cColor;
  if (state.m_bHovered) return m_bUseHoveredColour ? m_cHoveredColour : state.m_cColor;
  if (!m_oEnabled.Read(e)) return kDisabledColour;
  return m_bUseNormalColour ? m_cNormalColour : state.m_cColor;
}

zCAngleAspect::zCAngleAspect() { SetName("Angle"_zl); }

zBool zCAngleAspect::UsesMember(const zCMetaMember* member) const {
  return (member && member == m_oAngle.m_pMember) || zCEditAspect::UsesMember(member);
}

void zCAngleAspect::BuildArc(const zCMetaElementRef& e, zSArc& out) const {
  zCVec3 direction = m_oDirection.Read(e);
  zCVec3 side;
  bool fallback = !direction.IsNonZero();
  if (!fallback) {
    direction.Normalize();
    side = zCVec3::Cross(zCVec3(0.0f, 1.0f, 0.0f), direction);
    // A direction along up has no side: normalising the zero cross product would give NaN axes.
    fallback = !side.SafeNormalize();
  }
  if (fallback) {
    direction = {0.0f, 0.0f, 1.0f};
    side = {1.0f, 0.0f, 0.0f};
  }
  const zFloat span = m_oAngle.Read(e);
  out.m_fRadius = m_oRadius.Read(e);
  out.m_fStartAngle = -span * 0.5f;
  out.m_fEndAngle = span * 0.5f;
  out.m_v3Centre = m_oCentre.Read(e);
  out.m_v3AxisSin = side;
  out.m_v3AxisCos = direction;
}

zCVec3 zCAngleAspect::GetHandle(const zCMetaElementRef& e) const {
  zSArc arc;
  BuildArc(e, arc);
  return arc.GetPoint(e.m_iIndex == 0 ? arc.m_fStartAngle : arc.m_fEndAngle);
}
