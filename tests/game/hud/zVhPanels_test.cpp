// The HUD's building blocks: a layer's hit test and fall-through, the panel slide, the blink.

#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhPanelAnim.h"
#include "game/hud/zVhPanelBlink.h"
#include "game/hud/zVhWindowLayer.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 1280 x 720 desktop with a back and a front layer filling it.
struct LayerScene {
  // Members are built in declaration order, so the manager has to stand before the desktop, whose
  // initializer already calls it.
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCVhWindowLayer* m_pBack;
  zCVhWindowLayer* m_pFront;
  LayerScene() {
    // The desktop gets its size before any layer is fitted to it, and the back layer is added
    // before the front one, which then lies over it.
    m_pDesktop->SetSize(1280, 720);
    m_pBack = AddLayer();
    m_pFront = AddLayer();
  }
  zCVhWindowLayer* AddLayer() {
    zCVhWindowLayer* p = zNewChild<zCVhWindowLayer>(m_pDesktop);
    p->FitToParent();
    return p;
  }
  // A fixed child of the layer.
  static zCUIWindow* Place(zCUIWindow* pParent, zCUIWindow* pWindow, zInt32 x, zInt32 y, zInt32 w, zInt32 h) {
    pWindow->m_pLayout = &zUIFixedLayout;
    zCUIWindow::SetParent(pWindow, pParent);
    pWindow->SetPosition(x, y);
    pWindow->SetSizeRaw(w, h);
    return pWindow;
  }
};

// A press sets the pressed and the down flag together, as in the frame where the button goes down,
// not one where it is merely held.
zSUIMouseState LeftButton(bool bDown, bool bReleased) {
  zSUIMouseState state{};
  state.m_aButtons[0].m_bPressed = bDown;
  state.m_aButtons[0].m_bDown = bDown;
  state.m_aButtons[0].m_bReleased = bReleased;
  return state;
}

}  // namespace

// The layer's own rectangle does not count, only a visible child does. A child's left and top
// edges lie outside it and its right and bottom edges inside: for the child at 0, 0 of 1280 x 720,
// x must be in (0, 1280] and y in (0, 720].
TEST(zVhWindowLayer, ContainsOnlyWhereAVisibleChildLiesAndCountsTheRightAndBottomEdges) {
  LayerScene scene;
  zCVhWindowLayer& layer = *scene.m_pFront;
  ASSERT_EQ(layer.GetWidth(), 1280);
  ASSERT_EQ(layer.GetHeight(), 720);
  EXPECT_EQ(layer.m_iMarginLeft + layer.m_iMarginTop + layer.m_iMarginRight + layer.m_iMarginBottom, 0);
  EXPECT_FALSE(layer.ContainsPoint(640, 360)) << "no child at all";
  // A child covering the whole layer, and a hidden one in a corner.
  zCUIWindow* full = LayerScene::Place(&layer, zNewUIWindow(), 0, 0, 1280, 720);
  zCUIWindow* hidden = LayerScene::Place(&layer, zNewUIWindow(), 0, 0, 100, 100);
  // With both hidden, 50, 50, which lies under both, and 640, 360, which lies under the large one
  // alone, must miss.
  full->Hide();
  hidden->Hide();
  struct Case {
    zInt32 x, y;
    bool expected;
  };
  for (const Case& c : {Case{50, 50, false}, Case{640, 360, false}}) EXPECT_EQ(layer.ContainsPoint(c.x, c.y), c.expected);
  full->Show();
  for (const Case& c : {Case{0, 5, false}, Case{5, 0, false}, Case{1280, 720, true}, Case{1281, 720, false},
                        Case{640, 721, false}, Case{640, 360, true}}) {
    EXPECT_EQ(layer.ContainsPoint(c.x, c.y), c.expected) << c.x << ", " << c.y;
  }
}

