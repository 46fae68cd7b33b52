/*
 * Exercises zwin against real SDL windows and live OpenGL contexts, judging it by pixels read
 * back, query results and which context is current. Tests keep their windows as locals and issue
 * GL calls only after Create succeeds, since those calls need a current context. A drawn pixel
 * goes from the back buffer through ReadBackPixel to ExpectColour. Two callbacks handed to zwin
 * count their calls in file-level variables, which the tests compare with the number of calls they
 * expect.
 */
#include "platform/window/zwinWindow.h"

#include "zTestHook.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Waits for drawing to finish and then reads the back buffer, so it has to run before SwapBuffers,
// after which the back buffer's contents are undefined. Row 0 is the bottom row, as usual in GL.
std::array<int, 3> ReadBackPixel(int x, int y) {
  glFinish();
  unsigned char rgba[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}

// Each channel may be off by two, which absorbs rounding: 0.5 * 255 is 127.5 and may be stored as
// 127 or 128.
void ExpectColour(const std::array<int, 3>& got, int r, int g, int b) {
  EXPECT_NEAR(got[0], r, 2);
  EXPECT_NEAR(got[1], g, 2);
  EXPECT_NEAR(got[2], b, 2);
}

// Draws the whole viewport with a texture through the fixed-function pipeline.
void DrawTexturedViewport(GLuint texture, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Identity matrices make the vertices clip coordinates, so corners from -1 to 1 fill the
  // viewport whatever its size.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  // GL_REPLACE outputs the texel itself; the default mode would multiply it by the current colour.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(-1, -1);
  glTexCoord2f(1, 0); glVertex2f(1, -1);
  glTexCoord2f(1, 1); glVertex2f(1, 1);
  glTexCoord2f(0, 1); glVertex2f(-1, 1);
  glEnd();
  glDisable(GL_TEXTURE_2D);
}

int g_binds = 0;
// Must hold the replaced function before the first counted bind, because CountingBind calls
// through it.
zwin::MakeCurrentFn g_realBind = nullptr;
// Forwards to the real bind after counting, so contexts do switch and the checks on the current
// window still mean something.
int CountingBind(SDL_Window* window, void* context) {
  ++g_binds;
  return g_realBind(window, context);
}

int g_swapCalls = 0;
// Ignores the interval and answers 0, SDL's code for success; only the fact of a call matters.
int RecordingSwapInterval(int) {
  ++g_swapCalls;
  return 0;
}

}  // namespace

// A real window under the test display: the clear colour is read back from the back buffer.
TEST(zwinWindow, OpensAGlWindowAndReadsBackTheClearColour) {
  zwin::Window window;
  ASSERT_TRUE(window.Create("zwin test", 64, 48)) << zwin::LastError();
  EXPECT_EQ(window.ClientWidth(), 64);
  EXPECT_EQ(window.ClientHeight(), 48);

  glViewport(0, 0, 64, 48);
  glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ExpectColour(ReadBackPixel(10, 10), 255, 128, 64);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  window.SwapBuffers();
  EXPECT_TRUE(zwin::PumpEvents());
}

