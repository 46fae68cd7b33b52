// Off-screen icons and indicators: placement against the screen edges, pulse, fade, ping, hover and
// click reports after the UI pass, tool-tip sides, the gauge split and the arrow's angle.

#include "game/hud/zVhOffscreenIcon.h"

#include "engine/scene3d/zCamera.h"
#include "game/hud/zVhHudPlacement.h"
#include "zVhHudWidgetScreen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An icon of 64 x 64 in the back layer, with its six pictures.
struct IconScreen : zSVhHudWidgetScreen {
  // The index carries the meaning: the tests below expect 0 for the enabled background, 1 for it
  // hovered, 3 for disabled and hovered, 4 for the enabled emblem and 5 for the disabled one.
  zSVhTestTexture m_aoPictures[6];
  zCVhOffscreenIcon* m_pIcon = zCVhOffscreenIcon::New();
  // The raw size of 64 holds until the first Update, which sets the size from the pulse. Tests
  // that place or draw the icon without updating it therefore count with 64. Sounds go to the
  // listener so that they can be compared as text.
  IconScreen() {
    zCUIWindow::SetParent(m_pIcon, m_oHud.GetLayer("BackLayer"_zl));
    m_pIcon->SetSizeRaw(64, 64);
    m_pIcon->m_pHudManager = &m_oHud;
    m_pIcon->m_pSounds = &m_oListener;
    for (int i = 0; i < 6; ++i) m_aoPictures[i].Into(m_pIcon->m_arPictures[i]);
  }
  zCInt2 At() const { return zCInt2(m_pIcon->GetX(), m_pIcon->GetY()); }
  void Run(zFloat fSeconds, zFloat dt = 0.01f) {
    // Stopping half a step early keeps the rounding error of the summed time from adding or losing
    // a frame: Run(0.5f) makes 50 steps of 0.01.
    for (zFloat t = 0.0f; t < fSeconds - dt * 0.5f; t += dt) m_pIcon->Update(zSTimePair{dt, t});
  }
};

// With these two elements changed, the clip w of a point is its z instead of 1, so a point at z =
// 0 gets w = 0 and a plain perspective division would fail.
zCMatrix4 ClipWFromDepth() {
  zCMatrix4 m = zCMatrix4::Identity;
  m[11] = 1.0f;
  m[15] = 0.0f;
  return m;
}

}  // namespace

TEST(zVhOffscreenIcon, ThePlacementKeepsTheIconClearOfTheEdgesAndTheBottomConsole) {
  IconScreen screen;
  // Positions are the icon's top left corner. The origin maps to pixel 960, 540, and half of 64
  // taken off gives 928, 508. At the bottom, 1080 - 109.5 - 64 = 906.5 is cut to 906; at the top,
  // 16.5 is cut to 16. The point behind has x = 0.5, mirrored to -0.5, which is pixel 480 and so
  // 448.
  struct Case {
    zCVec3 point;
    zCInt2 at;
    bool edge;
  };
  const Case cases[] = {
      {zCVec3(2, 0, 0), zCInt2(1856, 508), true},   // its right side on the screen's right edge
      {zCVec3(0, -5, 0), zCInt2(928, 906), true},   // 146 x 0.75 above the bottom
      {zCVec3(0, 5, 0), zCInt2(928, 16), true},     // 22 x 0.75 below the top
      {zCVec3(0, 0, 0), zCInt2(928, 508), false},   // straight ahead: centred
      {zCVec3(0.5f, 0, 3), zCInt2(448, 508), false},  // behind: mirrored before the clamp
  };
  // One icon serves all the cases, so the last two also show that a placement clears the edge flag
  // set by an earlier one.
  for (const Case& c : cases) {
    screen.m_pIcon->PlaceAtScreenPoint(c.point, zCMatrix4::Identity, 1920.0f, 1080.0f);
    EXPECT_EQ(screen.At(), c.at) << c.point.m_fX << " " << c.point.m_fY << " " << c.point.m_fZ;
    EXPECT_EQ(screen.m_pIcon->m_bAtEdge, c.edge) << c.point.m_fX << " " << c.point.m_fY;
  }
  // Here w is 0. The x of 3 still has to send the icon to the right edge, 1920 - 64 = 1856.
  screen.m_pIcon->PlaceAtScreenPoint(zCVec3(3, 1, 0), ClipWFromDepth(), 1920.0f, 1080.0f);
  EXPECT_TRUE(screen.m_pIcon->m_bAtEdge) << "a point on the camera plane is off screen";
  EXPECT_EQ(screen.At().m_iX, 1856) << "on the side of its direction, at a finite place";
}

