/*
 * Checks that creating the main window sorts the game's render layers after the game has built its
 * pipeline. The game adds an output layer that reads the scene layer and notes how many layers are
 * ordered at that moment. The test then expects an empty order during building and scene before
 * output afterwards.
 */
#include "engine/glengine/zGlEngine.h"

#include "engine/app/zRecordingStates.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zRenderSettings.h"

#include <gtest/gtest.h>

#include <new>

namespace {

// A game whose pipeline is an output layer added before the scene layer it reads.
class zCTwoLayerGame : public zCRecordingGame {
 public:
  void CreateRenderPipeline(zCGfxView* pView) override {
    // The base class has to run first: the lookup of "scene" below needs that layer to exist
    // already.
    zCRecordingGame::CreateRenderPipeline(pView);
    auto* pOut = ::new (zAlloc(sizeof(zCDependantRenderLayer))) zCDependantRenderLayer("out"_zl);
    pOut->m_bOutput = 1;
    pOut->m_apInputs.Append(zFindRenderLayer(*pView->m_pLayers, "scene"_zl));
    pView->m_pLayers->AddLayer(pOut);
    m_iOrderedWhenBuilt = zInt(pView->m_pLayers->m_oRenderOrder.GetCount());
  }
  // Starts at -1, so the expected 0 also proves that the pipeline was built at all.
  zInt m_iOrderedWhenBuilt = -1;
};

TEST(zGlEngineMainWindow, TheGamesPipelineIsSortedOnceItIsBuilt) {
  zResetRenderSettings();
  zIUIDesktop ui;
  zCTwoLayerGame game;
  zGlEngine engine;
  engine.m_pUIDesktop = &ui;
  engine.m_oMainWindowRequest.m_iWidth = 320;
  engine.m_oMainWindowRequest.m_iHeight = 240;
  engine.m_apGames.Append(&game);
  engine.m_pCurrentGame = &game;
  engine.CreateMainWindow();
  ASSERT_NE(engine.GetMainGlWindow(), nullptr);

  EXPECT_EQ(game.m_iOrderedWhenBuilt, 0);
  const zCRenderLayerList& order = engine.GetMainView()->m_pLayers->m_oRenderOrder;
  ASSERT_EQ(order.GetCount(), 2u);
  EXPECT_EQ(order.Begin()->m_sName, "scene"_zl);
  EXPECT_EQ(order.GetLast()->m_sName, "out"_zl);

  // Each window leaves the list before it is destroyed, so every pass shortens the list and the
  // loop ends. The desktop is detached only after the last window is gone.
  while (engine.m_apWindows.GetCount() != 0) {
    zIEngineWindow* pWindow = engine.m_apWindows.GetLast();
    engine.m_apWindows.RemoveLast();
    engine.DestroyWindow(pWindow);
  }
  engine.m_pUIDesktop = nullptr;
  zResetRenderSettings();
}

}  // namespace
