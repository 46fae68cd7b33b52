// The debug windows drawn by the GL 2D module and read back: the performance window shows its
// frame, and once its memory window is shown the timer tree's title rows show over the tree.

#include "engine/glengine/zGlEngine.h"
#include "engine/render/glengine/zGlRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIPerformanceWindow.h"
#include "engine/ui/zUITreeView.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kPerfGlWidth = 400;
constexpr int kPerfGlHeight = 360;
using zTPerfRgb = std::array<int, 3>;

// One skin cell of 196 x 43 texels, all blue: every window frame is blue.
void MakePerfSkin(zCResourceHandle& handle) {
  constexpr zUInt32 w = 196, h = 43;
  std::vector<zUInt32> pixels(w * h, 0xFFFF0000u);
  zCreateTexture(handle, zCUInt2(w, h), zTEXTURE_UI_FLAGS);
  zCTexture* t = zTextureOf(handle);
  t->Lock();
  t->SetFilterModes(3, 3);
  std::memcpy(t->LockPixels(), pixels.data(), pixels.size() * 4);
  t->Unlock();
  t->EnsureDeviceObject();
}

}  // namespace

class zUIPerformanceWindowGl : public ::testing::Test {
 protected:
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_manager, kPerfGlWidth, kPerfGlHeight));
    m_manager.Init();
    m_pDesktop = m_manager.FirstDesktop();
    ASSERT_NE(m_pDesktop, nullptr);
    m_pDesktop->m_cBackground = zCColor(0.2f, 0.2f, 0.2f, 1.0f);
    MakePerfSkin(m_hSkin);
    m_manager.m_pDefaults->m_rSkin.GetHandle() = zTextureOf(m_hSkin);
    // Rows of 20 pixels without glyphs: only backgrounds and frames show.
    const std::string fnt =
        "info face=\"Rows\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
        "page id=0 file=\"r_0.png\"\nchars count=0\nkernings count=0\n";
    ASSERT_TRUE(zCFont::ParseFnt(m_oFont.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "rows.fnt"_zl));
    m_pDesktop->m_rFont = zCTResourceRef<zCFont>("test"_zl, "rows.fnt"_zl);
    m_pDesktop->m_rFont.GetHandle() = &m_oFont;
  }
  void TearDown() override {
    m_pDesktop->DeleteChildren();
    m_pDesktop->m_rFont.GetHandle() = nullptr;
    m_manager.ReleaseResources();
    m_hSkin.Release();
    zTestCloseRenderWindow(m_engine, m_module);
  }
  void DrawFrame() {
    zCGlWindow* window = m_engine.GetMainGlWindow();
    glViewport(0, 0, kPerfGlWidth, kPerfGlHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    zRenderUiWindowTree(m_manager, window->GetUiRootWindow(), *window->GetGfxView());
  }
  // Counted from the top, as the UI places its windows.
  static void ExpectPixel(int x, int y, const zTPerfRgb& rgb, const char* what) {
    const zTPerfRgb got = zTestGlPixel(x, kPerfGlHeight - 1 - y);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], rgb[k], 2) << what << " at " << x << ", " << y << ", channel " << k;
  }

  zCUIManager m_manager;
  zCGlRenderModule m_module;
  zGlEngine m_engine;
  zCUIDesktop* m_pDesktop = nullptr;
  zCResourceHandle m_hSkin;
  zCFont m_oFont;
};

TEST_F(zUIPerformanceWindowGl, TheWindowShowsItsFrameAndTheShownMemoryWindowItsTitleRowsOverTheTree) {
  const zTPerfRgb frame{0, 0, 255}, title{178, 229, 229}, background{51, 51, 51};
  zCUIPerformanceWindow* pWindow = new zCUIPerformanceWindow();
  zCUIWindow::SetParent(pWindow, m_pDesktop);
  pWindow->SetPosition(10, 10);
  DrawFrame();
  ExpectPixel(12, 12, frame, "the performance window's frame");
  ExpectPixel(pWindow->GetRight() + 5, 12, background, "beside it");

  zSUIEvent click;
  click.m_pWindow = pWindow->m_pMemoryStatsBox;
  click.m_oMouse.m_aButtons[0].m_bReleased = 1;
  pWindow->m_pMemoryStatsBox->HandleMouse(&click);
  pWindow->UpdateMemoryWindow();
  const zSTimePair time{0.02f, 0.02f};
  m_manager.FrameStep(&time);
  DrawFrame();
  const zCUITreeView* pTree = pWindow->m_pMemStatWindow->m_pTree;
  const zCInt2 at = pTree->GetScreenPosition();
  const zCInt2 rows(at.m_iX + pTree->GetLeftMargin(), at.m_iY + pTree->GetTopMargin());
  ASSERT_GT(pTree->GetClientHeight(), 100);
  ExpectPixel(rows.m_iX + 100, rows.m_iY + 10, title, "the \"Main loop\" row");
  ExpectPixel(rows.m_iX + 100, rows.m_iY + 30, frame, "a counter row over the tree's frame");
  ExpectPixel(rows.m_iX + 100, rows.m_iY + 90, title, "the \"Engine heap\" row");
}