TEST(zVhOffscreenIcon, PlacedThroughACameraItUsesTheCamerasViewProjectionForTheScreen) {
  IconScreen screen;
  // A camera whose view is the inverse of its projection for 1920 x 1080: the identity overall.
  zCCamera camera;
  // Since view and projection cancel out, world points act as clip points and the results of the
  // previous test can be expected again. This holds only if the projection is made for the same
  // 1920 x 1080 that the icon uses.
  zCMatrix4 projection, view;
  camera.GetProjectionMatrix(1920, 1080, false, projection);
  zCMatrix4::Invert(projection, view);
  camera.SetViewMatrix(view);
  screen.m_pIcon->PlaceAtWorldPoint(zCVec3(2, 0, 0), camera);
  EXPECT_EQ(screen.At(), zCInt2(1856, 508));
  EXPECT_TRUE(screen.m_pIcon->m_bAtEdge);
  screen.m_pIcon->PlaceAtWorldPoint(zCVec3(0, 0, 0), camera);
  EXPECT_EQ(screen.At(), zCInt2(928, 508));
  EXPECT_FALSE(screen.m_pIcon->m_bAtEdge);
}

TEST(zVhOffscreenIcon, TheValueShowsRoundedUpByOneAndTheCountWithItsCross) {
  IconScreen screen;
  // The value is rounded to the nearest whole number and then raised by one: 2.3 gives 2 and shows
  // "3", 0.6 gives 1 and shows "2". A value or count of zero draws no text at all, and the value
  // comes before the count.
  struct Case {
    zFloat value;
    zUInt32 count;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {2.3f, 0, {"3"}}, {0.0f, 0, {}}, {0.0f, 1, {"x1"}}, {0.6f, 12, {"2", "x12"}},
  };
  for (const Case& c : cases) {
    screen.m_pIcon->m_fValue = c.value;
    screen.m_pIcon->m_uCount = c.count;
    EXPECT_EQ(zSVhDrawn(*screen.m_pIcon).Texts(), c.texts) << c.value << " " << c.count;
  }
}

TEST(zVhOffscreenIcon, TheBackgroundFollowsHoverAndEnabledWithItsEmblemLayout) {
  IconScreen screen;
  screen.m_pIcon->SetPosition(500, 500);
  // Draws afresh on each call, so it sees the state set just before it. Textures are compared by
  // address, in drawing order: background, then emblem.
  auto textures = [&] { return zSVhDrawn(*screen.m_pIcon).Textures(); };
  auto tex = [&](int i) { return static_cast<const void*>(&screen.m_aoPictures[i].m_oTexture); };
  screen.m_pIcon->m_bEnabled = true;
  EXPECT_EQ(textures(), (std::vector<const void*>{tex(0), tex(4)}));
  // The hover state comes from a UI pass with the mouse inside the icon, which spans 500 to 564.
  // It stays set for the disabled checks that follow, hence picture 3 there.
  screen.Mouse(520, 520);
  ASSERT_TRUE(screen.m_pIcon->IsHovered());
  EXPECT_EQ(textures(), (std::vector<const void*>{tex(1), tex(4)}));
  screen.m_pIcon->m_bEnabled = false;
  const zSVhDrawn drawn(*screen.m_pIcon);
  EXPECT_EQ(drawn.Textures(), (std::vector<const void*>{tex(3), tex(5)}));
  // The disabled emblem: left at 0.3125 W, top at 0.25 H, side 0.375 H.
  const zS2dQuad& emblem = drawn.Quads(1).m_aQuads[0];
  // The quads are laid out from an origin of 100, 200, not from the icon's position: 100 + 0.3125
  // x 64 = 120, 200 + 0.25 x 64 = 216, and the side is 0.375 x 64 = 24.
  EXPECT_EQ(emblem.m_fX0, 120.0f);
  EXPECT_EQ(emblem.m_fY0, 216.0f);
  EXPECT_EQ(emblem.m_fX1 - emblem.m_fX0, 24.0f);
  EXPECT_EQ(drawn.Quads(0).m_aQuads[0].m_cColor.m_fA, 0.0f) << "the icon's own opacity, 0 until it fades in";

  // Picture 3 is the background in use while the icon is disabled and hovered. Emblem 5 is still
  // set, so the empty list shows that the emblem depends on its background.
  screen.m_pIcon->m_arPictures[3].Release();
  EXPECT_TRUE(textures().empty()) << "no background: no emblem either";
}

