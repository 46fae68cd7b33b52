// A cinematic component in a program with the GL engine's main window: auto-played when its object
// starts, its point-animation bloc moves the game camera, so a marker cube standing still shows at
// another place on the screen at the end of the move than at its start.

#include "engine/components/zCameraCineBlocs.h"
#include "engine/components/zGoCptCinematic.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zCinematicUpdaterProbe.h"
#include "zComponentGlScene.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kCineViewWidth = 160;
constexpr int kCineViewHeight = 120;

class zCCineGlGame : public zIGame {};

// The mean column of the lit pixels of the view's middle row; -1 when none is lit.
float LitColumn() {
  int sum = 0, count = 0;
  for (int x = 0; x < kCineViewWidth; ++x) {
    if (zTestGlPixel(x, kCineViewHeight / 2)[0] < 128) continue;
    sum += x;
    ++count;
  }
  return count ? float(sum) / float(count) : -1.0f;
}

class CinematicComponentGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry({Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zIDurationCineBloc), Z_META_ANNOUNCE(zCCinematic),
                            Z_META_ANNOUNCE(zCCamAnimPointsCineBloc), Z_META_ANNOUNCE(zCGoCptCinematic),
                            Z_META_ANNOUNCE(zCGameLevel), Z_META_ANNOUNCE(zCGameScene)});
    zResetRenderSettings();
    zWriteCubeArchive(m_oRoot);
    m_sPreviousRoot = zUseTestDataRoot(m_oRoot);
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kCineViewWidth, kCineViewHeight, &m_pView));
    zTestAimGlCamera(m_oGame.m_oCamera);
    m_oScene.m_pGame = &m_oGame;
    zAddComponentSceneLayer(*m_pView, m_oScene, m_oGame.m_oCamera);
  }
  void TearDown() override {
    for (zCPosRotGo* owner : {&m_oMarker, &m_oDirector}) {
      if (owner->IsStarted()) owner->Stop();
      if (owner->IsRegistered()) owner->Unregister();
    }
    m_oCube.m_oGeometryRef.Release();
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  void Frame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_oScene.RunUpdaters(&time);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zIUIDesktop m_ui;
  zCComponentGlModule m_module{true};
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCineGlGame m_oGame;
  zCGameScene m_oScene;
  zCGameLevel m_oLevel;
  zCPosRotGo m_oMarker;
  zCGoCptGeometry m_oCube;
  zCPosRotGo m_oDirector;
  zCGoCptCinematic m_oCinematic;
};

TEST_F(CinematicComponentGl, AnAutoPlayedPointMoveShowsTheMarkerElsewhereAtItsEnd) {
  m_oMarker.m_pScene = &m_oScene;
  m_oCube.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oMarker.AddComponent("cube"_zl, &m_oCube);
  m_oMarker.Register();

  // A pan of one second from in front of the cube to four metres to its right.
  auto* pan = static_cast<zCCamAnimPointsCineBloc*>(zNewInstance(*zCCamAnimPointsCineBloc::GetStaticMetaClass()));
  pan->m_v3StartPos = zCVec3(0.0f, 0.0f, 10.0f);
  pan->m_v3StartTarget = zCVec3(0.0f, 0.0f, 0.0f);
  pan->m_v3EndPos = zCVec3(4.0f, 0.0f, 10.0f);
  pan->m_v3EndTarget = zCVec3(4.0f, 0.0f, 0.0f);
  pan->m_pOwnerCinematic = &m_oCinematic.m_oCine;
  m_oCinematic.m_oCine.m_vpBlocs.Append(pan);
  m_oCinematic.m_oCine.m_fDuration = 2.0f;
  m_oCinematic.m_bAutoPlayOnStart = true;
  m_oDirector.m_pScene = &m_oScene;
  m_oDirector.m_pLevel = &m_oLevel;
  m_oDirector.AddComponent("cine"_zl, &m_oCinematic);
  m_oDirector.Register();
  m_oDirector.Start();
  ASSERT_TRUE(zIsInCinematicUpdater(m_oScene, m_oCinematic));

  Frame(0.0f);
  const float start = LitColumn();
  EXPECT_NEAR(start, kCineViewWidth / 2.0f, 2.0f) << "the cube in the middle at the start";
  Frame(1.0f);
  const float end = LitColumn();
  ASSERT_GE(end, 0.0f) << "the cube still in view at the end";
  // Four metres at ten, in a view 70 degrees high: about 34 pixels to the side.
  EXPECT_NEAR(std::abs(end - start), 34.0f, 4.0f) << start << " then " << end;
}

}  // namespace
