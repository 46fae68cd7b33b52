// The content library in a program with the GL engine's main window: its first material override
// draws into the pipeline's "Radar" pass while it is registered.
#include "game/ship/zVhLibraryGo.h"

#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderPass.h"
#include "game/run/zVhGameScene.h"
#include "reflect/zProgramStartup.h"
#include "zTestGlWindow.h"

#include <gtest/gtest.h>

TEST(zVhLibraryGoGl, TheFirstOverrideIsBoundToTheRadarPassWhileRegistered) {
  zStartProgramRegistry();
  zResetRenderSettings();
  zCGlRenderModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, 32, 32, &view));
  // The game's scene layer carries the radar pass after its own passes.
  auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
  layer->m_sName = "scene"_zl;
  layer->AddOpaquePass();
  zCRenderPass* radar = layer->AddNamedPass("Radar"_zl);
  view->m_pLayers->AddLayer(layer);
  view->m_pLayers->SortLayers();

  zCVhGameScene scene;
  zCVhLibraryGo library;
  library.m_pScene = &scene;
  library.Register();
  EXPECT_EQ(library.GetMaterialOverride(0)->m_pForcedPass, radar);
  EXPECT_EQ(library.GetMaterialOverride(1)->m_pForcedPass, nullptr) << "only the first draws into the radar";
  library.Unregister();
  EXPECT_EQ(library.GetMaterialOverride(0)->m_pForcedPass, nullptr) << "the pass may go with the window";
  library.m_pScene = nullptr;

  zTestCloseRenderWindow(engine, module);
}