TEST(zVhOffscreenIcon, PingsComeEveryScaledIntervalAndNeverWithoutAScale) {
  IconScreen screen;
  screen.m_pIcon->m_fValueScale = 20.0f;
  screen.m_pIcon->m_fValue = 10.0f;
  std::vector<zFloat> pings;
  const zFloat dt = 0.01f;
  for (int frame = 1; frame <= 500; ++frame) {
    screen.m_pIcon->Update(zSTimePair{dt, 0.0f});
    // A ping assigns exactly 1 to the countdown and the next Update lowers it, so the exact
    // comparison finds each ping in its own frame and only once.
    if (screen.m_pIcon->m_fPingCountdown == 1.0f) pings.push_back(zFloat(frame) * dt);
  }
  ASSERT_EQ(pings.size(), 3u);
  // Pings fall on whole frames, so the interval may be off by a frame; the tolerance is one and a
  // half.
  EXPECT_NEAR(pings[1] - pings[0], 1.6f, 0.015f) << "10 / 20 x 2.8 + 0.2";
  EXPECT_NEAR(pings[2] - pings[1], 1.6f, 0.015f);

  IconScreen silent;
  silent.Run(5.0f);
  EXPECT_EQ(silent.m_pIcon->m_fPingCountdown, 0.0f) << "scale 0: the first countdown runs out, no ping after";
}

// The fade-out flag keeps its default here. Opacity falls by 1 per second, so half a second leaves
// 0.5. The second run goes past the full second, to 1.1, to show that opacity stops at exactly 0
// and that the icon then hides itself.
TEST(zVhOffscreenIcon, OnScreenItFadesOutAndHidesWhileAtTheEdgeItStaysFull) {
  for (bool bEdge : {false, true}) {
    IconScreen screen;
    screen.m_pIcon->SetVisible(true, true);
    screen.m_pIcon->m_fOwnOpacity = 1.0f;
    // Update reads this flag without working it out again; placement sets it, and no placement
    // runs here, so the value holds for the whole test.
    screen.m_pIcon->m_bAtEdge = bEdge;
    screen.Run(0.5f);
    EXPECT_NEAR(screen.m_pIcon->m_fOwnOpacity, bEdge ? 1.0f : 0.5f, 1e-4f) << bEdge;
    screen.Run(0.6f);
    EXPECT_EQ(screen.m_pIcon->m_fOwnOpacity, bEdge ? 1.0f : 0.0f) << bEdge;
    EXPECT_EQ(screen.m_pIcon->IsVisible(), bEdge) << bEdge;
  }
}

// The factor is 1 plus the pulse timer, which falls from 1 to 0 in a second. After one frame it is
// 1.99, and 95.52 is cut to 95. Halfway the test allows one pixel, because the summed steps may
// land just below 72 before the cut. The last run passes the end, so the timer must stop at 0.
TEST(zVhOffscreenIcon, ANewIconShrinksFromTwiceItsSizeToItsSizeInItsFirstSecond) {
  IconScreen screen;
  screen.Run(0.01f);
  EXPECT_EQ(screen.m_pIcon->GetWidth(), 95) << "48 x 1.99";
  screen.Run(0.49f);
  EXPECT_NEAR(screen.m_pIcon->GetWidth(), 72, 1) << "48 x 1.5";
  screen.Run(0.6f);
  EXPECT_EQ(zCInt2(screen.m_pIcon->GetWidth(), screen.m_pIcon->GetHeight()), zCInt2(48, 48));
  EXPECT_EQ(screen.m_pIcon->m_fPulseTimer, 0.0f);
}