// Fixed-function drawing, the depth texture mode and the extension string all need the
// compatibility profile; a core context would answer null for GL_EXTENSIONS.
TEST(zwinWindow, ContextIsACompatibilityProfileWithDepthAndWithoutMultisampling) {
  zwin::Window window;
  ASSERT_TRUE(window.Create("zwin test", 320, 240)) << zwin::LastError();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_NE(std::strstr(version, "Compatibility"), nullptr) << version;
  EXPECT_NE(glGetString(GL_EXTENSIONS), nullptr);
  EXPECT_NE(glGenFramebuffers, nullptr) << "GL entry points were not loaded";
  // The starting values fail the checks below, so a query that writes nothing cannot pass as a
  // result.
  GLint depthBits = 0, samples = -1;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  glGetIntegerv(GL_SAMPLES, &samples);
  EXPECT_GE(depthBits, 16);
  EXPECT_EQ(samples, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(zwinWindow, TexturesAreSharedAcrossWindowsAndOutliveTheSecondWindow) {
  zwin::Window first, second;
  ASSERT_TRUE(first.Create("first", 64, 64)) << zwin::LastError();
  ASSERT_TRUE(first.MakeCurrent());
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // All four texels are equal, so the expected colour doesn't depend on which of them a pixel
  // samples.
  const unsigned char texels[4 * 4] = {200, 40, 90, 255, 200, 40, 90, 255, 200, 40, 90, 255, 200, 40, 90, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // The default minifying filter needs mipmaps. With level 0 alone the texture would be incomplete
  // and would not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Completes the upload before another context uses the texture.
  glFinish();

  ASSERT_TRUE(second.Create("second", 48, 48)) << zwin::LastError();
  EXPECT_TRUE(second.IsCurrent()) << "a new window's context is current once made";
  ASSERT_TRUE(glIsTexture(texture));
  DrawTexturedViewport(texture, 48, 48);
  ExpectColour(ReadBackPixel(24, 24), 200, 40, 90);

  // The texture was made in the first context, so losing the second must leave both its name and
  // its texels intact.
  second.Destroy();
  ASSERT_TRUE(first.MakeCurrent());
  ASSERT_TRUE(glIsTexture(texture));
  DrawTexturedViewport(texture, 64, 64);
  ExpectColour(ReadBackPixel(32, 32), 200, 40, 90);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteTextures(1, &texture);
}

TEST(zwinWindow, MakeCurrentBindsOnlyWhenAnotherContextIsCurrent) {
  zwin::Window first, second;
  ASSERT_TRUE(first.Create("first", 32, 32)) << zwin::LastError();
  ASSERT_TRUE(second.Create("second", 32, 32)) << zwin::LastError();
  // Installed after both windows exist, so binds made while creating them are not counted.
  const zCTestHook counting(&zwin::SetMakeCurrentFunction, &CountingBind);
  g_realBind = counting.Previous();

  // The second window was created last and is already current, so this call must succeed without a
  // bind.
  EXPECT_TRUE(second.MakeCurrent());
  EXPECT_EQ(g_binds, 0);
  EXPECT_TRUE(first.MakeCurrent());
  // A repeated request is answered from the known state: two calls for the first window add one
  // bind in total.
  EXPECT_TRUE(first.MakeCurrent());
  EXPECT_EQ(g_binds, 1);
  EXPECT_EQ(zwin::CurrentWindow(), &first);
  EXPECT_FALSE(second.IsCurrent());

  // The main window unbinds before its context goes, whatever was current.
  ASSERT_TRUE(second.MakeCurrent());
  EXPECT_EQ(zwin::MainWindow(), &first);
  // The count is compared relative to this point, because switching to the second window just
  // added a bind of its own.
  int before = g_binds;
  first.Destroy();
  EXPECT_EQ(g_binds, before + 1);
  EXPECT_EQ(zwin::MainWindow(), nullptr);
  EXPECT_EQ(zwin::CurrentWindow(), nullptr);
  // The second context outlives the main window and can still be made current.
  EXPECT_TRUE(second.MakeCurrent());
}

// With no swap control (a virtual X server) vertical sync must never be touched; with it, the
// function found is the one that works.
TEST(zwinWindow, SwapIntervalFunctionIsFoundExactlyWhenTheDisplayAcceptsOne) {
  zwin::Window window;
  ASSERT_TRUE(window.Create("swap", 32, 32)) << zwin::LastError();
  // SDL answers 0 when it could set the interval, which makes its answer an independent measure of
  // whether swap control exists.
  bool accepted = SDL_GL_SetSwapInterval(0) == 0;
  EXPECT_EQ(zwin::SwapIntervalFunction() != nullptr, accepted);
}

TEST(zwinWindow, InjectedSwapIntervalFunctionSurvivesWindowCreationUncalled) {
  // Set before Create, so the test shows that creating a window neither replaces a function
  // already in place nor calls it.
  zwin::SetSwapIntervalFunction(&RecordingSwapInterval);
  zwin::Window window;
  ASSERT_TRUE(window.Create("swap", 32, 32)) << zwin::LastError();
  EXPECT_EQ(zwin::SwapIntervalFunction(), &RecordingSwapInterval);
  EXPECT_EQ(g_swapCalls, 0);
}

TEST(zwinWindow, OuterGeometryIsTheClientAreaPlusNonNegativeBorders) {
  zwin::Window window;
  ASSERT_TRUE(window.Create("geometry", 320, 240)) << zwin::LastError();
  // Negative starting values make a border that was never written fail the checks below.
  int left = -1, top = -1, right = -1, bottom = -1;
  window.GetBorders(left, top, right, bottom);
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_GE(right, 0);
  EXPECT_GE(bottom, 0);

  window.SetClientSize(200, 100);
  EXPECT_EQ(window.ClientWidth(), 200);
  EXPECT_EQ(window.ClientHeight(), 100);
  int width = 0, height = 0;
  // The borders measured before the resize are reused here, so they must not change with the
  // client size. With side borders of 4 each, a client width of 200 would give 208.
  window.GetSize(width, height);
  EXPECT_EQ(width, 200 + left + right);
  EXPECT_EQ(height, 100 + top + bottom);

  window.SetPosition(40, 30);
  int x = 0, y = 0;
  window.GetPosition(x, y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);

  window.SetTitle("Renamed");
  EXPECT_EQ(window.Title(), "Renamed");
}

TEST(zwinWindow, SetCursorAnswersTheCursorItReplaced) {
  zwin::Window window;
  ASSERT_TRUE(window.Create("cursor", 32, 32)) << zwin::LastError();
  SDL_Cursor* hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  SDL_Cursor* wait = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(wait, nullptr);
  // Each call hands back the cursor set by the one before: first the original, then hand, then
  // wait. The original is put back before the other two are freed, so neither is in use when it
  // goes.
  SDL_Cursor* original = zwin::SetCursor(hand);
  EXPECT_EQ(zwin::SetCursor(wait), hand);
  EXPECT_EQ(zwin::SetCursor(original), wait);
  SDL_FreeCursor(hand);
  SDL_FreeCursor(wait);
}

TEST(zwinWindow, DestroyedWindowIsNeitherFoundNorBindable) {
  zwin::Window window;
  ASSERT_TRUE(window.Create("once", 32, 32)) << zwin::LastError();
  // Taken while the window is open, so the same id can be looked up again after Destroy.
  std::uint32_t id = window.Id();
  EXPECT_EQ(zwin::FindWindow(id), &window);
  window.Destroy();
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(zwin::FindWindow(id), nullptr);
  EXPECT_FALSE(window.MakeCurrent());
  window.Destroy();  // twice is harmless
}
