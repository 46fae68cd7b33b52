// The UI manager inside the real window engine: a desktop drawn through the GL 2D module with a
// generated skin (one colour per slice) and read back, and a click that travels from an SDL event
// through the engine's input dispatch to a window.

#include "engine/glengine/zGlEngine.h"
#include "engine/input/zInputModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIContainers.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIMenu.h"
#include "engine/ui/zUIUnit.h"
#include "engine/ui/zUIWidgets.h"
#include "platform/input/zinputKeys.h"
#include "platform/window/zwinMessage.h"
#include "platform/window/zwinWindow.h"
#include "zTestGlWindow.h"
#include "zUIGlTestScene.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kUIGlWidth = 320;
constexpr int kUIGlHeight = 200;
using zTUIRgb = std::array<int, 3>;

// The nine slices of the generated skin, rows from the top: corners, edges and centre apart.
constexpr zUInt32 kUISliceColours[9] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu, 0xFFFF00FFu,
                                        0xFFFFFF00u, 0xFFFFFFFFu, 0xFF0080FFu, 0xFF808080u};
constexpr zTUIRgb kUIBackground{51, 51, 51};

zTUIRgb UISliceRgb(int slice) {
  const zUInt32 c = kUISliceColours[slice];
  return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)};
}

// One skin band of 196 x 43 texels: columns cut at 6 and 190, rows at 6 and 37.
void MakeUISkin(zCResourceHandle& handle) {
  constexpr zUInt32 w = 196, h = 43;
  std::vector<zUInt32> pixels(w * h);
  for (zUInt32 y = 0; y < h; ++y)
    for (zUInt32 x = 0; x < w; ++x) {
      const int column = x < 6 ? 0 : (x < 190 ? 1 : 2);
      const int row = y < 6 ? 0 : (y < 37 ? 1 : 2);
      pixels[y * w + x] = kUISliceColours[row * 3 + column];
    }
  zTestMakeGlTexture(handle, w, h, pixels);
}

std::vector<std::string>& UIGlReports() {
  static std::vector<std::string> s_aReports;
  return s_aReports;
}

// The mouse buttons as a test presses them; every other key is up.
class zCUITestKeys : public zinput::IKeySource {
 public:
  void Refresh() override {}
  bool IsDown(int iVirtualKey) override { return iVirtualKey == zinput::kVkLButton && m_bLeft; }
  bool IsFrenchLayout() override { return false; }
  bool m_bLeft = false;
};

}  // namespace

class zUIToolkitGl : public zCUIGlTestScene {
 protected:
  zUIToolkitGl() : zCUIGlTestScene(kUIGlWidth, kUIGlHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    MakeUISkin(m_hSkin);
    UseSkin();

    m_pWindow = zNewUIWindow();
    m_pWindow->m_pLayout = &zUIFixedLayout;
    zCUIWindow::SetParent(m_pWindow, m_pDesktop);
    m_pWindow->SetPosition(20, 30);
    m_pWindow->SetSizeRaw(100, 50);
  }
  void TearDown() override {
    zinput::SetKeySource(nullptr);
    CloseUiScene();
  }

  // The colour appears within a pixel of the point (lines are rasterised to the nearest pixel).
  bool Near(int x, int y, const zTUIRgb& colour) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (UiPixel(x + dx, y + dy) == colour) return true;
    return false;
  }

  zCUIWindow* m_pWindow = nullptr;
};

namespace {

// Probes of the 100 x 50 window at (20, 30): each slice of the frame, and the background around.
struct zSUIProbe {
  int m_iX, m_iY, m_iSlice;  // slice -1: the background
};
constexpr zSUIProbe kUIFrameProbes[] = {
    {22, 32, 0},  {70, 32, 1},  {117, 32, 2}, {22, 55, 3},  {70, 55, 4}, {117, 55, 5},
    {22, 77, 6},  {70, 77, 7},  {117, 77, 8}, {10, 10, -1}, {125, 55, -1}, {70, 85, -1},
};

}  // namespace

