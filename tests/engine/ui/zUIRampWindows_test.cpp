// The colour and float ramp editors' drawing: the gradients of the colour ramp, the curve and
// range labels of the float ramp, and the range that follows the float keys.

#include "engine/ui/zUIRampWindows.h"

#include "engine/render/zNullRenderModule.h"
#include "engine/ui/zUIColorPick.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIMenu.h"

#include "../../zTestText.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fills, gradients, lines and texts that reached the module; fills, outlines and texts are kept
// whole, and outlines are left out.
struct zSRampDrawing {
  // Holds plain fills and gradients alike. In a gradient, corner 0 has the left key's colour and
  // corner 2 the right key's, which the colour ramp tests rely on.
  struct Fill {
    zCVec2 position, size;
    zCColor colours[4];
  };
  // Copies the calls out kind by kind, so order is kept within a kind but lost between kinds, and
  // the result can outlive the module.
  explicit zSRampDrawing(const zCNull2dRenderModule& module) {
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_FILL_RECT)) {
      const zCColor& colour = c->m_acColours[0];
      m_aFills.push_back({c->m_av2Points[0], c->m_av2Points[1], {colour, colour, colour, colour}});
    }
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_FILL_RECT_GRADIENT)) {
      const zCColor* colours = c->m_acColours;
      m_aGradients.push_back({c->m_av2Points[0], c->m_av2Points[1], {colours[0], colours[1], colours[2], colours[3]}});
    }
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_LINE)) {
      m_aLines.push_back({c->m_av2Points[0], c->m_av2Points[1]});
      // Checked here, so each test that draws a curve also checks its colour. It has to be EXPECT,
      // because GoogleTest's ASSERT macros cannot be used in a constructor.
      EXPECT_EQ(c->m_acColours[0], zCColor(0.0f, 0.0f, 0.5f, 1.0f));
    }
    for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXT)) m_aTexts.push_back(zTestStr(c->m_sText));
  }
  std::vector<Fill> m_aFills, m_aGradients;
  std::vector<std::pair<zCVec2, zCVec2>> m_aLines;
  std::vector<std::string> m_aTexts;
};

// Draws an editor of inner size 100 x 40 without margins at the origin, scale 1.
template <class TEditor>
zSRampDrawing zRampDraw(TEditor& editor) {
  // Without margins the outer 100 x 40 is also the inner size, and with both origins at zero the
  // recorded points are the editor's own coordinates.
  editor.SetMargins(0);
  editor.SetSizeRaw(100, 40);
  zCNull2dRenderModule module;
  module.KeepWhole({zRENDER_CALL_FILL_RECT, zRENDER_CALL_DRAW_RECT, zRENDER_CALL_DRAW_TEXT});
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = &module;
  context.m_i2Origin = context.m_i2ContentOrigin = zCInt2(0, 0);
  editor.Draw(&context);
  return zSRampDrawing(module);
}

TEST(zUIFloatRamp, TheRangeFollowsTheKeysAndReachesDownToZero) {
  struct Case {
    std::vector<zFloat> values;  // at times 0, 1, ...
    zFloat min, max;
    std::vector<std::string> labels;
  };
  // The first label is the highest key value, the second the lowest value or 0, whichever is less:
  // keys 1 and 2 give the range 0 to 2, keys -2 and 3 give -2 to 3.
  const Case cases[] = {
      {{1.0f, 2.0f}, 0.0f, 2.0f, {"2", "0"}},
      {{-2.0f, 3.0f}, -2.0f, 3.0f, {"3", "-2"}},
      {{0.5f, 0.5f, 0.25f}, 0.0f, 0.5f, {"0.5", "0"}},
  };
  for (const Case& c : cases) {
    zCUIFloatRamp ramp;
    // Spreads the keys evenly over 0 to 1: three values land at 0, 0.5 and 1. A case needs at
    // least two values, as one would divide 0 by 0.
    for (size_t i = 0; i < c.values.size(); ++i) ramp.m_oRamp.SetKey(zFloat(i) / zFloat(c.values.size() - 1), c.values[i]);
    ramp.OnRampEdited();
    EXPECT_EQ(ramp.m_fMinimum, c.min);
    EXPECT_EQ(ramp.m_fMaximum, c.max);
    const zSRampDrawing drawn = zRampDraw(ramp);
    EXPECT_EQ(drawn.m_aTexts, c.labels);
  }
}

