// The drag handle, the blink picture and the action indicator.

#include "game/hud/zVhBlinkPicture.h"

#include "zVhHudWidgetScreen.h"

#include <gtest/gtest.h>

namespace {

// A handle of 100 x 40 at (200, 300) of the back layer, with its three pictures; each drag the
// listener hears is kept.
struct HandleScreen : zSVhHudWidgetScreen {
  zSVhTestTexture m_oNormal, m_oDisabled, m_oHovered;
  zCTResourceRef<zCTexture> m_rNormal, m_rDisabled, m_rHovered;
  zCVh2dHandle* m_pHandle;
  std::vector<zCInt2> m_aDrags;
  HandleScreen() {
    // The three pictures are separate textures, so a test can tell by the texture's address which
    // one the handle draws.
    m_oNormal.Into(m_rNormal);
    m_oDisabled.Into(m_rDisabled);
    m_oHovered.Into(m_rHovered);
    m_pHandle = m_oHud.Create2dHandle(m_rNormal, m_rDisabled, m_rHovered);
    m_pHandle->SetVisible(true, true);
    m_pHandle->SetPosition(200, 300);
    m_pHandle->SetSizeRaw(100, 40);
    // The callback keeps this screen's address, so the screen has to stay where it was built for
    // as long as the handle can fire.
    m_pHandle->m_oOnDrag.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&HandleScreen::OnDrag>(this));
  }
  ~HandleScreen() {
    // The textures are members of this same struct, so the references are let go here, before
    // either of them is destroyed.
    for (auto* r : {&m_rNormal, &m_rDisabled, &m_rHovered}) r->Release();
  }
  void OnDrag(zSUIEvent* pEvent) {
    EXPECT_EQ(pEvent->m_pWindow, m_pHandle);
    // Positions are kept as the event gives them, relative to the handle: the pointer at (600,
    // 700) over a handle at (200, 300) is stored as (400, 400).
    m_aDrags.push_back(zCInt2(pEvent->m_iX, pEvent->m_iY));
  }
};

}  // namespace

TEST(zVh2dHandle, ADragThatLeavesTheHandleKeepsFiringWhileTheButtonIsHeld) {
  HandleScreen screen;
  // The handle covers x 200 to 300 and y 300 to 340, so the press lands 10 pixels inside its
  // corner.
  screen.Mouse(210, 310, 'p');
  EXPECT_TRUE(screen.m_pHandle->m_bDragging);
  EXPECT_EQ(screen.m_oUi.m_pCapture, screen.m_pHandle) << "the pointer is taken";
  EXPECT_TRUE(screen.m_aDrags.empty()) << "no move yet";
  screen.Mouse(220, 310, 'd');
  screen.Mouse(600, 700, 'd');
  // This has to be an ASSERT, because the next line reads the second element.
  ASSERT_EQ(screen.m_aDrags.size(), 2u);
  EXPECT_EQ(screen.m_aDrags[1], zCInt2(400, 400)) << "relative to the handle, far outside it";
  // Unlike the event, the handle's own drag position is in screen coordinates: (600, 700), not
  // (400, 400).
  EXPECT_EQ(zCInt2(screen.m_pHandle->m_iDragX, screen.m_pHandle->m_iDragY), zCInt2(600, 700));
  // The manager's poll keeps the pointer over the HUD while the handle is held.
  screen.m_oHud.Update(zSTimePair{0.016f, 0.0f});
  EXPECT_TRUE(screen.m_oHud.m_bCursorSeenOverWindow);
  screen.Mouse(600, 700, 'r');
  EXPECT_FALSE(screen.m_pHandle->m_bDragging);
  EXPECT_EQ(screen.m_oUi.m_pCapture, nullptr);
  // A move after the release must add no drag, so the count stays at 2; the following update then
  // drops the flag that the held handle kept set.
  screen.Mouse(610, 700, '-');
  EXPECT_EQ(screen.m_aDrags.size(), 2u);
  screen.m_oHud.Update(zSTimePair{0.016f, 0.0f});
  EXPECT_FALSE(screen.m_oHud.m_bCursorSeenOverWindow);
}

TEST(zVh2dHandle, ADisabledOrLockedHandleDrawsItsDisabledPictureAndNeverFires) {
  for (bool bLocked : {false, true}) {
    HandleScreen screen;
    if (bLocked)
      screen.m_pHandle->SetBlocked(true);
    else
      screen.m_pHandle->SetEnabled(false);
    // The hover flag is forced on so that the hovered picture has a claim too; the disabled one
    // must still win.
    screen.m_pHandle->m_bHovered = true;
    EXPECT_EQ(zSVhDrawn(*screen.m_pHandle).Textures(), std::vector<const void*>{&screen.m_oDisabled.m_oTexture});
    // The drag is set up by hand, without a press, so that the held move routed below meets a
    // handle that believes it is being dragged.
    screen.m_pHandle->m_bDragging = true;
    screen.m_pHandle->m_iDragStartX = 0;
    // Routed to it as a captured window would be.
    const zSUIMouseState held = UILeft('d');
    screen.m_pHandle->RouteMouse(50, 20, &held);
    EXPECT_TRUE(screen.m_aDrags.empty()) << bLocked;
  }
  // The counterpart on a fresh, enabled handle: the normal picture at rest and the hovered one
  // once the pointer is inside.
  HandleScreen screen;
  EXPECT_EQ(zSVhDrawn(*screen.m_pHandle).Textures(), std::vector<const void*>{&screen.m_oNormal.m_oTexture});
  screen.Mouse(210, 310);
  EXPECT_EQ(zSVhDrawn(*screen.m_pHandle).Textures(), std::vector<const void*>{&screen.m_oHovered.m_oTexture});
}

