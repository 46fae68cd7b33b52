// The colour pick dialog without drawing: its layout and palette, and the colour each of its
// controls chooses (plane, strip, alpha strip, palette, both fields, "Ok" and "Cancel"), read
// from its current colour, its swatches, its markers and its fields.

#include "engine/ui/zUIColorPick.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIWidgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Far below one step of an 8-bit channel, 1 / 255 or about 0.0039, so the tolerance absorbs float
// rounding but still catches a colour that is off by one step.
constexpr zFloat kPickEps = 1e-6f;

// A press sets both the pressed and the down flag, a held move only down, and a release only
// released. Everything else in the state stays zero.
zSUIMouseState PickMouse(bool bPressed, bool bDown, bool bReleased) {
  zSUIMouseState mouse{};
  mouse.m_aButtons[0].m_bPressed = bPressed ? 1 : 0;
  mouse.m_aButtons[0].m_bDown = bDown ? 1 : 0;
  mouse.m_aButtons[0].m_bReleased = bReleased ? 1 : 0;
  return mouse;
}

void ExpectColorNear(const zCColor& got, const zCColor& expected, const std::string& what) {
  EXPECT_NEAR(got.m_fR, expected.m_fR, kPickEps) << what;
  EXPECT_NEAR(got.m_fG, expected.m_fG, kPickEps) << what;
  EXPECT_NEAR(got.m_fB, expected.m_fB, kPickEps) << what;
  EXPECT_NEAR(got.m_fA, expected.m_fA, kPickEps) << what;
}

// A dialog under a manager's desktop, shown as its modal window, with the result listener bound to
// a recorder of the current colour at each call.
struct zSColorPickScene {
  // The members are already built here. The desktop gets its size and the dialog its parent before
  // the dialog is shown, so it becomes modal inside a complete window tree.
  zSColorPickScene() {
    m_pDesktop->SetSize(800, 600);
    zCUIWindow::SetParent(m_pDialog, m_pDesktop);
    m_oManager.ShowModalInPlace(m_pDialog);
  }
  // Kept out of the constructor because the dialog's picks depend on having a listener; a test can
  // thus also look at a dialog that has none.
  void BindResult() {
    m_pDialog->m_oOnResult.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSColorPickScene::OnResult>(this));
  }
  void OnResult(zSUIActionEvent* pEvent) {
    // The colour is copied at the moment of the call, so later changes to the dialog do not alter
    // what was recorded.
    m_aResults.push_back(static_cast<zCColorPickWindow*>(pEvent->m_pWindow)->m_cColor);
    EXPECT_EQ(pEvent->m_bFlag, 1);
  }
  // A press, a move with the button held, and a release, in the child's own coordinates.
  void Press(zCUIWindow* pChild, zInt32 x, zInt32 y) { Mouse(pChild, x, y, PickMouse(true, true, false)); }
  void Drag(zCUIWindow* pChild, zInt32 x, zInt32 y) { Mouse(pChild, x, y, PickMouse(false, true, false)); }
  void Release(zCUIWindow* pChild, zInt32 x, zInt32 y) { Mouse(pChild, x, y, PickMouse(false, false, true)); }
  // The child's mouse callback is fired directly, with no hit test or clipping, so coordinates
  // outside the child can be passed as they would arrive during a captured drag.
  void Mouse(zCUIWindow* pChild, zInt32 x, zInt32 y, const zSUIMouseState& mouse) {
    zSUIEvent event;
    event.m_pWindow = pChild;
    event.m_iX = x;
    event.m_iY = y;
    event.m_oMouse = mouse;
    pChild->m_oOnMouse.Fire(&event);
  }
  // The text typed into a field, then confirmed (or only changed).
  static void Type(zCUIWindow* pField, const char* pszText, bool bConfirm = true) {
    // The text has to be in the field before the action is sent, because the action carries only
    // the window and the flag: 1 for confirmed, 0 for merely changed.
    pField->m_sTitle = zCStringView::FromSz(pszText);
    zSUIActionEvent action{pField, zUInt8(bConfirm ? 1 : 0)};
    pField->OnAction(&action);
  }
  zCInt2 Marker(const zCUIWindow* pMarker) const { return zCInt2(pMarker->GetX(), pMarker->GetY()); }

  // The order of these members matters: the desktop's initializer calls the manager, so the
  // manager must be declared first.
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCColorPickWindow* m_pDialog = zNewColorPickWindow();
  std::vector<zCColor> m_aResults;
};

}  // namespace

