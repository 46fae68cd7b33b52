#pragma once
// What the drawing tests of components share: the view layer that draws a game scene's graph through
// a camera, with its opaque, transparent and additive passes, over a black background.

#include "engine/game/zGameScene.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"

// The view owns the layer from then on.
inline void zAddComponentSceneLayer(zCGfxView& view, zCGameScene& scene, zCCamera& camera) {
  auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
  layer->m_sName = "scene"_zl;
  layer->AddOpaquePass();
  layer->AddTransparentPass();
  layer->AddAdditivePass();
  layer->m_pScene = &scene.m_oSceneGraph;
  layer->m_pCamera = &camera;
  layer->m_bUseOwnClearColor = 1;
  layer->m_cClearColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
  view.m_pLayers->AddLayer(layer);
  view.m_pLayers->SortLayers();
}
