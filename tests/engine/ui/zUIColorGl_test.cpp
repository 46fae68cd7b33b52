// The colour windows drawn by the GL 2D module and read back: a colour zone shows its checker
// through a transparent colour, the colour pick dialog's new swatch shows what a click on the
// plane or the palette chose, with the mouse routed by the manager, and a colour ramp shows its
// keys' colours below and their alphas as grey above.

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/ui/zUIColorPick.h"
#include "engine/ui/zUIColorZone.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIRampWindows.h"
#include "zTestGlWindow.h"
#include "zUIGlTestScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

constexpr int kColorGlWidth = 400;
constexpr int kColorGlHeight = 400;
using zTColorRgb = std::array<int, 3>;

}  // namespace

class zUIColorGl : public zCUIGlTestScene {
 protected:
  zUIColorGl() : zCUIGlTestScene(kColorGlWidth, kColorGlHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
  }
  void TearDown() override { CloseUiScene(); }
  // Blending may round either way.
  bool PixelNear(int x, int y, const zTColorRgb& rgb) const {
    const zTColorRgb got = UiPixel(x, y);
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - rgb[i]) > 1) return false;
    return true;
  }
};

TEST_F(zUIColorGl, AHalfBlueZoneShowsTheCheckerThroughItInItsQuartersInsideABlackOutline) {
  zCColorZoneWindow* zone = zNewColorZoneWindow();
  zCUIWindow::SetParent(zone, m_pDesktop);
  zone->SetPosition(20, 20);
  zone->SetSizeRaw(40, 40);
  zone->m_cColor = zCColor(0.0f, 0.0f, 1.0f, 0.5f);
  DrawUiFrame();
  const zTColorRgb overBlack{0, 0, 128}, overWhite{128, 128, 255};
  const struct {
    int x, y;
    zTColorRgb rgb;
    const char* what;
  } probes[] = {
      {30, 30, overBlack, "top-left quarter"},     {50, 30, overWhite, "top-right quarter"},
      {30, 50, overWhite, "bottom-left quarter"},  {50, 50, overBlack, "bottom-right quarter"},
      {40, 20, {0, 0, 0}, "the outline's top edge"}, {10, 10, {51, 51, 51}, "the desktop outside"},
  };
  for (const auto& p : probes) EXPECT_TRUE(PixelNear(p.x, p.y, p.rgb)) << p.what << " at " << p.x << ", " << p.y;
}

namespace {

struct zSColorPickGlResult {
  void OnResult(zSUIActionEvent*) {}
};

zSUIMouseState ColorGlMouse(bool bPressed, bool bDown, bool bReleased) {
  zSUIMouseState mouse{};
  mouse.m_aButtons[0].m_bPressed = bPressed ? 1 : 0;
  mouse.m_aButtons[0].m_bDown = bDown ? 1 : 0;
  mouse.m_aButtons[0].m_bReleased = bReleased ? 1 : 0;
  return mouse;
}

}  // namespace

TEST_F(zUIColorGl, TheNewSwatchShowsTheColourAClickOnThePlaneOrThePaletteChose) {
  zCColorPickWindow* dialog = zNewColorPickWindow();
  zCUIWindow::SetParent(dialog, m_pDesktop);
  dialog->SetPosition(10, 10);
  m_manager.ShowModalInPlace(dialog);
  zSColorPickGlResult result;
  dialog->m_oOnResult.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSColorPickGlResult::OnResult>(&result));
  dialog->SetColor(zCColor(0.0f, 0.0f, 1.0f, 1.0f));
  // The client area starts at (15, 15); the old swatch is at (0, 260) in it, the new one at (32, 260).
  const zCInt2 client(10 + dialog->m_iMarginLeft, 10 + dialog->m_iMarginTop);
  const zCInt2 oldSwatch(client.m_iX + 16, client.m_iY + 268), newSwatch(client.m_iX + 48, client.m_iY + 268);
  const struct {
    zCInt2 click;  // in the client area
    zTColorRgb rgb;
    const char* what;
  } cases[] = {
      {{255, 128}, {0, 0, 255}, "the plane's full saturation at half lightness, for blue's hue"},
      {{7, 303}, {255, 0, 0}, "palette row 1, swatch 0"},
      {{128 + 7, 280 + 7}, {128, 128, 128}, "palette row 0, swatch 8"},
  };
  for (const auto& c : cases) {
    const zInt32 x = client.m_iX + c.click.m_iX, y = client.m_iY + c.click.m_iY;
    const zSUIMouseState press = ColorGlMouse(true, true, false), release = ColorGlMouse(false, false, true);
    m_manager.DispatchMouse(m_pDesktop, x, y, &press);
    m_manager.DispatchMouse(m_pDesktop, x, y, &release);
    DrawUiFrame();
    EXPECT_TRUE(PixelNear(newSwatch.m_iX, newSwatch.m_iY, c.rgb)) << c.what;
    EXPECT_TRUE(PixelNear(oldSwatch.m_iX, oldSwatch.m_iY, {0, 0, 255})) << "the opening colour stays: " << c.what;
  }
  // Its textures go with it while the render module still runs.
  m_manager.CloseModal(dialog);
  delete dialog;
}

