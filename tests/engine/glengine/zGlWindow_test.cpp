/*
 * Checks GL windows directly: the state of a new context, textures shared between windows, the
 * current window and its state cache, listeners, cursor and clipping. The fixture opens a 320x240
 * main window per test and destroys whatever windows are left. Platform calls are observed by
 * swapping in a counting or logging function, which has to be taken out again because these hooks
 * are global. The GL helpers act on whichever context is current, so a test makes the right window
 * current first.
 */
#include "engine/glengine/zGlWindow.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlStateCache.h"
#include "platform/window/zwinDesktop.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct zSPixel {
  int r, g, b;
};

// Counts y from the bottom, as GL does, and drops the alpha.
zSPixel ReadPixel(int x, int y) {
  unsigned char rgba[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}

// A whole-window quad textured with the given texture.
void DrawTexturedQuad(GLuint texture, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  // New contexts start with texturing off, so it is turned off again after the draw.
  glDisable(GL_TEXTURE_2D);
}

int g_iMakeCurrentCalls = 0;
// Lets the leaving listener find its own address: a lambda without captures can't name itself.
void (*s_pfnLeave)(void*, zCGlWindow&) = nullptr;
// Counts the call and passes it on to SDL, so the context really changes while being counted.
int CountingMakeCurrent(SDL_Window* pWindow, void* pContext) {
  ++g_iMakeCurrentCalls;
  return SDL_GL_MakeCurrent(pWindow, pContext);
}


// The desktop services of the window system, with the pointer's shape and confinement written to
// a log instead of reaching the display.
std::vector<std::string> g_aWindowCursorLog;

class zCWindowCursorRecorder {
 public:
  zCWindowCursorRecorder() {
    g_aWindowCursorLog.clear();
    // Starts from a copy of the default services and replaces just two, so the others keep
    // working.
    m_backend = zwin::DefaultDesktop();
    // The services are plain functions and can't capture, hence the global log. A handle is logged
    // in decimal: 0x10 becomes "cursor 16".
    m_backend.setCursor = [](void* cursor) {
      g_aWindowCursorLog.push_back("cursor " + std::to_string(reinterpret_cast<std::uintptr_t>(cursor)));
    };
    m_backend.clipCursor = [](const zwin::Rect* r) {
      g_aWindowCursorLog.push_back(r ? "clip " + std::to_string(r->left) + " " + std::to_string(r->top) + " " +
                                           std::to_string(r->right) + " " + std::to_string(r->bottom)
                                     : std::string("clip off"));
    };
    // The table is handed over by address, so it must be taken out before this object dies; the
    // destructor does that by putting the previous one back.
    m_pPrevious = zwin::SetDesktopBackend(&m_backend);
  }
  ~zCWindowCursorRecorder() { zwin::SetDesktopBackend(m_pPrevious); }

 private:
  zwin::DesktopBackend m_backend;
  const zwin::DesktopBackend* m_pPrevious;
};

class zGlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_engine.m_oMainWindowRequest.m_iWidth = 320;
    m_engine.m_oMainWindowRequest.m_iHeight = 240;
    m_engine.m_oMainWindowRequest.m_bResizable = 0;
    m_engine.CreateMainWindow();
    ASSERT_NE(m_engine.GetMainGlWindow(), nullptr);
  }
  void TearDown() override {
    // Each window leaves the list before it is destroyed, so the list never holds a dead pointer.
    while (m_engine.m_apWindows.GetCount() != 0) {
      zIEngineWindow* pWindow = m_engine.m_apWindows.GetLast();
      m_engine.m_apWindows.RemoveLast();
      m_engine.DestroyWindow(pWindow);
    }
  }
  zGlEngine m_engine;
};

TEST_F(zGlWindowTest, TheMainWindowOpensWithACompatibilityContextInTheResetState) {
  zCGlWindow& main = *m_engine.GetMainGlWindow();
  EXPECT_EQ(main.m_iClientWidth, 320);
  EXPECT_EQ(main.m_iClientHeight, 240);
  EXPECT_TRUE(main.IsCurrent());
  const char* pszVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(pszVersion, nullptr);
  EXPECT_NE(std::strstr(pszVersion, "Compatibility"), nullptr) << pszVersion;

  for (GLenum state : {GL_ALPHA_TEST, GL_BLEND, GL_TEXTURE_2D, GL_CULL_FACE, GL_DEPTH_TEST, GL_POLYGON_OFFSET_FILL})
    EXPECT_FALSE(glIsEnabled(state)) << std::hex << state;
  GLint iValue = 0;
  // A new GL context has the blend factors ONE and ZERO and writes depth, so the values expected
  // here prove that the reset ran, even though blending itself is off.
  glGetIntegerv(GL_BLEND_SRC, &iValue);
  EXPECT_EQ(iValue, GL_SRC_ALPHA);
  glGetIntegerv(GL_BLEND_DST, &iValue);
  EXPECT_EQ(iValue, GL_ONE_MINUS_SRC_ALPHA);
  GLboolean bDepthWrite = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &bDepthWrite);
  EXPECT_EQ(bDepthWrite, GL_FALSE);

  ASSERT_NE(zGetCurrentGlStateCache(), nullptr) << "the current window's cache";
  const zSGlStateCache& cache = *zGetCurrentGlStateCache();
  EXPECT_EQ(cache.m_bValid, 1);
  // One check covers nine fields: none is expected to be anything but 0, and any single one that
  // is set lifts the sum.
  EXPECT_EQ(cache.m_bBlend + cache.m_bAlphaTest + cache.m_bTexture2d + cache.m_bDepthTest + cache.m_bDepthWrite +
                cache.m_bDepthBias + cache.m_bDecalOffset + cache.m_uBlendMode + cache.m_uCullMode,
            0u);
}

