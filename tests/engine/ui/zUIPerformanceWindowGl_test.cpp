// The debug windows drawn by the GL 2D module and read back: the performance window shows its
// frame, and once its memory window is shown the timer tree's title rows show over the tree.

#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIPerformanceWindow.h"
#include "engine/ui/zUITreeView.h"
#include "zUIGlTestScene.h"

#include <array>
#include <vector>

namespace {

constexpr int kPerfGlWidth = 400;
constexpr int kPerfGlHeight = 360;
using zTPerfRgb = std::array<int, 3>;

}  // namespace

class zUIPerformanceWindowGl : public zCUIGlTestScene {
 protected:
  zUIPerformanceWindowGl() : zCUIGlTestScene(kPerfGlWidth, kPerfGlHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    // One skin cell of 196 x 43 texels, all blue: every window frame is blue.
    zTestMakeGlTexture(m_hSkin, 196, 43, std::vector<zUInt32>(196 * 43, 0xFFFF0000u));
    UseSkin();
    ASSERT_TRUE(zTestUseRowsFont(m_pDesktop, m_oFont));
  }
  void TearDown() override {
    m_pDesktop->DeleteChildren();
    m_pDesktop->m_rFont.GetHandle() = nullptr;
    CloseUiScene();
  }
  void ExpectPixel(int x, int y, const zTPerfRgb& rgb, const char* what) const {
    const zTPerfRgb got = UiPixel(x, y);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], rgb[k], 2) << what << " at " << x << ", " << y << ", channel " << k;
  }

  zCFont m_oFont;
};

TEST_F(zUIPerformanceWindowGl, TheWindowShowsItsFrameAndTheShownMemoryWindowItsTitleRowsOverTheTree) {
  const zTPerfRgb frame{0, 0, 255}, title{178, 229, 229}, background{51, 51, 51};
  zCUIPerformanceWindow* pWindow = new zCUIPerformanceWindow();
  zCUIWindow::SetParent(pWindow, m_pDesktop);
  pWindow->SetPosition(10, 10);
  DrawUiFrame();
  ExpectPixel(12, 12, frame, "the performance window's frame");
  ExpectPixel(pWindow->GetRight() + 5, 12, background, "beside it");

  zSUIEvent click;
  click.m_pWindow = pWindow->m_pMemoryStatsBox;
  click.m_oMouse.m_aButtons[0].m_bReleased = 1;
  pWindow->m_pMemoryStatsBox->HandleMouse(&click);
  pWindow->UpdateMemoryWindow();
  const zSTimePair time{0.02f, 0.02f};
  m_manager.FrameStep(&time);
  DrawUiFrame();
  const zCUITreeView* pTree = pWindow->m_pMemStatWindow->m_pTree;
  const zCInt2 at = pTree->GetScreenPosition();
  const zCInt2 rows(at.m_iX + pTree->GetLeftMargin(), at.m_iY + pTree->GetTopMargin());
  ASSERT_GT(pTree->GetClientHeight(), 100);
  ExpectPixel(rows.m_iX + 100, rows.m_iY + 10, title, "the \"Main loop\" row");
  ExpectPixel(rows.m_iX + 100, rows.m_iY + 30, frame, "a counter row over the tree's frame");
  ExpectPixel(rows.m_iX + 100, rows.m_iY + 90, title, "the \"Engine heap\" row");
}