// The point 150, 120 is inside the button, which spans 100 to 300 across and 100 to 150 down, and
// far from the front layer's child at 800, 400. The front layer does not contain it, so the
// dispatch has to go on to the layer behind.
TEST(zVhWindowLayer, AClickOnAnEmptyFrontLayerReachesAButtonOfTheBackLayer) {
  LayerScene scene;
  zCUIButton* button = zNewUIButton();
  LayerScene::Place(scene.m_pBack, button, 100, 100, 200, 50);
  // Something on the front layer elsewhere, so the layer is not simply empty.
  LayerScene::Place(scene.m_pFront, zNewUIWindow(), 800, 400, 100, 100);
  int clicks = 0;
  struct Counter {
    int* p;
    void OnAction(zSUIActionEvent*) { ++*p; }
  } counter{&clicks};
  button->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&Counter::OnAction>(&counter));
  const zSUIMouseState press = LeftButton(true, false), release = LeftButton(false, true);
  scene.m_oManager.DispatchMouse(scene.m_pDesktop, 150, 120, &press);
  scene.m_oManager.DispatchMouse(scene.m_pDesktop, 150, 120, &release);
  EXPECT_EQ(clicks, 1);
}

TEST(zVhWindowLayer, DrawsNothingOfItsOwn) {
  // The plain window draws its skin frame through the manager's defaults; a layer asks for
  // nothing, so a context without a module is never touched.
  zCVhWindowLayer layer;
  // There is no expectation: the test passes by returning, since reading through the null context
  // would be undefined and most likely crash.
  layer.Draw(nullptr);
}

namespace {

constexpr zSTimePair kFrame{1.0f / 60.0f, 0.0f};

// Progress runs from 0, open at the anchor 20, 40, to 1, closed and one extent away. With kDown
// and the extent 300 x 100 the closed panel sits at 20, 140.
zCVhPanelAnim BoardPanel(bool bStartOpen, zInt32 iDirection = zCVhPanelAnim::kDown) {
  zCVhPanelAnim anim;
  anim.Setup(bStartOpen, zCInt2(300, 100), 3.0f, zCInt2(20, 40), iDirection, 15.0f, 0.2f);
  return anim;
}

}  // namespace

TEST(zVhPanelAnim, SetupClosedPlacesThePanelOneExtentAway) {
  zCVhPanelAnim anim;
  const zCInt2 at = anim.Setup(false, zCInt2(300, 100), 3.0f, zCInt2(20, 40), zCVhPanelAnim::kDown, 15.0f, 0.2f);
  EXPECT_EQ(at, zCInt2(20, 140));
  EXPECT_EQ(anim.m_i2Position, at);
  EXPECT_TRUE(anim.IsClosed());
  EXPECT_FALSE(anim.IsOpen());
  EXPECT_FALSE(anim.m_bTargetOpen);
  EXPECT_EQ(anim.m_fSpeed, 0.0f);
}

TEST(zVhPanelAnim, AClosedBoardPanelOpensIn27FramesAt60PerSecond) {
  zCVhPanelAnim anim = BoardPanel(false);
  anim.m_bTargetOpen = true;
  int steps = 0;
  // The bound turns a panel that never arrives into a failed count instead of an endless loop.
  while (!anim.IsOpen() && steps < 100) {
    anim.Step(kFrame);
    ++steps;
  }
  // 27 frames are 0.45 seconds. At a steady speed of 3 the progress would fall from 1 to 0 in 20
  // frames; the rest goes to speeding up from zero and to braking.
  EXPECT_EQ(steps, 27);
  EXPECT_EQ(anim.m_i2Position, zCInt2(20, 40));
  EXPECT_EQ(anim.m_fSpeed, 0.0f) << "the clamp stops it";
  // At rest nothing moves any more.
  EXPECT_EQ(anim.Step(kFrame), zCInt2(20, 40));
}

TEST(zVhPanelAnim, AZeroTimeStepChangesNothing) {
  zCVhPanelAnim anim = BoardPanel(false);
  anim.m_bTargetOpen = true;
  for (int i = 0; i < 5; ++i) anim.Step(kFrame);
  const zFloat progress = anim.m_fProgress, speed = anim.m_fSpeed;
  const zCInt2 at = anim.m_i2Position;
  // The five steps above left the panel in mid-slide, so there is motion to lose. The second value
  // of the time pair is 1 and still nothing moves: the slide goes by the first value alone.
  EXPECT_EQ(anim.Step(zSTimePair{0.0f, 1.0f}), at);
  EXPECT_EQ(anim.m_fProgress, progress);
  EXPECT_EQ(anim.m_fSpeed, speed);
}

