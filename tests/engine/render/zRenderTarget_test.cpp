/*
 * Checks how render targets are created, sized and given textures, using a null render module that
 * counts the device calls. The fixture supplies a 1366x768 view and one layer, and the tests reach
 * a target through a handle or through the layer, then read its size, flags and textures. Tests
 * that build a target by hand do it in a fixed order: Lock, size, textures, Unlock. Since
 * unlocking a texture rebuilds its device object, the module's build count tells whether a call
 * touched a texture.
 */
#include "engine/render/zRenderTarget.h"

#include "engine/render/zMaterial.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zTexture.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

namespace {

// SetUp runs this before each test; the table is static, so it stays alive after the call returns.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),    Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),
  };
  zBuildTestRegistry(kRows);
}

class RenderTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    m_view.m_uWidth = 1366;
    m_view.m_uHeight = 768;
  }
  void TearDown() override {
    // The layer is a fixture member and outlives TearDown, so its handle has to let go of the
    // target before the resources are reset.
    m_layer.m_hRenderTarget.Release();
    zTestResetResources();
  }

  // Declared first, so it is constructed before the view and the layer and destroyed after them.
  zCNullRenderModule m_module;
  zCGfxView m_view;
  zIRenderLayer m_layer{"layer"_zl};
};

}  // namespace

TEST_F(RenderTargets, EveryCreationGivesANewTargetHoldingItsDeviceObject) {
  zCResourceHandle a, b;
  zCreateRenderTarget(a);
  zCreateRenderTarget(b);
  ASSERT_NE(a.Peek(), nullptr);
  EXPECT_NE(a.Peek(), b.Peek());
  EXPECT_TRUE(zRenderTargetOf(a)->HasDeviceObject());
  EXPECT_EQ(zRenderTargetOf(a)->GetLoadFlags(), 1u);
}

TEST_F(RenderTargets, LayerTargetsTakeTheViewSizeWithColourAndOptionallyDepth) {
  struct Case {
    bool depth;
    bool (*setup)(zIRenderLayer&, const zCGfxView&);
  } cases[] = {{true, &zSetupLayerTarget}, {false, &zSetupLayerColorTarget}};
  // Both cases run on the same layer, so the colour-only setup meets a layer that already holds a
  // target with depth. The depth checks below therefore also show that nothing of the first case
  // is carried over.
  for (const Case& c : cases) {
    EXPECT_TRUE(c.setup(m_layer, m_view));
    zCRenderTarget* target = zRenderTargetOf(m_layer.m_hRenderTarget);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->m_uWidth, 1366u);
    EXPECT_EQ(target->m_uHeight, 768u);
    EXPECT_TRUE(target->m_bNeedsFramebuffer);
    EXPECT_FALSE(target->IsLocked());
    zCTexture* color = zTextureOf(target->m_hColorTexture);
    ASSERT_NE(color, nullptr);
    EXPECT_TRUE(target->m_bHasColor);
    EXPECT_EQ(color->m_ePixelFormat, zTEXTURE_RGBA8);
    EXPECT_EQ(color->m_bRenderTarget, 1);
    EXPECT_EQ(color->m_bLegacyFlag, 0);
    EXPECT_EQ(color->m_eUvClampMode, 1u);
    EXPECT_EQ(color->GetWidth(), 1366u);
    EXPECT_EQ(target->m_bHasDepth, c.depth ? 1 : 0);
    zCTexture* depth = zTextureOf(target->m_hDepthTexture);
    EXPECT_EQ(depth != nullptr, c.depth);
    if (depth) {
      EXPECT_EQ(depth->m_ePixelFormat, zTEXTURE_DEPTH);
      EXPECT_EQ(depth->m_bRenderTarget, 1);
      EXPECT_EQ(depth->GetHeight(), 768u);
    }
  }
}

