// The path preview drawn by the GL module with the generated "Attack Indicator" material (the one its
// owners take from the content library), read from a copy of the generated sample data root: seen
// from above, its stream lights the path ahead of the anchor and nothing beside it.
#include "game/run/zVhParticlesOnLocator.h"

#include "engine/glrender/zCgRenderModule.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

TEST(zVhParticlesOnPathGl, TheStreamLightsThePathAheadOfItsAnchor) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_CG_EFFECT_TEST_ROWS, Z_META_ANNOUNCE(zCParticleTank),
                                                 Z_META_ANNOUNCE(zI3dObject), Z_META_ANNOUNCE(zCPartHolder3dObject)};
  if (zBuildTestRegistry(kRows)) zTestAddMaterialLoaders();
  zResetRenderSettings();
  const zCTestSampleRoot root({"Materials/RunAttackIndicator.mat.zt", "Textures/RunBand.png",
                               "_Cooking/Textures/RunBand.png.Texture.gen"});

  zSTestTopDownGlScene gl;
  ASSERT_TRUE(gl.Open(kViewWidth, kViewHeight, 12.0f));
  {
    zCTResourceRef<zCMaterial> material;
    material.Set("Materials"_zl, "RunAttackIndicator.mat.zt"_zl);
    material.Bind();
    ASSERT_TRUE(material.Peek() && material.Peek()->IsLoaded());
    zCVhPath path;
    path.AppendDefault().m_v3Position = zCVec3(0, 0, 4);
    zCVhWaypointUserData anchor;
    anchor.m_iIndex = 0;
    anchor.m_v3Position = zCVec3(0, 0, -4);
    zCVhParticlesOnPath preview;
    preview.Create(&gl.m_oScene.m_oRoot, &material, &path, &anchor);
    preview.Start();
    // A second of frames: fully faded in, the particles emitted at the anchor on their way.
    for (int frame = 0; frame < 20; ++frame) preview.Update(0.05f);
    ASSERT_GE(preview.m_pTank->GetLivingCount(), 1u);
    gl.Draw();
    const auto at = [&](zFloat x, zFloat z) { return gl.PixelAt(x, z); };
    for (zUInt i = 0; i < preview.m_pTank->GetLivingCount(); ++i) {
      const zCVec3& p = preview.GetParticles()[i].m_v3Position;
      const std::array<int, 3> lit = at(p.m_fX, p.m_fZ);
      EXPECT_GT(lit[0], 64) << "the particle at z " << p.m_fZ;
      EXPECT_EQ(lit[1], 0);
    }
    const std::array<int, 3> clear{0, 0, 0};
    EXPECT_EQ(at(3.0f, 0.0f), clear) << "beside the path";
    EXPECT_EQ(at(-3.0f, -3.0f), clear) << "beside the path";
    preview.Destroy();
    material.Release();
    zTestPurgeUnusedResources();
  }
  gl.Close();
}

}  // namespace