TEST_F(zUIToolkitGl, TheWindowShowsTheSkinFrameSliceBySliceAndAQuarterOfItWhenDisabled) {
  for (const bool bEnabled : {true, false}) {
    SCOPED_TRACE(bEnabled ? "enabled" : "disabled");
    m_pWindow->m_bEnabled = bEnabled ? 1 : 0;
    DrawUiFrame();
    for (const zSUIProbe& probe : kUIFrameProbes) {
      SCOPED_TRACE("at " + std::to_string(probe.m_iX) + "," + std::to_string(probe.m_iY));
      zTUIRgb expected = probe.m_iSlice < 0 ? kUIBackground : UISliceRgb(probe.m_iSlice);
      if (!bEnabled && probe.m_iSlice >= 0)
        for (int k = 0; k < 3; ++k) expected[k] = int(0.25f * zFloat(expected[k]) + 0.75f * zFloat(kUIBackground[k]) + 0.5f);
      const zTUIRgb got = UiPixel(probe.m_iX, probe.m_iY);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], expected[k], 2) << "channel " << k;
    }
  }
}

TEST_F(zUIToolkitGl, AChildOutsideAClippingParentLeavesTheBackgroundUntouched) {
  zCUIWindow* child = zNewUIWindow();
  zCUIWindow::SetParent(child, m_pWindow);
  child->SetPosition(150, 0);
  child->SetSizeRaw(40, 20);
  DrawUiFrame();
  EXPECT_EQ(UiPixel(20 + 5 + 160, 30 + 5 + 10), kUIBackground);
  EXPECT_EQ(UiPixel(20 + 5 + 150 + 1, 30 + 5 + 1), kUIBackground);
}

TEST_F(zUIToolkitGl, TheDragBoxIsOutlinedDarkGreenWhenAcceptedAndRedWhenNot) {
  m_manager.m_oDrag.m_uPayload = 1;
  m_pDesktop->m_fMouseX = 200.0f;
  m_pDesktop->m_fMouseY = 150.0f;
  for (const bool bAccepted : {true, false}) {
    SCOPED_TRACE(bAccepted ? "accepted" : "refused");
    m_manager.m_bDragAccepted = bAccepted ? 1 : 0;
    DrawUiFrame();
    const zTUIRgb outline = bAccepted ? zTUIRgb{0, 128, 0} : zTUIRgb{255, 0, 0};
    // No text: the box is 20 x 20 with its bottom-left corner at the cursor.
    EXPECT_TRUE(Near(200, 140, outline)) << "left edge";
    EXPECT_TRUE(Near(210, 150, outline)) << "bottom edge";
    EXPECT_TRUE(Near(210, 130, outline)) << "top edge";
    EXPECT_EQ(UiPixel(210, 140), (zTUIRgb{255, 255, 255}));
    EXPECT_EQ(UiPixel(210, 125), kUIBackground);
  }
  m_manager.m_oDrag.Clear();
}