// The widths add up to the client width: 256 for the plane and 16 for each strip make 288. Palette
// swatches are 14 wide at a pitch of 16, with 17 in row 0 and 16 in each later row. Index 48 is
// thus 17 + 16 + 15, the sixteenth of row 2, at x = 15 * 16 = 240 and y = 280 + 2 * 16 = 312.
TEST(zCColorPickWindow, TheChildrenSitWhereTheLayoutTablePutsThemInA288By352ClientArea) {
  zSColorPickScene scene;
  zCColorPickWindow* d = scene.m_pDialog;
  EXPECT_EQ(d->GetClientWidth(), 288);
  EXPECT_EQ(d->GetClientHeight(), 352);
  const struct {
    const zCUIWindow* window;
    zCIntRect rect;
    const char* what;
  } cases[] = {
      {d->m_pPlane, {0, 0, 256, 256}, "plane"},
      {d->m_pStrip, {256, 0, 16, 256}, "strip"},
      {d->m_pAlpha, {272, 0, 16, 256}, "alpha strip"},
      {d->m_pOldSwatch, {0, 260, 32, 16}, "old swatch"},
      {d->m_pNewSwatch, {32, 260, 32, 16}, "new swatch"},
      {d->m_pHexField, {68, 256, 104, 24}, "hexadecimal field"},
      {d->m_pAlphaField, {176, 256, 40, 24}, "alpha field"},
      {d->m_apPalette[0], {0, 280, 14, 14}, "palette row 0, first"},
      {d->m_apPalette[16], {256, 280, 14, 14}, "palette row 0, seventeenth"},
      {d->m_apPalette[17], {0, 296, 14, 14}, "palette row 1, first"},
      {d->m_apPalette[48], {240, 312, 14, 14}, "palette row 2, last"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.window, nullptr) << c.what;
    EXPECT_EQ(c.window->m_oRect, c.rect) << c.what;
  }
  EXPECT_EQ(d->m_cOpeningColor, zCColor(1, 1, 1, 1));
  EXPECT_EQ(d->m_cColor, zCColor(1, 1, 1, 1));
  EXPECT_EQ(d->m_bHueStrip, 1);
}

// Row 0 climbs from black to white in sixteenths, so index 8 is 8 / 16 = 0.5 grey. The rows
// starting at 17 and 33 step through the hue in the same way: 8 places on is half the circle, from
// red to cyan, and the last row has the same hues at half the brightness.
TEST(zCColorPickWindow, ThePaletteHoldsGreysThenHuesAtHalfAndAQuarterLightness) {
  zSColorPickScene scene;
  const struct {
    zUInt32 index;
    zCColor color;
  } cases[] = {
      {0, {0, 0, 0, 1}},           {8, {0.5f, 0.5f, 0.5f, 1}}, {16, {1, 1, 1, 1}},
      {17, {1, 0, 0, 1}},          {17 + 8, {0, 1, 1, 1}},     {33, {0.5f, 0, 0, 1}},
      {33 + 8, {0, 0.5f, 0.5f, 1}},
  };
  for (const auto& c : cases)
    ExpectColorNear(scene.m_pDialog->m_apPalette[c.index]->m_cColor, c.color, "swatch " + std::to_string(c.index));
}

TEST(zCColorPickWindow, AConfirmedHexTextIsAppliedWithTheMarkersMovedAndBothFieldsShowIt) {
  const struct {
    const char* text;
    bool confirm;
    zCColor color;
    const char* hex;
    const char* alpha;
  } cases[] = {
      {"ff000080", true, {1, 0, 0, 128.0f / 255.0f}, "ff000080", "128"},
      {"00ff00", true, {0, 1, 0, 1}, "00ff00ff", "255"},
      {"zz", true, {1, 1, 1, 1}, "ffffffff", "255"},  // unreadable: white
      {"0000ff", false, {0.25f, 0.5f, 0.75f, 0.5f}, "0000ff", "127"},  // typed, not confirmed
  };
  for (const auto& c : cases) {
    zSColorPickScene scene;
    zCColorPickWindow* d = scene.m_pDialog;
    // The starting colour differs from every confirmed result in all of its channels, alpha
    // included. Its alpha of 0.5 is 127.5 out of 255 and is shown as 127, the fraction dropped,
    // which is what the unconfirmed case still expects.
    d->SetColor(zCColor(0.25f, 0.5f, 0.75f, 0.5f));
    zSColorPickScene::Type(d->m_pHexField, c.text, c.confirm);
    EXPECT_EQ(d->m_cColor, c.color) << c.text;
    EXPECT_EQ(d->m_pNewSwatch->m_cColor, c.color) << c.text;
    EXPECT_STREQ(d->m_pHexField->m_sTitle.GetText(), c.hex) << c.text;
    EXPECT_STREQ(d->m_pAlphaField->m_sTitle.GetText(), c.alpha) << c.text;
  }
  // Red at half alpha: hue 0, saturation 1, lightness 0.5 and alpha 128 / 255.
  zSColorPickScene scene;
  zCColorPickWindow* d = scene.m_pDialog;
  zSColorPickScene::Type(d->m_pHexField, "ff000080");
  // Markers sit at value * 255 with the fraction dropped: lightness 0.5 gives row 127, saturation
  // 1 column 255, hue 0 row 0 and alpha 128 / 255 row 128. The x of 256 and 272 are the left edges
  // of the two strips, as markers are placed in the dialog's coordinates.
  EXPECT_EQ(scene.Marker(d->m_pPlaneRowMarker), zCInt2(0, 127));
  EXPECT_EQ(scene.Marker(d->m_pPlaneColumnMarker), zCInt2(255, 0));
  EXPECT_EQ(scene.Marker(d->m_pStripMarker), zCInt2(256, 0));
  EXPECT_EQ(scene.Marker(d->m_pAlphaMarker), zCInt2(272, 128));
}

