// A level's camera staging on a real window: camera C1, active on start, looks away from a red
// quad; the staging's camera C2 looks at it. The quad is drawn through the scene camera the context
// built, and the pixel at the window's centre shows which camera the scene looks through.

#include "engine/golibrary/zCameraStagingGo.h"

#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/golibrary/zDetectorGo.h"
#include "platform/window/zwinWindow.h"
#include "zLogicTestWorld.h"
#include "zTestGlQuad.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kViewWidth = 64;
constexpr int kViewHeight = 48;

// The window's centre pixel with the quad drawn through the camera.
std::array<int, 3> DrawQuadThrough(const zCCamera& camera) {
  zTestDrawRedQuadThrough(camera, kViewWidth, kViewHeight);
  return zTestReadBackPixel(kViewWidth / 2, kViewHeight / 2);
}

TEST(zCameraStagingGl, MovingTheActivatorIntoTheStagingShowsItsCamerasViewAfterTheTransition) {
  zwin::Window window;
  ASSERT_TRUE(window.Create("staging test", kViewWidth, kViewHeight)) << zwin::LastError();
  zPrepareGameClasses<zCPosRotGo, zIGoState, zCCameraGameObject, zCCameraStagingGoState, zCCameraStagingGO,
                      zCCameraSceneContextDebugObject, zCGoStateDetectorGo, zCDetectorGo>();
  zCCameraSceneContext context;
  zSLogicTestWorld w;
  w.world.scene.AddContext(&context);
  auto* c1 = w.world.Add<zCCameraGameObject>("C1", 0);
  c1->SetPosition(zCVec3(0.0f, 0.0f, 5.0f));
  c1->m_v3Target = zCVec3(0.0f, 0.0f, 20.0f);
  c1->m_bActiveOnStart = true;
  auto* c2 = w.world.Add<zCCameraGameObject>("C2", 0);
  c2->SetPosition(zCVec3(0.0f, 0.0f, 5.0f));
  c2->m_v3Target = zCVec3(0.0f, 0.0f, 0.0f);
  auto* ship = w.world.Add<zCDetectorGo>("Ship", 0);
  ship->m_bInitiallyActive = false;
  ship->SetPosition(zCVec3(100.0f, 5.0f, 0.0f));
  auto* staging = w.world.Add<zCCameraStagingGO>("Stage", 0);
  staging->m_oActivatorPtr.SetTargetName(zCString("Ship"));
  staging->m_oCameraPtr.SetTargetName(zCString("C2"));
  staging->m_fTransitionTime = 1.0f;
  w.world.scene.PostRegisterAll();
  w.Start();

  const zSTimePair frame{0.25f, 0.0f};
  for (int i = 0; i < 2; ++i) w.Frame(frame);
  EXPECT_EQ(DrawQuadThrough(context.m_oCamera), (std::array<int, 3>{0, 0, 255})) << "C1 does not see the quad";
  ship->SetPosition(zCVec3(0.0f, 5.0f, 0.0f));
  for (int i = 0; i < 4; ++i) w.Frame(frame);
  EXPECT_EQ(context.m_pWinningStaging, staging);
  EXPECT_EQ(DrawQuadThrough(context.m_oCamera), (std::array<int, 3>{255, 0, 0})) << "after 1 s, C2's view";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  zTestEndWorld(w.world);
  w.world.scene.RemoveContext(&context);
}

}  // namespace