TEST_F(zUIToolkitGl, AClickFromSdlReachesTheWindowAndMakesItTheKeyWindowWithOrWithoutTheSkin) {
  zCGlWindow* main = m_engine.GetMainGlWindow();
  SDL_Window* sdlWindow = SDL_GetWindowFromID(main->GetHandle().Id());
  ASSERT_NE(sdlWindow, nullptr);
  SDL_RaiseWindow(sdlWindow);
  SDL_SetWindowInputFocus(sdlWindow);
  zCInputModule* pInput = zGetInputModule();
  zCUITestKeys keys;
  zinput::SetKeySource(&keys);

  for (const bool bSkin : {true, false}) {
    SCOPED_TRACE(bSkin ? "with the skin" : "without the skin");
    zForgetUnresolvedResourceReports();
    UIGlReports().clear();
    const zFnUnresolvedResourceHook old =
        zSetUnresolvedResourceHook([](const zCString& path) { UIGlReports().push_back(path.GetText()); });
    if (!bSkin) {
      m_manager.m_pDefaults->m_rSkin.Release();
      m_manager.m_pDefaults->m_rSkin.Set("ui"_zl, "UI.png"_zl);
    }
    m_manager.SetKeyWindow(nullptr);
    struct Clicks {
      int m_iPresses = 0;
      void On(zSUIEvent* e) { m_iPresses += e->m_oMouse.m_aButtons[0].m_bPressed; }
    } clicks;
    m_pWindow->m_oOnMouse.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&Clicks::On>(&clicks));

    // Focus is the window system's answer, and other programs' windows on the same display may take
    // it at any moment: a click that lost it on the way is given again. The focus messages also
    // store the pointer's place, so the pointer is put where the click goes.
    const zSTimePair time{0.016f, 1.0f};
    bool bDelivered = false;
    for (int attempt = 0; attempt < 5 && !bDelivered; ++attempt) {
      SDL_SetWindowInputFocus(sdlWindow);
      SDL_WarpMouseInWindow(sdlWindow, 70, 55);
      for (int i = 0; i < 100 && !main->HasFocus(); ++i) zwin::PumpEvents();
      // The cursor arrives as SDL's motion event through the window's messages; the button as the
      // key source reports it to the input poll.
      SDL_Event motion{};
      motion.type = SDL_MOUSEMOTION;
      motion.motion.windowID = main->GetHandle().Id();
      motion.motion.x = 70;
      motion.motion.y = 55;
      SDL_PushEvent(&motion);
      zwin::PumpEvents();
      if (!main->HasFocus() || main->m_iCursorX != 70 || main->m_iCursorY != 55) continue;
      clicks.m_iPresses = 0;
      m_manager.SetKeyWindow(nullptr);
      keys.m_bLeft = true;
      pInput->PollKeyboard(&time);
      m_engine.DispatchUiInput(&time);
      bDelivered = main->HasFocus();
      keys.m_bLeft = false;
      pInput->PollKeyboard(&time);
      m_engine.DispatchUiInput(&time);
    }
    ASSERT_TRUE(bDelivered) << "the window never kept the focus";
    DrawUiFrame();
    DrawUiFrame();

    EXPECT_EQ(clicks.m_iPresses, 1);
    EXPECT_EQ(m_manager.GetKeyWindow(), m_pWindow);
    if (bSkin) {
      EXPECT_TRUE(UIGlReports().empty());
      EXPECT_EQ(UiPixel(22, 32), UISliceRgb(0));
    } else {
      EXPECT_EQ(UIGlReports().size(), 1u) << "reported once over two frames";
      EXPECT_EQ(UiPixel(22, 32), kUIBackground) << "the frame is skipped";
    }
    m_pWindow->m_oOnMouse.Bind({});
    zSetUnresolvedResourceHook(old);
  }
  zForgetUnresolvedResourceReports();
}

TEST_F(zUIToolkitGl, WithTheCursorOutsideEveryWindowNoMousePassRunsButDeletionsAndCallbacksDo) {
  zCGlWindow* main = m_engine.GetMainGlWindow();
  SDL_Window* sdlWindow = SDL_GetWindowFromID(main->GetHandle().Id());
  ASSERT_NE(sdlWindow, nullptr);

  struct Seen {
    int m_iMouse = 0;
    int m_iCallbacks = 0;
    void OnMouse(zSUIEvent*) { ++m_iMouse; }
    void OnFrame(const zSTimePair*) { ++m_iCallbacks; }
  } seen;
  m_pDesktop->m_oOnMouse.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&Seen::OnMouse>(&seen));
  const auto frame = zSTCallback<void(const zSTimePair*)>::Bind<&Seen::OnFrame>(&seen);
  m_pDesktop->m_oFrameCallbacks.Add(frame);
  zCUIWindow* doomed = zNewUIWindow();
  zCUIWindow::SetParent(doomed, m_pDesktop);
  m_manager.QueueDelete(doomed);
  const zUInt32 uChildren = m_pDesktop->m_oChildren.m_uCount;

  // Without the focus no mouse pass would run anyway: the passes count only while the window kept
  // it (other programs' windows on the display may take it).
  const zSTimePair time{0.016f, 1.0f};
  int iDispatches = 0;
  bool bFocused = false;
  for (int attempt = 0; attempt < 5 && !bFocused; ++attempt) {
    SDL_SetWindowInputFocus(sdlWindow);
    for (int i = 0; i < 100 && !main->HasFocus(); ++i) zwin::PumpEvents();
    for (const auto& outside : {std::array<int, 2>{-5, 50}, std::array<int, 2>{50, kUIGlHeight + 5}, std::array<int, 2>{0, 0}}) {
      main->m_iCursorX = outside[0];
      main->m_iCursorY = outside[1];
      m_engine.DispatchUiInput(&time);
      ++iDispatches;
    }
    bFocused = main->HasFocus();
  }
  ASSERT_TRUE(bFocused) << "the window never kept the focus";
  EXPECT_EQ(seen.m_iMouse, 0);
  EXPECT_EQ(seen.m_iCallbacks, iDispatches);
  EXPECT_EQ(m_pDesktop->m_oChildren.m_uCount, uChildren - 1);

  // With the cursor inside (and the focus kept, which other programs' windows may take) the pass
  // runs.
  for (int attempt = 0; attempt < 5 && seen.m_iMouse == 0; ++attempt) {
    SDL_SetWindowInputFocus(sdlWindow);
    for (int i = 0; i < 100 && !main->HasFocus(); ++i) zwin::PumpEvents();
    main->m_iCursorX = 200;
    main->m_iCursorY = 150;
    m_engine.DispatchUiInput(&time);
  }
  EXPECT_EQ(seen.m_iMouse, 1);
  m_pDesktop->m_oFrameCallbacks.Remove(frame);
  m_pDesktop->m_oOnMouse.Bind({});
}

