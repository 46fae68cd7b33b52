#include "common/math/zEditAspect.h"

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