// Numbers are clamped to 0..255 before the division, so "1000" gives 1 and "-5" gives 0. The text
// "nan" has a case of its own because NaN compares false with both bounds and could slip through a
// clamp made of comparisons.
TEST(zCColorPickWindow, TheAlphaFieldReadsANumberOutOf255ClampedAndNothingAsZero) {
  const struct {
    const char* text;
    zFloat alpha;
  } cases[] = {{"128", 128.0f / 255.0f}, {"1000", 1.0f}, {"-5", 0.0f}, {"abc", 0.0f}, {"", 0.0f}, {"nan", 0.0f}};
  for (const auto& c : cases) {
    zSColorPickScene scene;
    zCColorPickWindow* d = scene.m_pDialog;
    // Alpha 0.5 places the alpha marker at row 127. Unlike a confirmed hexadecimal text, a
    // confirmed alpha changes the colour without moving the marker from there.
    d->SetColor(zCColor(0.25f, 0.5f, 0.75f, 0.5f));
    zSColorPickScene::Type(d->m_pAlphaField, c.text);
    ExpectColorNear(d->m_cColor, zCColor(0.25f, 0.5f, 0.75f, c.alpha), c.text);
    EXPECT_EQ(scene.Marker(d->m_pAlphaMarker), zCInt2(272, 127)) << "the markers stay: " << c.text;
  }
}

TEST(zCColorPickWindow, DraggingThePlaneBeyondItsEdgesPicksTheEdgePixelsOnlyWhileTheResultIsListenedTo) {
  zSColorPickScene scene;
  zCColorPickWindow* d = scene.m_pDialog;
  d->SetColor(zCColor(0.0f, 0.0f, 1.0f, 0.25f));
  // Without a listener a press leaves the colour alone but still takes the capture, so it needs a
  // matching release before the next gesture.
  scene.Press(d->m_pPlane, 100, 100);
  EXPECT_EQ(d->m_cColor, zCColor(0, 0, 1, 0.25f)) << "nobody listens to the result yet";
  EXPECT_EQ(scene.m_oManager.m_pCapture, d->m_pPlane) << "the press still takes the capture";
  scene.Release(d->m_pPlane, 100, 100);
  EXPECT_EQ(scene.m_oManager.m_pCapture, nullptr);

  scene.BindResult();
  const struct {
    zInt32 x, y, column, row;
  } cases[] = {{-40, 128, 0, 128}, {300, 128, 255, 128}, {128, -1, 128, 0}, {400, 999, 255, 255}, {10, 20, 10, 20}};
  // The earlier release ended the capture, so a new press is needed before the moves below can
  // pick anything.
  scene.Press(d->m_pPlane, 128, 128);
  for (const auto& c : cases) {
    scene.Drag(d->m_pPlane, c.x, c.y);
    // The plane is 256 pixels a row at 4 bytes each, with red, green and blue first. The point
    // (300, 128) is clamped to column 255, so its pixel starts at (128 * 256 + 255) * 4 = 132092.
    // The alpha of 0.25 comes from the current colour and not from the plane.
    const zUInt8* p = d->GetPlanePixels() + (c.row * 256 + c.column) * 4;
    const zCColor expected(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 0.25f);
    EXPECT_EQ(d->m_cColor, expected) << c.x << ", " << c.y;
    EXPECT_EQ(scene.Marker(d->m_pPlaneRowMarker), zCInt2(0, c.row));
    EXPECT_EQ(scene.Marker(d->m_pPlaneColumnMarker), zCInt2(c.column, 0));
  }
  // Blue's plane at full saturation and lightness 128 / 255 is blue.
  scene.Drag(d->m_pPlane, 255, 128);
  // Row 128 is lightness 128 / 255, just above one half, so the blue is slightly whitened: red
  // comes to about 1 / 255. Hence the tolerances in place of an exact match.
  EXPECT_NEAR(d->m_cColor.m_fB, 1.0f, 1.0f / 255.0f);
  EXPECT_LT(d->m_cColor.m_fR, 2.0f / 255.0f);
  scene.Release(d->m_pPlane, 255, 128);
  const zCColor kept = d->m_cColor;
  // This move still reports the button as down, so the button's state alone must not be enough to
  // pick.
  scene.Drag(d->m_pPlane, 0, 0);
  EXPECT_EQ(d->m_cColor, kept) << "after the release a held button picks nothing";
}

