// A power generator on a ship drawn by the stock GL module through a view layer, seen from above:
// its lighting mesh (a green disc here) shows while OverHeat runs and is gone after it.
#include "game/ship/zVhShipHexPowerGen.h"

#include "game/hud/zVhManualMesh.h"
#include "zVhKindGlView.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace {

TEST(zVhShipHexPowerGenGl, TheLightingMeshIsDrawnOnlyWhileOverHeatRuns) {
  zSVhKindRun run;
  zSVhKindGlView gl(run);
  ASSERT_TRUE(gl.Open(zEmptyViewA));
  const zCTResourceRef<zCMaterial>& material = gl.m_rMaterial;
  {
    // The inner scope makes the mesh, the ship and the borrowed geometry handle go away before gl
    // and run are destroyed.
    zCVhManualMesh glow;
    ASSERT_TRUE(glow.Create(nullptr, material, "GeneratorGlowDisc"_zl));
    // Radii 0 to 0.8 over a full turn give a filled disc, so the samples at x = 0 and 0.5 fall on
    // it and the one at x = 2 falls outside.
    glow.BuildArcBetween(zCVec3(0, 0, 0), 0.0f, 0.8f, 0.0f, 2.0f * std::numbers::pi_v<zFloat>, 1, 0, 0, 0, zCColor(0, 1, 0, 1));
    auto* go = run.Slot(16, std::make_unique<zCVhShipHexPowerGenGo>());
    zCVhShipHexPowerGenSettings& settings = go->m_oShipHexSettings;
    settings.m_rLightingGeometryRef = zCTResourceRef<zCGeometry>(">DYN"_zl, "GeneratorGlowDisc"_zl);
    // The handle is filled by hand with the mesh's own geometry, so the reference leads to the
    // disc built above.
    settings.m_rLightingGeometryRef.GetHandle() = glow.m_hGeometry;
    zCVhShipHexSpecialAbilitySettings& overHeat = settings.m_oOverHeatAbilitySettings;
    overHeat.m_bEnable = true;
    overHeat.m_fHexNut = 0.0f;
    overHeat.m_uPower = 0;
    overHeat.m_fDuration = 1.0f;

    auto ship = run.MakeShip();
    ship->m_pNode->SetVisible(true);
    auto* generator = run.Add<zCVhShipHexPowerGen>(*ship, 16, 0, 0);
    ASSERT_NE(generator->m_pLightingMesh, nullptr);

    const std::array<int, 3> clear{0, 0, 0};
    const auto at = [&](zFloat x) { return gl.At(zCVec3(x, 0, 0)); };
    // Wide margins on the 0 to 255 channels leave room for small differences in shading and
    // rounding.
    const auto green = [&](zFloat x) { const auto p = at(x); return p[1] > 128 && p[0] < 64; };
    const auto frame = [&](zFloat dt) {
      run.Frame(*ship, dt);
      gl.Draw();
    };
    frame(0.25f);
    EXPECT_EQ(at(0.0f), clear) << "hidden before OverHeat";
    generator->m_oOverHeatRt.m_oUseCall.Invoke(nullptr);
    frame(0.25f);
    EXPECT_TRUE(green(0.0f)) << "lit while OverHeat runs";
    EXPECT_TRUE(green(0.5f));
    EXPECT_EQ(at(2.0f), clear) << "only over the hex";
    // Five more frames bring the time since the call to 1.5 s, past the 1 s duration.
    for (int i = 0; i < 5; ++i) frame(0.25f);
    EXPECT_EQ(at(0.0f), clear) << "gone after it";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The ship goes first because its generator shows this geometry. The settings then let go of
    // the handle before glow is destroyed at the end of the block.
    ship.reset();
    settings.m_rLightingGeometryRef.Release();
  }
}

}  // namespace
