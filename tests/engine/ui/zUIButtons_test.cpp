// Buttons: the click rule through the base routing, the handler before the action, the content
// size with an icon, and the handler slot itself.

#include "engine/render/zFont.h"
#include "engine/ui/zUIHandler.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "zTestRegistry.h"
#include "zUITestFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The mouse record of one frame: 'p' pressed, 'd' held, 'r' released, '-' up; left, then right.
zSUIMouseState UIButtonMouse(char left, char right) {
  // Drives buttons, picture buttons and check boxes with synthetic mouse frames and checks what
  // they report. A scene puts a button on a panel under a desktop, each frame goes through the
  // manager's DispatchMouse, and the shared log collects handler and action calls as letters in
  // the order they arrive. Tests of content size, the click tracker and the handler slot work on
  // those objects directly, without dispatching a mouse frame.
  zSUIMouseState state{};
  // A press also counts as held, whereas a release is neither pressed nor down. Any other letter
  // leaves the three flags false.
  auto set = [](zSUiMouseButton& b, char k) {
    b.m_bPressed = k == 'p';
    b.m_bDown = k == 'p' || k == 'd';
    b.m_bReleased = k == 'r';
  };
  set(state.m_aButtons[0], left);
  set(state.m_aButtons[1], right);
  return state;
}

// What a button reported, in order: 'h' its click handler, 'n' its action.
struct zSUIButtonLog {
  std::string m_sSeen;
  zCUIWindow* m_pSender = nullptr;
  void OnClick(zSUIEvent* e) {
    m_sSeen += 'h';
    m_pSender = e->m_pWindow;
  }
  void OnAction(zSUIActionEvent* e) {
    // An action whose flag is not 1 leaves a '?', which makes the comparison with the expected
    // letters fail.
    m_sSeen += e->m_bFlag == 1 ? 'n' : '?';
  }
};

struct zSUIButtonScene {
  // Declared before the desktop because the desktop's initializer calls it, and members are
  // initialized in declaration order.
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCUIWindow* m_pPanel = zNewUIWindow();
  zCUIButton* m_pButton = zNewUIButton();
  zSUIButtonLog m_oLog;

  zSUIButtonScene() {
    m_pDesktop->SetSize(400, 300);
    m_pPanel->m_pLayout = &zUIFixedLayout;
    zCUIWindow::SetParent(m_pPanel, m_pDesktop);
    m_pPanel->SetSizeRaw(400, 300);
    // Without margins the panel's inner area is its whole 400 x 300, so the button covers 10 to
    // 110 by 10 to 40 and pointer positions can be read straight off those numbers.
    m_pPanel->m_iMarginLeft = m_pPanel->m_iMarginRight = m_pPanel->m_iMarginTop = m_pPanel->m_iMarginBottom = 0;
    zCUIWindow::SetParent(m_pButton, m_pPanel);
    m_pButton->SetPosition(10, 10);
    m_pButton->SetSizeRaw(100, 30);
    // Both slots refer to this scene's own log, so a scene has to stay where it was built while
    // its button can still report.
    m_pButton->m_oClickHandler.Bind(&m_oLog, &zSUIButtonLog::OnClick);
    m_pButton->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSUIButtonLog::OnAction>(&m_oLog));
  }
  // A frame with the pointer over the button ('i') or away from it ('o').
  void Frame(char where, char left, char right = '-') {
    const zSUIMouseState state = UIButtonMouse(left, right);
    // (50, 20) lies on the button. (300, 200) misses it but is still on the panel, so leaving the
    // button does not mean leaving the desktop.
    const zInt32 x = where == 'i' ? 50 : 300, y = where == 'i' ? 20 : 200;
    m_oManager.DispatchMouse(m_pDesktop, x, y, &state);
  }
};

TEST(zUIButton, AClickIsAPressOnTheButtonAndAReleaseOverIt) {
  struct Case {
    const char* what;
    std::vector<std::string> frames;  // where, left, right
    const char* disable;              // "" none, "button", "panel"
    const char* seen;
  };
  // Together the rows say that the press must start on the button and the release must come over
  // it, while the path in between is free. With "ip-", "od-", "id-", "ir-" the pointer leaves and
  // comes back held, and still clicks. With "or-" the release falls outside, and the later "i--"
  // must not make up for it.
  const Case cases[] = {
      {"press, release", {"ip-", "ir-"}, "", "hn"},
      {"press, drag off, release outside, come back", {"ip-", "od-", "or-", "i--"}, "", ""},
      {"press, drag off, come back held, release", {"ip-", "od-", "id-", "ir-"}, "", "hn"},
      {"a release without a press", {"i--", "ir-"}, "", ""},
      {"the right button clicks too", {"i-p", "i-r"}, "", "hn"},
      {"a disabled button never reports", {"ip-", "ir-"}, "button", ""},
      {"nor one under a disabled ancestor", {"ip-", "ir-"}, "panel", ""},
  };
  for (const Case& c : cases) {
    // A new scene for each case, because a press left over from one row could turn the next row's
    // release into a click.
    zSUIButtonScene scene;
    if (std::string(c.disable) == "button") scene.m_pButton->m_bEnabled = 0;
    if (std::string(c.disable) == "panel") scene.m_pPanel->m_bEnabled = 0;
    for (const std::string& f : c.frames) scene.Frame(f[0], f[1], f[2]);
    EXPECT_EQ(scene.m_oLog.m_sSeen, c.seen) << c.what;
    if (!scene.m_oLog.m_sSeen.empty()) {
      EXPECT_EQ(scene.m_oLog.m_pSender, scene.m_pButton) << c.what;
    }
  }
}

