// The option window on a screen of 1280 x 720 drawn by the GL module with the generated pictures and
// read back: it opens on the sound page, whose pictogram shows at the pictogram's place; on the
// control page a key pressed while a row waits shows in that row.

#include "engine/input/zInputModule.h"
#include "engine/render/zFont.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhLocalSettings.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhRunManager.h"
#include "game/hud/zVhPicturesGlScene.h"
#include "tools/zSampleData.h"
#include "game/records/zRecordsTestSupport.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

class zVhOptionWindowGl : public zCVhPicturesGlScene {
 protected:
  zVhOptionWindowGl() : zCVhPicturesGlScene(1280, 720) {}
  void SetUp() override {
    zCVhPicturesGlScene::SetUp();
    zLoadStaticResources();
    m_pScaleRoot->SetSize(1280, 720);
    m_oRun.m_oHudManager.m_bReadsCursorFile = false;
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
  // The pictogram: 64 x 48 at (0, 64) in the window, read where it shows its family's colour.
  const std::string pictogram = "UI\\PictosHex128x96\\settings_sound.png";
  const zUInt8* colour = zSamplePictureFamilyOf(pictogram).m_aColour;
  float fx = 0.0f, fy = 0.0f;
  zSamplePictureProbe(pictogram, fx, fy);
  const std::array<int, 3> seen = UiPixel(100 + int(64.0f * fx), 50 + 64 + int(48.0f * fy));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(seen[k], colour[k], 2) << "channel " << k;
  EXPECT_EQ(option.m_iCurrentTab, 0);
  EXPECT_TRUE(option.m_apTabPages[0]->IsVisibleInTree());
  EXPECT_FALSE(option.m_apTabPages[2]->IsVisibleInTree());
  delete window;
}

TEST_F(zVhOptionWindowGl, AKeyPressedWhileARowWaitsShowsItsNameInTheRow) {
  zAddResourceManagerAttribute(zGetFontManager());
  zCTResourceRef<zCFont> font;
  ASSERT_TRUE(font.FromText("Font\\VoidHaul\\Glow\\VoidHaul_Glow_25.fnt"_zl));
  font.Bind();
  ASSERT_TRUE(font.Peek() && font.Peek()->IsLoaded());
  zCVhLocalSettings settings;
  zSVhDisplaySource noDisplays;
  noDisplays.m_pfnDevices = nullptr;
  // The binding saves the profile: into a folder of the test's own.
  zCFlowSaveRoot saves;
  zCVhPlayer player;
  player.SetName("Ann"_zl);
  player.m_oControlSettings.ResetToDefaults();
  m_oRun.m_pPlayer = &player;
  zCVhOption option;
  option.m_pRunManager = &m_oRun;
  option.m_pLocalSettings = &settings;
  option.m_pDisplaySource = &noDisplays;
  zCVhWindowLayer* window = option.BuildWindow();
  ASSERT_NE(window, nullptr);
  zCUIWindow::SetParent(window, m_pDesktop);
  window->SetPosition(0, 0);
  option.m_apTabButtons[2]->Click();
  ASSERT_EQ(option.m_iCurrentTab, 2);
  zCUIWindow* pLabel = option.m_apBindingTexts[5];
  static_cast<zCUILabel*>(pLabel)->SetFont(font);
  // At this height the page's view ends above row 5: the list is scrolled to bring it in.
  auto* pScroll = dynamic_cast<zCVhScrollPanel*>(option.m_apTabPages[2]->GetFirstChild());
  ASSERT_NE(pScroll, nullptr);
  pScroll->GetScrollBar()->SetPosition(0.3f);
  pScroll->ApplyScrollPosition();

  // The row's text box on the screen.
  const auto Pixels = [&] {
    DrawUiFrame();
    std::vector<std::array<int, 3>> pixels;
    const zCInt2 at = pLabel->GetScreenPosition();
    for (int y = at.m_iY; y < at.m_iY + pLabel->GetHeight(); ++y)
      for (int x = at.m_iX; x < at.m_iX + pLabel->GetWidth(); ++x) pixels.push_back(UiPixel(x, y));
    return pixels;
  };
  zSUIEvent event{option.m_apBindingButtons[5]};
  option.OnRowActivated(&event);
  ASSERT_EQ(option.m_iBindingRow, 5);
  const auto waiting = Pixels();
  zSInputKey keys[zKEY_COUNT] = {};
  keys[zKEY_SPACE].m_bWentDown = 1;
  option.PollRebindKeyFrom(keys);
  const zCString& text = pLabel->GetTitleRef();
  EXPECT_EQ(std::string(text.GetText(), text.GetLength()), "Space (Spc)");
  EXPECT_EQ(player.m_oControlSettings.GetKey(5), zUInt32(zKEY_SPACE));
  const auto bound = Pixels();
  int changed = 0, lettered = 0;
  for (std::size_t i = 0; i < bound.size(); ++i) {
    if (bound[i] != waiting[i]) ++changed;
    // The game's text colour (0, 1, 0.93).
    if (bound[i][0] < 80 && bound[i][1] > 150 && bound[i][2] > 140) ++lettered;
  }
  EXPECT_GT(changed, 20) << "the row's pixels change with its text";
  EXPECT_GT(lettered, 10) << "the key's name in the text colour";
  delete window;
  m_oRun.m_pPlayer = nullptr;
}

}  // namespace
