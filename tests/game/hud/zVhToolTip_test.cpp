// Tool-tip zones: where they place their tip on each pointer move, the clamp to the screen, and
// the fades and hover listeners as the pointer and the zone's visibility change.

#include "game/hud/zVhToolTip.h"

#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"

#include <gtest/gtest.h>

namespace {

// Counts the hover calls of one zone. A test with two zones gives each its own counter, so that it
// can tell which zone was entered or left.
struct HoverCount {
  int m_iBegin = 0, m_iEnd = 0;
  void Begin(zSUIEvent* e) {
    EXPECT_NE(e->m_pWindow, nullptr);
    ++m_iBegin;
  }
  void End(zSUIEvent*) { ++m_iEnd; }
};

// A 400 x 300 screen with a full-screen front layer for the tips and elements with zones on a back one.
struct ZoneScene {
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCUIWindow* m_pBack = zNewUIWindow();
  zCUIWindow* m_pFront = zNewUIWindow();

  ZoneScene() {
    m_pDesktop->SetSize(400, 300);
    for (zCUIWindow* layer : {m_pBack, m_pFront}) {
      zCUIWindow::SetParent(layer, m_pDesktop);
      layer->SetPosition(0, 0);
      layer->SetSizeRaw(400, 300);
      // Without margins and with the fixed layout, the positions the tests set are screen
      // positions, which the expected numbers rely on.
      layer->SetMargins(0);
      layer->m_pLayout = &zUIFixedLayout;
    }
    // The front layer covers the whole screen; if it took the mouse, the pointer would not reach
    // the zones on the back layer.
    m_pFront->SetTakesMouse(false);
  }
  // An element with a zone filling it, and a hidden tip of the size on the front layer.
  zCVhToolTipZone* AddZone(zInt32 x, zInt32 y, zInt32 w, zInt32 h, zInt32 tipW, zInt32 tipH, HoverCount& count,
                           zCUIWindow** ppElement = nullptr) {
    zCUIWindow* element = zNewUIWindow();
    zCUIWindow::SetParent(element, m_pBack);
    element->SetPosition(x, y);
    element->SetSizeRaw(w, h);
    element->SetMargins(0);
    element->m_pLayout = &zUIFixedLayout;
    zCVhToolTipZone* zone = zCVhToolTipZone::New();
    zCUIWindow::SetParent(zone, element);
    // The zone sits at the element's origin with its size, so x, y, w and h also describe the zone
    // on the screen.
    zone->SetPosition(0, 0);
    zone->SetSizeRaw(w, h);
    zCVhToolTip* tip = zCVhToolTip::New();
    zCUIWindow::SetParent(tip, m_pFront);
    // Sized as the builders size them, not to their (empty) content.
    tip->SetAutoWidth(false);
    tip->SetAutoHeight(false);
    tip->SetSizeRaw(tipW, tipH);
    tip->SetVisible(false, true);
    zone->SetToolTip(tip);
    // The listeners keep a pointer to the caller's counter, not a copy, so the test reads the
    // counts directly.
    zone->m_oOnHoverBegin.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&HoverCount::Begin>(&count));
    zone->m_oOnHoverEnd.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&HoverCount::End>(&count));
    if (ppElement) *ppElement = element;
    return zone;
  }
  // Sends a pointer move through the manager as real input would go, with a zeroed mouse state.
  void Move(zInt32 x, zInt32 y) {
    const zSUIMouseState state{};
    m_oManager.DispatchMouse(m_pDesktop, x, y, &state);
  }
};

zCInt2 TipAt(const zCVhToolTipZone* zone) { return zCInt2(zone->m_pToolTip->GetX(), zone->m_pToolTip->GetY()); }