TEST_F(zGlWindowTest, ATextureMadeInOneWindowDrawsInTheOtherAndOutlivesIt) {
  zCGlWindow& main = *m_engine.GetMainGlWindow();
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // A single red texel, so any point of the quad must read 255, 0, 0.
  const unsigned char red[4] = {255, 0, 0, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  const zInt32 aiSize[2] = {160, 120};
  auto* pSecond = static_cast<zCGlWindow*>(m_engine.CreateWindow(nullptr, aiSize, false, nullptr, false));
  ASSERT_NE(pSecond, nullptr);
  // Opening a window leaves the window that was current current.
  EXPECT_TRUE(main.IsCurrent());
  // Needed because the main window is still current; without it the quad would be drawn there.
  pSecond->MakeCurrent();
  DrawTexturedQuad(texture, 160, 120);
  const zSPixel inSecond = ReadPixel(80, 60);
  EXPECT_EQ(inSecond.r, 255);
  EXPECT_EQ(inSecond.g, 0);

  // Destroys the window and its context, so pSecond is dangling and the main window has to be made
  // current before the next GL call.
  m_engine.CloseWindow(pSecond);
  EXPECT_EQ(m_engine.m_apWindows.GetCount(), 1u);
  main.MakeCurrent();
  DrawTexturedQuad(texture, 320, 240);
  const zSPixel inMain = ReadPixel(160, 120);
  EXPECT_EQ(inMain.r, 255);
  EXPECT_EQ(inMain.b, 0);
}

TEST_F(zGlWindowTest, MakingTheCurrentWindowCurrentMakesNoPlatformCall) {
  zCGlWindow& main = *m_engine.GetMainGlWindow();
  const zwin::MakeCurrentFn pfnPrevious = zwin::SetMakeCurrentFunction(&CountingMakeCurrent);
  g_iMakeCurrentCalls = 0;
  // The main window is already current, so neither call may reach the platform.
  main.MakeCurrent();
  main.MakeCurrent();
  EXPECT_EQ(g_iMakeCurrentCalls, 0);
  const zSGlStateCache* pMainCache = zGetCurrentGlStateCache();
  ASSERT_NE(pMainCache, nullptr);

  const zInt32 aiSize[2] = {64, 64};
  auto* pSecond = static_cast<zCGlWindow*>(m_engine.CreateWindow(nullptr, aiSize, false, nullptr, false));
  ASSERT_NE(pSecond, nullptr);
  // Zeroed again because opening a window may switch contexts itself; only the next call is to be
  // counted.
  g_iMakeCurrentCalls = 0;
  pSecond->MakeCurrent();
  EXPECT_EQ(g_iMakeCurrentCalls, 1);
  EXPECT_NE(zGetCurrentGlStateCache(), pMainCache) << "each window has its own cache";
  EXPECT_NE(zGetCurrentGlStateCache(), nullptr);
  main.MakeCurrent();
  // The cache follows the window: returning to the main window brings back the same object, not a
  // new one.
  EXPECT_EQ(zGetCurrentGlStateCache(), pMainCache);
  zwin::SetMakeCurrentFunction(pfnPrevious);
}

TEST_F(zGlWindowTest, BordersAreNeverNegative) {
  // Starting at -1 makes an output that was never written fail as well.
  zInt32 l = -1, t = -1, r = -1, b = -1;
  m_engine.GetMainGlWindow()->GetBorders(l, t, r, b);
  EXPECT_GE(l, 0);
  EXPECT_GE(t, 0);
  EXPECT_GE(r, 0);
  EXPECT_GE(b, 0);
}

TEST_F(zGlWindowTest, DestroyListenersRunBeforeTheContextGoes) {
  const zInt32 aiSize[2] = {64, 64};
  auto* pSecond = static_cast<zCGlWindow*>(m_engine.CreateWindow(nullptr, aiSize, false, nullptr, false));
  ASSERT_NE(pSecond, nullptr);
  static bool s_bWasOpen = false;
  // The listener notes whether the handle is still open while it runs. The flag starts false, so a
  // listener that is never called fails the test too.
  pSecond->AddDestroyListener([](void*, zCGlWindow& window) { s_bWasOpen = window.GetHandle().IsOpen(); }, nullptr);
  m_engine.CloseWindow(pSecond);
  EXPECT_TRUE(s_bWasOpen);
}

TEST(zEnumDisplayDevices, ListsTheVirtualScreenAsAPrimaryDeviceAtTheOrigin) {
  zCTArray<zSDisplayDevice> devices;
  zEnumDisplayDevices(devices);
  ASSERT_GE(devices.GetCount(), 1u);
  EXPECT_TRUE(devices[0].m_bPrimary);
  EXPECT_EQ(devices[0].m_iLeft, 0);
  EXPECT_EQ(devices[0].m_iTop, 0);
  EXPECT_GT(devices[0].m_iWidth, 0);
  EXPECT_FALSE(devices[0].m_sName.IsEmpty());
}

TEST_F(zGlWindowTest, SettingACursorAnswersThePreviousOneAndClippingHoldsThePointerInTheClientArea) {
  zCGlWindow& window = *m_engine.GetMainGlWindow();
  // Read before the recorder goes in, so it is the cursor that was really set.
  const zHCursor hBefore = zGetCustomCursor();
  zCWindowCursorRecorder recorder;
  // Made-up handles; they are harmless because the recorder logs them instead of passing them to
  // the display.
  void* const hFirst = reinterpret_cast<void*>(std::uintptr_t(0x10));
  void* const hSecond = reinterpret_cast<void*>(std::uintptr_t(0x20));
  EXPECT_EQ(window.SetWindowCursor(hFirst), hBefore);
  EXPECT_EQ(window.SetWindowCursor(hSecond), hFirst);
  EXPECT_EQ((std::vector<std::string>{"cursor 16", "cursor 32"}), g_aWindowCursorLog);
  // Puts the first cursor back, so later tests start from the same one.
  EXPECT_EQ(window.SetWindowCursor(hBefore), hSecond);

  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window.GetHandle().SdlWindow(), &x, &y);
  SDL_GetWindowSize(window.GetHandle().SdlWindow(), &w, &h);
  g_aWindowCursorLog.clear();
  // The rectangle is in screen coordinates, with right and bottom as sums: a 320x240 window at
  // (10, 20) logs "clip 10 20 330 260".
  window.ClipCursor(true);
  window.ClipCursor(false);
  EXPECT_EQ((std::vector<std::string>{"clip " + std::to_string(x) + " " + std::to_string(y) + " " +
                                          std::to_string(x + w) + " " + std::to_string(y + h),
                                      "clip off"}),
            g_aWindowCursorLog);
}