TEST(zVhOffscreenIcon, HoverAndClickReachTheOwnerAfterTheUiPassAndTheSoundPlaysOnce) {
  IconScreen screen;
  screen.m_pIcon->SetPosition(500, 500);
  screen.m_pIcon->m_pOnHover = &screen.m_oListener.m_oHover;
  screen.m_pIcon->m_pOnClick = &screen.m_oListener.m_oClick;
  screen.Mouse(520, 520);
  // Reads the raw list because Heard() also lets the waiting reports through, as the single pass
  // before each later check shows. The sound is immediate; the owner's call is not.
  EXPECT_EQ(screen.m_oListener.m_aSeen, std::vector<std::string>{"sound eUI_Button_Hover"}) << "the call waits";
  screen.Mouse(521, 520);
  EXPECT_EQ(screen.Heard(), (std::vector<std::string>{"sound eUI_Button_Hover", "hover in"}));
  // The last two arguments are the left and right button, 'p' for pressed and 'r' for released.
  // The click is reported on the press, without waiting for the release.
  screen.Mouse(521, 520, 'p');
  EXPECT_EQ(screen.Heard(), std::vector<std::string>{"click"});
  screen.Mouse(521, 520, 'r', 'p');
  EXPECT_TRUE(screen.Heard().empty()) << "the right button does not click";
  zCVhControlSettings swapped;
  swapped.m_bInvertMouseButton = true;
  screen.m_pIcon->m_pControls = &swapped;
  // Also releases the right button, still down from the earlier step, so that the next step is a
  // new press.
  screen.Mouse(521, 520, 'p', 'r');
  EXPECT_TRUE(screen.Heard().empty()) << "swapped: the left one no longer clicks";
  screen.Mouse(521, 520, 'r', 'p');
  EXPECT_EQ(screen.Heard(), std::vector<std::string>{"click"});
  screen.Mouse(10, 10);
  EXPECT_EQ(screen.Heard(), std::vector<std::string>{"hover out"});
}

TEST(zVhOffscreenIcon, TheToolTipOpensOnTheSideOfTheScreenCentre) {
  IconScreen screen;
  zCUIWindow* pTip = zNewUIWindow();
  zCUIWindow::SetParent(pTip, screen.m_pDesktop);
  // Automatic sizing is turned off so that the tip keeps 200 x 100, on which the expected
  // positions rest.
  pTip->SetAutoWidth(false);
  pTip->SetAutoHeight(false);
  pTip->SetSizeRaw(200, 100);
  screen.m_pIcon->m_pToolTip = pTip;
  screen.m_pIcon->SetSizeRaw(48, 48);
  struct Case {
    zCInt2 icon;
    zCInt2 tip;
  };
  // The tip touches the icon on the chosen side and shares its other coordinate: 10 + 48 = 58 to
  // the right or below, 1850 - 200 = 1650 to the left, 1000 - 100 = 900 above. The icon at 900, 10
  // has its centre 36 pixels left of the screen's centre but 506 above it, so the vertical side
  // wins.
  const Case cases[] = {
      {zCInt2(10, 400), zCInt2(58, 400)},     // near the left edge: to its right
      {zCInt2(900, 10), zCInt2(900, 58)},     // near the top, vertical dominant: below
      {zCInt2(1850, 600), zCInt2(1650, 600)}, // near the right edge: to its left
      {zCInt2(900, 1000), zCInt2(900, 900)},  // near the bottom: above
  };
  for (const Case& c : cases) {
    screen.m_pIcon->SetPosition(c.icon);
    screen.Mouse(c.icon.m_iX + 5, c.icon.m_iY + 5);
    EXPECT_TRUE(pTip->IsVisible());
    EXPECT_EQ(zCInt2(pTip->GetX(), pTip->GetY()), c.tip) << c.icon.m_iX << " " << c.icon.m_iY;
    // Moves the mouse off the icon, so that the next case starts with a new entry.
    screen.Mouse(5, 1075);
  }
}

namespace {

// An indicator made by the manager: a 64 x 64 icon over a 64 x 100 gauge, with an arrow of 32.
struct IndicatorScreen : zSVhHudWidgetScreen {
  zSVhTestTexture m_oIcon{64, 64}, m_oFull{64, 100}, m_oEmpty{64, 100}, m_oArrow{32, 32};
  zCTResourceRef<zCTexture> m_rIcon, m_rFull, m_rEmpty, m_rArrow;
  zCVhOffscreenIndicator* m_pIndicator;
  IndicatorScreen() {
    m_oIcon.Into(m_rIcon);
    m_oFull.Into(m_rFull);
    m_oEmpty.Into(m_rEmpty);
    m_oArrow.Into(m_rArrow);
    m_pIndicator = m_oHud.CreateOffscreenIndicator(m_rIcon, m_rFull, &m_rEmpty);
  }
  // The body runs before members and base are destroyed, so the manager is still there to delete
  // the indicator, and the references are released while their textures exist.
  ~IndicatorScreen() {
    m_oHud.DeleteOffscreenIndicator(m_pIndicator);
    for (auto* r : {&m_rIcon, &m_rFull, &m_rEmpty, &m_rArrow}) r->Release();
  }
};

}  // namespace

