// A ship design's cell drawn by the "HexCell" draw adapter through the GL debug drawer, seen from
// above: the selected and hovered outlines reach corners the plain outline leaves dark.
#include "game/ship/zHexShape.h"
#include "game/ship/zShipHexCellAdapters.h"
#include "game/ship/zVhLibraryObjects.h"

#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

class zCTestShipGo : public zIVhShipGo {
 public:
  const zCHexShape* GetHexShape() const override { return &m_oShape; }
  zCHexShape m_oShape;
};

TEST(zShipHexCellDraw3dAdapterGl, ASelectedCellLightsPixelsItsPlainDrawingLeavesDark) {
  zSTestLookDownGl gl;
  // Large enough that the corners of the three outline sizes lie pixels apart.
  ASSERT_TRUE(gl.Open(512, 384, 0.25f));
  zIDebugDrawer& drawer = *gl.m_pDrawer;

  zCTestShipGo ship;
  ship.m_oShape.UI_SetShapeSize({1, 1});
  const zCMetaElementRef cell(zCValueHolder(nullptr, &ship, false), nullptr, 0);
  zCShipHexCellDraw3dAdapter adapter;
  // The corner of the cell's hexagon on +X at each scale: 1.2 x scale.
  const std::array<int, 2> plain = gl.Pixel(1.08f, 0.0f), hovered = gl.Pixel(1.2f, 0.0f), selected = gl.Pixel(1.32f, 0.0f);
  const zCColor yellow(1.0f, 1.0f, 0.0f, 1.0f);
  const struct {
    const char* what;
    bool isSelected, isHovered;
    bool lit[3];  // plain, hovered, selected corners
  } cases[] = {{"plain", false, false, {true, false, false}},
               {"hovered", false, true, {true, true, false}},
               {"selected", true, false, {true, false, true}},
               {"selected wins over hovered", true, true, {true, false, true}}};
  for (const auto& c : cases) {
    gl.Clear();
    zSGoDrawParams state;
    state.m_cColor = yellow;
    state.m_bSelected = c.isSelected;
    state.m_bHovered = c.isHovered;
    adapter.Draw(cell, drawer, state);
    const std::array<int, 2> corners[] = {plain, hovered, selected};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(zTestGlColourNear(corners[i][0], corners[i][1], yellow), c.lit[i]) << c.what << ", corner " << i;
  }

  gl.Clear();
  ship.SetVisible(false);
  zSGoDrawParams state;
  state.m_cColor = yellow;
  state.m_bSelected = 1;
  adapter.Draw(cell, drawer, state);
  EXPECT_FALSE(zTestGlColourNear(plain[0], plain[1], yellow)) << "a hidden ship draws no cell";
}

}  // namespace
