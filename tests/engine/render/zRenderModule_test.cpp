/*
 * Checks which render module counts as the current one, what the base interface answers when a
 * module adds nothing, and which default resources Start creates and ReleaseResources lets go. The
 * current module is one global pointer that construction, destruction and the set and clear
 * functions share. The last test follows the defaults through a first start, a second start and
 * two releases by watching handles and use counts.
 */
#include "engine/render/zRenderModule.h"

#include "engine/render/zMaterial.h"
#include "engine/render/zTexture.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Textures and materials are created as resources by these tests, so their types have to be
// announced before a test body runs.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),    Z_META_ANNOUNCE(zIRenderModule),
  };
  zBuildTestRegistry(kRows);
}

class RenderModules : public ::testing::Test {
 protected:
  void SetUp() override { BuildRegistry(); }
  // Drops the resources a test has created, so the next test does not find them.
  void TearDown() override {
    zTestResetResources();
  }
};

// Returns 0 for an empty handle, for missing pixel data and for a size other than one four-byte
// pixel. The expected pixels have an alpha of 255, so 0 cannot match one by accident. The bytes
// are read as a little-endian number: (128, 128, 255, 255) becomes 0xFFFF8080.
zUInt32 PixelOf(const zCResourceHandle& handle) {
  const zCTexture* t = zTextureOf(handle);
  zUInt32 pixel = 0;
  if (t && t->m_pLockedData && t->m_uLockedDataSize == 4) std::memcpy(&pixel, t->m_pLockedData, 4);
  return pixel;
}

TEST_F(RenderModules, TheModuleUnderConstructionBecomesCurrentAndOnlyItsOwnDestructionClearsIt) {
  // Allocated with new so that the older module can be destroyed while the newer one is still
  // current.
  auto* older = new zCNullRenderModule();
  EXPECT_EQ(zGetRenderModule(), older);
  auto* newer = new zCNullRenderModule();
  EXPECT_EQ(zGetRenderModule(), newer);
  delete older;
  EXPECT_EQ(zGetRenderModule(), newer) << "a module that is not current leaves the pointer alone";
  delete newer;
  EXPECT_EQ(zGetRenderModule(), nullptr);
}

TEST_F(RenderModules, TheCurrentModuleIsSetClearedOnlyByItsOwnClearIfAndClearedOutright) {
  // Construction order matters: the second module is built last and therefore starts as the
  // current one.
  zCNullRenderModule first;
  zCNullRenderModule second;
  EXPECT_TRUE(zIsCurrentRenderModule(&second));
  EXPECT_FALSE(zIsCurrentRenderModule(&first));
  zClearRenderModuleIf(&first);
  EXPECT_EQ(zGetRenderModule(), &second) << "clearing a module that is not current changes nothing";
  zSetRenderModule(&first);
  EXPECT_EQ(zGetRenderModule(), &first);
  zClearRenderModuleIf(&first);
  EXPECT_EQ(zGetRenderModule(), nullptr);
  zSetRenderModule(&second);
  zSetRenderModule(nullptr);
  EXPECT_EQ(zGetRenderModule(), nullptr) << "setting null clears";
  zSetRenderModule(&second);
  zClearRenderModule();
  EXPECT_EQ(zGetRenderModule(), nullptr);
  EXPECT_FALSE(zIsCurrentRenderModule(&second));
}

TEST_F(RenderModules, TheBaseAnswersItsDefaults) {
  zCNullRenderModule module;
  // The calls go through the interface type, as the engine's callers see a module.
  zIRenderModule& base = module;
  EXPECT_TRUE(base.IsRenderModule());
  EXPECT_EQ(base.GetMaxTextureSize(), 0u);
  EXPECT_TRUE(base.CreateMesh(nullptr));
  EXPECT_TRUE(base.ReleaseMesh(nullptr));
  EXPECT_TRUE(base.CreateSpare(nullptr));
  EXPECT_TRUE(base.ReleaseSpare(nullptr));
  EXPECT_FALSE(base.CookShaderVariant(0, nullptr, zCString()));
  EXPECT_FALSE(base.LoadCookedShaderVariant(nullptr, zCString(), nullptr));
  EXPECT_FALSE(base.LoadCgProgram());
  EXPECT_FALSE(base.CompileCgProgram());
  zCMatrix4 view;
  // The two matrices are changed at different indices, so a module that mixed up view and
  // projection would fail.
  view[12] = 3.0f;
  zCMatrix4 projection;
  projection[0] = 2.0f;
  base.SetViewMatrix(view);
  base.SetProjectionMatrix(projection);
  EXPECT_EQ(base.GetViewMatrix()[12], 3.0f);
  EXPECT_EQ(base.GetProjectionMatrix()[0], 2.0f);
}

