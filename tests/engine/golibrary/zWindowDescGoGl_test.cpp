// The window description object while its scene plays, drawn by the GL module into a real window:
// the panel comes and goes with the object's visibility, fades in over its show/hide time, and no
// element window outlives the panel.

#include "engine/golibrary/zWindowDescGo.h"

#include "engine/golibrary/zLogicTestWorld.h"
#include "engine/ui/zUIGlTestScene.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Each test gets one window description object in a test world, its root element filled by a red
// button, so one pixel at the screen centre tells a missing, half faded or complete panel apart.
// SetUp counts the desktop's children before adding the object, and later checks compare against
// that count. The tests drive the panel through visibility, the world's start and stop, or a
// hosting window, and move the fade on by stepping the UI manager themselves.
constexpr int kPanelWidth = 160;
constexpr int kPanelHeight = 120;
constexpr std::array<int, 3> kBackground{51, 51, 51};

// Goes down into the children even where the parent has no window, so a child window left behind
// under a bare parent is still found.
void ExpectNoWindowIn(const zC2dElementDesc& desc) {
  EXPECT_FALSE(desc.HasWindow());
  for (const zC2dElementDesc* child : desc.m_apChildren) ExpectNoWindowIn(*child);
}

}  // namespace

class zWindowDescGoGl : public zCUIGlTestScene {
 protected:
  zWindowDescGoGl() : zCUIGlTestScene(kPanelWidth, kPanelHeight) {}
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zPrepareGameClasses<zIImmaterialGo, zC2dElementDesc, zC2dButtonDesc, zC2dWindowDescGo, zCUILayoutWindow,
                        zC2dWindowDescWindow>();
    zResetRenderSettings();
    // A fatal failure inside a helper returns only from that helper; the wrapper ends SetUp as
    // well, before the desktop is used.
    ASSERT_NO_FATAL_FAILURE(OpenUiScene());
    // The tool tip label lives on the desktop too.
    m_iDesktopChildren = ChildCount();

    m_pObject = m_oWorld.world.Add<zC2dWindowDescGo>("Panel", 0);
    // The middle quarter of the screen, filled by a red button.
    zC2dElementDesc& root = m_pObject->m_oRootElement;
    // On the 160 by 120 screen the root covers x 40 to 120 and y 30 to 90, so the sampled pixel at
    // 80, 60 lies inside it.
    root.m_fPosX = root.m_fPosY = 0.25f;
    root.m_fSizeX = root.m_fSizeY = 0.5f;
    constexpr zUInt32 side = 8;
    zTestMakeGlTexture(m_hRed, side, side, std::vector<zUInt32>(side * side, 0xFF0000FFu), false);
    auto* button = new (zC2dButtonDesc::GetStaticMetaClass()->Alloc()) zC2dButtonDesc();
    m_pButton = button;
    // Writes through m_pButton, so it has to come after the assignment above.
    BindRed();
    button->m_fPosX = button->m_fPosY = 0.0f;
    button->m_fSizeX = button->m_fSizeY = 1.0f;
    root.AddChild(button);
  }
  void TearDown() override {
    // The world ends while the desktop still exists, because a test may finish with its panel
    // shown; the picture's handle is released before the scene closes.
    zTestEndWorld(m_oWorld.world);
    m_hRed.Release();
    CloseUiScene();
  }

  // By hand: the reference names no file. Taking the panel down gives the picture back, so it is
  // bound again before each showing.
  void BindRed() { m_pButton->m_rPicture.GetHandle() = m_hRed.Peek(); }
  void Show() {
    BindRed();
    m_pObject->SetVisible(true);
  }
  int ChildCount() const {
    return int(m_pDesktop->m_oChildren.m_uCount);
  }
  // Draws first, so the pixel reflects the state at the time of the call and not an earlier frame.
  std::array<int, 3> PanelPixel() {
    DrawUiFrame();
    return UiPixel(kPanelWidth / 2, kPanelHeight / 2);
  }
  void Step(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_manager.FrameStep(&time);
  }

  zSLogicTestWorld m_oWorld;
  zC2dWindowDescGo* m_pObject = nullptr;
  zC2dButtonDesc* m_pButton = nullptr;
  zCResourceHandle m_hRed;
  int m_iDesktopChildren = 0;
};

