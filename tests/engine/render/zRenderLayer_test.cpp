#include "engine/render/zRenderLayer.h"

#include "common/core/zHeap.h"

#include <gtest/gtest.h>

#include <new>

namespace {

zIRenderLayer* NewLayer(const zCStringView& name) {
  return ::new (zAlloc(sizeof(zCDependantRenderLayer))) zCDependantRenderLayer(name);
}

TEST(zRenderLayerSet, FindingALayerTakesTheFirstWithTheSameNameAndLength) {
  zCRenderLayerSet set;
  zIRenderLayer* a = NewLayer("sceneX"_zl);
  zIRenderLayer* b = NewLayer("scene"_zl);
  zIRenderLayer* c = NewLayer("scene"_zl);
  set.AddLayer(a);
  set.AddLayer(b);
  set.AddLayer(c);
  EXPECT_EQ(zFindRenderLayer(set, "scene"_zl), b);
  EXPECT_EQ(zFindRenderLayer(set, "sceneX"_zl), a);
  EXPECT_EQ(zFindRenderLayer(set, "scen"_zl), nullptr);
  EXPECT_EQ(zFindRenderLayer(set, "Scene"_zl), nullptr);
  EXPECT_EQ(c->m_pOwner, &set);
}

TEST(zRenderLayerSet, StandardPassesTakeTheirAlphaModes) {
  zCViewRenderLayer layer;
  EXPECT_EQ(layer.AddOpaquePass()->m_uAlphaModes, zUInt32(zALPHA_OPAQUE_BIT | zALPHA_BINARY_BIT));
  EXPECT_EQ(layer.AddTransparentPass()->m_uAlphaModes, zUInt32(zALPHA_BLEND_BIT));
  EXPECT_EQ(layer.AddAdditivePass()->m_uAlphaModes, zUInt32(zALPHA_ADDITIVE_BIT));
  zCRenderPass* im = layer.AddImRenderPass("ImRender opaque"_zl);
  EXPECT_EQ(im->m_pOwner, &layer);
  EXPECT_EQ(layer.m_apPasses.GetCount(), 4u);
  EXPECT_EQ(layer.m_apAutomaticPasses.GetCount(), 3u);
  EXPECT_EQ(layer.m_fTargetScale, 1.0f);
}

}  // namespace
