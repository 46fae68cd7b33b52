#include "engine/scene3d/zCamera.h"
#include "platform/window/zwinWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

std::array<int, 3> ReadBackPixel(int x, int y) {
  glFinish();
  unsigned char rgba[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}

}  // namespace

// The camera's row-vector matrices are GL's column-major ones as they lie in memory, so the
// view-projection loads as it is.
TEST(zCameraGl, AUnitQuadSeenFromFiveUnitsFillsTheCentreAndLeavesTheCorners) {
  constexpr int kWidth = 320, kHeight = 240;
  zwin::Window window;
  ASSERT_TRUE(window.Create("camera test", kWidth, kHeight)) << zwin::LastError();

  zCCamera camera;
  camera.SetEye(zCVec3(0.0f, 0.0f, 5.0f));
  camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  zCMatrix4 viewProjection;
  camera.GetViewProjection(kWidth, kHeight, viewProjection);

  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(viewProjection.value);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex3f(-0.5f, -0.5f, 0.0f);
  glVertex3f(0.5f, -0.5f, 0.0f);
  glVertex3f(0.5f, 0.5f, 0.0f);
  glVertex3f(-0.5f, 0.5f, 0.0f);
  glEnd();

  EXPECT_EQ(ReadBackPixel(kWidth / 2, kHeight / 2), (std::array<int, 3>{255, 0, 0}));
  const int corners[][2] = {{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}};
  for (const auto& corner : corners) EXPECT_EQ(ReadBackPixel(corner[0], corner[1]), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