TEST(zVhPanelAnim, AFlippedTargetKeepsTheSpeedAndTurnsBack) {
  zCVhPanelAnim anim = BoardPanel(false);
  anim.m_bTargetOpen = true;
  for (int i = 0; i < 10; ++i) anim.Step(kFrame);
  const zFloat speed = anim.m_fSpeed, progress = anim.m_fProgress;
  ASSERT_LT(speed, 0.0f) << "opening lowers the progress";
  anim.m_bTargetOpen = false;
  EXPECT_EQ(anim.m_fSpeed, speed) << "writing the target alone changes no speed";
  // One frame of braking takes off only part of the speed that ten frames built up, so the speed
  // rises toward zero but stays negative and the progress still falls.
  anim.Step(kFrame);
  EXPECT_GT(anim.m_fSpeed, speed) << "it brakes";
  EXPECT_LT(anim.m_fProgress, progress) << "still moving the old way for now";
  int steps = 0;
  while (!anim.IsClosed() && steps < 200) {
    anim.Step(kFrame);
    ++steps;
  }
  EXPECT_TRUE(anim.IsClosed());
  EXPECT_EQ(anim.m_i2Position, zCInt2(20, 140));
}

// The offset is truncated before it is added to the anchor. Upward, 33.5 becomes 33 and 40 - 33
// gives 7, where truncating 40 - 33.5 would give 6. The unknown direction 7 behaves like kUp.
TEST(zVhPanelAnim, EachDirectionMovesByItsSideOfTheExtentTruncated) {
  struct Case {
    zInt32 direction;
    zCInt2 halfway;
  };
  // Progress 0.335: 100.5 across and 33.5 down, both truncated toward zero.
  for (const Case& c : {Case{zCVhPanelAnim::kUp, {20, 7}}, Case{zCVhPanelAnim::kDown, {20, 73}},
                        Case{zCVhPanelAnim::kRight, {120, 40}}, Case{zCVhPanelAnim::kLeft, {-80, 40}},
                        Case{7, {20, 7}}}) {
    zCVhPanelAnim anim = BoardPanel(true, c.direction);
    anim.m_fProgress = 0.335f;
    EXPECT_EQ(anim.ComputePosition(), c.halfway) << c.direction;
    // The panel started open, so its target is open; SnapClosed moves it to the other end without
    // touching that wish.
    anim.SnapClosed();
    EXPECT_TRUE(anim.IsClosed());
    EXPECT_TRUE(anim.m_bTargetOpen) << "snapping keeps the target";
    anim.SnapOpen();
    EXPECT_EQ(anim.m_i2Position, zCInt2(20, 40));
  }
}

TEST(zVhPanelAnim, SetHiddenAndSetShownSnapToTheirEndsAndPlaceThePanel) {
  zCVhPanelAnim anim = BoardPanel(true);
  anim.SetHidden();
  EXPECT_EQ(anim.m_fProgress, 1.0f);
  EXPECT_TRUE(anim.m_bClosed);
  EXPECT_FALSE(anim.m_bOpen);
  EXPECT_EQ(anim.m_i2Position, zCInt2(20, 140)) << "one extent down from the anchor";
  anim.SetShown();
  EXPECT_EQ(anim.m_fProgress, 0.0f);
  EXPECT_TRUE(anim.m_bOpen);
  EXPECT_FALSE(anim.m_bClosed);
  EXPECT_EQ(anim.m_i2Position, zCInt2(20, 40));
}

