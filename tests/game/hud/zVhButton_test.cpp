// The game button: its state machine under routed mouse records and clicks by code, what it plays
// and fires on the way, and its tool tip's life.

#include "game/hud/zVhButton.h"

#include "engine/ui/zUIManager.h"
#include "engine/ui/zUITestWindows.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line of what happened, in order: sounds in lower case ('v' Validate, 'u' Unvalid, 'h' Hover,
// 'o' the button's own click sound), listeners in upper case ('A' Activated, 'D' Deactivated,
// 'S' Selected, 'T' Standard entered, 'P' Pressed, 'E' Mouse entered).
struct ButtonLog : zIVhSoundLibrary {
  // Sounds and listeners append to the same string, so a test compares their relative order as
  // well as their number.
  std::string m_sSeen;
  void PlaySoundComponent(const zCStringView& name) override {
    if (name.Equals("eUI_Button_Validate"_zl))
      m_sSeen += 'v';
    else if (name.Equals("eUI_Button_Unvalid"_zl))
      m_sSeen += 'u';
    else if (name.Equals("eUI_Button_Hover"_zl))
      m_sSeen += 'h';
    else
      m_sSeen += 'o';
  }
  // The letter is a template argument, so one method serves all the listeners: every instantiation
  // is a separate function that can be bound with the same log object.
  template <char C>
  void On(zSUIEvent* e) {
    EXPECT_NE(e->m_pWindow, nullptr);
    m_sSeen += C;
  }
};

// One button on a 400 x 300 desktop, wired to a log that serves both as its sound library and as
// the target of six listeners. Members are initialised in the order they are declared, so
// m_oManager has to stay ahead of m_pDesktop, which is created from it.
struct ButtonScene {
  zCUIManager m_oManager;
  zCUIDesktop* m_pDesktop = static_cast<zCUIDesktop*>(m_oManager.CreateDesktop(nullptr));
  zCVhGameUiManager m_oHud;
  zCVhButton* m_pButton = zCVhButton::New();
  ButtonLog m_oLog;

  ButtonScene() {
    m_pDesktop->SetSize(400, 300);
    zCUIWindow::SetParent(m_pButton, m_pDesktop);
    m_pButton->SetPosition(10, 10);
    m_pButton->SetSizeRaw(100, 30);
    m_pButton->m_pHudManager = &m_oHud;
    m_pButton->m_pSounds = &m_oLog;
    // The listener array is indexed by the enum, one callback per event. Binding again replaces
    // the callback, which a later test uses to put its own in place of the 'A' listener.
    auto bind = [&](zCVhButton::EListener e, const zSTCallback<void(zSUIEvent*)>& callback) {
      m_pButton->m_aoListeners[e].Bind(callback);
    };
    using zCB = zSTCallback<void(zSUIEvent*)>;
    bind(zCVhButton::OnActivatedListener, zCB::Bind<&ButtonLog::On<'A'>>(&m_oLog));
    bind(zCVhButton::OnDeactivatedListener, zCB::Bind<&ButtonLog::On<'D'>>(&m_oLog));
    bind(zCVhButton::OnSelectedListener, zCB::Bind<&ButtonLog::On<'S'>>(&m_oLog));
    bind(zCVhButton::OnStandardListener, zCB::Bind<&ButtonLog::On<'T'>>(&m_oLog));
    bind(zCVhButton::OnPressedListener, zCB::Bind<&ButtonLog::On<'P'>>(&m_oLog));
    bind(zCVhButton::OnMouseEnteredListener, zCB::Bind<&ButtonLog::On<'E'>>(&m_oLog));
  }
  // A frame with the pointer over the button ('i') or away from it ('o'); then left, right.
  void Frame(const std::string& f) {
    // Three characters make one frame: place, left button, right button. In the last two 'p' is
    // press, 'd' held, 'r' release and '-' nothing, so "ip-" presses left over the button and
    // "od-" keeps it held away from it. The button covers x 10 to 110 and y 10 to 40, so (50, 20)
    // is inside and (300, 200) outside.
    const zSUIMouseState state = UILeft(f[1], f[2]);
    const zInt32 x = f[0] == 'i' ? 50 : 300, y = f[0] == 'i' ? 20 : 200;
    m_oManager.DispatchMouse(m_pDesktop, x, y, &state);
  }
};