TEST(zUIFloatRamp, TheCurveJoinsTheKeysAndAnEmptyRangeLiesOnTheBottomLine) {
  // top = 10, curve height 40 - 21 = 19: the bottom line is at y = 29.
  zCUIFloatRamp ramp;
  ramp.m_oRamp.SetKey(0.0f, 0.0f);
  ramp.m_oRamp.SetKey(0.5f, 1.0f);
  ramp.m_oRamp.SetKey(1.0f, 0.0f);
  ramp.OnRampEdited();
  const zSRampDrawing drawn = zRampDraw(ramp);
  ASSERT_EQ(drawn.m_aLines.size(), 2u);
  // Value 0 lies on y = 29 and value 1, the maximum, on 29 - 19 = 10; time 0.5 becomes x = 0.5 *
  // 100 = 50.
  EXPECT_EQ(drawn.m_aLines[0].first, zCVec2(0.0f, 29.0f));
  EXPECT_EQ(drawn.m_aLines[0].second, zCVec2(50.0f, 10.0f));
  EXPECT_EQ(drawn.m_aLines[1].second, zCVec2(100.0f, 29.0f));

  // With both keys at 0 the minimum and maximum are both 0, so scaling by their difference would
  // divide by zero; the line has to come out at y = 29 all the same.
  for (zFloat v : {0.0f, -1.0f}) {
    zCUIFloatRamp flat;
    flat.m_oRamp.SetKey(0.0f, v);
    flat.m_oRamp.SetKey(1.0f, v);
    flat.OnRampEdited();
    const zSRampDrawing flatDrawn = zRampDraw(flat);
    ASSERT_EQ(flatDrawn.m_aLines.size(), 1u);
    EXPECT_EQ(flatDrawn.m_aLines[0].first.m_fY, 29.0f) << v;
    EXPECT_EQ(flatDrawn.m_aLines[0].second.m_fY, 29.0f) << v;
  }
}

TEST(zUIFloatRamp, TheGrabbedKeyShowsItsTimeAndValue) {
  zCUIFloatRamp ramp;
  ramp.m_oRamp.SetKey(0.0f, 1.0f);
  ramp.m_oRamp.SetKey(0.5f, 2.0f);
  ramp.m_oRamp.SetKey(1.0f, 3.0f);
  // Set directly in place of a mouse press. The first two texts are the range labels, so the key's
  // own label is at index 2.
  ramp.m_fGrabbedTime = 0.5f;
  const zSRampDrawing drawn = zRampDraw(ramp);
  ASSERT_EQ(drawn.m_aTexts.size(), 3u);
  EXPECT_EQ(drawn.m_aTexts[2], "(0.5,2)");
  // The grabbed key's marker is red.
  size_t uRed = 0;
  for (const auto& fill : drawn.m_aFills) uRed += fill.colours[0] == zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(uRed, 1u);
}

