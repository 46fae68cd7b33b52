// The slider driven through the manager's mouse routing: the value read from the pointer, the snap
// while Shift is held, the capture, and what it reports.

#include "engine/input/zInputModule.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIInputWidgets.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A slider at (10, 0) of the desktop (x below is relative to it), inner width 200, maximum 100, counting its actions.
struct zSUISliderScene {
  zSUIToolkitScene m_oScene;
  zCUISlider* m_pSlider = zNewUISlider();
  int m_iActions = 0;

  explicit zSUISliderScene(zInt32 iWidth = 200) {
    m_oScene.Add(m_oScene.m_pDesktop, 10, 0, iWidth, 20, m_pSlider);
    m_pSlider->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSUISliderScene::OnAction>(this));
  }
  // Checks the sender and the flag on each report, so every test that moves the slider covers them
  // too.
  void OnAction(zSUIActionEvent* e) {
    EXPECT_EQ(e->m_pWindow, m_pSlider);
    EXPECT_EQ(e->m_bFlag, 1);
    ++m_iActions;
  }
  // Shifts x by the slider's left edge; y stays at 10, halfway down its height of 20. The letters
  // are p for a press, d for held down, r for the release and - for no button.
  void Mouse(zInt32 x, char left) { m_oScene.Mouse(10 + x, 10, UILeft(left)); }
};

struct zSUISliderRounder {
  // Rounds to the nearest multiple of 60. With x = 71 the value is 35, which becomes 60; with x =
  // 181 it is 90, halfway, which std::round takes up to 120, beyond the maximum.
  void Snap(zFloat* pValue) { *pValue = std::round(*pValue / 60.0f) * 60.0f; }
};

