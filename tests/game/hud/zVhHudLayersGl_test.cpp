// The HUD's four layers over a 1280 x 720 desktop drawn by the GL module: with every window skinned
// in white, a plain window of the same size shows its frame, the layers show nothing.

#include "engine/render/zRenderSettings.h"
#include "engine/ui/zUIGlTestScene.h"
#include "game/hud/zVhGameUiManager.h"

#include <gtest/gtest.h>

#include <vector>

class zVhHudLayersGl : public zCUIGlTestScene {
 protected:
  zVhHudLayersGl() : zCUIGlTestScene(1280, 720) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    // A white skin: any frame drawn shows on the grey background.
    zTestMakeGlTexture(m_hSkin, 196, 43, std::vector<zUInt32>(196 * 43, 0xFFFFFFFFu));
    UseSkin();
  }
  void TearDown() override {
    m_oHud.DestroyLayers();
    CloseUiScene();
  }
  // Whether any of a few points across the screen is not the background.
  bool AnythingDrawn() const {
    for (int y : {2, 100, 360, 700})
      for (int x : {2, 300, 640, 1270})
        if (UiPixel(x, y) != UiPixel(640, 360) || UiPixel(x, y)[0] > 60) return true;
    return false;
  }
  zCVhGameUiManager m_oHud;
};

TEST_F(zVhHudLayersGl, TheLayersDrawNothingWhereAPlainWindowShowsItsFrame) {
  zCUIWindow* plain = zNewUIWindow();
  zCUIWindow::SetParent(plain, m_pDesktop);
  plain->FitToParent();
  DrawUiFrame();
  EXPECT_TRUE(AnythingDrawn()) << "the skin shows on a plain window";
  delete plain;

  m_oHud.CreateLayers(m_pDesktop);
  ASSERT_NE(m_oHud.GetLayer("FrontLayer"_zl), nullptr);
  DrawUiFrame();
  EXPECT_FALSE(AnythingDrawn());
}