// The grip picture cut like the skin, one colour per slice: 7 x 32 texels, columns at 5 and 6,
// rows at 20 and 31.
TEST_F(zUIToolkitGl, TheSplitterGripShowsTheGripPictureSliceBySliceOverTheGap) {
  constexpr zUInt32 w = 7, h = 32;
  std::vector<zUInt32> pixels(w * h);
  for (zUInt32 y = 0; y < h; ++y)
    for (zUInt32 x = 0; x < w; ++x)
      pixels[y * w + x] = kUISliceColours[(y < 20 ? 0 : (y < 31 ? 1 : 2)) * 3 + (x < 5 ? 0 : (x < 6 ? 1 : 2))];
  zCResourceHandle hGrip;
  zCreateTexture(hGrip, zCUInt2(w, h), zTEXTURE_UI_FLAGS);
  zCTexture* pGrip = zTextureOf(hGrip);
  pGrip->Lock();
  pGrip->SetFilterModes(3, 3);
  std::memcpy(pGrip->LockPixels(), pixels.data(), pixels.size() * 4);
  pGrip->Unlock();
  pGrip->EnsureDeviceObject();
  zGetUIPictureRef(zEUIPicture::BorderResizeX).m_hResource = pGrip;

  // Panes of 200 and 92: the gap from x 210 to 218, rows 40 to 140.
  zCUISplitterWindow* pSplitter = new zCUISplitterWindow();
  zCUIWindow::SetParent(pSplitter, m_pDesktop);
  pSplitter->SetPosition(10, 40);
  pSplitter->SetSize(300, 100);
  DrawUiFrame();
  const zSUIProbe probes[] = {{212, 45, 0},  {215, 45, 1},  {216, 45, 1},  {217, 45, 2},  {212, 100, 3},
                              {216, 100, 4}, {217, 100, 5}, {212, 139, 6}, {216, 139, 7}, {217, 139, 8}};
  for (const zSUIProbe& probe : probes) {
    SCOPED_TRACE("at " + std::to_string(probe.m_iX) + "," + std::to_string(probe.m_iY));
    EXPECT_EQ(UiPixel(probe.m_iX, probe.m_iY), UISliceRgb(probe.m_iSlice));
  }
  EXPECT_NE(UiPixel(218, 100), UISliceRgb(5)) << "the second pane starts after the gap";

  delete pSplitter;
  zGetUIPictureRef(zEUIPicture::BorderResizeX).ReleaseHandle();
  hGrip.Release();
}

// ---------------------------------------------------------------------------------------------------
// Labels and pictures on the screen

