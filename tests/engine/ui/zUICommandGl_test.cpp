// A command bar drawn by the GL 2D module and read back, with the pictures of the sample data root:
// the placeholder of a command without an icon, grey while the command is disabled, the toggled
// background under a toggled command, the "More..." dots, and the whole bar at three quarters of
// its alpha while its owner does not hold the keyboard.

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUICommand.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zUIGlTestScene.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

constexpr int kBarGlWidth = 320;
constexpr int kBarGlHeight = 120;
using zTBarRgb = std::array<int, 3>;

// A texture of one colour (0xAABBGGRR) that no file names.
void MakeBarTexture(zCResourceHandle& handle, zUInt32 colour, zUInt32 side) {
  zTestMakeGlTexture(handle, side, side, std::vector<zUInt32>(side * side, colour), false);
}

}  // namespace

class zUICommandBarGl : public zCUIGlTestScene {
 protected:
  zUICommandBarGl() : zCUIGlTestScene(kBarGlWidth, kBarGlHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    // The sample root's interface archive, copied: loading may write cooked copies beside it.
    const std::filesystem::path sample = std::filesystem::path(ZTEST_SOURCE_DIR) / "VoidResources";
    std::filesystem::copy(sample / "ui", m_oRoot / "ui", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(m_oRoot / "_Cooking");
    std::filesystem::copy(sample / "_Cooking/ui", m_oRoot / "_Cooking/ui", std::filesystem::copy_options::recursive);
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    // A clear skin: the frames of the bar's windows leave the background as it is.
    MakeBarTexture(m_hSkin, 0x00000000u, 8);
    UseSkin();
  }
  void TearDown() override {
    m_oBar.Clear();
    CloseUiScene();
    zDestroyAllArchives();
    zSetDataRoot(m_sPreviousRoot);
  }
  void DrawFrame() {
    m_fTime += 0.1f;
    const zSTimePair time{0.1f, m_fTime};
    m_manager.FrameStep(&time);
    DrawUiFrame();
  }
  // The pixel at an offset from a window's top left corner.
  zTBarRgb Pixel(const zCUIWindow* pWindow, int dx, int dy) const {
    const zCInt2 at = pWindow->GetScreenPosition();
    return UiPixel(at.m_iX + dx, at.m_iY + dy);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zCUICommandBar m_oBar;
  zFloat m_fTime = 0.0f;
};

TEST_F(zUICommandBarGl, TheBarShowsThePlaceholderGreyWhenDisabledTheToggledBackgroundAndFadesWhenInactive) {
  zCUIWindow* pOwner = zNewUIWindow();
  pOwner->m_pLayout = &zUIFixedLayout;
  pOwner->SetMargins(0);
  zCUIWindow::SetParent(pOwner, m_pDesktop);
  pOwner->SetPosition(0, 0);
  pOwner->SetSizeRaw(kBarGlWidth, kBarGlHeight);
  zCUIWindow* pElsewhere = zNewUIWindow();
  zCUIWindow::SetParent(pElsewhere, m_pDesktop);
  pElsewhere->SetPosition(0, 100);
  pElsewhere->SetSizeRaw(10, 10);

  zIUiCommand* apCommands[4];
  for (int i = 0; i < 4; ++i) {
    apCommands[i] = new zCUIHandlerCommand();
    m_oBar.AddCommand(apCommands[i], "File", "Command", nullptr, 0, 0, i < 3);
  }
  apCommands[1]->m_bEnabled = false;
  // A clear icon over the toggled background.
  MakeBarTexture(apCommands[2]->m_hIcon, 0x00000000u, 32);
  apCommands[2]->m_bToggled = true;
  m_oBar.BuildWindow(pOwner);
  pOwner->UpdateLayout();
  zCUIWindow* pMore = m_oBar.m_apGroups[0]->m_pPanel->FindChild("CmdBarMoreBtn"_zl);
  ASSERT_NE(pMore, nullptr);
  ASSERT_TRUE(pMore->IsVisible()) << "an unpinned command";
  ASSERT_FALSE(apCommands[3]->m_pButton->IsVisible());
  const auto* placeholder = zTextureOf(static_cast<zCUIPictureButton*>(apCommands[0]->m_pButton)->m_hPicture);
  ASSERT_TRUE(placeholder && placeholder->IsLoaded()) << "the sample root holds the placeholder";

  const zTBarRgb magenta{220, 40, 220};
  const auto over = [](const zTBarRgb& colour, float alpha) {
    zTBarRgb out;
    for (int k = 0; k < 3; ++k) out[k] = int(alpha * float(colour[k]) + (1.0f - alpha) * 51.0f + 0.5f);
    return out;
  };
  struct Case {
    const char* what;
    zCUIWindow* key;
    float alpha;
  };
  const Case cases[] = {{"the owner holds the keyboard", pOwner, 1.0f},
                        {"another window holds the keyboard", pElsewhere, 0.75f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_manager.SetKeyWindow(c.key);
    DrawFrame();
    ASSERT_FLOAT_EQ(m_oBar.m_pWindow->GetAlpha(), c.alpha);
    const auto expect = [](const zTBarRgb& got, const zTBarRgb& want, const char* where) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 3) << where << ", channel " << k;
    };
    expect(Pixel(apCommands[0]->m_pButton, 16, 16), over(magenta, c.alpha), "placeholder");
    expect(Pixel(apCommands[0]->m_pButton, 0, 0), over({60, 60, 60}, c.alpha), "placeholder's frame");
    expect(Pixel(apCommands[1]->m_pButton, 16, 16), over({110, 20, 110}, c.alpha), "disabled command");
    expect(Pixel(apCommands[2]->m_pButton, 16, 16), over({120, 170, 255}, c.alpha * 160.0f / 255.0f), "toggled");
    expect(Pixel(pMore, 8, 16), over({230, 230, 230}, c.alpha), "a dot of More...");
    expect(Pixel(pMore, 4, 4), over({0, 0, 0}, 0.0f), "beside the dots");
  }
}
