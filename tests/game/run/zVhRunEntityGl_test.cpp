// A run entity's life gauge drawn by the GL module with the content library's generated "Life
// Gauge" materials, read from a copy of the generated sample data root: seen from above, a whole
// entity shows no gauge, a hurt one shows its arc beside it in the colour of its life.
#include "game/run/zVhRunEntity.h"

#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr int kGaugeViewWidth = 160;
constexpr int kGaugeViewHeight = 120;

class zCHostileGroup : public zCVhRunEntityGroup {
 public:
  zCHostileGroup() { m_iFaction = 2; }
};

TEST(zVhRunEntityGl, AHurtEntityShowsItsGaugeBesideItInTheColourOfItsLifeAndAWholeOneNone) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_CG_EFFECT_TEST_ROWS, Z_META_ANNOUNCE(zI3dObject)};
  if (zBuildTestRegistry(kRows)) zTestAddMaterialLoaders();
  zResetRenderSettings();
  const zCTestSampleRoot root({"Materials/RunLifeGauge.mat.zt", "Materials/RunLifeGaugeBack.mat.zt",
                               "Textures/RunBand.png", "_Cooking/Textures/RunBand.png.Texture.gen"});

  zCGameScene scene;
  zSTestTopDownGlScene gl;
  ASSERT_TRUE(gl.Open(kGaugeViewWidth, kGaugeViewHeight, 8.0f, &scene.m_oSceneGraph));
  {
    // A library holding only the gauge's two materials.
    zCVhLibraryGo library;
    for (const auto& [slot, stream] : {std::pair{13, "RunLifeGauge.mat.zt"}, std::pair{14, "RunLifeGaugeBack.mat.zt"}}) {
      zCTResourceRef<zCMaterial>& material = *library.GetMaterial(slot);
      material.Set("Materials"_zl, zCStringView::FromSz(stream));
      material.Bind();
      ASSERT_TRUE(material.Peek() && material.Peek()->IsLoaded()) << stream;
    }
    zCVhRunManager run;
    run.m_pScene = &scene;
    run.m_pLibrary = &library;
    zCVhRunEntitySettings settings;
    settings.m_fStructurePoint = 100.0f;
    zCHostileGroup group;
    auto* entity = new zCVhRunEntity(&settings);
    entity->m_pLibrary = &library;
    entity->m_pRunManager = &run;
    entity->CreateVisuals();
    entity->m_pGroup = &group;
    group.AddEntity(entity);
    entity->AttachToScene();
    zPostMemberCall(scene.m_oDeferredCalls, entity->m_oSpawnedCall, 0);
    scene.FlushDeferredCalls();
    ASSERT_TRUE(entity->IsInState(&zCVhRunEntity::StateAlive));

    // Points of the arc around (0, 0.8, -1) above the entity at radius 1.6: on the life's part near
    // its start, and on the back's part near its end; and the arc's centre, which it never covers.
    const zCVec3 body = entity->m_v3Position;
    const auto onArc = [&](zFloat angle) {
      return body + zCVec3(1.6f * std::sin(angle), 0.8f, -1.0f + 1.6f * std::cos(angle));
    };
    const zFloat half = std::asin(0.375f);
    const auto at = [&](const zCVec3& p) { return gl.PixelAt(p); };
    const auto frame = [&] {
      entity->Update({0.1f, 0.1f});
      gl.Draw();
    };
    const std::array<int, 3> clear{0, 0, 0};
    frame();
    EXPECT_EQ(at(onArc(-half * 0.8f)), clear) << "whole: no gauge";
    EXPECT_EQ(at(onArc(half * 0.8f)), clear);

    struct Case {
      zFloat life;
      int lit, dark;  // the channel the colour lights and one it leaves dark
    } const cases[] = {{49.0f, 0, 1}, {80.0f, 1, 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.life);
      entity->m_fLife = c.life;
      frame();
      for (const zFloat angle : {-half * 0.8f, half * 0.8f}) {
        const std::array<int, 3> pixel = at(onArc(angle));
        EXPECT_GT(pixel[c.lit], 64) << "at angle " << angle;
        EXPECT_EQ(pixel[c.dark], 0) << "at angle " << angle;
      }
      EXPECT_EQ(at(body + zCVec3(0, 0.8f, -1.0f)), clear) << "the arc's centre";
      EXPECT_EQ(at(onArc(half * 1.6f)), clear) << "past the arc's end";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    group.DestroyAllEntities();
    for (const zInt32 slot : {13, 14}) library.GetMaterial(slot)->Release();
    zTestPurgeUnusedResources();
  }
  gl.Close();
}

}  // namespace