TEST(zVhOffscreenIndicator, ShownAgainItRestartsTransparentAndShrinksFromThreeTimesItsSize) {
  IndicatorScreen screen;
  zCVhOffscreenIndicator& ind = *screen.m_pIndicator;
  EXPECT_EQ(zCInt2(ind.GetWidth(), ind.GetHeight()), zCInt2(48, 48)) << "the icon picture at the UI scale";
  ind.m_bFadeOut = false;
  ind.SetVisible(true, true);
  // One and a half seconds let the first appearance finish, so the values after hiding and showing
  // again can only come from a restart.
  for (int i = 0; i < 150; ++i) ind.Update(zSTimePair{0.01f, 0.0f});
  ind.SetVisible(false, true);
  ind.SetVisible(true, true);
  EXPECT_EQ(ind.m_fOwnOpacity, 0.0f);
  EXPECT_EQ(ind.m_fPulseTimer, 1.0f);
  ind.Update(zSTimePair{0.01f, 0.0f});
  // The factor is 1 plus twice the timer: at 0.99 it is 2.98, and 143.04 is cut to 143.
  EXPECT_EQ(ind.GetWidth(), 143) << "48 x 2.98";
  for (int i = 0; i < 100; ++i) ind.Update(zSTimePair{0.01f, 0.0f});
  EXPECT_EQ(zCInt2(ind.GetWidth(), ind.GetHeight()), zCInt2(48, 48));
  EXPECT_EQ(ind.m_fOwnOpacity, 1.0f);
}

TEST(zVhOffscreenIndicator, EntryAndLeaveReachTheOwnerAfterTheUiPass) {
  IndicatorScreen screen;
  zCVhOffscreenIndicator& ind = *screen.m_pIndicator;
  ind.SetVisible(true, true);
  ind.SetPosition(300, 300);
  ind.m_pOnHover = &screen.m_oListener.m_oHover;
  screen.Mouse(310, 310);
  // A second move inside the indicator must add nothing: the entry is reported once, not on each
  // mouse move.
  screen.Mouse(311, 310);
  EXPECT_EQ(screen.Heard(), std::vector<std::string>{"hover in"}) << "once per entry, and no sound";
  screen.Mouse(10, 10);
  EXPECT_EQ(screen.Heard(), std::vector<std::string>{"hover out"});
}

TEST(zVhOffscreenIndicator, TheGaugeSplitsAtTheFillFraction) {
  IndicatorScreen screen;
  zCVhOffscreenIndicator& ind = *screen.m_pIndicator;
  ind.SetSizeRaw(40, 80);
  // Without a running pulse the set size of 40 x 80 is drawn as it is.
  ind.m_fPulseTimer = 0.0f;
  ind.m_fFillFraction = 0.5f;
  const zSVhDrawn half(ind);
  ASSERT_EQ(half.Textures(), (std::vector<const void*>{&screen.m_oFull.m_oTexture, &screen.m_oEmpty.m_oTexture,
                                                       &screen.m_oIcon.m_oTexture}));
  // The full picture covers the upper part. From the drawing origin at 200, half of 80 puts the
  // split at 240. Elements 1 and 5 of the UV array are the top and bottom v, so both pictures are
  // cut at the split and not squeezed into their halves.
  const zS2dQuad& top = half.Quads(0).m_aQuads[0];
  const zS2dQuad& bottom = half.Quads(1).m_aQuads[0];
  EXPECT_EQ(top.m_fY0, 200.0f);
  EXPECT_EQ(top.m_fY1, 240.0f);
  EXPECT_FLOAT_EQ(top.m_afUv[5], 0.5f) << "the full picture's upper half";
  EXPECT_EQ(bottom.m_fY0, 240.0f);
  EXPECT_EQ(bottom.m_fY1, 280.0f);
  EXPECT_FLOAT_EQ(bottom.m_afUv[1], 0.5f) << "the empty picture's lower half";
  EXPECT_FLOAT_EQ(bottom.m_afUv[5], 1.0f);
  EXPECT_EQ(screen.m_oFull.m_oTexture.m_eUvClampMode, 1u) << "clamped before drawing";

  // With the gauge full, the empty part has no height and its quad is left out.
  ind.m_fFillFraction = 1.0f;
  EXPECT_EQ(zSVhDrawn(ind).Textures(), (std::vector<const void*>{&screen.m_oFull.m_oTexture, &screen.m_oIcon.m_oTexture}));
}

