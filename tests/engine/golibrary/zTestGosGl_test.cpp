// The input test's window drawn by the GL module: without its picture it shows the pad's markers,
// a pressed button in the highlight colour.

#include "engine/golibrary/zTestGos.h"

#include "engine/golibrary/zLogicTestWorld.h"
#include "engine/input/zPadState.h"
#include "engine/ui/zUIGlTestScene.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// The height is more than the window's 256 on purpose: the window then starts at row 300 - 256 =
// 44, which tells the lower edge from the upper one.
constexpr int kPadScreenWidth = 320;
constexpr int kPadScreenHeight = 300;

}  // namespace

class zInputTestGoGl : public zCUIGlTestScene {
 protected:
  zInputTestGoGl() : zCUIGlTestScene(kPadScreenWidth, kPadScreenHeight) {}
  // The classes and render settings are prepared before the scene opens. The wrapping assertion is
  // needed because a fatal failure inside OpenUiScene returns from that function alone.
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zPrepareGameClasses<zIImmaterialGo, zCInputTestGo>();
    zResetRenderSettings();
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
  }
  // The world ends first, so its object and window go while the UI scene still exists. The pad
  // state is shared by the process and would otherwise keep the pressed button.
  void TearDown() override {
    zTestEndWorld(m_oWorld.world);
    zGetPadState() = zSPadState();
    CloseUiScene();
  }

  // How many pixels of the window's square show the colour.
  int CountInWindow(const zCUIWindow& window, const std::array<int, 3>& colour) {
    // Each count draws a new frame, so a change to the pad state made just before the call is
    // visible in it.
    DrawUiFrame();
    int n = 0;
    for (int y = window.GetY(); y < window.GetY() + window.GetHeight(); ++y)
      for (int x = window.GetX(); x < window.GetX() + window.GetWidth(); ++x) n += UiPixel(x, y) == colour;
    // The match is exact in each channel, so blended edge pixels don't count.
    return n;
  }

  zSLogicTestWorld m_oWorld;
};

TEST_F(zInputTestGoGl, WithoutItsPictureTheWindowShowsTheMarkersAndAPressedButtonInTheHighlightColour) {
  auto* object = m_oWorld.world.Add<zCInputTestGo>("Pad", 0);
  const zCUIWindow* window = object->GetWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetHeight(), 256);
  EXPECT_EQ(window->GetY(), kPadScreenHeight - 256) << "at the lower left of the screen";
  constexpr std::array<int, 3> kHighlight{255, 204, 0};
  constexpr std::array<int, 3> kNormal{153, 153, 153};
  EXPECT_GT(CountInWindow(*window, kNormal), 0) << "the markers of the buttons that are up";
  EXPECT_EQ(CountInWindow(*window, kHighlight), 0);
  // Writes the state directly with bit 0 set, so no input device or poll is needed.
  zGetPadState().m_uButtons = 1u;
  EXPECT_GT(CountInWindow(*window, kHighlight), 0) << "the first face button is down";
}