// Every unlock of a texture that holds its device object rebuilds it: the null module's count of
// texture builds is the count of texture locks.
TEST_F(RenderTargets, ResizingTouchesEachPresentTextureInPlaceOnlyWhenTheSizeChanges) {
  struct Case {
    const char* what;
    void (*keep)(zCRenderTarget&, const zCGfxView&);    // the size the target has
    void (*change)(zCRenderTarget&, const zCGfxView&);
    zUInt32 width, height;
  } const cases[] = {
      {"Resize truncates the scaled view", [](zCRenderTarget& t, const zCGfxView& v) { t.Resize(v, 1.0f); },
       [](zCRenderTarget& t, const zCGfxView& v) { t.Resize(v, 0.25f); }, 341, 192},
      {"SetSize", [](zCRenderTarget& t, const zCGfxView&) { t.SetSize(1366, 768); },
       [](zCRenderTarget& t, const zCGfxView&) { t.SetSize(300, 200); }, 300, 200},
  };
  for (const Case& c : cases) {
    // Each case starts from the view size again; otherwise the second would begin at the 341x192
    // the first one left behind.
    zSetupLayerTarget(m_layer, m_view);
    zCRenderTarget* target = zRenderTargetOf(m_layer.m_hRenderTarget);
    zCTexture* color = zTextureOf(target->m_hColorTexture);
    zCTexture* depth = zTextureOf(target->m_hDepthTexture);
    // The count is taken after the setup, so the builds made while creating the textures are not
    // part of the comparison.
    const zUInt32 builds = m_module.Count(zRENDER_CALL_CREATE_TEXTURE);

    // The setup leaves this flag raised. It is cleared by hand so that a resize to the same size
    // would be caught raising it.
    target->m_bNeedsFramebuffer = 0;
    c.keep(*target, m_view);
    EXPECT_EQ(m_module.Count(zRENDER_CALL_CREATE_TEXTURE), builds) << c.what << ": the same size touches neither texture";
    EXPECT_EQ(target->m_bNeedsFramebuffer, 0) << c.what;

    // For the scaled case, 1366 * 0.25 = 341.5 is cut to 341, while 768 * 0.25 is exactly 192.
    c.change(*target, m_view);
    EXPECT_EQ(target->m_uWidth, c.width) << c.what;
    EXPECT_EQ(target->m_uHeight, c.height) << c.what;
    EXPECT_EQ(target->m_bNeedsFramebuffer, 1) << c.what;
    EXPECT_FALSE(target->IsLocked()) << c.what;
    for (zCTexture* t : {color, depth}) {
      EXPECT_EQ(t->GetWidth(), c.width) << c.what;
      EXPECT_EQ(t->GetHeight(), c.height) << c.what;
      EXPECT_FALSE(t->IsLocked()) << c.what;
    }
    EXPECT_EQ(m_module.Count(zRENDER_CALL_CREATE_TEXTURE), builds + 2) << c.what << ": both textures rebuilt once";
    EXPECT_EQ(zTextureOf(target->m_hColorTexture), color) << c.what << ": resized in place, not replaced";
    EXPECT_EQ(zTextureOf(target->m_hDepthTexture), depth) << c.what;
  }
}

TEST_F(RenderTargets, ADepthOnlyTargetHasNoColourTexture) {
  zCResourceHandle h;
  zCreateRenderTarget(h);
  zCRenderTarget* target = zRenderTargetOf(h);
  target->Lock();
  // The size is set before the depth texture is created and while the target is locked.
  target->m_uWidth = target->m_uHeight = 512;
  target->CreateDepthTexture();
  target->Unlock();
  EXPECT_TRUE(target->m_hColorTexture.IsEmpty());
  EXPECT_FALSE(target->m_bHasColor);
  EXPECT_TRUE(target->m_bHasDepth);
  target->Resize(m_view, 0.5f);
  // Resize scales the view, not the target's old size: 1366 * 0.5 = 683, where scaling the old 512
  // would give 256. It also has to cope with the absent colour texture.
  EXPECT_EQ(zTextureOf(target->m_hDepthTexture)->GetWidth(), 683u);
}

