// Buttons drawn by the GL 2D module and read back: the skin cell of the normal and the hovered
// button, the frame of a disabled one at half its alpha, and buttons built from descriptions at
// their fractions of screens of two sizes.

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zTexture.h"
#include "engine/ui/z2dElementDesc.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "zTestGlWindow.h"
#include "zUIGlTestScene.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kButtonGlWidth = 240;
constexpr int kButtonGlHeight = 160;
using zTButtonRgb = std::array<int, 3>;

// Five skin cells of 196 x 43 texels, each one colour: the hovered cell 3 green, the button's cell 4
// red, the others blue.
void MakeButtonSkin(zCResourceHandle& handle) {
  constexpr zUInt32 w = 196, h = 43 * 5;
  std::vector<zUInt32> pixels(w * h);
  for (zUInt32 y = 0; y < h; ++y) {
    const zUInt32 cell = y / 43;
    const zUInt32 colour = cell == 3 ? 0xFF00FF00u : (cell == 4 ? 0xFF0000FFu : 0xFFFF0000u);
    for (zUInt32 x = 0; x < w; ++x) pixels[y * w + x] = colour;
  }
  zTestMakeGlTexture(handle, w, h, pixels);
}

}  // namespace

class zUIButtonsGl : public zCUIGlTestScene {
 protected:
  zUIButtonsGl() : zCUIGlTestScene(kButtonGlWidth, kButtonGlHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    MakeButtonSkin(m_hSkin);
    UseSkin();
  }
  void TearDown() override { CloseUiScene(); }
};