namespace {

// Solid white glyphs 6 x 8 advancing 7 for "Helo"; line height 10, base 8.
void MakeUIBlockFont(zCFont& font) {
  zTestMakeGlTexture(font.m_hPageTexture, 8, 8, std::vector<zUInt32>(64, 0xFFFFFFFFu));
  std::string fnt = "info\ncommon lineHeight=10 base=8 scaleW=8 scaleH=8 pages=1\npage id=0\nchars count=4\n";
  for (const char c : {'H', 'e', 'l', 'o'})
    fnt += "char id=" + std::to_string(int(c)) +
           " x=0 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=7 page=0\n";
  ASSERT_TRUE(zCFont::ParseFnt(font.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "blocks.fnt"_zl));
  font.ComputeGlyphUVs();
}

// The whole colour buffer, rows from the top.
std::vector<zTUIRgb> UIGlScreen() {
  std::vector<zUInt8> rgba(std::size_t(kUIGlWidth) * kUIGlHeight * 4);
  glReadPixels(0, 0, kUIGlWidth, kUIGlHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<zTUIRgb> out(std::size_t(kUIGlWidth) * kUIGlHeight);
  for (int y = 0; y < kUIGlHeight; ++y)
    for (int x = 0; x < kUIGlWidth; ++x) {
      const zUInt8* p = &rgba[(std::size_t(kUIGlHeight - 1 - y) * kUIGlWidth + x) * 4];
      out[std::size_t(y) * kUIGlWidth + x] = {p[0], p[1], p[2]};
    }
  return out;
}

bool UIRgbNear(const zTUIRgb& a, const zTUIRgb& b) {
  for (int k = 0; k < 3; ++k)
    if (std::abs(a[k] - b[k]) > 2) return false;
  return true;
}

}  // namespace

class zUIWidgetsGl : public zUIToolkitGl {
 protected:
  void SetUp() override {
    zUIToolkitGl::SetUp();
    if (HasFatalFailure()) return;
    m_pWindow->HideNow();
    // A holder that draws nothing itself: only its child shows, at its opacity.
    m_pHolder = zNewUILayoutWindow();
    m_pHolder->m_pLayout = &zUIFixedLayout;
    zCUIWindow::SetParent(m_pHolder, m_pDesktop);
    m_pHolder->SetPosition(20, 30);
    m_pHolder->SetSizeRaw(200, 40);
  }
  void TearDown() override {
    m_pHolder->DeleteChildren();
    m_oFont.Unload();
    m_hPicture.Release();
    zUIToolkitGl::TearDown();
  }

  zCUIWindow* m_pHolder = nullptr;
  zCFont m_oFont;
  zCResourceHandle m_hPicture;
};

TEST_F(zUIWidgetsGl, ALabelDrawsItsTextInsideItsInnerBoxGreyWhenDisabledAndBlendedByTheTreeOpacity) {
  MakeUIBlockFont(m_oFont);
  zCUILabel* pLabel = zNewUILabel();
  pLabel->m_rFont = zCTResourceRef<zCFont>("test"_zl, "blocks.fnt"_zl);
  pLabel->m_rFont.GetHandle() = &m_oFont;
  pLabel->m_cTextColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  pLabel->SetMargins(5);
  pLabel->m_bAutoWidth = pLabel->m_bAutoHeight = 0;
  zCUIWindow::SetParent(pLabel, m_pHolder);
  pLabel->SetPosition(0, 0);
  pLabel->SetSizeRaw(200, 40);
  pLabel->SetTitle("Hello"_zl);
  const zCIntRect inner(25, 35, 190, 30);

  const struct {
    const char* m_pName;
    bool m_bEnabled;
    zFloat m_fOpacity;
    zTUIRgb m_aInk;
  } cases[] = {
      {"enabled", true, 1.0f, {255, 255, 255}},
      {"disabled", false, 1.0f, {128, 128, 128}},
      {"half opacity", true, 0.5f, {153, 153, 153}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pName);
    m_pHolder->m_bEnabled = c.m_bEnabled ? 1 : 0;
    m_pHolder->SetOpacity(c.m_fOpacity);
    DrawUiFrame();
    const std::vector<zTUIRgb> screen = UIGlScreen();
    int iInk = 0, iStray = 0;
    for (int y = 0; y < kUIGlHeight; ++y)
      for (int x = 0; x < kUIGlWidth; ++x) {
        const zTUIRgb& p = screen[std::size_t(y) * kUIGlWidth + x];
        const bool bInside = x >= inner.GetLeft() && x < inner.GetLeft() + inner.m_i2Size.m_iX &&
                             y >= inner.GetTop() && y < inner.GetTop() + inner.m_i2Size.m_iY;
        if (bInside && UIRgbNear(p, c.m_aInk)) ++iInk;
        if (!bInside && !UIRgbNear(p, kUIBackground)) ++iStray;
      }
    // Five glyphs of 6 x 8.
    EXPECT_EQ(iInk, 5 * 6 * 8);
    EXPECT_EQ(iStray, 0);
  }
}

TEST_F(zUIWidgetsGl, APictureShowsItsSourceCellAQuarterOfItWhenDisabledAndNothingWhileLoading) {
  // Red, but green in the cell of 25 x 25 texels at (25, 301).
  constexpr zUInt32 w = 64, h = 340;
  std::vector<zUInt32> pixels(w * h, 0xFF0000FFu);
  for (zUInt32 y = 301; y < 326; ++y)
    for (zUInt32 x = 25; x < 50; ++x) pixels[y * w + x] = 0xFF00FF00u;
  zTestMakeGlTexture(m_hPicture, w, h, pixels);
  zCUIPicture* pPicture = zNewUIPicture();
  pPicture->SetTexture(m_hPicture);
  pPicture->SetSourceRect(zCIntRect(25, 301, 25, 25));
  zCUIWindow::SetParent(pPicture, m_pHolder);
  pPicture->SetPosition(0, 0);
  pPicture->SetSizeRaw(50, 40);

  const int blended = int(0.25f * 255.0f + 0.75f * 51.0f + 0.5f);
  const struct {
    const char* m_pName;
    bool m_bEnabled, m_bLoaded;
    zTUIRgb m_aSeen;
  } cases[] = {
      {"enabled", true, true, {0, 255, 0}},
      {"disabled", false, true, {38, blended, 38}},
      {"loading", true, false, kUIBackground},
  };
  zCTexture* pTexture = zTextureOf(m_hPicture);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pName);
    m_pHolder->m_bEnabled = c.m_bEnabled ? 1 : 0;
    pTexture->m_uLoaded = c.m_bLoaded ? 1 : 0;
    DrawUiFrame();
    for (const auto& at : {std::array<int, 2>{21, 31}, std::array<int, 2>{45, 50}, std::array<int, 2>{68, 68}}) {
      SCOPED_TRACE("at " + std::to_string(at[0]) + "," + std::to_string(at[1]));
      const zTUIRgb got = UiPixel(at[0], at[1]);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.m_aSeen[k], 2) << "channel " << k;
    }
    EXPECT_EQ(UiPixel(71, 50), kUIBackground) << "beside the picture";
  }
  pTexture->m_uLoaded = 1;
}