TEST_F(RenderTargets, ViewsAndTargetsAreRegisteredResourcesThatAreNeverCopied) {
  for (zCMetaClass* meta : {zCRenderTarget::GetStaticMetaClass(), zCGfxView::GetStaticMetaClass()}) {
    EXPECT_TRUE(meta->IsKindOf(zIResource::GetStaticMetaClass()));
    // One buffer serves both classes, so it takes the size of the larger one.
    alignas(16) unsigned char memory[sizeof(zCRenderTarget) > sizeof(zCGfxView) ? sizeof(zCRenderTarget)
                                                                                 : sizeof(zCGfxView)];
    void* built = meta->Construct(memory);
    ASSERT_NE(built, nullptr);
    alignas(16) unsigned char copy[sizeof(memory)];
    // A null result means no object was made in the copy buffer, so only the built object is
    // destroyed.
    EXPECT_EQ(meta->CopyConstruct(copy, built), nullptr);
    meta->Destroy(built);
  }
  EXPECT_TRUE(zCRenderTarget::GetStaticMetaClass()->GetDisplayName().Equals("RenderTarget"_zl));
  zCGfxView view;
  EXPECT_NE(view.m_pLayers, nullptr);
  EXPECT_EQ(view.m_cColor, zCColor(0.0f, 0.0f, 0.0f, 0.0f));
  view.MakeDefault();
  EXPECT_TRUE(view.IsLoaded());
}

TEST_F(RenderTargets, EnsureTexturesMakesOnlyTheMissingOnes) {
  struct Case {
    const char* what;
    bool color;
    bool depth;
  } cases[] = {{"neither", false, false}, {"colour only", true, false}, {"depth only", false, true}, {"both", true, true}};
  for (const Case& c : cases) {
    zCResourceHandle h;
    zCreateRenderTarget(h);
    zCRenderTarget* target = zRenderTargetOf(h);
    target->Lock();
    target->m_uWidth = 64;
    target->m_uHeight = 32;
    // A8 differs from the RGBA8 that EnsureTextures picks, so the format checked below tells who
    // made the colour texture.
    if (c.color) target->CreateColorTexture(zTEXTURE_A8);
    if (c.depth) target->CreateDepthTexture();
    // Plain pointers, null where the case made no texture, are kept to prove later that an
    // existing texture was not replaced.
    const void* color = target->m_hColorTexture.Peek();
    const void* depth = target->m_hDepthTexture.Peek();
    target->EnsureTextures();
    target->Unlock();
    zCTexture* newColor = zTextureOf(target->m_hColorTexture);
    zCTexture* newDepth = zTextureOf(target->m_hDepthTexture);
    ASSERT_NE(newColor, nullptr) << c.what;
    ASSERT_NE(newDepth, nullptr) << c.what;
    EXPECT_NE(newColor, newDepth) << c.what;
    if (c.color) {
      EXPECT_EQ(newColor, color) << c.what;
    }
    if (c.depth) {
      EXPECT_EQ(newDepth, depth) << c.what;
    }
    EXPECT_EQ(newColor->m_ePixelFormat, c.color ? zUInt32(zTEXTURE_A8) : zUInt32(zTEXTURE_RGBA8)) << c.what;
    EXPECT_EQ(newDepth->m_ePixelFormat, zUInt32(zTEXTURE_DEPTH)) << c.what;
    for (zCTexture* t : {newColor, newDepth}) {
      EXPECT_EQ(t->GetWidth(), 64u) << c.what;
      EXPECT_EQ(t->GetHeight(), 32u) << c.what;
      EXPECT_FALSE(t->IsLocked()) << c.what;
    }
    EXPECT_TRUE(target->m_bHasColor && target->m_bHasDepth) << c.what;
    const zUInt32 builds = m_module.Count(zRENDER_CALL_CREATE_TEXTURE);
    // This call runs after Unlock and with both textures present, so a single extra build would
    // mean it touched one of them.
    target->EnsureTextures();
    EXPECT_EQ(m_module.Count(zRENDER_CALL_CREATE_TEXTURE), builds) << c.what << ": nothing missing the second time";
  }
}