TEST_F(zUIColorGl, ANewZoneIsWhiteToItsEdgesAndSetColorShowsInTheNextFrame) {
  zCColorZoneWindow* zone = zNewColorZoneWindow();
  EXPECT_EQ(zone->m_cColor, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(zone->m_iMarginLeft | zone->m_iMarginTop | zone->m_iMarginRight | zone->m_iMarginBottom, 0);
  zCUIWindow::SetParent(zone, m_pDesktop);
  zone->SetPosition(20, 20);
  zone->SetSizeRaw(40, 40);
  EXPECT_EQ(zone->GetInnerSize(), zCInt2(40, 40)) << "no margins";
  DrawUiFrame();
  EXPECT_TRUE(PixelNear(30, 30, {255, 255, 255})) << "white over the checker";
  zone->SetColor(zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_TRUE(PixelNear(30, 30, {255, 255, 255})) << "nothing is drawn before the next frame";
  DrawUiFrame();
  EXPECT_TRUE(PixelNear(30, 30, {255, 0, 0}));
  EXPECT_TRUE(PixelNear(50, 30, {255, 0, 0}));
}

// Scripts that are handed the desktop learn its class from the engine window.
TEST_F(zUIColorGl, TheWindowsRootWindowIsADesktopOnlyWhileItHasOne) {
  zCGlWindow* window = m_engine.GetMainGlWindow();
  EXPECT_EQ(window->GetUiRootWindow(), m_pDesktop);
  EXPECT_EQ(window->GetUiRootWindowClass(), zCUIDesktop::GetStaticMetaClass());
  const zCGlWindow unopened;
  EXPECT_EQ(unopened.GetUiRootWindow(), nullptr);
  EXPECT_EQ(unopened.GetUiRootWindowClass(), nullptr);
}

TEST_F(zUIColorGl, AColourRampShowsItsKeysColoursInTheLowerBandAndTheirAlphasAsGreyAbove) {
  zCUIColorRamp* ramp = new zCUIColorRamp();
  zCUIWindow::SetParent(ramp, m_pDesktop);
  ramp->SetMargins(0);
  ramp->SetPosition(20, 20);
  ramp->SetSizeRaw(200, 80);
  ramp->m_oRamp.SetKey(0.0f, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  ramp->m_oRamp.SetKey(1.0f, zCColor(0.0f, 0.0f, 1.0f, 0.0f));
  DrawUiFrame();
  // The area spans x 20..220; the alpha band y 29..49, the colour band y 49..89 (top 20 + 10, less
  // one, and a third of the 60 pixels of the area).
  const struct {
    int x, y;
    zTColorRgb rgb;
    const char* what;
  } probes[] = {
      {21, 70, {255, 0, 0}, "the red key's end of the colour band"},
      {218, 70, {0, 0, 255}, "the blue key's end of the colour band"},
      {120, 70, {128, 0, 128}, "half-way between the keys"},
      {21, 35, {255, 255, 255}, "the opaque key's alpha, white"},
      {218, 35, {0, 0, 0}, "the transparent key's alpha, black"},
      {120, 10, {51, 51, 51}, "the desktop above the editor"},
  };
  for (const auto& p : probes) {
    const zTColorRgb got = zTestGlPixel(p.x, kColorGlHeight - 1 - p.y);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(got[i], p.rgb[i], 4) << p.what << " at " << p.x << ", " << p.y << ", channel " << i;
  }
}