namespace {

struct BlinkScreen : zSVhHudWidgetScreen {
  zSVhTestTexture m_oLit, m_oUnlit;
  zCTResourceRef<zCTexture> m_rLit, m_rUnlit;
  zCVhBlinkPicture* m_pPicture = zCVhBlinkPicture::New();
  BlinkScreen() {
    m_oLit.Into(m_rLit);
    m_oUnlit.Into(m_rUnlit);
    zCUIWindow::SetParent(m_pPicture, m_oHud.GetLayer("MidLayer"_zl));
    m_pPicture->SetSizeRaw(32, 32);
    m_pPicture->AttachToHud(&m_oHud);
    m_pPicture->SetPicture(zCVhBlinkPicture::Lit, m_rLit);
    m_pPicture->SetPicture(zCVhBlinkPicture::Unlit, m_rUnlit);
  }
  ~BlinkScreen() {
    m_rLit.Release();
    m_rUnlit.Release();
  }
  // The frame callbacks of the root for that long.
  void Frames(zFloat fSeconds) {
    const zSTimePair step{0.01f, 0.0f};
    // Adding a half rounds to the nearest step count: 0.5 seconds gives 50.5, cut to 50 steps.
    // Without it a product just below a whole number would lose a frame.
    for (int i = 0; i < int(fSeconds * 100.0f + 0.5f); ++i) m_pDesktop->CallListeners(&step);
  }
  // The alpha of the picture drawn over the shown one, or -1 when none is.
  zFloat OverlayAlpha() {
    const zSVhDrawn drawn(*m_pPicture);
    // The shown picture is always the first texture, so fewer than two means no overlay. The -1
    // lies outside the alpha range and can't be mistaken for an overlay drawn at alpha 0.
    if (drawn.Textures().size() < 2) return -1.0f;
    return drawn.Quads(1).m_aQuads[0].m_cColor.m_fA;
  }
};

}  // namespace

TEST(zVhBlinkPicture, AStartedBlinkShowsTheOtherPictureFromNothingToFullAndBackInOnePeriod) {
  BlinkScreen screen;
  EXPECT_EQ(zSVhDrawn(*screen.m_pPicture).Textures(), std::vector<const void*>{&screen.m_oUnlit.m_oTexture});
  screen.m_pPicture->StartBlinking();
  EXPECT_EQ(zSVhDrawn(*screen.m_pPicture).Textures(),
            (std::vector<const void*>{&screen.m_oUnlit.m_oTexture, &screen.m_oLit.m_oTexture}));
  // The overlay is already drawn at the start of the blink, only fully transparent, so this is
  // near 0 and not -1.
  EXPECT_NEAR(screen.OverlayAlpha(), 0.0f, 1e-5f);
  screen.Frames(0.5f);
  EXPECT_NEAR(screen.OverlayAlpha(), 1.0f, 1e-4f);
  // A second start in mid-blink must keep the phase; a restart would put the alpha back to 0.
  screen.m_pPicture->StartBlinking();
  EXPECT_NEAR(screen.OverlayAlpha(), 1.0f, 1e-4f) << "starting a blinking picture changes nothing";
  // With the 50 steps before, this completes one second, the whole period.
  screen.Frames(0.5f);
  EXPECT_NEAR(screen.OverlayAlpha(), 0.0f, 1e-4f);
  // This changes the picture underneath while the blink goes on; only StopBlinking below removes
  // the overlay.
  screen.m_pPicture->SetLit();
  EXPECT_EQ(zSVhDrawn(*screen.m_pPicture).Textures()[0], &screen.m_oLit.m_oTexture);
  screen.m_pPicture->StopBlinking();
  EXPECT_EQ(screen.OverlayAlpha(), -1.0f);
}

