#include "engine/glrender/zCgRenderModule.h"

#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/render/zRenderSettings.h"
#include "zTestSkeleton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {


// The size of "boneMatrix" in a vertex program that declares it with n elements.
zUInt32 CompiledBoneArraySize(int n) {
  const std::string text = "uniform float4x4 boneMatrix[" + std::to_string(n) +
                           "];\nvoid main_v(float4 p : POSITION, float4 i : BLENDINDICES, out float4 o : POSITION)"
                           " { o = mul(p, boneMatrix[int(i.x)]); }\n";
  const zcg::Context context = zcg::CreateContext();
  const zcg::Program program = zcg::CreateProgram(context, zcg::CG_SOURCE, text.c_str(), zcg::CG_PROFILE_GLSLV, "main_v", nullptr);
  const int size = zcg::GetArraySize(zcg::GetNamedParameter(program, "boneMatrix"), 0);
  zcg::DestroyProgram(program);
  return zUInt32(size);
}

}  // namespace

TEST(zCgRenderModule, CgSourcesAreFoundBesideTheShaderFile) {
  struct Case {
    const char* path;
    const char* fragment;
  } cases[] = {
      {"/d/lit.cg.px", "/d/lit.cg.px"},
      {"/d/lit.cg.vx", "/d/lit.cg.px"},
      {"/d/glow.px.zt", "/d/glow.cg.px"},
      {"/d/a.px.b.px", "/d/a.px.b.px"},  // only the trailing ending is cut
  };
  for (const Case& c : cases) {
    zCString vertex, fragment;
    zGetCgSourcePaths(zCStringView::FromSz(c.path), vertex, fragment);
    EXPECT_STREQ(fragment.GetText(), c.fragment) << c.path;
    EXPECT_TRUE(vertex.EndsWith("_default_vx.cg.vx"_zl)) << "no vertex file beside " << c.path;
  }
}

TEST(zCgRenderModule, TheBoneMatricesSentAreCappedByTheListTheProgramsArrayAnd48) {
  const zCTestSkeleton skeleton(60);
  zCTArray<zCMatrix4> pose;
  zCTArray<zUInt32> list;
  for (zUInt32 b = 0; b < 60; ++b) {
    zCMatrix4 m;
    m.SetRow(3, zCVec3(zFloat(b), 0.0f, 0.0f));
    pose.Append(m);
    list.Append(b);
  }
  list[2] = 0xFFFFFFFFu;
  zCMatrix4 skin[zCG_MAX_BONE_MATRICES];
  struct Case {
    int declared;
    zUInt32 listSize;
    zUInt32 sent;
  } cases[] = {{32, 60, 32}, {64, 60, 48}, {64, 5, 5}};
  for (const Case& c : cases) {
    const zUInt32 capacity = CompiledBoneArraySize(c.declared);
    EXPECT_EQ(capacity, zUInt32(c.declared));
    zCTArray<zUInt32> cut;
    for (zUInt32 i = 0; i < c.listSize; ++i) cut.Append(list[i]);
    EXPECT_EQ(zBuildGpuSkinMatrices(cut, &skeleton, pose, capacity, skin), c.sent) << c.declared;
  }
  EXPECT_EQ(skin[3].value[12], 3.0f) << "inverse bind x pose of the listed bone";
  EXPECT_EQ(std::memcmp(skin[2].value, zCMatrix4::Identity.value, sizeof(skin[2].value)), 0) << "-1 stays identity";
}

// Counts the rebuilds a draw sequence makes, storing the count and camera as a rebuild does.
TEST(zCgRenderModule, ParticleBuffersAreRebuiltByTheirRefreshMode) {
  struct Step {
    zUInt32 count;
    zFloat cameraX;
    zFloat directionZ;
  };
  const Step steps[] = {{10, 0.0f, 1.0f}, {10, 0.0f, 1.0f}, {10, 0.001f, 1.0f}, {10, 0.001f, 1.0f},
                        {11, 0.001f, 1.0f}, {11, 0.001f, 0.9f}, {11, 2.0f, 0.9f}};
  struct Case {
    zInt32 mode;
    zFloat threshold;
    zUInt8 reuse;
    int rebuilds;
  } cases[] = {
      {0, 0.0f, 1, 7},   // every draw
      {1, 0.0f, 1, 2},   // the first draw and the count change
      {2, 0.0f, 1, 5},   // also every camera move, however small
      {2, 0.5f, 1, 3},   // only moves beyond the threshold
      {1, 0.0f, 0, 7},   // reuse off: every draw
  };
  for (const Case& c : cases) {
    g_oRenderSettings.m_bParticleBufferReuse = c.reuse;
    zSGlParticleBufferObject object;
    int rebuilds = 0;
    for (const Step& s : steps) {
      zSCgParticleRefresh refresh;
      refresh.m_iMode = c.mode;
      refresh.m_uCount = s.count;
      refresh.m_fThreshold = c.threshold;
      refresh.m_afCamera[0] = s.cameraX;
      refresh.m_afCamera[5] = s.directionZ;
      if (!zCgParticlesNeedRebuild(object, refresh)) continue;
      ++rebuilds;
      object.m_iParticleCount = zInt32(s.count);
      std::memcpy(object.m_afCamera, refresh.m_afCamera, sizeof(object.m_afCamera));
    }
    EXPECT_EQ(rebuilds, c.rebuilds) << "mode " << c.mode << " threshold " << c.threshold;
    EXPECT_EQ(object.m_bDynamic, c.mode == 0 ? 1 : 0);
  }
  zResetRenderSettings();
}

TEST(zCgRenderModule, ParticleTileSizesGiveTheUvHeightOfOneTile) {
  struct Case {
    zUInt32 width, height, tile;
    zFloat u, v;
  } cases[] = {
      {256, 64, 64, 0.25f, 1.0f},  // four tiles across
      {256, 128, 0, 0.5f, 1.0f},   // tile size 0: the texture height
      {100, 100, 30, 1.0f / 3.0f, 1.0f / 3.0f},  // whole tiles only
      {0, 0, 16, 1.0f, 1.0f},      // no texture
      {16, 16, 32, 1.0f, 1.0f},    // not one whole tile
  };
  for (const Case& c : cases) {
    const zCVec2 uv = zCgParticleUvHeight(c.width, c.height, c.tile);
    EXPECT_FLOAT_EQ(uv.m_fX, c.u) << c.width << "x" << c.height << "/" << c.tile;
    EXPECT_FLOAT_EQ(uv.m_fY, c.v) << c.width << "x" << c.height << "/" << c.tile;
  }
}

// The device-resource operations no module overrides, and the Cg program pair that only the Cg
// layer's own loader serves: both stock modules answer the interface's defaults, without a device.
TEST(zCgRenderModule, BothStockModulesKeepTheDefaultsTheyDoNotOverride) {
  zCGlRenderModule gl;
  zCCgRenderModule cg;
  for (zIRenderModule* module : {static_cast<zIRenderModule*>(&gl), static_cast<zIRenderModule*>(&cg)}) {
    SCOPED_TRACE(module == &gl ? "GLSL module" : "Cg module");
    EXPECT_TRUE(module->CreateMesh(nullptr));
    EXPECT_TRUE(module->ReleaseMesh(nullptr));
    EXPECT_TRUE(module->CreateSpare(nullptr));
    EXPECT_TRUE(module->ReleaseSpare(nullptr));
    EXPECT_FALSE(module->LoadCgProgram());
    EXPECT_FALSE(module->CompileCgProgram());
  }
  EXPECT_TRUE(zIsCurrentRenderModule(&cg)) << "the module built last is current";
}