TEST(zVhOffscreenIndicator, TheArrowPointsAtThePointAndStaysFiniteAtTheCentre) {
  IndicatorScreen screen;
  zCVhOffscreenIndicator& ind = *screen.m_pIndicator;
  ind.AttachArrow(screen.m_rArrow);
  ASSERT_NE(ind.m_pArrow, nullptr);
  // The arrow is a sibling of the indicator, not its child, so its position is in the parent's
  // coordinates and placement has to move both.
  EXPECT_EQ(ind.m_pArrow->GetParent(), ind.GetParent());
  EXPECT_EQ(ind.m_pArrow->GetWidth(), 24) << "32 at the UI scale";
  const zFloat pi = 3.14159265f;
  struct Case {
    zCVec3 point;
    zFloat angle;
  };
  // Angles start at straight up and grow anticlockwise: up is 0, left is a quarter turn, right is
  // three quarters. The centre has no direction, and the expected answer there is the quarter
  // turn.
  const Case cases[] = {{zCVec3(2, 0, 0), 3 * pi / 2}, {zCVec3(0, 2, 0), 0.0f}, {zCVec3(-2, 0, 0), pi / 2},
                        {zCVec3(0, 0, 0), pi / 2}};
  for (const Case& c : cases) {
    ind.PlaceAtScreenPoint(c.point, zCMatrix4::Identity, 1920.0f, 1080.0f);
    EXPECT_NEAR(ind.m_pArrow->m_fAngle, c.angle, 1e-5f) << c.point.m_fX << " " << c.point.m_fY;
    EXPECT_TRUE(std::isfinite(ind.m_pArrow->m_fAngle));
  }
  // At the centre the arrow sits on the indicator.
  EXPECT_EQ(zCInt2(ind.m_pArrow->GetX(), ind.m_pArrow->GetY()), zCInt2(948, 528));
  EXPECT_FALSE(ind.m_bAtEdge);
  ind.PlaceAtScreenPoint(zCVec3(2, 0, 0), zCMatrix4::Identity, 1920.0f, 1080.0f);
  EXPECT_TRUE(ind.m_bAtEdge);
  // 984 is half the screen width plus half the indicator's 48, and 2 is the point's x.
  EXPECT_NEAR(ind.m_fEdgeScale, std::sqrt(960.0f / 984.0f / 2.0f), 1e-5f);
  EXPECT_EQ(ind.GetX() + 48, 1920) << "the whole indicator stays on screen";
  EXPECT_LT(ind.m_pArrow->GetX() + 24, ind.GetX() + 1) << "the arrow on the side of the centre";
}

TEST(zVhOffscreenIndicator, AParentThatDeletesTheArrowFirstLeavesTheIndicatorNothingToDeleteTwice) {
  zSVhTestTexture arrow;
  zCTResourceRef<zCTexture> rArrow;
  arrow.Into(rArrow);
  zCUIWindow* pParent = zNewUIWindow();
  zCVhOffscreenIndicator* pIndicator = zCVhOffscreenIndicator::New();
  zCUIWindow::SetParent(pIndicator, pParent);
  // BringToFront moves the indicator behind the arrow in the child list. Deleting the parent then
  // destroys the arrow first, and the indicator's destructor must notice that it is gone. The
  // ASSERT confirms this order, without which the test would prove nothing.
  pIndicator->AttachArrow(rArrow);
  // The indicator now comes after its arrow in the parent's list.
  pIndicator->BringToFront();
  ASSERT_EQ(pParent->GetFirstChild(), pIndicator->m_pArrow);
  delete pParent;
  // The remaining use is rArrow's own; a second release by the indicator would have brought the
  // count to 0.
  EXPECT_EQ(arrow.m_oTexture.GetUseCount(), 1u) << "the arrow let its picture go once";
  rArrow.Release();
}
