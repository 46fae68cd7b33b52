#pragma once
// The saved cells of a ship design: zCHexCell (which hex kind, turned by how many 60-degree steps)
// and zCHexShape, the rectangle of cells a design occupies, with the array indices of cell (0, 0).

#include "common/math/zMathMeta.h"
#include "common/math/zVec.h"
#include "common/reflection/zSerializable.h"
#include "game/ship/zHexGrid.h"

class zCHexCell : public zISerializable {
  Z_REFLECT_OBJECT(zCHexCell, zISerializable, 0x053E96F9, concrete)
  Z_REFLECT_MEMBERS

public:
  // Declares the editor's name, the class version and the two fields.
  static void StaticConstructor(zCMetaClass* meta);

  // Index into the content library's hex array; -1 for an empty cell.
  zInt m_iHexLibraryIndex = -1;
  // Rotation step 0 to 5, in 60-degree steps.
  zUInt m_uHexAngle = 0;

  zCHexCell() = default;
  zCHexCell(const zCHexCell&) = default;
  zCHexCell& operator=(const zCHexCell&) = default;

  // "m_iHexLibraryIndex", then "m_uHexAngle".
  bool Serialize(zISerializer& serializer) override;

  zFloat GetHeading() const { return zGetHexHeading(m_uHexAngle); }
};

Z_DECLARE_RELOCATABLE(zCHexCell);

template <>
void zCTHexGrid<zCHexCell>::DrawCells(zIDebugDrawer& drawer, const zCMatrix4& transform, zFloat size) const;

// A design is never copied, nor is any record that holds one: the copy operations are deleted, so
// the meta class has no copy callback and refuses a copy.
class zCHexShape : public zISerializable {
  Z_REFLECT_OBJECT(zCHexShape, zISerializable, 0x0534FA09, concrete)
  Z_REFLECT_MEMBERS

public:
  // Declares the editor's name, the class version and the two properties.
  static void StaticConstructor(zCMetaClass* meta);

  zCTHexGrid<zCHexCell> m_oGrid;

  // Ships are laid out on at most 64 x 64 cells.
  static constexpr zUInt kMaxSide = 64;

  zCHexShape() = default;
  zCHexShape(const zCHexShape&) = delete;
  zCHexShape& operator=(const zCHexShape&) = delete;

  // The size pair, the centre pair, then the cells; a side above kMaxSide or a stored cell count
  // other than width x height fails the load and leaves the shape empty.
  bool Serialize(zISerializer& serializer) override;

  // The editor's "Size" property: setting it resizes the cell array to width x height, cells keeping
  // their array positions and new cells empty.
  zCUInt2 UI_GetShapeSize() const { return m_oGrid.m_u2Size; }
  void UI_SetShapeSize(const zCUInt2& size) { m_oGrid.SetSize(size); }
  // The editor's "Center" property: only stored.
  zCInt2 UI_GetShapeCenter() const { return m_oGrid.m_i2Center; }
  void UI_SetShapeCenter(const zCInt2& center) { m_oGrid.m_i2Center = center; }
};


// ---------------------------------------------------------------------------------------------------
// The unit hexagon: circumradius 1 in the XZ plane, corners on the X axis. The hex buttons and menu,
// the states' outlines and the run's shape meshes scale it by their radius.

// E: the corner on the X axis.
inline constexpr zCVec3 zVhHexSideVector = zCVec3::AxisX;
// C: the middle of the top edge; sqrt(3) / 2 in single precision.
inline constexpr zCVec3 zVhHexEdgeCenter{0.0f, 0.0f, 0.8660254f};

// a x sa + b x sb, worked in double and stored as float.
constexpr zCVec3 zVhHexCombine(const zCVec3& a, double sa, const zCVec3& b, double sb) {
  return {zFloat(a.m_fX * sa + b.m_fX * sb), zFloat(a.m_fY * sa + b.m_fY * sb), zFloat(a.m_fZ * sa + b.m_fZ * sb)};
}

// Closed: -E, C - H, C + H, E, -C + H, -C - H, -E, with H = E x 0.5.
inline constexpr zCVec3 zVhHexagonOutline[7] = {
    zVhHexCombine(zVhHexSideVector, -1.0, zVhHexEdgeCenter, 0.0),
    zVhHexCombine(zVhHexEdgeCenter, 1.0, zVhHexSideVector, -0.5),
    zVhHexCombine(zVhHexEdgeCenter, 1.0, zVhHexSideVector, 0.5),
    zVhHexSideVector,
    zVhHexCombine(zVhHexEdgeCenter, -1.0, zVhHexSideVector, 0.5),
    zVhHexCombine(zVhHexEdgeCenter, -1.0, zVhHexSideVector, -0.5),
    zVhHexCombine(zVhHexSideVector, -1.0, zVhHexEdgeCenter, 0.0),
};