TEST(zUIColorRamp, ColoursFillTheLowerBandAndAlphasShowAsGreyAbove) {
  // Area 100 x 20 from (0, 9): the upper band from y 9 to 15, the lower from 15 to 29.
  zCUIColorRamp ramp;
  // The alphas differ to tell the bands apart: the lower band draws both colours with alpha 1,
  // while the upper turns alpha 1 into white and alpha 0 into black.
  const zCColor red(1.0f, 0.0f, 0.0f, 1.0f), clearBlue(0.0f, 0.0f, 1.0f, 0.0f);
  ramp.m_oRamp.SetKey(0.0f, red);
  ramp.m_oRamp.SetKey(1.0f, clearBlue);
  const zSRampDrawing drawn = zRampDraw(ramp);
  ASSERT_EQ(drawn.m_aGradients.size(), 2u) << "keys at 0 and 1 leave nothing to fill after the last";
  const auto& lower = drawn.m_aGradients[0];
  EXPECT_EQ(lower.position, zCVec2(0.0f, 15.0f));
  EXPECT_EQ(lower.size, zCVec2(100.0f, 14.0f));
  EXPECT_EQ(lower.colours[0], red);
  EXPECT_EQ(lower.colours[2], zCColor(0.0f, 0.0f, 1.0f, 1.0f));
  const auto& upper = drawn.m_aGradients[1];
  EXPECT_EQ(upper.position, zCVec2(0.0f, 9.0f));
  EXPECT_EQ(upper.colours[0], zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(upper.colours[2], zCColor(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(zUIColorRamp, ALastKeyBeforeTheEndOrASingleKeyFillsOnToTheRight) {
  const zCColor green(0.0f, 1.0f, 0.0f, 1.0f);
  struct Case {
    std::vector<zFloat> times;
    zFloat lastFrom;  // where the last lower fill starts
  };
  // A last key at 0.5 starts its fill at x = 50; a single key at 0.5 fills from x = 0, so its
  // colour covers the whole width.
  for (const Case& c : {Case{{0.0f, 0.5f}, 50.0f}, Case{{0.5f}, 0.0f}}) {
    zCUIColorRamp ramp;
    for (zFloat t : c.times) ramp.m_oRamp.SetKey(t, green);
    const zSRampDrawing drawn = zRampDraw(ramp);
    ASSERT_GE(drawn.m_aGradients.size(), 2u);
    // Each stretch draws its lower part and then its upper, so the last lower fill is the one
    // before the end. The size check above keeps the unsigned subtraction from wrapping.
    const auto& last = drawn.m_aGradients[drawn.m_aGradients.size() - 2];
    EXPECT_EQ(last.position.m_fX, c.lastFrom);
    EXPECT_EQ(last.position.m_fX + last.size.m_fX, 100.0f);
    EXPECT_EQ(last.colours[0], green);
  }
}

// An editor of 100 x 40 without margins on a desktop, counting its notifications.
template <class TEditor>
struct zSRampEditScene : zSUIToolkitScene {
  zSRampEditScene() {
    Add(m_pDesktop, 0, 0, 100, 40, m_pEditor);
    m_pEditor->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSRampEditScene::Count>(this));
  }
  // Keeps the flag of each notification, so comparing the list with {1} checks both that there was
  // exactly one and that its flag was 1.
  void Count(zSUIActionEvent* pEvent) {
    m_aFlags.push_back(pEvent->m_bFlag);
    EXPECT_EQ(pEvent->m_pWindow, m_pEditor);
  }
  TEditor* m_pEditor = new TEditor();
  std::vector<int> m_aFlags;
};

TEST(zUIFloatRamp, TypingAValueAndReturnInTheKeySpinnerSetsTheKeyAndClosesIt) {
  zSRampEditScene<zCUIFloatRamp> scene;
  scene.m_pEditor->m_oRamp.SetKey(0.0f, 1.0f);
  scene.m_pEditor->m_oRamp.SetKey(0.5f, 2.0f);
  scene.m_pEditor->m_oRamp.SetKey(1.0f, 3.0f);
  scene.m_pEditor->m_fGrabbedTime = 0.5f;
  scene.m_pEditor->EditGrabbedKey();
  auto* pSpinner = dynamic_cast<zCUISpinner*>(scene.m_oManager.GetTopModal());
  ASSERT_NE(pSpinner, nullptr);
  EXPECT_EQ(zTestStr(pSpinner->GetTitleRef()), "2");
  pSpinner->GetTitleRef() = zCString("0.5");
  zSUIActionEvent changed{pSpinner, 1};
  // The text was assigned through a reference, so this event plays the spinner's report of a
  // change, on which the editor takes 0.5 as the key's value.
  pSpinner->Notify(&changed);
  EXPECT_EQ(*scene.m_pEditor->m_oRamp.FindKey(0.5f), 0.5f);
  EXPECT_EQ(scene.m_aFlags, std::vector<int>{1});
  EXPECT_EQ(scene.m_pEditor->m_fMaximum, 3.0f) << "the range follows the edit";
  zSUIKeyEvent other{pSpinner, 0, zKEY_A}, ret{pSpinner, 0, 74};
  pSpinner->m_oOnKeyBefore.Fire(&other);
  EXPECT_FALSE(scene.m_oManager.IsQueuedForDelete(pSpinner));
  // The spinner is queued for deletion and not deleted at once, since it is still firing its own
  // event here.
  pSpinner->m_oOnKeyBefore.Fire(&ret);
  EXPECT_TRUE(scene.m_oManager.IsQueuedForDelete(pSpinner));
}

TEST(zUIColorRamp, ThePickersColourBecomesTheGrabbedKeyAndTheEditorTakesTheKeyboardBack) {
  zSRampEditScene<zCUIColorRamp> scene;
  const zCColor red(1.0f, 0.0f, 0.0f, 1.0f), blue(0.0f, 0.0f, 1.0f, 1.0f), green(0.0f, 1.0f, 0.0f, 0.5f);
  scene.m_pEditor->m_oRamp.SetKey(0.0f, red);
  scene.m_pEditor->m_oRamp.SetKey(1.0f, blue);
  // This is an end key: dragging and deleting leave it alone, but its colour can be edited.
  scene.m_pEditor->m_fGrabbedTime = 1.0f;
  scene.m_pEditor->EditGrabbedKey();
  auto* pPicker = dynamic_cast<zCColorPickWindow*>(scene.m_oManager.GetTopModal());
  ASSERT_NE(pPicker, nullptr);
  EXPECT_EQ(pPicker->m_cColor, blue);
  pPicker->m_cColor = green;
  pPicker->OnOk(nullptr);
  EXPECT_EQ(*scene.m_pEditor->m_oRamp.FindKey(1.0f), green);
  EXPECT_EQ(scene.m_aFlags, std::vector<int>{1});
  EXPECT_EQ(scene.m_oManager.GetKeyWindow(), scene.m_pEditor);
}

TEST(zUIRampEditorMenu, ARightPressAboveTheKeyStripOpensTheCopyAndPasteMenu) {
  zSRampEditScene<zCUIFloatRamp> scene;
  // One mouse state, two heights: y = 35 lies in the key strip and y = 10 above it, so position
  // alone decides between adding a key and opening the menu.
  zSUIMouseState state = UILeft('-', 'p');
  scene.m_pEditor->RouteMouse(50, 35, &state);
  EXPECT_EQ(dynamic_cast<zCUIMenu*>(scene.m_oManager.GetTopModal()), nullptr) << "the key strip adds a key instead";
  scene.m_pEditor->RouteMouse(50, 10, &state);
  auto* pMenu = dynamic_cast<zCUIMenu*>(scene.m_oManager.GetTopModal());
  ASSERT_NE(pMenu, nullptr);
  ASSERT_EQ(pMenu->m_apItems.GetCount(), 2u);
  EXPECT_EQ(zTestStr(pMenu->m_apItems[0]->m_sText), "Copy values");
  EXPECT_EQ(zTestStr(pMenu->m_apItems[1]->m_sText), "Paste values");
  // Each item carries the editor's address as an integer beside its callback, which ties the menu
  // to the editor that opened it.
  for (zSUIMenuItem* pItem : {pMenu->m_apItems[0], pMenu->m_apItems[1]}) {
    EXPECT_EQ(pItem->m_uUserData, reinterpret_cast<std::uintptr_t>(scene.m_pEditor));
    EXPECT_NE(pItem->m_pfnCallback, nullptr);
  }
}

}  // namespace
