// A one-hex ship drawn by the stock GL module with the generated hex materials, read from a copy of
// the generated sample data root and seen from above: a red highlight rings the hex in red, a hit
// brightens its body for the frame of the flash, and a preview shows its ghost colour.
#include "game/ship/zVhShipHex.h"

#include "engine/render/zRenderSettings.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/run/zVhRunCollision.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kHexViewWidth = 160;
constexpr int kHexViewHeight = 120;

TEST(zVhShipHexGl, ARedHighlightRingsTheHexAHitBrightensItsBodyAndAPreviewShowsItsGhostColour) {
  zSVhKindRun run;
  zTestAddMaterialLoaders();
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetSkeletonManager());
  zResetRenderSettings();
  const zCTestSampleRoot root({"Materials/BuildingHex.mat.zt", "Materials/Hologram.mat.zt", "Materials/RunHexagone.mat.zt",
                               "Materials/Hull.mat.zt",
                               "Textures/Hull.png", "_Cooking/Textures/Hull.png.Texture.gen", "Textures/RunBand.png",
                               "_Cooking/Textures/RunBand.png.Texture.gen", "Meshes/HexPrism.zgeo",
                               "_Cooking/Meshes/HexPrism.zgeo.Geometry.gen"});
  zSTestTopDownGlScene gl;
  // The view draws the run's own scene graph, so whatever the ship puts into the scene shows up
  // without further wiring.
  ASSERT_TRUE(gl.Open(kHexViewWidth, kHexViewHeight, 10.0f, &run.scene.m_oSceneGraph));
  {
    // These two library slots are bound by hand before any hex exists, and the same two are
    // released at the end.
    for (const auto& [slot, stream] : {std::pair{1, "Hologram.mat.zt"}, std::pair{15, "RunHexagone.mat.zt"}}) {
      zCTResourceRef<zCMaterial>& material = *run.library.GetMaterial(slot);
      material.Set("Materials"_zl, zCStringView::FromSz(stream));
      material.Bind();
      ASSERT_TRUE(material.Peek() && material.Peek()->IsLoaded()) << stream;
    }
    // The references are set before the hex is added, because the hex already has its body and hex
    // mesh when Add returns.
    zCVhShipHexSettings& kind = *run.gos[0]->GetShipHexSettings();
    kind.m_rGeometryRef.Set("Meshes"_zl, "HexPrism.zgeo"_zl);
    kind.m_rMaterialRef.Set("Materials"_zl, "BuildingHex.mat.zt"_zl);
    auto ship = run.MakeShip();
    ship->m_pNode->SetVisible(true);
    zCVhShipHex* hex = run.Add<zCVhShipHex>(*ship, 0, 0, 0);
    ASSERT_NE(hex->m_pBody, nullptr);
    // A geometry being there is not enough: one that holds only default content would also pass a
    // null check, and the pixels below would then tell nothing about the prism.
    ASSERT_TRUE(kind.m_rGeometryRef.Peek() && !kind.m_rGeometryRef.Peek()->HoldsDefaultContent()) << "the prism loaded";
    ASSERT_GT(hex->m_pBody->GetGeometryCount(), 0u);
    ASSERT_EQ(hex->m_pBody->m_pNode, hex->m_pBodyNode);
    ASSERT_TRUE(hex->m_oHexMesh.HasGeometry());

    const zFloat dt = 1.0f / 60.0f;
    // Steps n frames but draws only once, after the last. A look that lasts a single frame is
    // therefore seen only with frames(1).
    const auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) run.Frame(*ship, dt);
      gl.Draw();
    };
    // Points on the ring whatever its turn: between 0.8 and 1.2 of the unit hexagon, lifted 0.8.
    const auto onRing = [&](zFloat angle) { return zCVec3(0.95f * std::cos(angle), 0.8f, 0.95f * std::sin(angle)); };
    // Asks for a clear lead of 48 over both other channels, not an exact colour, so shading and
    // blending do not matter.
    const auto red = [](const std::array<int, 3>& p) { return p[0] > 96 && p[0] > p[1] + 48 && p[0] > p[2] + 48; };
    // Averages nine points on a 3 by 3 grid at height 0.5. Each point adds its three channels, so
    // the result runs from 0 to 765, and the thresholds below are on that scale.
    const auto bodyBrightness = [&] {
      int sum = 0;
      for (const zFloat x : {-0.3f, 0.0f, 0.3f}) {
        for (const zFloat z : {-0.3f, 0.0f, 0.3f}) {
          const std::array<int, 3> p = gl.PixelAt(zCVec3(x, 0.5f, z));
          sum += p[0] + p[1] + p[2];
        }
      }
      return sum / 9;
    };
    // A sixth of a turn, so the six samples fall one to each side of the hexagon; the 0.3 added to
    // each shifts them all by the same angle.
    constexpr zFloat kSixth = std::numbers::pi_v<zFloat> / 3.0f;

    // One second at 60 frames a second before the reference is taken, so the resting brightness is
    // measured well clear of the start.
    frames(60);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(red(gl.PixelAt(onRing(kSixth * zFloat(i) + 0.3f)))) << "no ring yet, " << i;
    const int resting = bodyBrightness();
    EXPECT_GT(resting, 30) << "the body shows";

    hex->SetHighlight(true);
    // The highlight is only a request until a frame has run, so each change is followed by one
    // frame before the pixels are read.
    frames(1);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(red(gl.PixelAt(onRing(kSixth * zFloat(i) + 0.3f)))) << "on the ring, " << i;
    hex->SetHighlight(false);
    frames(1);
    EXPECT_FALSE(red(gl.PixelAt(onRing(0.3f)))) << "hidden again";

    // The call below carries only the address of this hit, so it has to live until the call
    // returns.
    const zSVhCollisionHit hit{&run, nullptr, zCVec3(), zCVec3(0.0f, -1.0f, 0.0f), 1.0f};
    hex->OnProjectileHit(zSVhCollisionHitCall{hex->m_pCollisionEntry, &hit});
    // Exactly one step between the hit and the reading, since the flash fades with time; sixty
    // more then take it past its end.
    frames(1);
    const int flashed = bodyBrightness();
    frames(60);
    const int after = bodyBrightness();
    EXPECT_GT(flashed, after + 30) << "the hit frame glows";
    // 8 out of 765 leaves room for small drawing differences, while the flash itself has to stand
    // out by more than 30.
    EXPECT_NEAR(after, resting, 8) << "and the glow is gone a second later";

    // A preview follows the pointer in the see-through look, in its ghost colour: red where it may
    // not stand, green where it may.
    zCVhShipHex* preview = ship->AddHex(0, 0, zCInt2(1, 0), false);
    // Passing false as the last argument leaves the hex in placement and not built in, which is
    // the state that shows the ghost colour.
    ASSERT_TRUE(preview->IsMain(&zCVhShipHex::StatePlacement));
    const zCVec3 previewAt = preview->GetWorldCentre() + zCVec3(0.0f, 0.5f, 0.0f);
    frames(1);
    const std::array<int, 3> invalid = gl.PixelAt(previewAt);
    EXPECT_TRUE(invalid[0] > invalid[1] + 40 && invalid[0] > invalid[2] + 40) << invalid[0] << " " << invalid[1] << " " << invalid[2];
    // Set by hand here; the colour follows at the next frame, so one is run before the pixel is
    // read again.
    preview->m_bPlacementValid = true;
    frames(1);
    const std::array<int, 3> valid = gl.PixelAt(previewAt);
    EXPECT_TRUE(valid[1] > valid[0] + 40 && valid[1] > valid[2] + 40) << valid[0] << " " << valid[1] << " " << valid[2];
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The order matters: the ship and its hexes go first, then the references they drew with, and
    // only then the purge, which can drop just what nobody uses. The view is closed last, as GL
    // objects have to be freed while their context still exists.
    ship.reset();
    kind.m_rGeometryRef.Release();
    kind.m_rMaterialRef.Release();
    for (const zInt32 slot : {1, 15}) run.library.GetMaterial(slot)->Release();
    zTestPurgeUnusedResources();
  }
  gl.Close();
}

}  // namespace