TEST_F(zGlWindowTest, ActivationMessagesCallEachListenerOnceInOrderEvenWhenOneLeavesDuringTheWalk) {
  zCGlWindow& window = *m_engine.GetMainGlWindow();
  static std::string s_sCalls;
  s_sCalls.clear();
  // Adds the name and the window's state, so the text shows that m_bActive is already updated when
  // listeners run.
  const zCGlWindow::WindowFn note = [](void* pName, zCGlWindow& w) {
    s_sCalls += static_cast<const char*>(pName);
    s_sCalls += w.m_bActive ? "+" : "-";
  };
  const zCGlWindow::WindowFn leave = [](void* pName, zCGlWindow& w) {
    s_sCalls += static_cast<const char*>(pName);
    w.RemoveActivationListener(+[](void*, zCGlWindow&) {}, nullptr);  // not on the list: no effect
    // Removes itself while the list is being walked; the listener after it must be neither skipped
    // nor called twice.
    w.RemoveActivationListener(s_pfnLeave, pName);
  };
  s_pfnLeave = leave;
  // The arrays are the user pointers. They also tell listeners apart, as a and c share one
  // function. They are writable because the parameter is a plain void*.
  char a[] = "a", b[] = "b", c[] = "c", d[] = "d";
  window.AddActivationListener(note, a);
  window.AddActivationListener(leave, b);
  window.AddActivationListener(note, c);
  window.AddDeactivationListener(note, d);
  zwin::Message message;
  message.kind = zwin::MessageKind::Activate;
  message.value = 1;
  // Calls the window procedure directly, so the listeners have run when it returns. The first pass
  // gives a+, b, c+; in the second b is gone, which adds a+ and c+.
  zGlEngineWndProc(window.GetHandle(), message, &window);
  EXPECT_EQ(s_sCalls, "a+bc+");
  zGlEngineWndProc(window.GetHandle(), message, &window);
  EXPECT_EQ(s_sCalls, "a+bc+a+c+");
  // Deactivation has its own list, so only d is called.
  message.value = 0;
  zGlEngineWndProc(window.GetHandle(), message, &window);
  EXPECT_EQ(s_sCalls, "a+bc+a+c+d-");
  // The window lives until TearDown(), longer than the local names, so the listeners that use them
  // are removed here.
  window.RemoveActivationListener(note, a);
  window.RemoveActivationListener(note, c);
  window.RemoveDeactivationListener(note, d);
}

}  // namespace
