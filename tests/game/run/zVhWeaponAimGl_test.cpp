// A gun's arc and aim drawn through the GL debug drawer on a real window, seen from above: the
// arc's two limit lines and the aim line colour their pixels, and nothing outside the arc does.
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhWeaponController.h"

#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kSize = 128;
// World metres to clip space: the 35 m range fills most of the half window.
constexpr zFloat kScale = 1.0f / 40.0f;

std::array<int, 2> ToWindow(zFloat bearing, zFloat distance) {
  const zFloat x = distance * std::sin(bearing), z = distance * std::cos(bearing);
  return {int((kScale * x + 1.0f) * 0.5f * kSize), int((kScale * z + 1.0f) * 0.5f * kSize)};
}

TEST(zVhWeaponAimGl, TheArcLimitsAndTheAimLineColourTheirPixelsAndNothingOutsideTheArcDoes) {
  zTestBuildDebugDrawRegistry();
  zResetRenderSettings();
  zCGlRenderModule module;
  zGlEngine engine;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kSize, kSize));
  std::unique_ptr<zCGlDebugDrawer> drawer(zTestClipSpaceDebugDrawer(module, kSize, kSize));
  zCMatrix4 top = zCMatrix4::Identity;
  top.SetRow(0, {kScale, 0.0f, 0.0f});
  top.SetRow(1, {0.0f, 0.0f, 0.1f});
  top.SetRow(2, {0.0f, kScale, 0.0f});
  module.SetViewMatrix(top);
  g_oRenderSettings.m_bCullingEnabled = 0;
  // The software driver drops the first primitive drawn after the window opens.
  drawer->DrawLine(zCVec3(0, 0, 0), zCVec3(1, 0, 0), zSDrawParams::zSDrawParamsDefault);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // A gun at the origin resting along +z, its arc narrowed to [-0.3, 0.5], turned to 0.3 and
  // aiming at 0.1.
  zCVhWeaponControllerSettings settings;
  zCVhWeaponController controller;
  controller.m_pSettings = &settings;
  controller.m_fUpperLimit = 0.5f;
  controller.m_fLowerLimit = -0.3f;
  controller.m_fAngle = 0.3f;
  controller.m_fAimAngle = 0.1f;
  controller.m_v3PredictedPosition = zCVec3(20 * std::sin(0.1f), 0, 20 * std::cos(0.1f));
  zCVhDebugDrawSettings debug;
  debug.m_bAttack = true;
  controller.DrawDebug(&debug, *drawer);
  controller.DrawAimDebug(*drawer);

  const zCColor red(1, 0, 0, 1), white(1, 1, 1, 1), green(0, 1, 0, 1);
  for (const zFloat distance : {12.0f, 25.0f}) {
    for (const zFloat limit : {0.5f, -0.3f}) {
      const auto p = ToWindow(limit, distance);
      EXPECT_TRUE(zTestGlColourNear(p[0], p[1], red)) << "limit " << limit << " at " << distance;
    }
  }
  // Beyond the predicted point the aim line shows its own colour.
  const auto aim = ToWindow(0.1f, 30.0f);
  EXPECT_TRUE(zTestGlColourNear(aim[0], aim[1], green)) << aim[0] << ", " << aim[1];
  const auto gun = ToWindow(0.3f, 25.0f);
  EXPECT_TRUE(zTestGlColourNear(gun[0], gun[1], white)) << gun[0] << ", " << gun[1];
  const std::array<int, 4> black{0, 0, 0, 255};
  for (const zFloat bearing : {0.75f, 1.5f, -0.55f, -1.5f, 3.0f}) {
    for (const zFloat distance : {8.0f, 20.0f, 30.0f}) {
      const auto p = ToWindow(bearing, distance);
      EXPECT_EQ(zTestGlRgba(p[0], p[1]), black) << "outside the arc: " << bearing << " at " << distance;
    }
  }

  drawer.reset();
  engine.ReleaseRenderer();
  zTestCloseRenderWindow(engine, module);
}

}  // namespace