// Each case starts from a written state, plays its frames and compares the whole log. "EhSPvA"
// reads: the pointer enters, the hover sound plays, Selected, then Pressed on the press, and on
// the release the validate sound comes before Activated.
TEST(zVhButton, RoutedMouseRecordsDriveTheStatesSoundsAndListeners) {
  struct Case {
    const char* what;
    zCVhButton::EMode mode;
    zCVhButton::EState start;
    std::vector<std::string> frames;
    const char* seen;
    zCVhButton::EState end;
  };
  using B = zCVhButton;
  // Sticky stays Active after a click, Push falls straight back through Deactivated to Selected,
  // and Toggle leaves Active on the next click. Leaving while held goes to Standard, and coming
  // back still held goes to Pressed without a hover sound.
  const Case cases[] = {
      {"hover, press, release", B::Sticky, B::Standard, {"i--", "ip-", "ir-"}, "EhSPvA", B::Active},
      {"hovering on does not sound again", B::Sticky, B::Standard, {"i--", "i--", "i--"}, "EhS", B::Selected},
      {"push: Deactivated between Activated and Selected", B::Push, B::Standard, {"i--", "ip-", "ir-"}, "EhSPvADS",
       B::Selected},
      {"press, drag off, release elsewhere", B::Sticky, B::Standard, {"i--", "ip-", "od-", "or-"}, "EhSPT",
       B::Standard},
      {"drag back in held shows Pressed", B::Sticky, B::Standard, {"i--", "ip-", "od-", "id-"}, "EhSPTEP", B::Pressed},
      {"a click on Active: nothing in Sticky", B::Sticky, B::Active, {"ip-", "ir-"}, "E", B::Active},
      {"a click on Active: nothing in Push", B::Push, B::Active, {"ip-", "ir-"}, "E", B::Active},
      {"a click on Active in Toggle", B::Toggle, B::Active, {"ip-", "ir-"}, "EvDS", B::Selected},
      {"a click on Disabled only refuses", B::Sticky, B::Disabled, {"i--", "ip-", "ir-"}, "Eu", B::Disabled},
      {"the right button does not click", B::Sticky, B::Standard, {"i--", "i-p", "i-r"}, "EhS", B::Selected},
      {"Mouse entered fires once per entry", B::Sticky, B::Active, {"i--", "i--", "o--", "i--"}, "EE", B::Active},
  };
  for (const Case& c : cases) {
    ButtonScene scene;
    scene.m_pButton->m_eMode = c.mode;
    // Written to the field directly, so the starting state itself leaves nothing in the log.
    scene.m_pButton->m_eState = c.start;
    for (const std::string& f : c.frames) scene.Frame(f);
    EXPECT_EQ(scene.m_oLog.m_sSeen, c.seen) << c.what;
    EXPECT_EQ(scene.m_pButton->GetState(), c.end) << c.what;
    // This has to hold even for the case whose last two frames lie away from the button, so
    // leaving the button does not clear the flag.
    EXPECT_TRUE(scene.m_oHud.m_bCursorSeenOverWindow) << c.what << ": the pointer was over the HUD";
  }
}