TEST_F(zUIWidgetsGl, ADropDownShowsItsChoicesIconLabelAndArrowGreyedWhenDisabledAndWithoutArrowWhileOpen) {
  MakeUIBlockFont(m_oFont);
  // A green icon for the choice and a red arrow, both solid.
  zTestMakeGlTexture(m_hPicture, 4, 4, std::vector<zUInt32>(16, 0xFF00FF00u));
  zCUIDropDown* pDrop = new zCUIDropDown();
  zTestMakeGlTexture(pDrop->m_hArrow, 4, 4, std::vector<zUInt32>(16, 0xFF0000FFu));
  pDrop->m_rFont = zCTResourceRef<zCFont>("test"_zl, "blocks.fnt"_zl);
  pDrop->m_rFont.GetHandle() = &m_oFont;
  pDrop->m_cTextColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  pDrop->AddChoice("Hello"_zl, 1, m_hPicture);
  pDrop->AddChoice("Hello"_zl, 2);
  pDrop->m_bAutoWidth = pDrop->m_bAutoHeight = 0;
  zCUIWindow::SetParent(pDrop, m_pHolder);
  // At (20, 30) on the screen, 120 x 30 with margins of 1: the inner box is 118 x 28 at (21, 31).
  pDrop->SetPosition(0, 0);
  pDrop->SetSizeRaw(120, 30);

  // Under the icon (26 x 26 at inner (1, 1)) and the arrow (28 x 28 at the inner box's right end),
  // both inside the skin's centre slice.
  const std::array<int, 2> atIcon{35, 45}, atArrow{125, 45};
  const zTUIRgb magenta = UISliceRgb(4), white{255, 255, 255}, green{0, 255, 0}, red{255, 0, 0};
  // Disabled, the frame shows at a quarter over the background, (102, 38, 102), and the icons at
  // half over that.
  const struct {
    const char* m_pName;
    zInt32 m_iChoice;
    bool m_bEnabled, m_bOpen;
    zTUIRgb m_aIcon, m_aArrow, m_aInk;
    int m_iTextX;  // the screen column where the label's first glyph starts
  } cases[] = {
      {"with an icon", 0, true, false, green, red, white, 21 + 28 + 2},
      {"without an icon", 1, true, false, {}, red, white, 21 + 2},
      {"disabled", 0, false, false, {51, 147, 51}, {178, 19, 51}, {128, 128, 128}, 21 + 28 + 2},
      {"open", 0, true, true, green, magenta, {255, 128, 255}, 21 + 28 + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m_pName);
    pDrop->SelectIndex(c.m_iChoice);
    pDrop->m_bEnabled = c.m_bEnabled ? 1 : 0;
    if (c.m_bOpen) pDrop->Open();
    ASSERT_EQ(pDrop->m_bOpen, c.m_bOpen ? 1 : 0);
    DrawUiFrame();
    // Without an icon the label runs over that point.
    if (c.m_iChoice == 0) {
      EXPECT_TRUE(UIRgbNear(UiPixel(atIcon[0], atIcon[1]), c.m_aIcon));
    }
    EXPECT_TRUE(UIRgbNear(UiPixel(atArrow[0], atArrow[1]), c.m_aArrow));
    // Five glyphs of 6 x 8 in the label's colour, the first one where the label starts; counted
    // left of the arrow over the rows of the skin's edges and centre, none of which is white.
    const std::vector<zTUIRgb> screen = UIGlScreen();
    int iInk = 0, iFirst = kUIGlWidth;
    for (int y = 36; y < 54; ++y)
      for (int x = 21; x < 111; ++x)
        if (UIRgbNear(screen[std::size_t(y) * kUIGlWidth + x], c.m_aInk)) {
          ++iInk;
          iFirst = std::min(iFirst, x);
        }
    EXPECT_EQ(iInk, 5 * 6 * 8);
    EXPECT_EQ(iFirst, c.m_iTextX);
    if (c.m_bOpen) {
      auto* pMenu = static_cast<zCUIMenu*>(m_manager.GetTopModal());
      ASSERT_NE(pMenu, nullptr);
      pMenu->Close();
      EXPECT_EQ(pDrop->m_bOpen, 0);
      const zSTimePair time{0.1f, 1.0f};
      m_manager.FrameStep(&time);
    }
  }
  pDrop->m_rFont.GetHandle() = nullptr;
}

