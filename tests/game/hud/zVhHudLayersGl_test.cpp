// The HUD over a 1280 x 720 desktop drawn by the GL module: with every window skinned in white, a
// plain window of the same size shows its frame, the layers show nothing; the debug label, once
// shown, draws the frame's debug text in the sample data's system font, gone the next frame.

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/render/zRenderSettings.h"
#include "engine/ui/zUIWidgets.h"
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

class zVhHudDebugLabelGl : public zCUIGlTestScene {
 protected:
  zVhHudDebugLabelGl() : zCUIGlTestScene(1280, 720) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zAddResourceManagerAttribute(zGetTextureManager());
    zAddResourceManagerAttribute(zGetFontManager());
    zResetRenderSettings();
    zSetDataRoot(zCStringView::FromSz((std::string(ZTEST_SOURCE_DIR) + "/VoidResources/").c_str()));
    zScanArchiveFolders(zEmptyViewA);
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    m_oHud.CreateLayers(m_pDesktop);
  }
  void TearDown() override {
    m_oHud.Unload();
    m_oHud.DestroyLayers();
    m_rSystemFont.Release();
    CloseUiScene();
    zForgetUnresolvedResourceReports();
    zDestroyAllArchives();
  }
  // Pixels of white text inside the rectangle of that corner and size.
  int TextPixels(const zCInt2& corner, const zCInt2& size) const {
    int lit = 0;
    for (int y = corner.m_iY; y < corner.m_iY + size.m_iY; ++y) {
      for (int x = corner.m_iX; x < corner.m_iX + size.m_iX; ++x) {
        const auto p = UiPixel(x, y);
        if (p[0] > 150 && p[1] > 150 && p[2] > 150) ++lit;
      }
    }
    return lit;
  }
  zCVhGameUiManager m_oHud;
  zCTResourceRef<zCFont> m_rSystemFont{"ui"_zl, "SystemFont.fnt"_zl};
};

TEST_F(zVhHudDebugLabelGl, TheDebugTextShowsAtItsPlaceInSlotThreesFontAndIsGoneTheNextFrame) {
  // Every entry of the library's table the system font: slot 3 takes it whatever the class.
  m_rSystemFont.Bind();
  ASSERT_TRUE(m_rSystemFont.Peek() && m_rSystemFont.Peek()->IsLoaded());
  const std::vector<zCTResourceRef<zCFont>> table(40, m_rSystemFont);
  m_oHud.Load(nullptr, table.data());
  zCUILabel* label = m_oHud.GetDebugLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(m_oHud.GetFont(3).Peek(), m_rSystemFont.Peek());
  EXPECT_FALSE(label->IsVisible()) << "made hidden";

  // Shown, as a debug display does; at 720 the scale is 0.5: (r(10), r(22)) = (5, 11).
  label->SetVisible(true, true);
  m_oHud.AppendDebugLine("\nHUD {0}", 8888);
  DrawUiFrame();
  const zCInt2 corner = label->m_oRect.m_i2TopLeft;
  const zCInt2 size(label->GetWidth(), label->GetHeight());
  EXPECT_EQ(corner, zCInt2(5, 11));
  ASSERT_GT(size.m_iX, 0);
  EXPECT_GT(TextPixels(corner, size), 20) << "the text in white";
  EXPECT_EQ(UiPixel(2, 2)[0], UiPixel(640, 360)[0]) << "nothing left of and above it";

  m_oHud.Update(zSTimePair{0.016f, 1.0f});
  DrawUiFrame();
  EXPECT_EQ(TextPixels(corner, size), 0) << "emptied by the next frame's update";
}
