// The "HexCell" pick adapter: a flat box around a cell's centre in the world, the empty box for an
// index outside the shape and for a ship the editor may not pick.
#include "game/ship/zShipHexCellAdapters.h"

#include "game/ship/zHexShape.h"
#include "game/ship/zVhLibraryObjects.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// A ship as the ship kinds give it: its design's shape.
class zCTestShipGo : public zIVhShipGo {
 public:
  const zCHexShape* GetHexShape() const override { return &m_oShape; }
  zCHexShape m_oShape;
};

bool Near(const zCVec3& a, const zCVec3& b) {
  return std::abs(a.m_fX - b.m_fX) < 1e-4f && std::abs(a.m_fY - b.m_fY) < 1e-4f && std::abs(a.m_fZ - b.m_fZ) < 1e-4f;
}

// Half the distance between two rows of cells along Z; an odd column is shifted by this much.
constexpr zFloat kHalfRow = 1.0392305f;  // 0.6 x sqrt(3)

}  // namespace

TEST(zShipHexCellPick3dAdapter, ACellIsAFlatBoxAroundItsCentreCarriedByTheShip) {
  zCShipHexCellPick3dAdapter adapter;
  // Half extents of the expected box: 1.2 along X reaches the hexagon's corner, 1.0392305 along Z
  // reaches its flat side, and 0.1 is the thin height. Each case expects centre minus half and
  // centre plus half.
  const zCVec3 half(1.2f, 0.1f, 1.03923045f);
  const struct {
    const char* what;
    zInt32 index;
    zCInt2 centre;
    zCVec3 position;
    zCQuaternion rotation;
    zCVec3 expected;
  } cases[] = {
      {"the first cell at the origin", 0, {0, 0}, {0, 0, 0}, zCQuaternion::Identity, {0, 0, 0}},
      {"an odd column sits half a row up", 1, {0, 0}, {0, 0, 0}, zCQuaternion::Identity, {-1.8f, 0, kHalfRow}},
      {"the second row", 3, {0, 0}, {0, 0, 0}, zCQuaternion::Identity, {0, 0, 2 * kHalfRow}},
      {"cells count from the shape's centre", 0, {1, 0}, {0, 0, 0}, zCQuaternion::Identity, {1.8f, 0, kHalfRow}},
      {"moved and turned half round", 1, {0, 0}, {10, 2, 5}, {0, 1, 0, 0}, {11.8f, 2, 5 - kHalfRow}},
  };
  // The shape is 3 wide and 2 high, so index 3 is column 0 of row 1 and lies two half rows up Z.
  // Columns run towards -X, 1.8 apart. In the last case the half turn about Y takes (-1.8, 0,
  // 1.039) to (1.8, 0, -1.039), and the move by (10, 2, 5) then gives (11.8, 2, 3.961).
  for (const auto& c : cases) {
    zCTestShipGo ship;
    ship.m_oShape.UI_SetShapeSize({3, 2});
    ship.m_oShape.UI_SetShapeCenter(c.centre);
    ship.m_v3InitPos = c.position;
    ship.m_qInitRot = c.rotation;
    const zCMetaElementRef e(zCValueHolder(nullptr, &ship, false), nullptr, c.index);
    zSPickVolume volume{zCMatrix4::Identity, {}};
    EXPECT_TRUE(adapter.GetPickVolume(e, volume)) << c.what;
    EXPECT_TRUE(Near(volume.m_b3Box.m_v3Min, c.expected - half)) << c.what;
    EXPECT_TRUE(Near(volume.m_b3Box.m_v3Max, c.expected + half)) << c.what;
  }
}

TEST(zShipHexCellPick3dAdapter, OutsideTheShapeOrOnAShipTheEditorMayNotPickTheBoxIsEmpty) {
  zCShipHexCellPick3dAdapter adapter;
  const struct {
    const char* what;
    zInt32 index;
    bool visible, pickable;
  } cases[] = {{"width x height", 6, true, true}, {"-1", -1, true, true}, {"far beyond", 1 << 30, true, true},
               {"a hidden ship", 0, false, true}, {"a ship closed to picks", 0, true, false}};
  // A 3 x 2 shape holds the indexes 0 to 5, so 6 is the first one past its end. The two ship cases
  // use the valid index 0, so that only the ship's flags can cause the refusal.
  for (const auto& c : cases) {
    zCTestShipGo ship;
    ship.m_oShape.UI_SetShapeSize({3, 2});
    ship.SetVisible(c.visible);
    ship.SetPickAllowed(c.pickable);
    const zCMetaElementRef e(zCValueHolder(nullptr, &ship, false), nullptr, c.index);
    zSPickVolume volume{zCMatrix4::Identity, {}};
    EXPECT_FALSE(adapter.GetPickVolume(e, volume)) << c.what;
    // The empty box is inverted, its minimum above its maximum, so it contains no point.
    EXPECT_EQ(volume.m_b3Box.m_v3Min, zCVec3(FLT_MAX, FLT_MAX, FLT_MAX)) << c.what;
    EXPECT_EQ(volume.m_b3Box.m_v3Max, zCVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX)) << c.what;
    EXPECT_FALSE(volume.HasVolume()) << c.what;
  }
}
