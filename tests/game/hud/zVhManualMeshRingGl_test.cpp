// A ring drawn by the GL module with the content library's generated "Radar Circle" material, read
// from a copy of the generated sample data root: seen from above it lights its circle and leaves
// its centre, inside and outside dark.
#include "game/hud/zVhManualMesh.h"

#include "engine/glrender/zCgRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zGeometry.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <string>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

// The generated radar circle material drawn top-down on a ring that `build` makes, with the named
// texture of the sample root, which the generated material reads; `check` then reads the pixels.
template <class Build, class Check>
void DrawTheRadarCircleMaterial(const char* pszTexture, const char* pszCooked, Build build, Check check) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_CG_EFFECT_TEST_ROWS, Z_META_ANNOUNCE(zCMeshBuffer),
                                                 Z_META_ANNOUNCE(zCMesh), Z_META_ANNOUNCE(zCGeometry)};
  if (zBuildTestRegistry(kRows)) zTestAddMaterialLoaders();
  zResetRenderSettings();
  const zCTestSampleRoot root({"Materials/RunRadarCircle.mat.zt", "_Cooking/Materials/RunRadarCircle.mat.zt.Material.gen",
                               pszTexture, pszCooked});

  zSTestTopDownGlScene gl;
  ASSERT_TRUE(gl.Open(kViewWidth, kViewHeight, 12.0f));
  {
    zCTResourceRef<zCMaterial> material;
    material.Set("Materials"_zl, "RunRadarCircle.mat.zt"_zl);
    material.Bind();
    ASSERT_NE(material.Peek(), nullptr);
    ASSERT_TRUE(material.Peek()->IsLoaded());
    EXPECT_EQ(material.Peek()->m_eAlphaMode, zMATERIAL_ALPHA_BLEND);
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&gl.m_oScene.m_oRoot);
    {
      zCVhManualMesh mesh;
      ASSERT_TRUE(mesh.Create(node, material, "RadarCircle"_zl));
      build(mesh);
      gl.Draw();
      check(gl);
    }
    delete node;
    zTestPurgeUnusedResources();
  }
  gl.Close();
}

TEST(zVhManualMeshRingGl, ARingWithTheGeneratedRadarCircleMaterialLightsItsCircleAndNotItsCentre) {
  DrawTheRadarCircleMaterial(
      "Textures/RunBand.png", "_Cooking/Textures/RunBand.png.Texture.gen",
      [](zCVhManualMesh& mesh) {
        const zCColor green(0.0f, 1.0f, 0.0f, 1.0f);
        mesh.BuildRing(4.0f, 0.2f, 128, 0.0f, 0.0f, false, 0.0f, green, green, zCVec3(0, 0, 0));
      },
      [](zSTestTopDownGlScene& gl) {
        const auto at = [&](zFloat x, zFloat z) { return gl.PixelAt(x, z); };
        const zFloat diagonal = 4.0f * std::numbers::sqrt2_v<zFloat> * 0.5f;
        for (const zCVec3& p : {zCVec3(4, 0, 0), zCVec3(-4, 0, 0), zCVec3(0, 0, 4), zCVec3(0, 0, -4),
                                zCVec3(diagonal, 0, diagonal)}) {
          const std::array<int, 3> lit = at(p.m_fX, p.m_fZ);
          EXPECT_GT(lit[1], 64) << "on the circle at " << p.m_fX << ", " << p.m_fZ;
          EXPECT_EQ(lit[0], 0);
          EXPECT_EQ(lit[2], 0);
        }
        const std::array<int, 3> clear{0, 0, 0};
        EXPECT_EQ(at(0.0f, 0.0f), clear) << "the centre";
        EXPECT_EQ(at(2.0f, 0.0f), clear) << "inside the ring";
        EXPECT_EQ(at(5.0f, 0.0f), clear) << "outside the ring";
      });
}

// The generated radar band as the play builds it (its texture over half a turn from the sweep angle,
// unclamped) with the generated texture: a beam lit where it starts, whose trail has faded to nothing
// well before its half turn, and likewise the opposite beam's before the full turn, so the field under
// the band stays in sight rather than under a veil all the way round.
TEST(zVhManualMeshRingGl, TheGeneratedRadarBandIsABeamThatLeavesTheFieldBehindItsTrailClear) {
  DrawTheRadarCircleMaterial(
      "Textures/RunVeil.png", "_Cooking/Textures/RunVeil.png.Texture.gen",
      [](zCVhManualMesh& mesh) {
        const zCColor white(1.0f, 1.0f, 1.0f, 1.0f);
        mesh.BuildRing(4.0f, 1.0f, 256, 0.0f, std::numbers::pi_v<zFloat>, false, 0.0f, white, white, zCVec3(0, 0, 0));
      },
      [](zSTestTopDownGlScene& gl) {
        const auto at = [&](zFloat turns) {
          const zFloat a = 2.0f * std::numbers::pi_v<zFloat> * turns;
          return gl.PixelAt(4.0f * std::sin(a), 4.0f * std::cos(a));
        };
        const auto sum = [](const std::array<int, 3>& p) { return p[0] + p[1] + p[2]; };
        EXPECT_GT(sum(at(0.03f)), 60) << "the beam's leading edge";
        EXPECT_GT(sum(at(0.53f)), 60) << "the opposite beam's leading edge";
        const std::array<int, 3> clear{0, 0, 0};
        for (const zFloat turns : {0.35f, 0.4f, 0.85f, 0.9f}) EXPECT_EQ(at(turns), clear) << "behind a trail, " << turns;
      });
}

}  // namespace
