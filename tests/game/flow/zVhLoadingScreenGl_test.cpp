// The loading screen drawn by the GL module on a real window over the sample data root: its
// picture in the middle of the screen and the word "Loading" in the game's text colour below it.

#include "game/flow/zVhLoadingScreen.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/render/zFont.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhGameUiManager.h"
#include "zUIGlTestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;  // UI scale 0.375

std::vector<std::string> g_asUnresolved;
void RecordUnresolved(const zCString& path) { g_asUnresolved.push_back(path.GetText()); }

}  // namespace

class zVhLoadingScreenGl : public zCUIGlTestScene {
 protected:
  zVhLoadingScreenGl() : zCUIGlTestScene(kWidth, kHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zAddResourceManagerAttribute(zGetTextureManager());
    zAddResourceManagerAttribute(zGetFontManager());
    zResetRenderSettings();
    m_pfnHook = zSetUnresolvedResourceHook(&RecordUnresolved);
    zForgetUnresolvedResourceReports();
    g_asUnresolved.clear();
    zSetDataRoot(zCStringView::FromSz((std::string(ZTEST_SOURCE_DIR) + "/VoidResources/").c_str()));
    zScanArchiveFolders(zEmptyViewA);
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    m_oHud.CreateLayers(m_pDesktop);
  }
  void TearDown() override {
    m_oScreen.reset();
    m_oHud.DestroyLayers();
    CloseUiScene();
    zSetUnresolvedResourceHook(m_pfnHook);
    zForgetUnresolvedResourceReports();
    zDestroyAllArchives();
  }

  zCVhGameUiManager m_oHud;
  std::unique_ptr<zCVhLoadingScreen> m_oScreen = std::make_unique<zCVhLoadingScreen>();
  zFnUnresolvedResourceHook m_pfnHook = nullptr;
};

TEST_F(zVhLoadingScreenGl, ThePictureAndTheWordShowAtTheirPlaces) {
  m_oScreen->Show(m_oHud, 0.0f, false);
  for (const std::string& path : g_asUnresolved) {
    EXPECT_EQ(path.find("loading-screen"), std::string::npos) << path;
    EXPECT_EQ(path.find("VoidHaul_Glow"), std::string::npos) << path;
  }
  ASSERT_NE(m_oScreen->GetFont().Peek(), nullptr);
  DrawUiFrame();
  // The picture: 768 x 384 at 0.375 is 288 x 144, centred; its field is dark blue above its band,
  // which crosses its middle.
  // Made after the backdrop, before the word.
  const zCUIWindow* picture = m_oHud.GetLoadingLayer()->GetFirstChild()->m_pNextSibling;
  ASSERT_EQ(picture->m_pNextSibling, m_oScreen->GetText());
  EXPECT_EQ(picture->GetWidth(), 288);
  EXPECT_EQ(picture->GetHeight(), 144);
  const auto field = UiPixel(kWidth / 2, (kHeight - 144) / 2 + 4);
  EXPECT_LT(field[0], 60);
  EXPECT_LT(field[1], 60);
  EXPECT_GT(field[2], 25);
  const auto band = UiPixel(kWidth / 2, (kHeight - 144) / 2 + 72);
  EXPECT_GT(band[1], 200) << "the band in the game's text colour";
  // The word: glyph pixels of the text colour inside the label, below the picture.
  const zCUIWindow* text = m_oScreen->GetText();
  int lettered = 0;
  for (int y = text->m_oRect.m_i2TopLeft.m_iY; y < text->m_oRect.m_i2TopLeft.m_iY + text->GetHeight() && y < kHeight; ++y) {
    for (int x = text->m_oRect.m_i2TopLeft.m_iX; x < text->m_oRect.m_i2TopLeft.m_iX + text->GetWidth(); ++x) {
      const auto p = UiPixel(x, y);
      if (p[0] < 60 && p[1] > 200 && p[2] > 180) ++lettered;
    }
  }
  EXPECT_GT(lettered, 10) << "the word's pixels";
}