// The zone covers x 100 to 150 and y 100 to 120, and the tip is 60 x 30. Above gives y = 100 - 30
// = 70, Left gives x = 100 - 60 = 40, and Right starts at 150. Placements tied to a corner ignore
// the second move, the others follow the pointer on one axis or both. The value 9 gives the same
// result as AtCursor.
TEST(zVhToolTipZone, EachPlacementPutsTheTipFromTheZoneAndThePointer) {
  struct Case {
    zCVhToolTipZone::EPlacement placement;
    zCInt2 first, second;  // after pointer moves to (110, 105), then (120, 110)
  };
  using Z = zCVhToolTipZone;
  const Case cases[] = {
      {Z::AtCursor, {110, 105}, {120, 110}}, {Z::AboveLeft, {100, 70}, {100, 70}},
      {Z::AboveRight, {150, 70}, {150, 70}}, {Z::Above, {110, 70}, {120, 70}},
      {Z::Below, {110, 120}, {120, 120}},    {Z::Right, {150, 105}, {150, 110}},
      {Z::Left, {40, 105}, {40, 110}},       {Z::RightTop, {150, 100}, {150, 100}},
      {Z::EPlacement(9), {110, 105}, {120, 110}},
  };
  for (const Case& c : cases) {
    ZoneScene scene;
    HoverCount count;
    zCVhToolTipZone* zone = scene.AddZone(100, 100, 50, 20, 60, 30, count);
    zone->SetPlacement(c.placement);
    scene.Move(110, 105);
    EXPECT_EQ(TipAt(zone), c.first) << "placement " << c.placement;
    EXPECT_TRUE(zone->m_pToolTip->IsVisible());
    scene.Move(120, 110);
    EXPECT_EQ(TipAt(zone), c.second) << "placement " << c.placement;
    // The second move stays inside the zone: the tip is placed again, but the listener is not
    // called again.
    EXPECT_EQ(count.m_iBegin, 1) << "one entry";
  }
}

// Right of the zone means x = 350 + 40 = 390. A 60-pixel tip would end at 450, so it is pulled
// back to 400 - 60 = 340. A 500-pixel tip would land at -100, and the left edge wins with 0.
TEST(zVhToolTipZone, TheTipIsKeptOnTheScreenTopLeftWinning) {
  struct Case {
    zInt32 tipWidth;
    zInt32 x;
  };
  for (const Case& c : {Case{60, 340}, Case{500, 0}}) {
    ZoneScene scene;
    HoverCount count;
    zCVhToolTipZone* zone = scene.AddZone(350, 100, 40, 20, c.tipWidth, 30, count);
    zone->SetPlacement(zCVhToolTipZone::Right);
    scene.Move(360, 105);
    EXPECT_EQ(zone->m_pToolTip->GetX(), c.x) << "tip width " << c.tipWidth;
  }
}

TEST(zVhToolTipZone, HidingTheZoneEndsTheHoverOnceAndHidingTheElementDoesNotReachIt) {
  {
    ZoneScene scene;
    HoverCount count;
    zCVhToolTipZone* zone = scene.AddZone(100, 100, 50, 20, 60, 30, count);
    scene.Move(110, 105);
    zone->SetVisible(false, true);
    EXPECT_FALSE(zone->m_pToolTip->IsVisible());
    // One move over the hidden zone and one far from it: neither may end the hover a second time.
    scene.Move(111, 105);
    scene.Move(300, 250);
    EXPECT_EQ(count.m_iEnd, 1);
  }
  {
    ZoneScene scene;
    HoverCount count;
    zCUIWindow* element = nullptr;
    zCVhToolTipZone* zone = scene.AddZone(100, 100, 50, 20, 60, 30, count, &element);
    scene.Move(110, 105);
    // Hiding the parent leaves the zone's own visible flag set and sends no end, so code that
    // hides an element must not count on the listener.
    element->SetVisible(false, true);
    EXPECT_EQ(count.m_iEnd, 0);
    EXPECT_TRUE(zone->IsVisible());
  }
}

// The zones touch at x = 150, so one move leaves the first and enters the second. Both visible
// flags change in that same dispatch, with no time step between.
TEST(zVhToolTipZone, MovingToANeighbourFadesOneTipOutAndTheOtherIn) {
  ZoneScene scene;
  HoverCount a, b;
  zCVhToolTipZone* left = scene.AddZone(100, 100, 50, 20, 60, 30, a);
  zCVhToolTipZone* right = scene.AddZone(150, 100, 50, 20, 60, 30, b);
  scene.Move(110, 105);
  scene.Move(160, 105);
  EXPECT_FALSE(left->m_pToolTip->IsVisible());
  EXPECT_TRUE(right->m_pToolTip->IsVisible());
  EXPECT_EQ(a.m_iEnd, 1);
  EXPECT_EQ(b.m_iBegin, 1);
  EXPECT_EQ(b.m_iEnd, 0);
}

// The tip is a plain local without a parent or desktop, so these values come from its constructor
// alone.
TEST(zVhToolTip, NeverTakesTheMouseAndFadesInATenthOfASecond) {
  zCVhToolTip tip;
  EXPECT_FALSE(tip.TakesMouse());
  EXPECT_EQ(tip.m_fFadeDuration, 0.1f);
  EXPECT_EQ(tip.m_iSliceLeft, 8);
  EXPECT_EQ(tip.m_iSliceBottom, 24);
}

}  // namespace
