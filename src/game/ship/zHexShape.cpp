#include "game/ship/zHexShape.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

Z_MEMBER_LIST(zCHexCell,
  Z_FIELD(m_iHexLibraryIndex, 0, "Library ship hex index"),
  Z_FIELD(m_uHexAngle, 0, "Hex angle"))
Z_SERIALIZE_MEMBER_LIST(zCHexCell)

Z_MEMBER_LIST(zCHexShape,
  Z_PROPERTY(UI_GetShapeSize, UI_SetShapeSize, 0, "Size"),
  Z_PROPERTY(UI_GetShapeCenter, UI_SetShapeCenter, 0, "Center"))

// Not its member list: the grid's size and centre are saved without a nesting level of their own,
// and the cells read must fill that size.
bool zCHexShape::Serialize(zISerializer& s) {
  if (s.IsSaving()) {
    return m_oGrid.m_u2Size.Serialize(s) && m_oGrid.m_i2Center.Serialize(s) && zSerializeVector(s, m_oGrid.m_aoCells);
  }
  // The cells are addressed as a width x height rectangle: a damaged shape is left empty rather than
  // with a count that lookups would read past.
  const auto fail = [&](zSz what) {
    zReportDamagedInput(s, what);
    m_oGrid.Clear();
    return false;
  };
  if (!m_oGrid.m_u2Size.Serialize(s)) return fail("a hex shape is cut short");
  if (m_oGrid.m_u2Size.m_uX > kMaxSide || m_oGrid.m_u2Size.m_uY > kMaxSide) {
    return fail("a hex shape is larger than 64 x 64 cells");
  }
  if (!m_oGrid.m_i2Center.Serialize(s) || !zSerializeVector(s, m_oGrid.m_aoCells)) {
    return fail("a hex shape is damaged or cut short");
  }
  if (!m_oGrid.HasAllCells()) return fail("a hex shape's cell count does not match its size");
  return true;
}

void zCHexCell::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, "Hex Cell"_zl, GetMemberList());
  meta->SetVersion(1, 1);
}

void zCHexShape::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, "Hex Shape"_zl, GetMemberList());
  meta->SetVersion(1, 1);
}
