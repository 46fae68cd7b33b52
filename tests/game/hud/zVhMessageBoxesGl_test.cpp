// Message boxes drawn by the GL module with the sample root's pictures over a 1280 x 720 desktop and
// read back: a floating message's panel fades in at its place near the top, its close button closes
// it, and it is gone once its time and its fade have passed.

#include "engine/ui/zUIWidgets.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhWindowLayer.h"
#include "tools/zSampleData.h"
#include "zVhPicturesGlScene.h"

#include <array>

namespace {

class zVhMessageBoxesGl : public zCVhPicturesGlScene {
 protected:
  zVhMessageBoxesGl() : zCVhPicturesGlScene(1280, 720) {}

  // Fades advance with the desktop's frame callbacks, while a box's own time advances in the
  // manager's Update. The test moves the two by hand and separately, so it has to step both to
  // follow a message.
  void StepFades(zFloat dt) {
    const zSTimePair frame{dt, 0.0f};
    m_pDesktop->m_oFrameCallbacks.Invoke(&frame);
  }
  // True when the pixel has the picture's full colour, give or take 3 in each channel for rounding
  // in the blend. A half-faded panel therefore counts as not shown.
  bool Shows(int x, int y, const char* pszStream) {
    const zSSamplePictureFamily& family = zSamplePictureFamilyOf(pszStream);
    const std::array<int, 3> pixel = UiPixel(x, y);
    for (int c = 0; c < 3; ++c)
      if (std::abs(pixel[c] - int(family.m_aColour[c])) > 3) return false;
    return true;
  }
};

constexpr const char* kFloating = "UI\\UI_InGame_Message_Floating.png";

TEST_F(zVhMessageBoxesGl, AFloatingPanelFadesInNearTheTopAndIsGoneAfterItsTimeAndFade) {
  zLoadStaticResources();
  {
    // The inner block makes sure that the manager and its boxes are destroyed before the static
    // resources are released.
    zCVhGameUiManager hud;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    hud.Load(nullptr, nullptr);
    zCVhMessageBoxManager boxes;
    boxes.m_pHudManager = &hud;
    zCVhMessageBox* box = boxes.AddFloatingMessage(zCTResourceRef<zCTexture>(), zCString(), true, 2.0f, 0.0f, false, true);
    ASSERT_NE(box->m_pPanel, nullptr);
    // 764 x 232 at the UI scale of 0.5, its top at 90, centred.
    EXPECT_EQ(box->m_pPanel->GetWidth(), 382);
    EXPECT_EQ(box->m_pPanel->GetHeight(), 116);
    // (1280 - 382) / 2 = 449. The panel thus covers x from 449 to 831 and y from 90 to 206, and
    // the pixels read below lie just inside or outside these edges.
    EXPECT_EQ(box->m_pPanel->GetX(), 449);
    EXPECT_EQ(box->m_pPanel->GetY(), 90);
    ASSERT_NE(box->m_pMoreButton, nullptr);
    EXPECT_EQ(box->m_pMoreButton->GetX(), 208);
    EXPECT_EQ(box->m_pMoreButton->GetWidth(), 128);
    DrawUiFrame();
    EXPECT_FALSE(Shows(819, 190, kFloating)) << "queued, hidden";

    // This update shows the box and already counts towards its 2 s.
    boxes.Update(zSTimePair{0.125f, 0.0f});
    DrawUiFrame();
    EXPECT_FALSE(Shows(819, 190, kFloating)) << "the fade has just begun";
    // Longer than the 0.2 s fade, so the panel is at full strength afterwards.
    StepFades(0.25f);
    DrawUiFrame();
    EXPECT_TRUE(Shows(819, 190, kFloating)) << "the panel's lower right";
    EXPECT_TRUE(Shows(460, 200, kFloating)) << "its lower left";
    EXPECT_FALSE(Shows(440, 190, kFloating)) << "left of it";
    EXPECT_FALSE(Shows(640, 80, kFloating)) << "above it";
    EXPECT_FALSE(Shows(640, 215, kFloating)) << "below it";

    // 0.125 + 1.75 = 1.875 s, just short of 2; the next 0.125 s reaches it exactly. These steps
    // have exact binary values, so no rounding shifts the moment.
    boxes.Update(zSTimePair{1.75f, 0.0f});
    EXPECT_FALSE(box->m_bClosing);
    boxes.Update(zSTimePair{0.125f, 0.0f});
    ASSERT_TRUE(box->m_bClosing) << "its 2 s are over";
    StepFades(0.1f);
    DrawUiFrame();
    EXPECT_FALSE(Shows(819, 190, kFloating)) << "fading: already dimmed";
    EXPECT_EQ(boxes.GetBoxes().GetCount(), 1u) << "0.125 s into its 0.2 s fade";
    // The closing update counted 0.125 s of the fade, and this one brings it to 0.25 s, past 0.2,
    // so the box is destroyed.
    boxes.Update(zSTimePair{0.125f, 0.0f});
    EXPECT_TRUE(boxes.GetBoxes().IsEmpty());
    StepFades(0.1f);
    DrawUiFrame();
    EXPECT_FALSE(Shows(819, 190, kFloating)) << "gone";

    // The close button closes a box that has no time of its own.
    zCVhMessageBox* waiting = boxes.AddFloatingMessage(zCTResourceRef<zCTexture>(), zCString(), false, 0.0f, 0.0f, false, true);
    EXPECT_EQ(waiting->m_pMoreButton, nullptr);
    ASSERT_NE(waiting->m_pCloseButton, nullptr);
    // A display time of 0 means no limit: 50 s pass and the box stays open.
    for (int i = 0; i < 5; ++i) boxes.Update(zSTimePair{10.0f, 0.0f});
    EXPECT_FALSE(waiting->m_bClosing);
    // No run here: the button clicks without the content library's sounds.
    waiting->m_pCloseButton->m_pSounds = zVhMenuSounds(nullptr);
    waiting->m_pCloseButton->Click();
    EXPECT_TRUE(waiting->m_bClosing);
    boxes.Update(zSTimePair{0.25f, 0.0f});
    EXPECT_TRUE(boxes.GetBoxes().IsEmpty());

    // Boxes go first, while the manager they point to still has its layers.
    boxes.Clear();
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

TEST_F(zVhMessageBoxesGl, TheInGameAndStoryPanelsSitLowCentredAtTheirBackgroundsSize) {
  zLoadStaticResources();
  {
    zCVhGameUiManager hud;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    hud.Load(nullptr, nullptr);
    zCVhMessageBoxManager boxes;
    boxes.m_pHudManager = &hud;
    zCVhMessageBox* inGame = boxes.AddInGameMessage(zCTResourceRef<zCTexture>(), zCString(), zCString(), 0.0f, 0.0f, false, true);
    zCVhMessageBox* story = boxes.AddStoryMessage(zCString(), 0.0f, 0.0f, false, true);
    // The panels have their place as soon as the boxes are added, with no Update. Centring gives
    // (1280 - 400) / 2 = 440 and (1280 - 415) / 2 = 432.5, cut to 432.
    struct Case {
      zCVhMessageBox* box;
      zInt32 x, y, w, h;
    } cases[] = {{inGame, 440, 496, 400, 120}, {story, 432, 576, 415, 106}};
    for (const Case& c : cases) {
      ASSERT_NE(c.box->m_pPanel, nullptr);
      EXPECT_EQ(c.box->m_pPanel->GetX(), c.x);
      EXPECT_EQ(c.box->m_pPanel->GetY(), c.y);
      EXPECT_EQ(c.box->m_pPanel->GetWidth(), c.w);
      EXPECT_EQ(c.box->m_pPanel->GetHeight(), c.h);
      EXPECT_EQ(c.box->m_pCloseButton, nullptr);
    }
    boxes.Clear();
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

}  // namespace
