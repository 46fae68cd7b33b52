#include "game/ship/zHexShape.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"

#include <cstddef>

namespace {

bool Field(zISerializer& s, zInt& v, zSz name) { return zSerializeIntMember(s, v, name); }

bool Field(zISerializer& s, zUInt& v, zSz name) { return zSerializeUIntMember(s, v, name); }

zUInt64 CellCount(const zCUInt2& size) { return zUInt64(size.m_uX) * size.m_uY; }

// The fields of a polymorphic cell are found by their place in the object.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
const zSValueMemberDecl kHexCellMembers[] = {
    {"m_iHexLibraryIndex", 0, "Library ship hex index", zEValueMemberKind::Field, zCLASSID_INT,
     offsetof(zCHexCell, m_iHexLibraryIndex), nullptr, nullptr, false},
    {"m_uHexAngle", 0, "Hex angle", zEValueMemberKind::Field, zCLASSID_UINT, offsetof(zCHexCell, m_uHexAngle), nullptr,
     nullptr, false},
};
#pragma GCC diagnostic pop
const zSValueTypeDecl kHexCellDecl{zCHexCell::kClassId, "Hex Cell", nullptr, kHexCellMembers, 2};

const zSValueMemberDecl kHexShapeMembers[] = {
    {"UI_GetShapeSize/UI_SetShapeSize", 0, "Size", zEValueMemberKind::Property, zCUInt2::kClassId, 0,
     [](const void* o, void* v) { *static_cast<zCUInt2*>(v) = static_cast<const zCHexShape*>(o)->UI_GetShapeSize(); },
     [](void* o, const void* v) { static_cast<zCHexShape*>(o)->UI_SetShapeSize(*static_cast<const zCUInt2*>(v)); }, false},
    {"UI_GetShapeCenter/UI_SetShapeCenter", 0, "Center", zEValueMemberKind::Property, zCInt2::kClassId, 0,
     [](const void* o, void* v) { *static_cast<zCInt2*>(v) = static_cast<const zCHexShape*>(o)->UI_GetShapeCenter(); },
     [](void* o, const void* v) { static_cast<zCHexShape*>(o)->UI_SetShapeCenter(*static_cast<const zCInt2*>(v)); }, false},
};
const zSValueTypeDecl kHexShapeDecl{zCHexShape::kClassId, "Hex Shape", nullptr, kHexShapeMembers, 2};

} // namespace

bool zCHexCell::Serialize(zISerializer& s) {
  return Field(s, m_iHexLibraryIndex, "m_iHexLibraryIndex") && Field(s, m_uHexAngle, "m_uHexAngle");
}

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
  zDeclareValueType(meta, kHexCellDecl);
  meta->SetVersion(1, 1);
}

void zCHexShape::StaticConstructor(zCMetaClass* meta) {
  zDeclareValueType(meta, kHexShapeDecl);
  meta->SetVersion(1, 1);
}