TEST(zVhBlinkPicture, ItsToolTipOpensAboveItsTopRightAndGoesWhenItHides) {
  BlinkScreen screen;
  zCUIWindow* pTip = zNewUIWindow();
  zCUIWindow::SetParent(pTip, screen.m_pDesktop);
  // Automatic sizing is turned off so that the 100 x 50 set next holds; the expected position
  // depends on that height.
  pTip->SetAutoWidth(false);
  pTip->SetAutoHeight(false);
  pTip->SetSizeRaw(100, 50);
  screen.m_pPicture->m_pToolTip = pTip;
  screen.m_pPicture->SetPosition(400, 300);
  screen.Mouse(410, 310);
  EXPECT_TRUE(screen.m_oHud.m_bCursorSeenOverWindow);
  EXPECT_TRUE(pTip->IsVisible());
  // The left edge is the picture's right edge, 400 + 32 = 432, and the top is the picture's top
  // less the tip's height, 300 - 50 = 250.
  EXPECT_EQ(zCInt2(pTip->GetX(), pTip->GetY()), zCInt2(432, 250));
  // The pointer has not moved, so it is the hiding alone that must take the tip away.
  screen.m_pPicture->SetVisible(false, true);
  EXPECT_FALSE(pTip->IsVisible());
}

namespace {

struct ActionScreen : zSVhHudWidgetScreen {
  zSVhTestTexture m_aoPictures[4];
  zCTResourceRef<zCTexture> m_arPictures[4];
  zCVhActionIndicator* m_pIndicator = zCVhActionIndicator::New();
  ActionScreen() {
    zCUIWindow::SetParent(m_pIndicator, m_oHud.GetLayer("BackLayer"_zl));
    m_pIndicator->SetHudManager(&m_oHud);
    for (zUInt32 i = 0; i < 4; ++i) {
      m_aoPictures[i].Into(m_arPictures[i]);
      m_pIndicator->SetPicture(i, m_arPictures[i]);
    }
  }
  ~ActionScreen() {
    for (auto& r : m_arPictures) r.Release();
  }
  const void* Tex(int i) const { return &m_aoPictures[i].m_oTexture; }
};

}  // namespace

TEST(zVhActionIndicator, TheProgressPictureChangesAtHalfAndNoProgressShowsOnlyTheBase) {
  ActionScreen screen;
  EXPECT_FALSE(screen.m_pIndicator->TakesMouse());
  EXPECT_EQ(screen.m_aoPictures[1].m_oTexture.m_eUvClampMode, 1u) << "clamped when set";
  struct Case {
    zFloat progress;
    std::vector<const void*> drawn;
  };
  // Picture 1 is drawn first, then the progress picture (3 at 0.4, 2 at 0.6), then the base,
  // picture 0, on top. The 0.0 case comes after the others on the same indicator, so it also shows
  // that the progress pictures go away again.
  const Case cases[] = {
      {0.4f, {screen.Tex(1), screen.Tex(3), screen.Tex(0)}},
      {0.6f, {screen.Tex(1), screen.Tex(2), screen.Tex(0)}},
      {0.0f, {screen.Tex(0)}},
  };
  for (const Case& c : cases) {
    screen.m_pIndicator->SetProgress(c.progress);
    EXPECT_EQ(zSVhDrawn(*screen.m_pIndicator).Textures(), c.drawn) << c.progress;
  }
  // The loop left the progress at 0, which draws the base alone, so it is set again to have a
  // second texture to look at.
  screen.m_pIndicator->SetProgress(0.6f);
  const zSVhDrawn drawn(*screen.m_pIndicator);
  EXPECT_EQ(drawn.Quads(1).m_aQuads[0].m_cColor, zCColor(0.0f, 1.0f, 0.9294f, 1.0f)) << "cyan";
}

TEST(zVhActionIndicator, ShownItPopsFromThreeTimesItsSizeToItsSizeInAQuarterSecond) {
  ActionScreen screen;
  zCVhActionIndicator& ind = *screen.m_pIndicator;
  // Hidden first, so that the next call is a real change from hidden to shown, which is what
  // starts the pop.
  ind.SetVisible(false, true);
  ind.SetVisible(true, true);
  EXPECT_EQ(ind.m_fPopTimer, 0.25f);
  EXPECT_EQ(ind.m_fOwnOpacity, 0.0f);
  // A step of no time applies the starting size without using up the timer.
  ind.Animate(zSTimePair{0.0f, 0.0f});
  EXPECT_EQ(ind.GetWidth(), 144) << "48 x 3";
  // Half the quarter second is gone: the factor is halfway from 3 to 1, so 48 x 2 = 96. The steps
  // 0.125 and 0.25 are exact in binary, which lets the opacity be compared exactly.
  ind.Animate(zSTimePair{0.125f, 0.0f});
  EXPECT_EQ(ind.GetWidth(), 96);
  EXPECT_EQ(ind.m_fOwnOpacity, 0.5f);
  ind.Animate(zSTimePair{0.125f, 0.0f});
  EXPECT_EQ(zCInt2(ind.GetWidth(), ind.GetHeight()), zCInt2(48, 48));
  EXPECT_EQ(ind.m_fOwnOpacity, 1.0f);
  // Time past the end of the pop must not shrink the indicator any further.
  ind.Animate(zSTimePair{0.1f, 0.0f});
  EXPECT_EQ(ind.GetWidth(), 48);
}
