// An empty hex on a ship drawn by the stock GL module through a view layer, seen from above: its
// hex mesh colours its cell; a hex built on the cell swaps it for the smaller empty look, and the
// mesh comes back when that hex leaves its built state.
#include "game/ship/zVhShipHexEmpty.h"

#include "game/hud/zVhManualMesh.h"
#include "zVhKindGlView.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace {

TEST(zVhShipHexEmptyGl, TheHexMeshColoursItsCellUntilAHexIsBuiltThere) {
  zSVhKindRun run;
  zSVhKindGlView gl(run);
  ASSERT_TRUE(gl.Open(zEmptyViewA));
  const zCTResourceRef<zCMaterial>& material = gl.m_rMaterial;
  {
    // The hex mesh: a green disc of radius 1; the empty look: a red one of radius 0.4.
    const auto disc = [&](zCVhManualMesh& mesh, zSz name, zFloat radius, const zCColor& colour,
                          zCTResourceRef<zCGeometry>& ref) {
      ASSERT_TRUE(mesh.Create(nullptr, material, zCStringView::FromSz(name)));
      mesh.BuildArcBetween(zCVec3(0, 0, 0), 0.0f, radius, 0.0f, 2.0f * std::numbers::pi_v<zFloat>, 1, 0, 0, 0, colour);
      ref = zCTResourceRef<zCGeometry>(">DYN"_zl, zCStringView::FromSz(name));
      ref.GetHandle() = mesh.m_hGeometry;
    };
    zCVhManualMesh hexDisc;
    zCVhManualMesh lookDisc;
    auto* go = run.Slot(1, std::make_unique<zCVhShipHexEmptyGo>());
    disc(hexDisc, "EmptyHexDisc", 1.0f, zCColor(0, 1, 0, 1), go->m_oShipHexSettings.m_rGeometryRef);
    disc(lookDisc, "EmptyLookDisc", 0.4f, zCColor(1, 0, 0, 1), run.library.m_arGeometries[0]);

    auto ship = run.MakeShip();
    ship->m_pNode->SetVisible(true);
    auto* empty = run.Add<zCVhShipHexEmpty>(*ship, 1, 0, 0);
    ASSERT_NE(empty->m_pHexMesh, nullptr);
    ASSERT_NE(empty->m_pEmptyLookMesh, nullptr);

    const std::array<int, 3> clear{0, 0, 0};
    const auto at = [&](zFloat x) { return gl.At(zCVec3(x, 0, 0)); };
    const auto green = [&](zFloat x) { const auto p = at(x); return p[1] > 128 && p[0] < 64; };
    const auto red = [&](zFloat x) { const auto p = at(x); return p[0] > 128 && p[1] < 64; };
    const auto frame = [&] { gl.Draw(); };
    frame();
    EXPECT_TRUE(green(0.7f)) << "the hex mesh covers the cell";
    EXPECT_TRUE(green(0.0f)) << "the empty look stays hidden";
    EXPECT_EQ(at(3.0f), clear);

    // A hex built on the cell enters its built state.
    empty->Post(zCVhShipHex::kSiteCall, true);
    run.scene.FlushDeferredCalls();
    frame();
    EXPECT_EQ(at(0.7f), clear) << "the mesh gives way";
    EXPECT_TRUE(red(0.0f)) << "to the empty look";

    empty->Post(zCVhShipHex::kSiteCall, false);
    run.scene.FlushDeferredCalls();
    frame();
    EXPECT_TRUE(green(0.7f)) << "back once the built hex leaves its built state";
    EXPECT_TRUE(green(0.0f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ship.reset();
    run.library.m_arGeometries[0].Release();
    go->m_oShipHexSettings.m_rGeometryRef.Release();
  }
}

}  // namespace