// The setting is looked up from the button through its HUD manager to the run and then the player,
// so all three links have to be in place before the first frame.
TEST(zVhButton, WithTheRunsPlayerSwappingTheMouseButtonsOnlyTheRightOneClicks) {
  ButtonScene scene;
  zCVhRunManager run;
  zCVhPlayer player;
  player.m_oControlSettings.m_bInvertMouseButton = true;
  run.m_pPlayer = &player;
  scene.m_oHud.m_pRunManager = &run;
  // The run reaches the button through the HUD manager the button names.
  ASSERT_EQ(scene.m_pButton->GetHudManager(), &scene.m_oHud);
  // The left press and release still count as hovering, which is why the button ends up Selected
  // instead of staying Standard.
  for (const char* f : {"i--", "ip-", "ir-"}) scene.Frame(f);
  EXPECT_EQ(scene.m_pButton->GetState(), zCVhButton::Selected) << "the left button no longer clicks";
  for (const char* f : {"i-p", "i-r"}) scene.Frame(f);
  EXPECT_EQ(scene.m_pButton->GetState(), zCVhButton::Active);
  // Without a player the last choice stays.
  run.m_pPlayer = nullptr;
  // Resets the state by hand so that the same two clicks can be tried again. With no player to
  // ask, right still clicks and left still does not.
  scene.m_pButton->m_eState = zCVhButton::Standard;
  for (const char* f : {"ip-", "ir-"}) scene.Frame(f);
  EXPECT_EQ(scene.m_pButton->GetState(), zCVhButton::Selected);
  for (const char* f : {"i-p", "i-r"}) scene.Frame(f);
  EXPECT_EQ(scene.m_pButton->GetState(), zCVhButton::Active);
  // Unhooks the run before the scope ends: run is declared after scene and so is destroyed first,
  // while the HUD manager would still point to it.
  scene.m_oHud.m_pRunManager = nullptr;
}

// The second log stands in for the button's own sound source. It writes 'o' because the name it is
// asked for is none of the three library names.
TEST(zVhButton, AnOwnClickSoundReplacesTheLibrarysOnlyForAMouseClickOnAnInactiveButton) {
  ButtonScene scene;
  ButtonLog own;
  scene.m_pButton->SetClickSound(&own, 0);
  scene.m_pButton->m_eMode = zCVhButton::Toggle;
  for (const char* f : {"ip-", "ir-"}) scene.Frame(f);
  EXPECT_EQ(own.m_sSeen, "o");
  for (const char* f : {"ip-", "ir-"}) scene.Frame(f);
  EXPECT_EQ(own.m_sSeen, "o") << "a Toggle click on Active plays the library's";
  // The first frame already presses, so there is no hover sound and no Selected. The first click
  // gives "EPA" with its sound in the other log, the second "vDS" with the library's sound. E
  // comes once, as the pointer never leaves.
  EXPECT_EQ(scene.m_oLog.m_sSeen, "EPAvDS");
}

// Differs from the mouse in two ways. An Active Toggle goes to Standard, since no pointer is over
// it, where a mouse click ends in Selected. Sticky on Active plays the refusal sound, where the
// mouse gives nothing. The own click sound stays silent throughout.
TEST(zVhButton, ClickByCodeUsesTheLibrarySoundsAndTurnsAnActiveToggleToStandard) {
  struct Case {
    zCVhButton::EMode mode;
    zCVhButton::EState start;
    const char* seen;
    zCVhButton::EState end;
  };
  using B = zCVhButton;
  for (const Case& c : {Case{B::Sticky, B::Standard, "vA", B::Active}, Case{B::Push, B::Selected, "vADS", B::Selected},
                        Case{B::Toggle, B::Active, "vDT", B::Standard}, Case{B::Sticky, B::Active, "u", B::Active},
                        Case{B::Sticky, B::Disabled, "u", B::Disabled}}) {
    ButtonScene scene;
    ButtonLog own;
    scene.m_pButton->SetClickSound(&own, 0);
    scene.m_pButton->m_eMode = c.mode;
    scene.m_pButton->m_eState = c.start;
    scene.m_pButton->Click();
    EXPECT_EQ(scene.m_oLog.m_sSeen, c.seen) << c.mode << " from " << c.start;
    EXPECT_EQ(scene.m_pButton->GetState(), c.end) << c.mode << " from " << c.start;
    EXPECT_EQ(own.m_sSeen, "");
  }
}

