// A floating tip raised by a track key over a 1280 x 720 desktop drawn by the GL module with the
// sample root's pictures: the tip's panel shows in the HUD's front layer, centred near the top,
// while the box is shown, and is gone once it has closed.

#include "engine/render/zRenderSettings.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhPicturesGlScene.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackMessageGo.h"

#include <gtest/gtest.h>

#include <vector>

class zVhTrackMessageGl : public zCVhPicturesGlScene {
 protected:
  zVhTrackMessageGl() : zCVhPicturesGlScene(1280, 720) {}
  void SetUp() override {
    zCVhPicturesGlScene::SetUp();
    zResetRenderSettings();
    zLoadStaticResources();
  }
  void TearDown() override {
    m_oRun.m_oMessageBoxManager.Clear();
    m_oRun.m_oHudManager.Unload();
    m_oRun.m_oHudManager.DestroyLayers();
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }
  // The panel's fade in or out runs its course.
  void EndFades() {
    const zSTimePair frame{0.5f, 0.0f};
    m_pDesktop->m_oFrameCallbacks.Invoke(&frame);
  }
  // Whether the pixel differs from the untouched background in the screen's lower part.
  bool Drawn(int x, int y) const { return UiPixel(x, y) != UiPixel(640, 600); }
  zCVhRunManager m_oRun;
};

TEST_F(zVhTrackMessageGl, ATipKeyPassedShowsItsFloatingPanelNearTheTopUntilItCloses) {
  m_oRun.m_oHudManager.m_bReadsCursorFile = false;
  m_oRun.m_oHudManager.CreateLayers(m_pDesktop);
  m_oRun.m_oHudManager.Load(nullptr, nullptr);
  m_oRun.m_oMessageBoxManager.m_pRunManager = &m_oRun;
  m_oRun.m_oMessageBoxManager.m_pHudManager = &m_oRun.m_oHudManager;
  zCVhRunTrack track;
  track.m_pRunManager = &m_oRun;
  zCVhTrackMessageScreenGo tip;
  tip.SetPosition(zCVec3(0.0f, 0.0f, 10.0f));
  tip.m_iMessageId = zCVhTrackMessageScreenGo::kTip;
  tip.m_fMsgTimer = 6.0f;
  track.m_apMessageScreens.Append(&tip);

  track.Advance(9.0f, zSTimePair{0.1f, 0.0f});
  m_oRun.m_oMessageBoxManager.Update(zSTimePair{0.1f, 0.0f});
  DrawUiFrame();
  EXPECT_FALSE(Drawn(640, 148)) << "not reached yet";

  track.Advance(10.0f, zSTimePair{0.1f, 0.0f});
  m_oRun.m_oMessageBoxManager.Update(zSTimePair{0.1f, 0.0f});
  EndFades();
  DrawUiFrame();
  // At a UI scale of 0.5 the panel is 382 x 116, its top at 90, centred: x 449 to 831.
  EXPECT_TRUE(Drawn(819, 190)) << "the panel's lower right";
  EXPECT_TRUE(Drawn(460, 100));
  EXPECT_FALSE(Drawn(440, 148)) << "left of the panel";
  EXPECT_FALSE(Drawn(640, 80)) << "above it";
  EXPECT_FALSE(Drawn(640, 215)) << "below it";

  m_oRun.m_oMessageBoxManager.Update(zSTimePair{6.0f, 0.0f});
  EXPECT_TRUE(tip.IsClosed());
  m_oRun.m_oMessageBoxManager.Update(zSTimePair{0.1f, 0.0f});
  EndFades();
  DrawUiFrame();
  EXPECT_FALSE(Drawn(819, 190)) << "closed and gone";
  track.m_apMessageScreens.Clear();
}