TEST_F(zUIButtonsGl, AButtonShowsItsSkinCellAndHalfOfItsFrameWhenDisabled) {
  zCUIWindow* panel = zNewUIWindow();
  panel->m_pLayout = &zUIFixedLayout;
  zCUIWindow::SetParent(panel, m_pDesktop);
  panel->m_iMarginLeft = panel->m_iMarginRight = panel->m_iMarginTop = panel->m_iMarginBottom = 0;
  panel->SetPosition(0, 0);
  panel->SetSizeRaw(kButtonGlWidth, kButtonGlHeight);
  // The panel's own frame is the blue cell 0 around the button.
  zCUIButton* button = zNewUIButton();
  zCUIWindow::SetParent(button, panel);
  button->SetPosition(40, 40);
  button->SetSizeRaw(100, 40);

  struct Case {
    const char* what;
    bool hovered, enabled, panelEnabled;
    zTButtonRgb frame;  // the cell's colour
    float alpha;        // the frame's alpha over the panel
  };
  const Case cases[] = {
      {"normal", false, true, true, {255, 0, 0}, 1.0f},
      {"hovered", true, true, true, {0, 255, 0}, 1.0f},
      {"disabled", false, false, true, {255, 0, 0}, 0.5f},
      {"under a disabled panel", false, true, false, {255, 0, 0}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    button->m_bHovered = c.hovered ? 1 : 0;
    button->m_bEnabled = c.enabled ? 1 : 0;
    panel->m_bEnabled = c.panelEnabled ? 1 : 0;
    DrawUiFrame();
    // Under the button: the panel's blue frame, drawn by a disabled panel at a quarter of its alpha
    // over the grey background.
    const float panelAlpha = c.panelEnabled ? 1.0f : 0.25f;
    const float panel[3] = {(1.0f - panelAlpha) * 51.0f, (1.0f - panelAlpha) * 51.0f, panelAlpha * 255.0f + (1.0f - panelAlpha) * 51.0f};
    const zTButtonRgb got = UiPixel(90, 60);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(got[k], c.alpha * float(c.frame[k]) + (1.0f - c.alpha) * panel[k], 3) << "channel " << k;
  }
}

namespace {

// A texture of one colour (0xAABBGGRR).
void MakeButtonPicture(zCResourceHandle& handle, zUInt32 colour) {
  constexpr zUInt32 side = 8;
  zTestMakeGlTexture(handle, side, side, std::vector<zUInt32>(side * side, colour), false);
}

template <class T>
T* NewScreenDesc(zC2dElementDesc* parent, const char* identifier) {
  T* desc = new (T::GetStaticMetaClass()->Alloc()) T();
  desc->m_sIdentifier = zCStringView::FromSz(identifier);
  parent->AddChild(desc);
  return desc;
}

}  // namespace

TEST(zUIElementScreensGl, ButtonsSitAtTheSameFractionsOfEveryScreenAndReportClicksInside) {
  zTestBuildGl2dRegistry();
  zResetRenderSettings();
  struct Size {
    int w, h;
  };
  for (const Size size : {Size{320, 180}, Size{480, 270}}) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    zCUIManager manager;
    zCGlRenderModule module;
    zGlEngine engine;
    ASSERT_TRUE(zTestOpenGlWindow(engine, module, &manager, size.w, size.h));
    manager.Init();
    zCUIDesktop* desktop = manager.FirstDesktop();
    ASSERT_NE(desktop, nullptr);
    desktop->m_cBackground = zCColor(0.2f, 0.2f, 0.2f, 1.0f);
    zCResourceHandle red, green;
    MakeButtonPicture(red, 0xFF0000FFu);
    MakeButtonPicture(green, 0xFF00FF00u);

    zC2dElementDesc root;
    root.m_fPosX = root.m_fPosY = 0.0f;
    root.m_fSizeX = root.m_fSizeY = 1.0f;
    auto* a = NewScreenDesc<zC2dButtonDesc>(&root, "A");
    a->m_fPosX = 0.25f;
    a->m_fSizeX = a->m_fSizeY = 0.2f;
    auto* b = NewScreenDesc<zC2dButtonDesc>(&root, "B");
    b->m_fPosX = 0.75f;
    b->m_fPosY = 0.25f;
    b->m_fSizeX = 0.1f;
    b->m_fSizeY = 0.3f;
    for (zC2dButtonDesc* button : {a, b}) button->m_eHPivot = button->m_eVPivot = 1;
    // Bound by hand: the references name no file.
    a->m_rPicture.GetHandle() = red.Peek();
    b->m_rPicture.GetHandle() = green.Peek();
    struct Clicks {
      std::vector<zS2dElementClick> m_v;
      void On(zS2dElementClick* c) { m_v.push_back(*c); }
    } clicks;
    root.SetClickHandler(zC2dElementClickHandler::Bind<&Clicks::On>(&clicks), ""_zl, true);

    root.Prepare();
    root.BuildWindows(desktop);
    root.ApplyLayout();
    for (zC2dElementDesc* child : root.m_apChildren) child->ApplyLayoutRecursive();

    zCGlWindow* window = engine.GetMainGlWindow();
    glViewport(0, 0, size.w, size.h);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    zRenderUiWindowTree(manager, window->GetUiRootWindow(), *window->GetGfxView());
    const auto pixel = [&](float fx, float fy) { return zTestGlPixel(int(fx * size.w), size.h - 1 - int(fy * size.h)); };
    EXPECT_EQ(pixel(0.25f, 0.5f), (zTButtonRgb{255, 0, 0}));
    EXPECT_EQ(pixel(0.25f - 0.09f, 0.5f + 0.09f), (zTButtonRgb{255, 0, 0})) << "inside A's corner";
    EXPECT_EQ(pixel(0.25f - 0.11f, 0.5f), (zTButtonRgb{51, 51, 51})) << "left of A";
    EXPECT_EQ(pixel(0.75f, 0.25f), (zTButtonRgb{0, 255, 0}));
    EXPECT_EQ(pixel(0.75f + 0.04f, 0.25f + 0.14f), (zTButtonRgb{0, 255, 0})) << "inside B's corner";
    EXPECT_EQ(pixel(0.75f + 0.06f, 0.25f), (zTButtonRgb{51, 51, 51})) << "right of B";

    // A press and a release three quarters across A and half way down.
    for (const char phase : {'p', 'r'}) {
      zSUIMouseState mouse{};
      mouse.m_aButtons[0].m_bPressed = mouse.m_aButtons[0].m_bDown = phase == 'p';
      mouse.m_aButtons[0].m_bReleased = phase == 'r';
      manager.DispatchMouse(desktop, int(0.3f * size.w), int(0.5f * size.h), &mouse);
    }
    ASSERT_EQ(clicks.m_v.size(), 1u);
    EXPECT_EQ(clicks.m_v[0].m_pDesc, a);
    EXPECT_NEAR(clicks.m_v[0].m_fX, 0.75f, 0.05f);
    EXPECT_NEAR(clicks.m_v[0].m_fY, 0.5f, 0.05f);

    root.Release();
    for (zC2dElementDesc* child : root.m_apChildren) zDestroy2dElementWindows(child, false);
    zDestroy2dElementWindows(&root, false);
    red.Release();
    green.Release();
    manager.ReleaseResources();
    zTestCloseRenderWindow(engine, module);
  }
}
