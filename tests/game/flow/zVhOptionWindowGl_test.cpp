// The option window on a screen of 1280 x 720 drawn by the GL module with the generated pictures and
// read back: it opens on the sound page, whose pictogram shows at the pictogram's place.

#include "game/flow/zVhLocalSettings.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhRunManager.h"
#include "game/hud/zVhPicturesGlScene.h"
#include "tools/zSampleData.h"

#include <memory>

namespace {

class zVhOptionWindowGl : public zCVhPicturesGlScene {
 protected:
  zVhOptionWindowGl() : zCVhPicturesGlScene(1280, 720) {}
  void SetUp() override {
    zCVhPicturesGlScene::SetUp();
    zLoadStaticResources();
    m_pScaleRoot->SetSize(1280, 720);
    m_oRun.m_oHudManager.CreateLayers(m_pScaleRoot.get());
  }
  void TearDown() override {
    m_oRun.m_oHudManager.DestroyLayers();
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }

  std::unique_ptr<zCUIWindow> m_pScaleRoot{zNewUIWindow()};
  zCVhRunManager m_oRun;
};

TEST_F(zVhOptionWindowGl, TheWindowOpensOnTheSoundPageWithItsPictogram) {
  zCVhLocalSettings settings;
  zSVhDisplaySource noDisplays;
  noDisplays.m_pfnDevices = nullptr;
  zCVhOption option;
  option.m_pRunManager = &m_oRun;
  option.m_pLocalSettings = &settings;
  option.m_pDisplaySource = &noDisplays;
  zCVhWindowLayer* window = option.BuildWindow();
  ASSERT_NE(window, nullptr);
  zCUIWindow::SetParent(window, m_pDesktop);
  window->SetPosition(100, 50);
  DrawUiFrame();
  // The pictogram: 64 x 48 at (0, 64) in the window.
  const zUInt8* colour = zSamplePictureFamilyOf("UI\\PictosHex128x96\\settings_sound.png").m_aColour;
  const std::array<int, 3> seen = UiPixel(100 + 32, 50 + 64 + 24);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], colour[k], 2) << "channel " << k;
  EXPECT_EQ(option.m_iCurrentTab, 0);
  EXPECT_TRUE(option.m_apTabPages[0]->IsVisibleInTree());
  EXPECT_FALSE(option.m_apTabPages[2]->IsVisibleInTree());
  delete window;
}

}  // namespace