TEST(zUIButton, TheTrackerKeepsThePressWhenThePointerLeaves) {
  zCUIClickTracker tracker;
  EXPECT_FALSE(tracker.OnMouse(UIButtonMouse('p', '-')));
  // This is the step for a pointer that leaves. It drops the armed and over states but keeps the
  // press, so coming back with the button still held can end in a click.
  tracker.Reset();
  EXPECT_EQ(tracker.m_bPressed, 1);
  EXPECT_EQ(tracker.m_bArmed, 0);
  EXPECT_EQ(tracker.m_bOver, 0);
  // The button is up here with no release reported, so the kept press must not count as a click.
  // Being over the button is noted all the same.
  EXPECT_FALSE(tracker.OnMouse(UIButtonMouse('-', '-'))) << "back over it, released elsewhere";
  EXPECT_EQ(tracker.m_bOver, 1);
}

void zUIButtonTestRegistry() {
  // Static, so the rows stay valid after this function returns.
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),
                                                 Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCTexture),
                                                 Z_META_ANNOUNCE(zCFont)};
  zBuildTestRegistry(kRows);
}

TEST(zUIButton, AnIconWidensTheContentByTheTextHeightAndFour) {
  zUIButtonTestRegistry();
  zSUITestFont font;
  // Measured with the font the buttons use, so the expected sizes follow the font instead of being
  // fixed numbers.
  const zCInt2 ok = zCFont::GetTextSizeInt("Ok"_zl, font.m_oFont, 1.0f, -1);
  zCTexture icon;
  zCResourceHandle iconHandle;
  iconHandle = &icon;
  struct Case {
    const char* title;
    bool icon;
    zInt32 width, height;
  };
  // The icon takes a square as high as the text plus 4, and the height does not change. An empty
  // title still has a line height of 10, so an icon alone gives 10 + 4 = 14 by 10, and neither
  // icon nor title gives 0 by 10.
  const Case cases[] = {
      {"Ok", false, ok.m_iX, ok.m_iY},
      {"Ok", true, ok.m_iX + ok.m_iY + 4, ok.m_iY},
      {"", true, 10 + 4, 10},
      {"", false, 0, 10},
  };
  for (const Case& c : cases) {
    zCUIButton* button = zNewUIButton();
    // The font is bound before the title is set, and the sizes are read right after SetTitle
    // without a layout pass in between.
    font.BindTo(button->m_rFont);
    if (c.icon) button->SetIcon(iconHandle);
    button->SetTitle(zCStringView::FromSz(c.title));
    EXPECT_EQ(button->m_iContentMinWidth, c.width) << c.title << c.icon;
    EXPECT_EQ(button->m_iContentMinHeight, c.height) << c.title << c.icon;
    // Deleted inside the loop, so no button outlives the font and the texture on this function's
    // stack.
    delete button;
  }
  // Released by hand while the texture it points to still exists.
  iconHandle.Release();
}

TEST(zUIPictureButton, ClickCallsTheHandlerAtTheCentreAndReportsNoAction) {
  zSUIButtonScene scene;
  zCUIPictureButton* button = zNewUIPictureButton();
  zCUIWindow::SetParent(button, scene.m_pPanel);
  // The odd width shows the rounding: the centre is 41 / 2 = 20 in whole pixels, and 20 / 2 = 10
  // down.
  button->SetSizeRaw(41, 20);
  struct Seen {
    // The start value of -1 differs from both expected coordinates, so a handler that was not
    // called shows up.
    zInt32 x = -1, y = -1;
    int actions = 0;
    void OnClick(zSUIEvent* e) { x = e->m_iX, y = e->m_iY; }
    void OnAction(zSUIActionEvent*) { ++actions; }
  } seen;
  button->m_oClickHandler.Bind(&seen, &Seen::OnClick);
  button->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&Seen::OnAction>(&seen));
  button->Click();
  EXPECT_EQ(seen.x, 20);
  EXPECT_EQ(seen.y, 10);
  EXPECT_EQ(seen.actions, 0);
}

