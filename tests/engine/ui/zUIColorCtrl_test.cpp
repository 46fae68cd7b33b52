// The colour control: when its click opens the picker, and which of the picker's answers it
// reports.

#include "engine/render/zNullRenderModule.h"
#include "engine/ui/zUIColorCtrl.h"
#include "engine/ui/zUIColorPick.h"

#include "zUITestFont.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The control sits at (10, 10) in a parent of its own, so a test can disable the parent without
// touching the control. The listener is bound to this object's address, so a scene must stay where
// it was constructed.
struct zSColorCtrlScene : zSUIToolkitScene {
  zSColorCtrlScene() {
    m_pParent = Add(m_pDesktop, 0, 0, 100, 100);
    m_pControl = static_cast<zCUIColorCtrl*>(Add(m_pParent, 10, 10, 20, 20, new zCUIColorCtrl()));
    m_pControl->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSColorCtrlScene::Count>(this));
  }
  void Count(zSUIActionEvent* pEvent) {
    EXPECT_EQ(pEvent->m_pWindow, m_pControl);
    EXPECT_EQ(pEvent->m_bFlag, 1);
    ++m_iNotes;
  }
  // The event goes straight to the control's handler, without the manager's routing, so the
  // enabled and editable checks seen by the tests are those made from HandleMouse onwards.
  void Click(char left, char right = '-') {
    zSUIEvent event;
    event.m_pWindow = m_pControl;
    event.m_oMouse = UILeft(left, right);
    m_pControl->HandleMouse(&event);
  }
  zCUIWindow* m_pParent = nullptr;
  zCUIColorCtrl* m_pControl = nullptr;
  int m_iNotes = 0;
};

