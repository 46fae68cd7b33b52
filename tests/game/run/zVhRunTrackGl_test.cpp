// The editor's debug view of a run level's track, drawn through the GL debug drawer on a real window
// and seen from above: the axis and its ticks light pixels of a frame that is black without them.
#include "game/run/zVhLevelSettingsGo.h"

#include "common/reflection/zMetaClassLister.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kViewSize = 128;
// World metres to clip space: 40 m to the window's edge.
constexpr zFloat kViewScale = 1.0f / 40.0f;

// The pixels of the window that are not black.
int LitPixels(int x0, int y0, int width, int height) {
  std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
  glReadPixels(x0, y0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  int lit = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) lit += (rgba[i] | rgba[i + 1] | rgba[i + 2]) != 0;
  return lit;
}

int Pixel(zFloat metres) { return int((kViewScale * metres + 1.0f) * 0.5f * kViewSize); }

TEST(zVhRunTrackGl, TheLevelSettingsDrawTheTrackAxisAndTicksWhileNotStarted) {
  zCVhLevelSettingsGo::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zTestBuildDebugDrawRegistry();
  zResetRenderSettings();
  zCGlRenderModule module;
  zGlEngine engine;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kViewSize, kViewSize));
  std::unique_ptr<zCGlDebugDrawer> drawer(zTestClipSpaceDebugDrawer(module, kViewSize, kViewSize));
  zCMatrix4 top = zCMatrix4::Identity;
  top.SetRow(0, {kViewScale, 0.0f, 0.0f});
  top.SetRow(1, {0.0f, 0.0f, 0.1f});
  top.SetRow(2, {0.0f, kViewScale, 0.0f});
  module.SetViewMatrix(top);
  g_oRenderSettings.m_bCullingEnabled = 0;
  // The software driver drops the first primitive drawn after the window opens.
  drawer->DrawLine(zCVec3(0, 0, 0), zCVec3(1, 0, 0), zSDrawParams::zSDrawParamsDefault);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ASSERT_EQ(LitPixels(0, 0, kViewSize, kViewSize), 0);

  // The generated run level's track: 1000 long, the settings at the origin. The circles are kept
  // out of the window, so that what lights the band ahead is the axis and its ticks.
  zCVhLevelSettingsGo settings;
  settings.m_oRunTrack.m_fTrackLength = 1000.0f;
  settings.m_oRunTrack.m_fPlayerSize = 0.5f;
  settings.m_oRunTrack.m_fViewDist = 200.0f;
  settings.m_oRunTrack.m_fUnspawnDist = 200.0f;
  settings.m_bStarted = true;
  settings.DrawDebug(*drawer);
  EXPECT_EQ(LitPixels(0, 0, kViewSize, kViewSize), 0) << "a started level draws no track";
  settings.m_bStarted = false;
  settings.DrawDebug(*drawer);
  // The band from 5 m to 35 m ahead, 3 m to each side: the axis and the ticks at 10, 20 and 30.
  const int lit = LitPixels(Pixel(-3.0f), Pixel(5.0f), Pixel(3.0f) - Pixel(-3.0f), Pixel(35.0f) - Pixel(5.0f));
  EXPECT_GT(lit, 0);
  // Rows about a tick are lit across, rows between two ticks only on the axis.
  const auto rowsAbout = [](zFloat z) { return LitPixels(Pixel(-3.0f), Pixel(z) - 1, Pixel(3.0f) - Pixel(-3.0f), 3); };
  EXPECT_GT(rowsAbout(20.0f), rowsAbout(25.0f));
  EXPECT_GT(rowsAbout(25.0f), 0) << "the axis";

  drawer.reset();
  engine.ReleaseRenderer();
  zTestCloseRenderWindow(engine, module);
}

}  // namespace