TEST(zVhPanelAnim, TheSettingsRoundTripAndACutInputFailsCleanly) {
  zCVhPanelAnim anim = BoardPanel(true);
  for (const zSTestFormat& format : kTestFormats) {
    zCVhPanelAnim loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(anim))) << format.pszName;
    EXPECT_EQ(loaded.m_fAnimSpeed, 3.0f);
    EXPECT_EQ(loaded.m_fAnimAcc, 15.0f);
    EXPECT_EQ(loaded.m_fBrakeDist, 0.2f);
    // Saving the loaded panel again and comparing the whole output also covers saved values that
    // the three checks above do not name.
    EXPECT_EQ(format.pfnSave(loaded), format.pfnSave(anim));
  }
  zExpectEveryCutFailsWithOneErrorLine(anim);
}

TEST(zVhPanelBlink, AQuarterSecondAtSpeedOneReachesTheTopAndOffChangesNothing) {
  zCVhPanelBlink blink;
  const zSTimePair quarter{0.25f, 0.0f};
  blink.Step(&quarter);
  EXPECT_EQ(blink.m_fBlinkValue, 0.0f) << "not blinking";
  EXPECT_EQ(blink.m_fPhase, 0.0f);
  blink.m_bBlinking = true;
  blink.Step(&quarter);
  // The values fit a wave around 0.5 with a period of one second: 1 after a quarter, back to 0.5
  // after a half. The quarter spent switched off did not count.
  EXPECT_NEAR(blink.m_fBlinkValue, 1.0f, 1e-6f);
  blink.Step(&quarter);
  EXPECT_NEAR(blink.m_fBlinkValue, 0.5f, 1e-6f);
}

TEST(zVhPanelBlink, GoingAwayUnlinksOnlyItsOwnPairEvenDuringTheCall) {
  // Both lists outlive the blinks connected to them.
  zCUIFrameCallbackList list;
  // Locals are destroyed in reverse order, so the second blink, declared after the lists, can
  // still unlink itself from a living list.
  zCUIFrameCallbackList racing;
  auto first = std::make_unique<zCVhPanelBlink>();
  zCVhPanelBlink second;
  first->m_bBlinking = second.m_bBlinking = true;
  first->Connect(list);
  second.Connect(list);
  const zSTimePair quarter{0.25f, 0.0f};
  list.Invoke(&quarter);
  EXPECT_NEAR(second.m_fBlinkValue, 1.0f, 1e-6f);
  first.reset();
  list.Invoke(&quarter);
  EXPECT_NEAR(second.m_fBlinkValue, 0.5f, 1e-6f) << "the other pair still runs";

  // A blink destroyed by the call before it in the same pass.
  struct Killer {
    std::unique_ptr<zCVhPanelBlink>* pVictim;
    void Run(const zSTimePair*) { pVictim->reset(); }
  };
  auto victim = std::make_unique<zCVhPanelBlink>();
  Killer killer{&victim};
  // The killer is added before its victim, so the victim is destroyed while the list is being
  // walked and just before its own turn.
  racing.Add(zCUIFrameCallbackList::Entry::Bind<&Killer::Run>(&killer));
  victim->m_bBlinking = true;
  victim->Connect(racing);
  second.Connect(racing);
  const zFloat before = second.m_fPhase;
  // The walk has to get past an entry that vanished under it, without calling it and without
  // losing the one behind it.
  racing.Invoke(&quarter);
  EXPECT_EQ(victim, nullptr);
  EXPECT_GT(second.m_fPhase, before) << "the pair after the removed one still ran";
  EXPECT_FALSE(second.m_oRegistration.GetList() == &list) << "it left the first list for the second";
}

TEST(zVhPanelBlink, ACopyTakesTheSettingsButNotTheRegistration) {
  zCUIFrameCallbackList list;
  zCVhPanelBlink blink;
  blink.m_fBlinkSpeed = 2.5f;
  blink.Connect(list);
  // The list goes on calling the original alone; a copy that should blink has to be connected by
  // itself.
  zCVhPanelBlink copy(blink);
  EXPECT_EQ(copy.m_fBlinkSpeed, 2.5f);
  EXPECT_FALSE(copy.m_oRegistration.IsConnected());
  for (const zSTestFormat& format : kTestFormats) {
    zCVhPanelBlink loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(blink))) << format.pszName;
    EXPECT_EQ(loaded.m_fBlinkSpeed, 2.5f);
  }
}
