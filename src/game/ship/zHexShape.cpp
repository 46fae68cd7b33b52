#include "game/ship/zHexShape.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

namespace {

zUInt64 CellCount(const zCUInt2& size) { return zUInt64(size.m_uX) * size.m_uY; }

} // namespace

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
  const bool ok = m_oGrid.m_u2Size.Serialize(s) && m_oGrid.m_i2Center.Serialize(s) && zSerializeVector(s, m_aoCells);
  if (s.IsSaving()) return ok;
  // The cells are addressed as a width x height rectangle: a damaged shape is left empty rather than
  // with a count that lookups would read past.
  if (!ok || m_aoCells.GetCount() != CellCount(m_oGrid.m_u2Size)) {
    m_oGrid.m_u2Size = zCUInt2();
    m_oGrid.m_i2Center = zCInt2();
    m_aoCells.Clear();
    return false;
  }
  return true;
}

void zCHexShape::UI_SetShapeSize(const zCUInt2& size) {
  const zUInt64 count = CellCount(size);
  // A rectangle whose cell count does not fit the array's counter is refused.
  if (count > 0xFFFFFFFFu) return;
  m_oGrid.m_u2Size = size;
  m_aoCells.Resize(static_cast<zUInt>(count));
}

void zCHexCell::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, "Hex Cell"_zl, GetMemberList());
  meta->SetVersion(1, 1);
}

void zCHexShape::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, "Hex Shape"_zl, GetMemberList());
  meta->SetVersion(1, 1);
}