TEST_F(zUIToolkitGl, AMenuPoppedUpAtTheCursorFillsTheRowUnderTheCursor) {
  // Rows of 20 pixels; no glyphs, so only the backgrounds show.
  zCFont font;
  ASSERT_TRUE(zTestUseRowsFont(m_pDesktop, font));

  zCUIMenu* menu = zNewUIMenu();
  for (const char* row : {"a", "b", "c"}) menu->AddItem(zCStringView::FromSz(row));
  menu->SetMinSize(80, 0);
  m_pDesktop->m_fMouseX = 150.0f;
  m_pDesktop->m_fMouseY = 40.0f;
  menu->PopupAt(m_pDesktop);
  ASSERT_EQ(m_manager.GetTopModal(), menu);
  // The cursor over the second row: (150, 40) + margin 5 + one row.
  const zSUIMouseState still{};
  m_manager.DispatchMouse(m_pDesktop, 170, 75, &still);
  ASSERT_EQ(menu->m_iSelected, 1);
  const zSTimePair time{1.0f, 1.0f};
  m_manager.FrameStep(&time);

  DrawUiFrame();
  auto near = [](const zTUIRgb& a, const zTUIRgb& b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 1) return false;
    return true;
  };
  const zTUIRgb selected{178, 178, 255};
  EXPECT_TRUE(near(UiPixel(170, 75), selected)) << UiPixel(170, 75)[0] << "," << UiPixel(170, 75)[1] << "," << UiPixel(170, 75)[2];
  EXPECT_FALSE(near(UiPixel(170, 55), selected)) << "the first row is not selected";
  EXPECT_FALSE(near(UiPixel(170, 95), selected)) << "nor the third";

  menu->Close();
  const zSTimePair next{0.1f, 1.1f};
  m_manager.FrameStep(&next);
  m_pDesktop->m_rFont.GetHandle() = nullptr;
}