TEST(zUIPictureButton, WithKeyWindowFollowsMouseAMoveOverItMakesItTheKeyWindow) {
  for (const bool follows : {true, false}) {
    zSUIButtonScene scene;
    zCUIPictureButton* button = zNewUIPictureButton();
    zCUIWindow::SetParent(button, scene.m_pPanel);
    button->SetPosition(150, 10);
    button->SetSizeRaw(50, 30);
    button->m_bKeyFollowsMouse = follows ? 1 : 0;
    // No button is pressed or held, so the pointer's position alone has to change the key window.
    // (160, 20) lies inside 150 to 200 by 10 to 40.
    const zSUIMouseState still = UIButtonMouse('-', '-');
    scene.m_oManager.DispatchMouse(scene.m_pDesktop, 160, 20, &still);
    EXPECT_EQ(scene.m_oManager.GetKeyWindow() == button, follows) << follows;
  }
}

// Unlike a button, a check box needs no press first: one frame with a left release over it is
// enough. A value of 1 turns into 0, and anything else tried here, 0 or 2, turns into 1, so the
// third state is left on the first click.
TEST(zUICheckBox, AnyLeftReleaseTogglesAndNeitherBecomesTrue) {
  struct Case {
    zInt32 before, after;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 1}}) {
    zSUIButtonScene scene;
    zCUICheckBox* box = zNewUICheckBox();
    zCUIWindow::SetParent(box, scene.m_pPanel);
    box->SetPosition(150, 10);
    box->SetSizeRaw(60, 20);
    box->m_oClickHandler.Bind(&scene.m_oLog, &zSUIButtonLog::OnClick);
    box->m_oOnAction.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zSUIButtonLog::OnAction>(&scene.m_oLog));
    box->SetValue(c.before);
    EXPECT_EQ(scene.m_oLog.m_sSeen, "") << "SetValue reports nothing";
    const zSUIMouseState release = UIButtonMouse('r', '-');
    scene.m_oManager.DispatchMouse(scene.m_pDesktop, 160, 20, &release);
    EXPECT_EQ(box->GetValue(), c.after) << c.before;
    // The log expects 'n' even when the box goes from 1 to 0, so the action's flag does not carry
    // the new value. A receiver has to ask the box for it.
    EXPECT_EQ(scene.m_oLog.m_sSeen, "hn") << c.before;
    box->SetChecked(false);
    EXPECT_EQ(scene.m_oLog.m_sSeen, "hn") << "SetChecked reports nothing";
  }
}

TEST(zUICheckBox, TheBoxShowsTheSkinSquareOfTheValue) {
  zSUIButtonScene scene;
  zCUICheckBox* box = zNewUICheckBox();
  zCUIWindow::SetParent(box, scene.m_pPanel);
  // Going from 1 to 0 on one box shows that the picture follows in both directions. The squares
  // are 25 x 25 and side by side, (0, 301) to (25, 326) for 0 and (25, 301) to (50, 326) for 1,
  // with entries 0 and 2 as opposite corners.
  for (const zInt32 value : {1, 0}) {
    box->SetValue(value);
    EXPECT_EQ(box->m_pBox->m_ai2Source[0], zCInt2(value == 1 ? 25 : 0, 301)) << value;
    EXPECT_EQ(box->m_pBox->m_ai2Source[2], zCInt2(value == 1 ? 50 : 25, 326)) << value;
  }
}

TEST(zUIHandler, AnUnsetHandlerIsNeverCalledAndUnbindKeepsTheBinding) {
  struct Target {
    int m_iCalls = 0;
    int m_iLast = 0;
    void On(int value) {
      ++m_iCalls;
      m_iLast = value;
    }
  } target;
  zSTUIHandler<int> handler;
  EXPECT_TRUE(handler.IsUnset());
  handler.Call(1);
  handler.Bind(&target, &Target::On);
  EXPECT_TRUE(handler.IsSet());
  handler.Call(7);
  // The copy carries both the target and the set state, so its call reaches the same object.
  const zSTUIHandler<int> copy = handler;
  copy.Call(8);
  handler.Unbind();
  handler.Call(9);
  // Only 7 and 8 arrived: the call with 1 came before Bind and the one with 9 after Unbind.
  EXPECT_EQ(target.m_iCalls, 2);
  EXPECT_EQ(target.m_iLast, 8);
  // Unbind clears the set state but keeps the target, which is why this call still has somewhere
  // to go. The target therefore has to stay alive after Unbind for as long as Invoke may be used.
  handler.Invoke(10);
  EXPECT_EQ(target.m_iLast, 10) << "Invoke does not test the flag";
}

}  // namespace