// The expected values follow (x - 1) / 200 * 100, clamped to 0 and 100: x = 101 gives 50, and x =
// 390 gives 194.5 and so 100. The press and each held frame report once, while a release or a
// hover reports nothing.
TEST(zUISlider, ThePointerSetsTheValueWhileTheLeftButtonIsHeld) {
  struct Case {
    const char* what;
    std::vector<std::pair<zInt32, char>> frames;
    bool shiftSnap;
    zFloat value;
    int actions;
  };
  const Case cases[] = {
      {"a press in the middle", {{101, 'p'}}, false, 50.0f, 1},
      {"the first column is 0", {{1, 'p'}}, false, 0.0f, 1},
      // Points are 1-based: x = 0 is left of the slider, reached only while it holds the capture.
      {"x = 0 clamps -0.5", {{101, 'p'}, {0, 'd'}}, false, 0.0f, 2},
      {"a drag past the right end", {{100, 'p'}, {150, 'd'}, {390, 'd'}}, false, 100.0f, 3},
      {"an unchanged held frame still reports", {{101, 'p'}, {101, 'd'}}, false, 50.0f, 2},
      {"the release reads nothing", {{101, 'p'}, {21, 'r'}}, false, 50.0f, 1},
      {"a hover without a press", {{101, '-'}}, false, 0.0f, 0},
      {"shift snaps", {{71, 'p'}}, true, 60.0f, 1},
      {"the snapped value is clamped afterwards", {{181, 'p'}}, true, 100.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSUISliderScene scene;
    zSUISliderRounder rounder;
    // Bound in every case, so the cases without the key also show that the snap is left out: 50
    // would otherwise turn into 60.
    scene.m_pSlider->m_oSnap.Bind(&rounder, &zSUISliderRounder::Snap);
    if (c.shiftSnap) zGetInputModule()->m_aKeys[75].m_bDown = 1;
    for (const auto& [x, left] : c.frames) scene.Mouse(x, left);
    // Released before the checks, so the key does not stay down beyond this case.
    zGetInputModule()->m_aKeys[75].m_bDown = 0;
    EXPECT_FLOAT_EQ(scene.m_pSlider->m_fValue, c.value);
    EXPECT_EQ(scene.m_iActions, c.actions);
  }
}

TEST(zUISlider, APressCapturesTheMouseUntilTheRelease) {
  zSUISliderScene scene;
  scene.Mouse(50, 'p');
  EXPECT_EQ(scene.m_oScene.m_oManager.m_pCapture, scene.m_pSlider);
  scene.Mouse(50, 'd');
  EXPECT_EQ(scene.m_oScene.m_oManager.m_pCapture, scene.m_pSlider);
  scene.Mouse(50, 'r');
  EXPECT_EQ(scene.m_oScene.m_oManager.m_pCapture, nullptr);
}

TEST(zUISlider, WithoutInnerWidthItKeepsItsValueAndReportsNothing) {
  // A width of 4 less two margins of 2 leaves an inner width of 0, so the pointer's share of it
  // cannot be worked out. The value of 30 is set beforehand to tell a kept value from the initial
  // 0.
  zSUISliderScene scene(4);
  scene.m_pSlider->m_iMarginLeft = scene.m_pSlider->m_iMarginRight = 2;
  scene.m_pSlider->SetValue(30.0f);
  scene.Mouse(1, 'p');
  scene.Mouse(3, 'd');
  EXPECT_EQ(scene.m_pSlider->m_fValue, 30.0f);
  EXPECT_EQ(scene.m_iActions, 0);
}

// The nine-slice bars handed to the module as "w,h r,g,b".
std::vector<std::string> SliderBars(const zCNull2dRenderModule& module) {
  std::vector<std::string> bars;
  for (const zSRenderCall* call : module.Calls(zRENDER_CALL_DRAW_FRAME_EX)) {
    const zCVec2& size = call->m_av2Points[1];
    const zCColor& c = call->m_acColours[0];
    // The casts cut off fractions, so the bars compare as plain whole numbers; that suits colours
    // whose channels are exactly 0 or 1.
    bars.push_back(std::to_string(int(size.m_fX)) + "," + std::to_string(int(size.m_fY)) + " " +
                   std::to_string(int(c.m_fR)) + "," + std::to_string(int(c.m_fG)) + "," + std::to_string(int(c.m_fB)));
  }
  return bars;
}

// The green width is value / maximum * 200, so 50 of 100 gives 100. A value of 0 still hands over
// a bar of width 0, whereas a maximum of 0, which would divide by zero, leaves the bar out.
TEST(zUISlider, TheGreenBarCoversTheValuesShareOfTheMaximumAndNothingWithoutAMaximum) {
  struct Case {
    zFloat maximum, value;
    std::vector<std::string> bars;
  };
  const Case cases[] = {
      {100.0f, 50.0f, {"200,20 1,1,1", "100,20 0,1,0"}},
      {100.0f, 0.0f, {"200,20 1,1,1", "0,20 0,1,0"}},
      {0.0f, 0.0f, {"200,20 1,1,1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    zSUISliderScene scene;
    zCreateTexture(scene.m_pSlider->m_hBar, zCUInt2(8, 8), 0);
    scene.m_pSlider->SetMaximum(c.maximum);
    scene.m_pSlider->SetValue(c.value);
    zCNull2dRenderModule module;
    module.KeepWhole({zRENDER_CALL_DRAW_FRAME_EX});
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    // Drawn directly and not through the desktop, so the module records the slider's bars alone.
    scene.m_pSlider->Draw(&context);
    EXPECT_EQ(SliderBars(module), c.bars);
  }
}

// The setters do not hold the value to the maximum, so 25 stays 25 with a maximum of 10; only
// values read from the pointer are clamped.
TEST(zUISlider, ItAsksForFiftyByTwentyAndStoresValuesAsGiven) {
  std::unique_ptr<zCUISlider> slider(zNewUISlider());
  slider->UpdateContentSize();
  EXPECT_EQ(zCInt2(slider->m_iContentMinWidth, slider->m_iContentMinHeight), zCInt2(50, 20));
  slider->SetMaximum(10.0f);
  slider->SetValue(25.0f);
  EXPECT_EQ(slider->m_fValue, 25.0f) << "no clamping";
}

}  // namespace