TEST(zVhButton, SetStateReadsTheFieldAgainAfterEachListenerAndDirectWritesFireNothing) {
  ButtonScene scene;
  zCVhButton* button = scene.m_pButton;
  // An Activated listener that disables the button: neither Selected (Push) nor Standard follows.
  struct Disabler {
    zCVhButton* p;
    void On(zSUIEvent*) { p->m_eState = zCVhButton::Disabled; }
  } disabler{button};
  // Takes the place of the scene's 'A' listener, so the log shows just the sound. Push would go on
  // to Deactivated and Selected. Because the listener changed the field meanwhile, that sequence
  // has to stop and leave Disabled standing.
  button->m_aoListeners[zCVhButton::OnActivatedListener].Bind(zSTCallback<void(zSUIEvent*)>::Bind<&Disabler::On>(&disabler));
  button->m_eMode = zCVhButton::Push;
  button->Click();
  EXPECT_EQ(button->GetState(), zCVhButton::Disabled);
  EXPECT_EQ(scene.m_oLog.m_sSeen, "v");
  button->SetState(zCVhButton::Disabled);
  button->Enable();
  button->SetEnabled(false);
  button->SetEnabled(true);
  button->m_eState = zCVhButton::Active;
  button->Deactivate();
  // The state was written as Active just before, so Deactivate really changes it, yet neither 'D'
  // nor 'T' reaches the log.
  EXPECT_EQ(button->GetState(), zCVhButton::Standard);
  EXPECT_EQ(scene.m_oLog.m_sSeen, "v") << "field writes fire nothing";
  EXPECT_TRUE(button->IsEnabled()) << "the window's input flag is left alone";
}

TEST(zVhButton, TheToolTipFollowsTheButtonAndHidingTheButtonHidesItWithoutRelayingOutTheParent) {
  ButtonScene scene;
  zCUIWindow* tip = zNewUIWindow();
  zCUIWindow::SetParent(tip, scene.m_pDesktop);
  tip->SetSizeRaw(40, 20);
  tip->SetVisible(false, true);
  zCUIWindow* other = zNewUIWindow();
  zCUIWindow::SetParent(other, scene.m_pDesktop);
  scene.m_pButton->m_pToolTip = tip;
  scene.Frame("i--");
  EXPECT_TRUE(tip->IsVisible());
  // The tip's left edge sits on the button's right edge, 10 + 100 = 110, and its top on the
  // button's top, 10.
  EXPECT_EQ(tip->GetX(), 110);
  EXPECT_EQ(tip->GetY(), 10);
  // A parent layout would give the unplaced sibling a size: it must stay as it is.
  const zCIntRect before = other->m_oRect;
  scene.m_pButton->SetVisible(false, true);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_EQ(other->m_oRect.m_i2Size.m_iX, before.m_i2Size.m_iX);
}

// Needs no scene, as the getters return the address of a ref whether or not a picture is bound.
// Pressed therefore gives background 2 although it is empty, while an unbound icon falls back as
// far as ref 5, the first icon. A state value outside the enum, here 7, gives null for both.
TEST(zVhButton, IconsFallBackToLighterStatesAndBackgroundsFollowTheStateAlone) {
  zCVhButton button;
  EXPECT_EQ(button.GetBackgroundPicture(), &button.GetPictureRef(0));
  button.m_eState = zCVhButton::Pressed;
  EXPECT_EQ(button.GetBackgroundPicture(), &button.GetPictureRef(2));
  EXPECT_EQ(button.GetIconPicture(), &button.GetPictureRef(5)) << "no icon bound: icon 0";
  button.m_eState = zCVhButton::EState(7);
  EXPECT_EQ(button.GetBackgroundPicture(), nullptr);
  EXPECT_EQ(button.GetIconPicture(), nullptr);
}

}  // namespace