TEST_F(RenderModules, StartMakesTheDefaultsAndASecondStartReleasesTheFirst) {
  zCNullRenderModule module;
  module.Start();
  // The pixel is written as alpha, blue, green, red from the highest byte down.
  struct Case {
    const char* name;
    zCResourceHandle* handle;
    zUInt32 pixel;
  } cases[] = {
      {"white", &module.m_hWhiteTexture, 0xFFFFFFFFu},
      {"black", &module.m_hBlackTexture, 0xFF'00'00'00u},  // (0, 0, 0, 255)
      {"grey", &module.m_hGreyTexture, 0xFF'88'88'88u},   // (136, 136, 136, 255)
      {"flat normal", &module.m_hFlatNormalTexture, 0xFF'FF'80'80u},  // (128, 128, 255, 255)
  };
  for (const Case& c : cases) {
    const zCTexture* t = zTextureOf(*c.handle);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(t->GetWidth(), 1u) << c.name;
    EXPECT_EQ(PixelOf(*c.handle), c.pixel) << c.name;
    EXPECT_TRUE(t->HasDeviceObject()) << c.name;
  }
  const zCTexture* defaultTexture = zTextureOf(module.m_hDefaultTexture);
  ASSERT_NE(defaultTexture, nullptr);
  EXPECT_TRUE(defaultTexture->HoldsDefaultContent());
  for (zCResourceHandle* h : {&module.m_hDefaultMaterial, &module.m_hWireframeMaterial, &module.m_h2dMaterial})
    EXPECT_NE(zMaterialOf(*h), nullptr);
  // The first material takes the emissive-colour shader by name; the other two keep the default.
  zCString emissive;
  // The expected file name is asked of the module, so the test does not depend on where shaders
  // are kept.
  module.GetShaderFileName("u_EmissiveColor"_zl, emissive);
  EXPECT_STREQ(zMaterialOf(module.m_hDefaultMaterial)->m_oShader.m_sStream.GetText(), emissive.GetText());
  EXPECT_TRUE(zMaterialOf(module.m_hWireframeMaterial)->m_oShader.IsNull());
  EXPECT_TRUE(zMaterialOf(module.m_h2dMaterial)->m_oShader.IsNull());
  // These two keep the same default shader but must still be separate materials.
  EXPECT_NE(module.m_hWireframeMaterial.Peek(), module.m_h2dMaterial.Peek());

  // These pointers hold no use of their own, so the counts can fall to 0. They are read after the
  // second start, which relies on a resource staying in memory once its last use is gone.
  zIResource* firstWhite = module.m_hWhiteTexture.Peek();
  zIResource* firstMaterial = module.m_h2dMaterial.Peek();
  // The default texture is shared and not made anew. If the second start took it without first
  // giving back the old use, this count would grow by one.
  const zUInt defaultUses = defaultTexture->GetUseCount();
  module.Start();
  EXPECT_NE(module.m_hWhiteTexture.Peek(), firstWhite);
  EXPECT_EQ(firstWhite->GetUseCount(), 0u) << "the first white texture is let go";
  EXPECT_EQ(firstMaterial->GetUseCount(), 0u);
  EXPECT_EQ(defaultTexture->GetUseCount(), defaultUses) << "the shared default is held once";

  // A second release finds nothing left to let go and changes nothing.
  for (int round = 0; round < 2; ++round) {
    // In the second round the handles are already empty, so releasing must accept empty handles
    // and not lower a count again.
    module.ReleaseResources();
    for (zCResourceHandle* h : {&module.m_hDefaultFont, &module.m_hDefaultTexture, &module.m_hWhiteTexture,
                                &module.m_hBlackTexture, &module.m_hGreyTexture, &module.m_hFlatNormalTexture,
                                &module.m_hDefaultMaterial, &module.m_hWireframeMaterial, &module.m_h2dMaterial})
      EXPECT_TRUE(h->IsEmpty()) << round;
  }
}

}  // namespace