TEST_F(zWindowDescGoGl, ShowingDuringPlayBuildsAFreshPanelThatFadesInAndHidingOrStoppingRemovesIt) {
  // What a panel shows once it is fully in, with no fade at all.
  m_pObject->m_fShowHideTime = 0.0f;
  m_oWorld.Start();
  ASSERT_NE(m_pObject->m_oRootElement.m_pWindow, nullptr) << "a visible object builds its panel at start";
  const std::array<int, 3> shown = PanelPixel();
  EXPECT_EQ(shown, (std::array<int, 3>{255, 0, 0})) << "with no show/hide time the panel appears at once";

  m_pObject->SetVisible(false);
  ExpectNoWindowIn(m_pObject->m_oRootElement);
  EXPECT_EQ(ChildCount(), m_iDesktopChildren);
  EXPECT_EQ(PanelPixel(), kBackground);

  m_pObject->m_fShowHideTime = 0.5f;
  Show();
  zCUIWindow* panel = m_pObject->m_oRootElement.m_pWindow;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ChildCount(), m_iDesktopChildren + 1);
  EXPECT_EQ(PanelPixel(), kBackground) << "the fade starts from nothing";
  Step(0.25f);
  const std::array<int, 3> half = PanelPixel();
  EXPECT_NE(half, kBackground);
  // Only the two ends of the fade are pinned: at 0.25 of 0.5 seconds the colour must differ from
  // both, whatever the exact blend.
  EXPECT_NE(half, shown);
  Step(0.25f);
  EXPECT_EQ(PanelPixel(), shown) << "in full at the end of the show/hide time";

  m_pObject->SetVisible(true);
  EXPECT_EQ(m_pObject->m_oRootElement.m_pWindow, panel) << "showing a shown panel builds nothing";

  m_oWorld.world.scene.Stop();
  ExpectNoWindowIn(m_pObject->m_oRootElement);
  EXPECT_EQ(ChildCount(), m_iDesktopChildren);
}

TEST_F(zWindowDescGoGl, VisibilityOutsidePlayChangesOnlyTheFlagAndAHiddenObjectStartsWithoutAPanel) {
  m_pObject->SetVisible(false);
  EXPECT_FALSE(m_pObject->IsVisible());
  m_pObject->SetVisible(true);
  EXPECT_TRUE(m_pObject->IsVisible());
  EXPECT_EQ(m_pObject->m_oRootElement.m_pWindow, nullptr);
  EXPECT_EQ(ChildCount(), m_iDesktopChildren);

  // The flag is true at this point, and the start must still turn it off.
  m_pObject->bVisibleOnStart = false;
  m_oWorld.Start();
  EXPECT_FALSE(m_pObject->IsVisible());
  EXPECT_EQ(m_pObject->m_oRootElement.m_pWindow, nullptr);
  Show();
  EXPECT_NE(m_pObject->m_oRootElement.m_pWindow, nullptr);
}

TEST_F(zWindowDescGoGl, DestroyingTheHostingWindowDuringPlayLeavesNoElementWindowOfTheObject) {
  m_oWorld.Start();
  ASSERT_NE(m_pObject->m_oRootElement.m_pWindow, nullptr);
  auto* hosting = new (zC2dWindowDescWindow::GetStaticMetaClass()->Alloc()) zC2dWindowDescWindow();
  // The hosting window has no parent and the panel was built without it, so the windows can only
  // be reached through this pointer, not as its children.
  hosting->m_pHostedObject = m_pObject;
  zDeleteInstance(*hosting->GetMetaClass(), hosting);
  ExpectNoWindowIn(m_pObject->m_oRootElement);
  EXPECT_EQ(ChildCount(), m_iDesktopChildren);
  EXPECT_EQ(PanelPixel(), kBackground);

  // The panel went without a visibility call, so the object is hidden first to make the showing a
  // real change.
  m_pObject->SetVisible(false);
  m_pObject->m_fShowHideTime = 0.0f;
  Show();
  EXPECT_EQ(PanelPixel(), (std::array<int, 3>{255, 0, 0})) << "the object shows a panel again";
}

// The world is never started here, so the object builds no panel itself and the test builds the
// tree under the hosting window.
TEST_F(zWindowDescGoGl, TheHostingWindowLaysTheHostedTreeOutAgainWhenItIsLaidOut) {
  auto* hosting = new (zC2dWindowDescWindow::GetStaticMetaClass()->Alloc()) zC2dWindowDescWindow();
  zCUIWindow::SetParent(hosting, m_pDesktop);
  hosting->SetSize(200, 100);
  hosting->m_pHostedObject = m_pObject;
  zC2dElementDesc& root = m_pObject->m_oRootElement;
  root.BuildWindows(hosting);
  m_pObject->RefreshTree();
  ASSERT_NE(root.GetWindow(), nullptr);
  // Half of the hosting width of 200; the button takes the full width of the root, so it is 100
  // too.
  EXPECT_EQ(root.GetWindow()->GetWidth(), 100);
  zCUIWindow* button = root.m_apChildren[0]->GetWindow();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetWidth(), 100);

  root.m_fSizeX = 0.25f;
  // Changing the size field is followed by a layout of the hosting window alone: 0.25 of 200 gives
  // 50 for the root and its button.
  hosting->Relayout();
  EXPECT_EQ(root.GetWindow()->GetWidth(), 50);
  EXPECT_EQ(button->GetWidth(), 50) << "the children follow the root";

  zDeleteInstance(*hosting->GetMetaClass(), hosting);
  ExpectNoWindowIn(root);
}
