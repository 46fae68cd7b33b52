// A detector drawn through the GL debug drawer on a real window: its box takes the colour of its
// state. Clip space is world space (identity view and projection), so the box's faces at x = +-0.5
// fall on known pixel columns.

#include "engine/golibrary/zDetectorGo.h"

#include "common/math/zShapes.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

class zDetectorGoGl : public ::testing::Test {
 protected:
  void SetUp() override {
    zTestBuildDebugDrawRegistry();
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, nullptr, kWidth, kHeight));
    m_pDrawer.reset(zTestClipSpaceDebugDrawer(m_module, kWidth, kHeight));
    // The first box drawn after the window opened never reaches the frame buffer here (the
    // software driver); one is drawn, and cleared by the first check, so that every check draws
    // on a drawer that has drawn before.
    zCOBox3 warmUp;
    warmUp.m_b3Box = zCBox3(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
    m_pDrawer->DrawOBox(warmUp, zSDrawParams::zSDrawParamsDefault);
  }
  void TearDown() override {
    m_pDrawer.reset();
    m_engine.ReleaseRenderer();
    zTestCloseRenderWindow(m_engine, m_module);
  }

  // Draws the detector on black and answers whether a pixel of its right face's edge, on the
  // middle row, has the colour (each channel within one step of 255 * the value).
  bool DrawsEdgeIn(zCDetectorGo& detector, const zCColor& colour) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    detector.DrawDebug(*m_pDrawer);
    const float expected[3] = {colour.m_fR * 255.0f, colour.m_fG * 255.0f, colour.m_fB * 255.0f};
    // The face x = 0.5 lies on column 48; the line may fall on either side of it.
    for (int x = 46; x <= 50; ++x) {
      const std::array<int, 4> rgba = zTestGlRgba(x, kHeight / 2);
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && std::abs(float(rgba[c]) - expected[c]) <= 1.0f;
      if (same) return true;
    }
    return false;
  }

  zCGlRenderModule m_module;
  zGlEngine m_engine;
  std::unique_ptr<zCGlDebugDrawer> m_pDrawer;
};

TEST_F(zDetectorGoGl, AnActiveDetectorWithItsTargetInsideDrawsGreenAnInactiveOneGrey) {
  zCDetectorGo detector;
  detector.m_oExtent = zCExtentUnion(zCVec3(0.5f, 0.5f, 0.5f));
  const zCColor green(0.0f, 1.0f, 0.0f, 1.0f), yellow(1.0f, 1.0f, 0.0f, 1.0f), grey(0.5f, 0.5f, 0.5f, 1.0f);
  detector.m_bActive = true;
  detector.m_bTargetInside = true;
  EXPECT_TRUE(DrawsEdgeIn(detector, green));
  EXPECT_FALSE(DrawsEdgeIn(detector, grey));
  detector.m_bTargetInside = false;
  EXPECT_TRUE(DrawsEdgeIn(detector, yellow));
  detector.m_bActive = false;
  detector.m_bTargetInside = true;
  EXPECT_TRUE(DrawsEdgeIn(detector, grey)) << "inactive, whatever the last test found";
  EXPECT_FALSE(DrawsEdgeIn(detector, green));
}

}  // namespace
