#include "platform/window/zwinWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

// A real window under the test display: the clear colour is read back from the back buffer.
TEST(zwinWindow, OpensAGlWindowAndReadsBackTheClearColour) {
  zwin::Window window;
  ASSERT_TRUE(window.Create("zwin test", 64, 48)) << zwin::LastError();
  EXPECT_EQ(window.ClientWidth(), 64);
  EXPECT_EQ(window.ClientHeight(), 48);

  glViewport(0, 0, 64, 48);
  glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glFinish();
  unsigned char rgba[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  EXPECT_NEAR(rgba[0], 255, 2);
  EXPECT_NEAR(rgba[1], 128, 2);
  EXPECT_NEAR(rgba[2], 64, 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  window.SwapBuffers();
  EXPECT_TRUE(zwin::PumpEvents());
}