// Either button's press opens the picker. The fourth row disables only the parent, so the control
// has to ask about its ancestors and not just about its own flag.
TEST(zUIColorCtrl, APressOpensThePickerOnlyWhenEditableAndEnabledInTheTree) {
  struct Case {
    bool editable, parentEnabled;
    char left, right;
    bool opens;
  };
  const Case cases[] = {
      {true, true, 'p', '-', true},  {true, true, '-', 'p', true},  {false, true, 'p', '-', false},
      {true, false, 'p', '-', false}, {true, true, 'r', '-', false},
  };
  for (const Case& c : cases) {
    zSColorCtrlScene scene;
    scene.m_pControl->m_bEditable = c.editable;
    scene.m_pParent->SetEnabled(c.parentEnabled);
    scene.Click(c.left, c.right);
    // The cast gives null both when there is no modal window and when the top one is of another
    // type, so either counts as "not opened".
    auto* pPicker = dynamic_cast<zCColorPickWindow*>(scene.m_oManager.GetTopModal());
    EXPECT_EQ(pPicker != nullptr, c.opens) << c.editable << c.parentEnabled << c.left << c.right;
    if (pPicker) {
      // Nothing in the scene sets the control's colour, so opaque red is what a new control starts
      // with and what it hands to the picker.
      EXPECT_EQ(pPicker->m_cColor, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
    }
  }
}

// Cancelling brings back the unchanged colour and gives no note. A change of alpha alone, from 1
// to 0.5, counts as different and gives one; the same colour again leaves the count at one.
TEST(zUIColorCtrl, OnlyAColourThatDiffersIsKeptAndReported) {
  zSColorCtrlScene scene;
  scene.Click('p');
  auto* pPicker = dynamic_cast<zCColorPickWindow*>(scene.m_oManager.GetTopModal());
  ASSERT_NE(pPicker, nullptr);
  pPicker->OnCancel(nullptr);
  EXPECT_EQ(scene.m_iNotes, 0);
  scene.m_pControl->ChangeColor(zCColor(1.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ(scene.m_iNotes, 1);
  EXPECT_EQ(scene.m_pControl->m_cColor, zCColor(1.0f, 0.0f, 0.0f, 0.5f));
  scene.m_pControl->ChangeColor(zCColor(1.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ(scene.m_iNotes, 1);
}

TEST(zUIColorCtrl, ItIsOneLineOfItsFontHighAndFollowsTheFontItInherits) {
  zSUITestFont font;  // outlives the windows that name it
  zSUIToolkitScene scene;
  zCUIColorCtrl* pControl = new zCUIColorCtrl();
  EXPECT_EQ(zCInt2(pControl->GetWidth(), pControl->GetHeight()), zCInt2(0, 0)) << "no font yet: no margins, no content";
  zCUIWindow* pParent = zNewUIWindow();
  font.BindTo(pParent->m_rFont);
  zCUIWindow::SetParent(pParent, scene.m_pDesktop);
  zCUIWindow::SetParent(pControl, pParent);
  EXPECT_EQ(pControl->GetHeight(), 10) << "the parent's font's line height, margins 0";
  EXPECT_EQ(pControl->GetWidth(), 0);
  pControl->SetMinSize(16, 0);
  // Each axis takes the larger of the set minimum and the content: 16 over 0 for the width, 10
  // over 0 for the height.
  EXPECT_EQ(zCInt2(pControl->GetWidth(), pControl->GetHeight()), zCInt2(16, 10));
  // The toolkit resizes after a font change in the layout pass; the control's part is its minimum.
  pParent->SetFont(zCTResourceRef<zCFont>());
  EXPECT_EQ(pControl->GetMinimumSize(), zCInt2(16, 0)) << "the parent's font is gone and the manager has none loaded";
  font.BindTo(pParent->m_rFont);
  // The font reference was filled directly and not through SetFont, so the sizes have to be
  // measured again explicitly before the line height of 10 returns.
  pParent->UpdateContentSizeRecursive();
  EXPECT_EQ(pControl->GetMinimumSize(), zCInt2(16, 10));
}

// A fill or an outline that reached the module.
struct Box {
  zCVec2 position, size;
  zCColor colour;
};

// For both kinds of call the first point is the position and the second the size. The order of
// drawing is kept, which the tests rely on when they index the result.
std::vector<Box> Boxes(const zCNull2dRenderModule& module, zERenderCall call) {
  std::vector<Box> boxes;
  for (const zSRenderCall* c : module.Calls(call)) boxes.push_back({c->m_av2Points[0], c->m_av2Points[1], c->m_acColours[0]});
  return boxes;
}

TEST(zUIColorCtrl, TheSwatchLiesOverACheckPatternAndADisabledControlHasADoubleGreyOutline) {
  const zCColor black(0.0f, 0.0f, 0.0f, 1.0f), grey(0.5f, 0.5f, 0.5f, 1.0f);
  for (bool bEnabled : {true, false}) {
    zSColorCtrlScene scene;
    scene.m_pControl->SetEnabled(bEnabled);
    zCNull2dRenderModule module;
    module.KeepWhole({zRENDER_CALL_FILL_RECT, zRENDER_CALL_DRAW_RECT});
    zSUIRenderContext context;
    context.m_oDraw.m_pModule = &module;
    // With both origins at zero, the recorded positions are in the control's own coordinates,
    // although it sits at (10, 10) in its parent.
    context.m_i2Origin = context.m_i2ContentOrigin = zCInt2(0, 0);
    scene.m_pControl->Render(&context);
    const std::vector<Box> fills = Boxes(module, zRENDER_CALL_FILL_RECT);
    const std::vector<Box> outlines = Boxes(module, zRENDER_CALL_DRAW_RECT);
    ASSERT_EQ(fills.size(), 4u);
    // The control is 20 by 20, so a check square measures 10 by 10 and the one at (10, 10) is the
    // lower right quarter. The swatch colour is the last fill and so lies over the pattern.
    EXPECT_EQ(fills[1].size, zCVec2(10.0f, 10.0f));
    EXPECT_EQ(fills[2].position, zCVec2(10.0f, 10.0f));
    EXPECT_EQ(fills[3].colour, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
    // The count is asserted before indexing. Only the disabled control draws a second outline,
    // moved in by one pixel on each axis.
    ASSERT_EQ(outlines.size(), bEnabled ? 1u : 2u);
    EXPECT_EQ(outlines[0].colour, bEnabled ? black : grey);
    if (!bEnabled) {
      EXPECT_EQ(outlines[1].position, zCVec2(1.0f, 1.0f));
    }
  }
}

}  // namespace
