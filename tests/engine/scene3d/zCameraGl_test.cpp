/*
 * Draws a red quad through a camera in a real window and reads pixels back, showing that the
 * camera's matrices put the point it looks at in the middle of the picture.
 */
#include "engine/scene3d/zCamera.h"
#include "platform/window/zwinWindow.h"
#include "zTestGlQuad.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

// The quad is the unit quad at the origin, the camera five units in front of it.
TEST(zCameraGl, AUnitQuadSeenFromFiveUnitsFillsTheCentreAndLeavesTheCorners) {
  constexpr int kWidth = 320, kHeight = 240;
  zwin::Window window;
  ASSERT_TRUE(window.Create("camera test", kWidth, kHeight)) << zwin::LastError();

  zCCamera camera;
  camera.SetEye(zCVec3(0.0f, 0.0f, 5.0f));
  camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  zTestDrawRedQuadThrough(camera, kWidth, kHeight);

  EXPECT_EQ(zTestReadBackPixel(kWidth / 2, kHeight / 2), (std::array<int, 3>{255, 0, 0}));
  // Pixel indices run to 319 and 239, one less than the size.
  const int corners[][2] = {{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}};
  for (const auto& corner : corners) EXPECT_EQ(zTestReadBackPixel(corner[0], corner[1]), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