// The steps build on one another: the alpha picked first must survive the hue pick, and the
// palette then replaces both. Each press is released before the next child is used, since a press
// takes the capture.
TEST(zCColorPickWindow, TheOldSwatchKeepsTheOpeningColourWhileTheNewOneFollowsStripsAndPalette) {
  zSColorPickScene scene;
  zCColorPickWindow* d = scene.m_pDialog;
  scene.BindResult();
  const zCColor opening(0.0f, 0.0f, 1.0f, 1.0f);
  d->SetColor(opening);

  // The alpha strip: row 64 of 255, the colour kept.
  scene.Press(d->m_pAlpha, 3, 64);
  ExpectColorNear(d->m_pNewSwatch->m_cColor, zCColor(0, 0, 1, 64.0f / 255.0f), "alpha strip");
  EXPECT_EQ(scene.Marker(d->m_pAlphaMarker), zCInt2(272, 64));
  scene.Release(d->m_pAlpha, 3, 64);

  // The strip chooses the hue: 85 / 255 is green; the plane is refilled for it.
  scene.Press(d->m_pStrip, 3, 85);
  ExpectColorNear(d->m_pNewSwatch->m_cColor, zCColor(0, 1, 0, 64.0f / 255.0f), "hue strip");
  EXPECT_EQ(scene.Marker(d->m_pStripMarker), zCInt2(256, 85));
  // This pixel has full saturation and lightness 128 / 255, so it shows the new hue almost pure;
  // red and blue may be 1 because the lightness lies a little above one half.
  const zUInt8* p = d->GetPlanePixels() + (128 * 256 + 255) * 4;
  EXPECT_LE(p[0], 1);
  EXPECT_EQ(p[1], 255);
  EXPECT_LE(p[2], 1);
  scene.Release(d->m_pStrip, 3, 85);

  // A palette swatch: row 1, swatch 0 is red, applied with the markers moved.
  scene.Press(d->m_apPalette[17], 2, 2);
  ExpectColorNear(d->m_pNewSwatch->m_cColor, zCColor(1, 0, 0, 1), "palette");
  // The swatch is opaque, so picking it also raises the alpha from 64 / 255 to 1 and moves the
  // marker to row 255.
  EXPECT_EQ(scene.Marker(d->m_pAlphaMarker), zCInt2(272, 255));

  EXPECT_EQ(d->m_pOldSwatch->m_cColor, opening);
  EXPECT_EQ(d->m_cOpeningColor, opening);
  ExpectColorNear(d->m_cColor, zCColor(1, 0, 0, 1), "current");
}

TEST(zCColorPickWindow, OkReportsTheChoiceAndCancelTheOpeningColourThenTheDialogIsQueued) {
  const struct {
    const char* button;
    zCColor reported;
  } cases[] = {{"Ok", {1, 0, 0, 1}}, {"Cancel", {0, 0, 1, 1}}};
  for (const auto& c : cases) {
    zSColorPickScene scene;
    zCColorPickWindow* d = scene.m_pDialog;
    scene.BindResult();
    d->SetColor(zCColor(0, 0, 1, 1));
    // The current colour now differs from the opening blue, so the two buttons must report
    // different colours.
    zSColorPickScene::Type(d->m_pHexField, "ff0000");
    zCUIWindow* button = nullptr;
    // The buttons are found by their titles among the dialog's children. The end of the sibling
    // list is tested with IsEnd and not by comparing with null.
    for (zCUIWindow* p = d->GetFirstChild(); !zCUIWindow::IsEnd(p); p = p->m_pNextSibling)
      if (p->m_sTitle.Equals(zCStringView::FromSz(c.button))) button = p;
    ASSERT_NE(button, nullptr) << c.button;
    zSUIActionEvent click{button, 1};
    button->OnAction(&click);
    // Exactly one report is expected, so neither SetColor nor the confirmed text may have called
    // the listener before the button did.
    ASSERT_EQ(scene.m_aResults.size(), 1u) << c.button;
    EXPECT_EQ(scene.m_aResults[0], c.reported) << c.button;
    EXPECT_EQ(d->m_cColor, c.reported) << c.button;
    // The dialog is queued and not deleted on the spot, which is why its colour could still be
    // read after the click. The count is asserted before the first entry is indexed.
    ASSERT_EQ(scene.m_oManager.m_apDeleteQueue.GetCount(), 1u) << c.button;
    EXPECT_EQ(scene.m_oManager.m_apDeleteQueue[0], d) << c.button << ": the top modal window is queued";
  }
}
