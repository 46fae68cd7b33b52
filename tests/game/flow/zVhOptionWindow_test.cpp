// The option window on a screen of its own: where the frame and tabs stand at the UI scale, the
// tabs and the pending rebind, the key bindings saved to the profile, the volumes and display
// choices saved to the local settings.

#include "game/flow/zVhOptionWindow.h"

#include "engine/audio/zAudioModule.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWidgets.h"
#include "game/run/zVhGameScene.h"
#include "game/records/zVhLocalSettings.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhWindowLayer.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/zRenderSettings.h"
#include "platform/files/zsysFiles.h"
#include "platform/input/zinputKeys.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestResources.h"
#include "zVhMenuTestTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The index of the matching entry in zVhMenuKeys is cast straight to zEVhMenuText, so the table
// has to stay in the order of the enum. An unknown key records a failure without stopping the test
// and then falls back to text 0.
zEVhMenuText Key(const char* key) {
  for (zUInt32 i = 0; i < sizeof(zVhMenuKeys) / sizeof(zVhMenuKeys[0]); ++i)
    if (zVhMenuKeys[i] == zCStringView::FromSz(key)) return zEVhMenuText(i);
  ADD_FAILURE() << key;
  return zEVhMenuText(0);
}

// GetTitleRef is not a const method, hence the const_cast; nothing is written through it. The copy
// uses the explicit length, so the result compares directly with a literal.
std::string Text(const zCUIWindow* pWindow) {
  const zCString& s = const_cast<zCUIWindow*>(pWindow)->GetTitleRef();
  return std::string(s.GetText(), s.GetLength());
}

zCInt2 At(const zCUIWindow* pWindow) { return pWindow->m_oRect.m_i2TopLeft; }
zCInt2 SizeOf(const zCUIWindow* pWindow) { return pWindow->m_oRect.m_i2Size; }

// Three monitors; the second is primary. Each lists its modes in the order the system gives them.
std::vector<zSDisplayDevice> g_aDevices;

// The hook is a plain function pointer that cannot carry a fixture, so the devices live in a
// global. The fixture's constructor refills it, which lets one test empty the list without
// touching the next.
void StubDevices(zCTArray<zSDisplayDevice>& out) {
  for (const zSDisplayDevice& d : g_aDevices) out.Append(d);
}

zSDisplayDevice Device(const char* name, zInt32 iWidth, zInt32 iHeight, bool bPrimary) {
  zSDisplayDevice d;
  d.m_sName = zCStringView::FromSz(name);
  d.m_iWidth = iWidth;
  d.m_iHeight = iHeight;
  d.m_bPrimary = bPrimary;
  return d;
}

// The device name is ignored, so each device offers the same three modes. They are deliberately
// out of size order: a walk with the Next button must give 1024x768, 1920x1080, 1280x720, which
// would fail if the chooser sorted them.
std::vector<zwin::DisplayMode> StubModes(const std::string&) {
  std::vector<zwin::DisplayMode> modes;
  // Only the first element spells out std::pair; the type of the list is deduced from it and the
  // plain braces after it convert to that type.
  for (auto [w, h] : {std::pair{1024u, 768u}, {1920u, 1080u}, {1280u, 720u}}) {
    zwin::DisplayMode m;
    m.width = w;
    m.height = h;
    m.bitsPerPixel = 32;
    m.refreshRate = 60;
    modes.push_back(m);
  }
  return modes;
}

// A key source that answers the layout the test chooses.
class zCLayoutKeys : public zinput::IKeySource {
 public:
  // Refresh and IsDown are inert because the tests hand their key presses to PollRebindKeyFrom.
  // Only the answer about the layout matters here.
  void Refresh() override {}
  bool IsDown(int) override { return false; }
  bool IsFrenchLayout() override { return m_bFrench; }
  bool m_bFrench = false;
};

// Keeps the last volume it was given. The test merely constructs one before it moves a slider and
// never passes it to the option window.
class zCVolumeModule : public zCNullAudioModule {
 public:
  void SetSoundsVolume(zFloat f) override { m_fSounds = f; }
  void SetMusicsVolume(zFloat f) override { m_fMusics = f; }
  // -1 lies outside the range of a volume, so a setter that was never called shows up as a
  // mismatch.
  zFloat m_fSounds = -1.0f, m_fMusics = -1.0f;
};

// Holds an option window together with what it reads and writes: profile, local settings, display
// source and key source. The constructor only prepares these; a test changes settings or devices
// first and then calls Build, because the window takes its first state from them.
class zVhOptionWindow : public testing::Test {
 protected:
  zVhOptionWindow() {
    g_aDevices = {Device("DISPLAY1", 1920, 1080, false), Device("DISPLAY2", 2560, 1440, true),
                  Device("DISPLAY3", 1280, 1024, false)};
    m_oDisplays.m_pfnDevices = &StubDevices;
    m_oDisplays.m_oModes = &StubModes;
    // The key source is global to the process, so the previous one is remembered here and put back
    // in the destructor before m_oKeys goes away.
    m_pPreviousKeys = zinput::SetKeySource(&m_oKeys);
  }
  // The window goes first, while the HUD layers still exist, and the layers go before the scene
  // that manages them.
  ~zVhOptionWindow() override {
    m_pWindow.reset();
    // m_oPlayer is declared after m_oScene and is therefore destroyed before it, so the run
    // manager must let go of the pointer while the player is still alive.
    m_oScene.GetRunManager().m_pPlayer = nullptr;
    Hud().DestroyLayers();
    zTestResetResources();
    zinput::SetKeySource(m_pPreviousKeys);
  }
  // Can run more than once in a test, provided the window, the layers and the option record of the
  // previous round have been dropped first.
  void Build(zInt32 iHeight) {
    // The expected positions follow a UI scale of height over 1440: 1440 lines give 1, 1080 give
    // 0.75 and 720 give 0.5. The width follows at 16:9, so 720 lines make a root of 1280x720.
    m_pRoot->SetSize(iHeight * 16 / 9, iHeight);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pRoot.get());
    Hud().TakeWorkbooks();
    m_oPlayer.ResetProgress();
    // The name decides the file: Saved() reads the profile back from Ann.sav.
    m_oPlayer.SetName("Ann"_zl);
    m_oScene.GetRunManager().m_pPlayer = &m_oPlayer;
    // The three pointers must be set before BuildWindow, which already fills the labels from the
    // settings and the display source.
    m_oOption.m_pRunManager = &m_oScene.GetRunManager();
    m_oOption.m_pLocalSettings = &m_oSettings;
    m_oOption.m_pDisplaySource = &m_oDisplays;
    m_pWindow.reset(m_oOption.BuildWindow());
    // A fatal assertion leaves only Build, not the test that called it.
    ASSERT_NE(m_pWindow, nullptr);
  }
  zCVhGameUiManager& Hud() { return m_oScene.GetRunManager().m_oHudManager; }
  // The profile as saved.
  zCVhControlSettings Saved() {
    // A separate player is loaded from disk, so a test sees what was really written and not the
    // values still in memory. If the load fails, the failure is recorded and the settings of an
    // unloaded player are returned.
    zCVhPlayer loaded;
    EXPECT_TRUE(loaded.Load("Ann.sav"_zl, true));
    return loaded.m_oControlSettings;
  }
  zCVhLocalSettings SavedSettings() {
    zCVhLocalSettings loaded;
    EXPECT_TRUE(loaded.Load());
    return loaded;
  }
  // One frame's poll in which the keys went down.
  void Press(std::initializer_list<zInt32> keys) {
    // Zeroed for the whole range of keys, so those not listed count as not pressed. The order of
    // the list is lost here: {5, 2} and {2, 5} make the same poll.
    zSInputKey aKeys[zKEY_COUNT] = {};
    for (zInt32 k : keys) aKeys[k].m_bWentDown = 1;
    m_oOption.PollRebindKeyFrom(aKeys);
  }
  zCVhButton* Row(zInt32 i) { return m_oOption.m_apBindingButtons[i]; }
  std::string Label(zInt32 i) { return Text(m_oOption.m_apBindingTexts[i]); }
  zCVhButton* Visual(zCVhOption::EVisualWindow e) { return m_oOption.GetVisualButton(e); }

  // Declared first and so destroyed last: the save folder outlasts the objects that may write to
  // it.
  zCFlowSaveRoot m_oSaves;
  // Short texts of the test's own, so expectations do not depend on the game's wording. The
  // placeholders stay in, which shows the substitution: {0} and {1} with 1920 and 1080 give
  // "Default (1920x1080)".
  zCVhMenuTestTexts m_oTexts{{Key("Option_Audio"), "Sound"},
                             {Key("Option_Graphic"), "Picture"},
                             {Key("Option_ControlUnassigned"), "none"},
                             {Key("Option_ControlPresskey"), "press"},
                             {Key("Option_GraphicDeviceDefault"), "Default ({0})"},
                             {Key("Option_GraphicResoDefault"), "Default ({0}x{1})"}};
  // Declared before the scene, so the root window outlives the HUD manager whose layers are
  // created in it.
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhGameScene m_oScene;
  zCVhPlayer m_oPlayer;
  zCVhLocalSettings m_oSettings;
  zSVhDisplaySource m_oDisplays;
  zCLayoutKeys m_oKeys;
  zinput::IKeySource* m_pPreviousKeys = nullptr;
  zCVhOption m_oOption;
  std::unique_ptr<zCVhWindowLayer> m_pWindow;
};

// ---------------------------------------------------------------------------------------------------
// Frame and tabs

TEST(zVhOptionRecord, AFreshRecordSelectsNothing) {
  const zCVhOption option;
  // -1 stands for no selection, since 0 is already a valid tab, device, mode and row.
  EXPECT_EQ(option.m_iCurrentTab, -1);
  EXPECT_EQ(option.m_iVisualSelection, -1);
  EXPECT_EQ(option.m_iVisualSelection2, -1);
  EXPECT_EQ(option.m_iBindingRow, -1);
  // There are 22 binding rows, so index 21 checks that the arrays are cleared up to their last
  // element.
  EXPECT_EQ(option.m_apBindingButtons[21], nullptr);
  EXPECT_EQ(option.m_apBindingTexts[21], nullptr);
}

// At 720 lines the scale is 0.5. Tabs are 64 wide with a gap of 4, hence the step of 68: they
// start at 224, 292 and 360.
TEST_F(zVhOptionWindow, TheFrameStandsAtTheUiScaleAndOpensOnTheSoundPage) {
  Build(720);
  EXPECT_EQ(SizeOf(m_pWindow.get()), zCInt2(640, 488));
  for (zInt32 i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(At(m_oOption.m_apTabButtons[i]), zCInt2(224 + 68 * i, 4));
    EXPECT_EQ(SizeOf(m_oOption.m_apTabButtons[i]), zCInt2(64, 48));
  }
  EXPECT_EQ(At(m_oOption.m_pPicture), zCInt2(0, 64));
  EXPECT_EQ(At(m_oOption.m_pTitle), zCInt2(64, 76));
  EXPECT_EQ(Text(m_oOption.m_pTitle), "Sound");
  EXPECT_EQ(m_oOption.m_iCurrentTab, 0);
  EXPECT_EQ(m_oOption.m_apTabButtons[0]->GetState(), zCVhButton::Active);
  EXPECT_EQ(m_oOption.m_apTabButtons[1]->GetState(), zCVhButton::Standard);
  EXPECT_TRUE(m_oOption.m_apTabPages[0]->IsVisible());
  EXPECT_FALSE(m_oOption.m_apTabPages[1]->IsVisible());
  EXPECT_FALSE(m_oOption.m_apTabPages[2]->IsVisible());
  // A hidden page already stands in its place: 240 at full scale, halved to 120.
  EXPECT_EQ(At(m_oOption.m_apTabPages[2]), zCInt2(0, 120));
}

TEST_F(zVhOptionWindow, ATabClickCancelsAPendingRebindFirstAndTheSelectedTabIgnoresClicks) {
  Build(720);
  // Tab 0 is the current one, so this click must neither deselect it nor change the page.
  m_oOption.m_apTabButtons[0]->Click();
  EXPECT_EQ(m_oOption.m_iCurrentTab, 0);
  EXPECT_EQ(m_oOption.m_apTabButtons[0]->GetState(), zCVhButton::Active);

  m_oOption.m_apTabButtons[2]->Click();
  Row(4)->Click();
  EXPECT_EQ(m_oOption.m_iBindingRow, 4);
  EXPECT_EQ(Label(4), "press");
  // Leaving the controls page has to end the wait on row 4, otherwise a later key press would be
  // bound to a row the player no longer sees.
  m_oOption.m_apTabButtons[1]->Click();
  EXPECT_EQ(m_oOption.m_iBindingRow, -1);
  EXPECT_EQ(Row(4)->GetState(), zCVhButton::Standard);
  // The label is drawn again from the profile, whose key the cancelled rebind never changed.
  EXPECT_EQ(Label(4), "Right (Ri)");
  EXPECT_EQ(m_oOption.m_iCurrentTab, 1);
  EXPECT_EQ(Text(m_oOption.m_pTitle), "Picture");
  EXPECT_EQ(m_oOption.m_apTabButtons[2]->GetState(), zCVhButton::Standard);
  EXPECT_TRUE(m_oOption.m_apTabPages[1]->IsVisible());
  EXPECT_FALSE(m_oOption.m_apTabPages[2]->IsVisible());
}

// Size and position round differently. At 1000 lines the scale is 0.6944: 1280 by 728 becomes
// 888.9 by 505.6 and is cut to 888 by 505, while the offset 240 becomes 166.7 and is rounded to
// 167. The other two heights come out whole and could not tell the two rules apart.
TEST_F(zVhOptionWindow, ATabPageIsTheTruncatedSizeAtTheRoundedPosition) {
  const struct {
    zInt32 iHeight;
    zCInt2 size, at;
  } cases[] = {{1440, {1280, 728}, {0, 240}}, {1080, {960, 546}, {0, 180}}, {1000, {888, 505}, {0, 167}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iHeight);
    Build(c.iHeight);
    // An additional page beside the three that Build made, used only to measure it.
    zCVhWindowLayer* pPage = m_oOption.CreateTabPage();
    EXPECT_EQ(pPage->GetParent(), m_pWindow.get());
    EXPECT_EQ(SizeOf(pPage), c.size);
    EXPECT_EQ(At(pPage), c.at);
    m_pWindow.reset();
    Hud().DestroyLayers();
    // A fresh record drops the pointers to the widgets just destroyed, so the next Build starts
    // clean of them.
    m_oOption = zCVhOption();
  }
}

// ---------------------------------------------------------------------------------------------------
// Controls page

TEST_F(zVhOptionWindow, TheBindingRowsStandInThreeSectionsAtScaleOne) {
  Build(1440);
  for (zInt32 k = 0; k < 22; ++k) {
    SCOPED_TRACE(k);
    // Rows are 80 apart within a section: 0 to 6 run from 384 to 864, 7 to 17 from 1072 to 1872,
    // and 18 to 21 from 2080 to 2320. Between sections the step is 208, which leaves 128 more than
    // between two rows.
    const zInt32 y = k < 7 ? 384 + 80 * k : k < 18 ? 1072 + 80 * (k - 7) : 2080 + 80 * (k - 18);
    EXPECT_EQ(At(Row(k)), zCInt2(200, y));
    EXPECT_EQ(At(m_oOption.m_apBindingTexts[k]), zCInt2(872, y));
  }
  auto* pScroll = dynamic_cast<zCVhScrollPanel*>(m_oOption.m_apTabPages[2]->GetFirstChild());
  // The cast gives null if the first child of the page is some other kind of window, so the test
  // stops before using it.
  ASSERT_NE(pScroll, nullptr);
  EXPECT_EQ(pScroll->GetScrollingLayer()->GetHeight(), 2512);
  // The visible height of the page over the height of its content, about 0.29.
  EXPECT_FLOAT_EQ(pScroll->GetScrollBar()->GetRatio(), 728.0f / 2512.0f);
}

// Runs the whole path from a click on a row, through one poll of the keys, to the profile and its
// file. Some rows may share a key and others may not, so each case also names rows that should
// lose the key or keep it.
TEST_F(zVhOptionWindow, AKeyBindsToTheWaitingRowAndLeavesTheRowsOfItsConflictGroups) {
  struct Case {
    const char* name;
    zInt32 iRow;
    // Keys that go down in the same poll. With 5 and 2 together the row gets 2, the lower number,
    // whatever the order in this list.
    std::initializer_list<zInt32> keys;
    // Rows and the keys they hold afterwards (0 unassigned).
    std::vector<std::pair<zInt32, zUInt32>> expected;
    // Caps lock, PrintScreen, mouse buttons and the wheel are passed over and leave the row
    // waiting, whereas Escape ends the wait without binding.
    bool bStillWaiting;
  } cases[] = {
      {"Space to zoom in", 5, {zKEY_SPACE}, {{5, zKEY_SPACE}, {0, 0}}, false},
      {"W to a build-menu slot", 12, {23}, {{12, 23}, {18, 23}, {17, 0}}, false},
      {"Z to a camera row", 3, {26}, {{3, 26}, {12, 0}, {19, 0}}, false},
      {"Escape", 3, {zKEY_ESCAPE}, {{3, zKEY_LEFT}}, false},
      {"Caps lock and PrintScreen", 3, {zKEY_CAPS_LOCK, 82}, {{3, zKEY_LEFT}}, true},
      {"two keys at once", 3, {5, 2}, {{3, 2}, {21, 4}}, false},
      {"a mouse button", 3, {zKEY_MOUSE_LEFT, zKEY_WHEEL_UP}, {{3, zKEY_LEFT}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(720);
    m_oPlayer.m_oControlSettings.ResetToDefaults();
    // The defaults were written straight into the profile, so the rows have to be redrawn to
    // match.
    zVhControlListRefresh(&m_oOption);
    Row(c.iRow)->Click();
    ASSERT_EQ(m_oOption.m_iBindingRow, c.iRow);
    Press(c.keys);
    EXPECT_EQ(m_oOption.m_iBindingRow, c.bStillWaiting ? c.iRow : -1);
    EXPECT_EQ(Row(c.iRow)->GetState(), c.bStillWaiting ? zCVhButton::Active : zCVhButton::Standard);
    for (auto [iRow, uKey] : c.expected) {
      SCOPED_TRACE(iRow);
      EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(zUInt32(iRow)), uKey);
      // The folder is shared by all cases. Where nothing was bound, the file may still hold the
      // keys of an earlier case, so it is compared only after a real binding.
      if (!c.bStillWaiting && *c.keys.begin() != zKEY_ESCAPE) {
        EXPECT_EQ(Saved().GetKey(zUInt32(iRow)), uKey) << "saved with the change";
      }
    }
    m_pWindow.reset();
    Hud().DestroyLayers();
    m_oOption = zCVhOption();
  }
}

// Space is the default key of row 0, so giving it to row 5 leaves row 0 without one. That is the
// quickest way to an unassigned row through the window itself.
TEST_F(zVhOptionWindow, AnUnassignedRowShowsRedAndASecondClickOnTheWaitingButtonCancels) {
  Build(720);
  Row(5)->Click();
  Press({zKEY_SPACE});
  EXPECT_EQ(Label(5), "Space (Spc)");
  EXPECT_EQ(Label(0), "none");
  EXPECT_EQ(m_oOption.m_apBindingTexts[0]->GetTextColorRef(), zCColor(1.0f, 0.0f, 0.0f, 1.0f));

  Row(7)->Click();
  EXPECT_EQ(Label(7), "press");
  Row(7)->Click();
  EXPECT_EQ(m_oOption.m_iBindingRow, -1);
  // Cancelling by the waiting button itself must not leave it looking selected, although it was
  // the button just clicked.
  EXPECT_NE(Row(7)->GetState(), zCVhButton::Active);
  EXPECT_EQ(Label(7), "R (R)");
  // A click on another row moves the wait there.
  Row(7)->Click();
  Row(8)->Click();
  EXPECT_EQ(m_oOption.m_iBindingRow, 8);
  EXPECT_EQ(Row(7)->GetState(), zCVhButton::Standard);
}

// The toggle sits on the same page as the rows, so its click has to end a pending wait as well as
// do its own work.
TEST_F(zVhOptionWindow, TheInvertToggleCancelsTheRebindAndSavesTheSwappedButtons) {
  Build(720);
  Row(2)->Click();
  m_oOption.m_pInvertMouseButton->Click();
  EXPECT_EQ(m_oOption.m_iBindingRow, -1);
  EXPECT_EQ(Label(2), "Down (Do)");
  EXPECT_TRUE(Saved().m_bInvertMouseButton);
  m_oOption.m_pInvertMouseButton->Click();
  EXPECT_FALSE(Saved().m_bInvertMouseButton);
}

TEST_F(zVhOptionWindow, ResetTakesTheFrenchDefaultsUnderAFrenchLayoutAndSavesThem) {
  Build(720);
  m_oPlayer.m_oControlSettings.SetKey(12, 0);
  m_oPlayer.m_oControlSettings.m_bInvertMouseButton = true;
  // Set after Build, so the layout must be asked for at the time of the reset and not remembered
  // from when the window was made.
  m_oKeys.m_bFrench = true;
  zVhControlListResetDefaults(&m_oOption);
  const zCVhControlSettings saved = Saved();
  // Rows 12 to 19. Key 23 is W and 26 is Z. On the usual layout row 12 holds Z and row 17 holds W;
  // here they trade places, and so do rows 18 and 19. A slot and an action still share a key, as
  // with 26 on rows 17 and 18.
  const zUInt32 expected[] = {23, 24, 17, 19, 1, 26, 26, 23};
  for (zInt32 i = 0; i < 8; ++i) {
    SCOPED_TRACE(12 + i);
    EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(zUInt32(12 + i)), expected[i]);
    EXPECT_EQ(saved.GetKey(zUInt32(12 + i)), expected[i]);
  }
  EXPECT_FALSE(saved.m_bInvertMouseButton);
}

// Build-menu slots (rows 12 to 17) and actions (rows 18 to 21) may share a key with each other.
// Two rows of the same group may not, nor may either group share with the rows before 12. The last
// case assigns a key the row already has, which must still clear its conflicts.
TEST_F(zVhOptionWindow, ANewBindingClearsTheKeyFromEveryRowItConflictsWith) {
  constexpr zUInt32 A = 1;
  const struct {
    const char* name;
    std::vector<std::pair<zInt32, zUInt32>> before;
    zInt32 iRow;
    // Rows and the keys they hold afterwards.
    std::vector<std::pair<zInt32, zUInt32>> after;
  } cases[] = {
      {"a camera row takes it from an action", {{19, A}}, 3, {{3, A}, {19, 0}}},
      {"an action keeps the build-menu slot's", {{14, A}}, 19, {{19, A}, {14, A}}},
      {"a build-menu slot takes it from another slot", {{16, A}}, 14, {{14, A}, {16, 0}}},
      {"a build-menu slot keeps the actions'", {{18, A}, {21, A}, {2, A}}, 12, {{12, A}, {18, A}, {21, A}, {2, 0}}},
      {"an action takes it from a camera row and another action", {{0, A}, {20, A}, {13, A}}, 18,
       {{18, A}, {0, 0}, {20, 0}, {13, A}}},
      {"its own key again still clears the conflicts", {{3, A}, {9, A}, {20, A}}, 3, {{3, A}, {9, 0}, {20, 0}}},
  };
  Build(720);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Row i gets key 40 + i, so the rows hold 40 to 61, all different and none equal to A. Because
    // each case rewrites all 22 rows, a single Build serves them all.
    for (zUInt32 i = 0; i < 22; ++i) m_oPlayer.m_oControlSettings.SetKey(i, 40 + i);
    for (auto [iRow, uKey] : c.before) m_oPlayer.m_oControlSettings.SetKey(zUInt32(iRow), uKey);
    // Called directly with no row waiting, so the conflict rule is tested apart from the polling.
    zVhControlListAssignKey(&m_oOption, c.iRow, A);
    const zCVhControlSettings saved = Saved();
    for (auto [iRow, uKey] : c.after) {
      SCOPED_TRACE(iRow);
      EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(zUInt32(iRow)), uKey);
      EXPECT_EQ(saved.GetKey(zUInt32(iRow)), uKey);
    }
    // Rows holding other keys are never touched.
    for (zUInt32 i = 0; i < 22; ++i) {
      // A row missing from the case's list must still hold its filler, for example 47 on row 7.
      const bool bNamed = std::any_of(c.after.begin(), c.after.end(), [i](auto p) { return zUInt32(p.first) == i; });
      if (!bNamed) {
        EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(i), 40 + i) << i;
      }
    }
  }
}

TEST_F(zVhOptionWindow, EscapeLeavesTheWaitingRowsKeyAndPutsItsTextBack) {
  Build(720);
  const zUInt32 uKey = m_oPlayer.m_oControlSettings.GetKey(5);
  // The listener learns which row was meant from the button in the event, so a hand-made event is
  // enough.
  zSUIEvent event{Row(5)};
  zVhControlListOnRowActivated(&m_oOption, &event);
  EXPECT_EQ(Label(5), "press");
  EXPECT_EQ(m_oOption.m_apBindingTexts[5]->GetTextColorRef(), zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  // Both keys arrive in one poll; Escape wins, and Space is not bound.
  Press({zKEY_ESCAPE, zKEY_SPACE});
  EXPECT_EQ(m_oOption.m_iBindingRow, -1);
  EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(5), uKey);
  EXPECT_EQ(Label(5), "Shift (Sht)");
  // Text is white while a row waits and returns to this colour once it shows an assigned key.
  EXPECT_EQ(m_oOption.m_apBindingTexts[5]->GetTextColorRef(), zCColor(0.0f, 1.0f, 0.9294f, 1.0f));
}

TEST_F(zVhOptionWindow, TheMouseToggleTurnedOnWhileARowWaitsStaysOnAndEachTurnSaves) {
  Build(720);
  Row(6)->Click();
  ASSERT_EQ(m_oOption.m_iBindingRow, 6);
  // This click does two things, cancelling row 6 and switching the toggle on. The cancel resets
  // the row's button and must not reset the toggle along with it.
  m_oOption.m_pInvertMouseButton->Click();
  EXPECT_EQ(m_oOption.m_pInvertMouseButton->GetState(), zCVhButton::Active);
  EXPECT_EQ(Row(6)->GetState(), zCVhButton::Standard);
  EXPECT_TRUE(Saved().m_bInvertMouseButton);
  // The toggle is on at this point, so three clicks give off, on, off.
  for (bool bOn : {false, true, false}) {
    m_oOption.m_pInvertMouseButton->Click();
    EXPECT_EQ(Saved().m_bInvertMouseButton, bOn);
    EXPECT_EQ(m_oOption.m_pInvertMouseButton->GetState() == zCVhButton::Active, bOn);
  }
}

TEST_F(zVhOptionWindow, ResetPutsTheLayoutsDefaultsBackAndRedrawsEveryRowAndTheToggle) {
  Build(720);
  // With every row emptied, a default that is not restored cannot go unnoticed.
  for (zUInt32 i = 0; i < 22; ++i) m_oPlayer.m_oControlSettings.SetKey(i, 0);
  m_oOption.m_pInvertMouseButton->Click();
  Row(9)->Click();
  zVhControlListOnReset(&m_oOption, nullptr);
  EXPECT_EQ(m_oOption.m_iBindingRow, -1);
  EXPECT_NE(m_oOption.m_pInvertMouseButton->GetState(), zCVhButton::Active);
  zCVhControlSettings defaults;
  defaults.ResetToDefaults();
  for (zInt32 i = 0; i < 22; ++i) {
    SCOPED_TRACE(i);
    const zUInt32 uKey = defaults.GetKey(zUInt32(i));
    // A default of 0 would match an emptied row and prove nothing.
    ASSERT_NE(uKey, 0u);
    EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(zUInt32(i)), uKey);
    const zCString& name = zGetKeyName(zInt32(uKey));
    // The label continues with a short form in brackets, so only its beginning is compared with
    // the key's name.
    EXPECT_EQ(Label(i).substr(0, name.GetLength()), std::string(name.GetText(), name.GetLength()));
    EXPECT_EQ(Row(i)->GetState(), zCVhButton::Standard);
  }
}

// Saving writes a temporary file and renames it over the old one. The test breaks that rename and
// checks both sides: the change stays in effect in memory, and the file on disk is untouched.
TEST_F(zVhOptionWindow, AChangeWhoseSaveFailsStaysInMemoryAndLeavesTheOldFileWhole) {
  Build(720);
  // Both files must exist before the failure, or there would be no old content to compare with.
  zVhControlListAssignKey(&m_oOption, 0, 30);
  m_oSettings.Save();
  const std::string profile = m_oSaves.SaveFolder() + "Player/Ann.sav";
  const std::string settings = m_oSaves.SaveFolder() + "LocalSettings.sav";
  const std::string profileBefore = zTestFolder::Read(profile), settingsBefore = zTestFolder::Read(settings);
  ASSERT_FALSE(profileBefore.empty());
  ASSERT_FALSE(settingsBefore.empty());
  // Lists the save folder and its Player folder together. It is sorted so that two listings can be
  // compared whatever order the file system returns.
  const auto Entries = [this] {
    std::vector<std::string> all = zFlowFolderEntries(m_oSaves.SaveFolder());
    for (const std::string& name : zFlowFolderEntries(m_oSaves.SaveFolder() + "Player/")) all.push_back("Player/" + name);
    std::sort(all.begin(), all.end());
    return all;
  };
  const std::vector<std::string> entries = Entries();
  {
    // The hook deletes the temporary file just before it is renamed, so the rename finds no source
    // and fails. It lives only for this block.
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
    // Two changes go to the profile and two to the local settings, so both kinds of save meet the
    // failure.
    zVhControlListAssignKey(&m_oOption, 0, 31);
    m_oOption.m_pInvertMouseButton->Click();
    zVhOptionShadowOn(&m_oOption, nullptr);
    zVhOptionVSyncOn(&m_oOption, nullptr);
  }
  EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(0), 31u);
  EXPECT_TRUE(m_oPlayer.m_oControlSettings.m_bInvertMouseButton);
  EXPECT_TRUE(m_oSettings.m_bShadow);
  EXPECT_TRUE(m_oSettings.m_bVSync);
  EXPECT_EQ(zTestFolder::Read(profile), profileBefore);
  EXPECT_EQ(zTestFolder::Read(settings), settingsBefore);
  EXPECT_EQ(Entries(), entries) << "no temporary file is left behind";
}

// ---------------------------------------------------------------------------------------------------
// Sound and visual pages

TEST_F(zVhOptionWindow, AVolumeSliderShowsItsPercentageStoresTheFloatAndSaves) {
  zCVolumeModule audio;
  Build(720);
  zCVhScrollBar* pSlider = m_oOption.GetVolumeSlider(0);
  ASSERT_NE(pSlider, nullptr);
  EXPECT_EQ(pSlider->m_iAxis, zCVhScrollBar::kHorizontal);
  EXPECT_FLOAT_EQ(pSlider->GetRatio(), 0.1f);
  pSlider->SetPosition(0.7f);
  zSUIActionEvent event{pSlider, 1};
  // The action event is sent by hand after the slider is moved, as if the player had dragged it.
  pSlider->Notify(&event);
  // 0.7f is slightly less than 0.7, so cutting off the product in higher precision would show 69%.
  EXPECT_EQ(Text(m_oOption.GetVolumeLabel(0)), "70%");
  // Compared exactly: the slider's own float has to be stored, not one rebuilt from the rounded
  // percentage.
  EXPECT_EQ(m_oSettings.m_fSfxVolume, 0.7f);
  EXPECT_EQ(audio.m_fSounds, 0.7f);
  EXPECT_EQ(SavedSettings().m_fSfxVolume, 0.7f);

  m_oOption.GetVolumeSlider(1)->SetPosition(0.25f);
  // The handler gets no event here, so it must read the position from the slider itself.
  m_oOption.OnMusicVolumeChanged(nullptr);
  EXPECT_EQ(audio.m_fMusics, 0.25f);
  EXPECT_EQ(Text(m_oOption.GetVolumeLabel(1)), "25%");
  EXPECT_EQ(SavedSettings().m_fMusicVolume, 0.25f);
}

TEST_F(zVhOptionWindow, AFreshInstallShowsTheDefaultsAndWalksTheDevicesAndModes) {
  Build(720);
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kDeviceLabel]), "Default (DISPLAY1)");
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kResolutionLabel]), "Default (1920x1080)");
  // The default sits at index -1, before the first entry, so there is nothing to go back to.
  EXPECT_EQ(Visual(zCVhOption::kPreviousDevice)->GetState(), zCVhButton::Disabled);
  EXPECT_EQ(Visual(zCVhOption::kPreviousResolution)->GetState(), zCVhButton::Disabled);
  EXPECT_EQ(Visual(zCVhOption::kNextDevice)->GetState(), zCVhButton::Standard);

  // The default resolution is the primary device's.
  Visual(zCVhOption::kNextResolution)->Click();
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kResolutionLabel]), "1024x768");
  EXPECT_EQ(SavedSettings().m_u2Resolution, zCUInt2(1024, 768));
  // From index 0 two clicks lead to index 2, the last of the three modes, which disables the Next
  // button.
  Visual(zCVhOption::kNextResolution)->Click();
  Visual(zCVhOption::kNextResolution)->Click();
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kResolutionLabel]), "1280x720");
  EXPECT_EQ(Visual(zCVhOption::kNextResolution)->GetState(), zCVhButton::Disabled);
  // A click on the Disabled button changes nothing.
  Visual(zCVhOption::kNextResolution)->Click();
  EXPECT_EQ(m_oOption.m_iVisualSelection2, 2);

  // A device chosen: the resolution goes back to its default.
  Visual(zCVhOption::kNextDevice)->Click();
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kDeviceLabel]), "DISPLAY1");
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kResolutionLabel]), "Default (1920x1080)");
  zCVhLocalSettings saved = SavedSettings();
  EXPECT_STREQ(saved.m_sDisplayAdapterName.GetText(), "DISPLAY1");
  // A resolution of 0 by 0 is how the default is stored. It is reset with the device because the
  // chosen mode belonged to the previous one.
  EXPECT_EQ(saved.m_u2Resolution, zCUInt2(0, 0));
  // Previous from the first mode returns to the default.
  Visual(zCVhOption::kNextResolution)->Click();
  Visual(zCVhOption::kPreviousResolution)->Click();
  EXPECT_EQ(m_oOption.m_iVisualSelection2, -1);
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kResolutionLabel]), "Default (1920x1080)");
  // Previous from the first device returns to the default one (the primary).
  Visual(zCVhOption::kPreviousDevice)->Click();
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kDeviceLabel]), "Default (DISPLAY2)");
  EXPECT_TRUE(SavedSettings().m_sDisplayAdapterName.IsEmpty());
}

TEST_F(zVhOptionWindow, AStoredResolutionTheDeviceLacksShowsTheDefaultButIsKept) {
  // Set before Build, because the window looks up the stored device and mode while it is being
  // built.
  m_oSettings.m_sDisplayAdapterName = "DISPLAY3"_zl;
  m_oSettings.m_u2Resolution = zCUInt2(800, 600);
  Build(720);
  EXPECT_EQ(m_oOption.m_iVisualSelection, 2);
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kDeviceLabel]), "DISPLAY3");
  EXPECT_EQ(Visual(zCVhOption::kNextDevice)->GetState(), zCVhButton::Disabled);
  // 800x600 is not among the modes, so the label falls back to the device's own size.
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kResolutionLabel]), "Default (1280x1024)");
  // Showing the default must not overwrite the stored choice; only a click may do that.
  EXPECT_EQ(m_oSettings.m_u2Resolution, zCUInt2(800, 600));
}

TEST_F(zVhOptionWindow, WithoutAnyDeviceEveryChooserButtonIsDisabled) {
  // Done after the fixture's constructor filled the list and before Build reads it.
  g_aDevices.clear();
  Build(720);
  EXPECT_EQ(Text(m_oOption.m_apVisualWindows[zCVhOption::kDeviceLabel]), "Default ()");
  for (auto e : {zCVhOption::kPreviousDevice, zCVhOption::kNextDevice, zCVhOption::kPreviousResolution,
                 zCVhOption::kNextResolution})
    EXPECT_EQ(Visual(e)->GetState(), zCVhButton::Disabled);
  Visual(zCVhOption::kNextDevice)->Click();
  EXPECT_EQ(m_oOption.m_iVisualSelection, -1);
}

TEST_F(zVhOptionWindow, TheTogglesApplyAndSave) {
  // Both flags start opposite to what the calls below set, so each call has to change something.
  m_oSettings.m_bVSync = true;
  m_oSettings.m_bShadow = false;
  Build(720);
  m_oOption.OnVSyncOff(nullptr);
  m_oOption.OnShadowOn(nullptr);
  const zCVhLocalSettings saved = SavedSettings();
  EXPECT_FALSE(saved.m_bVSync);
  EXPECT_TRUE(saved.m_bShadow);
}

TEST_F(zVhOptionWindow, TheGraphicsSwitchesSetTheFlagApplyItToTheEngineAndSave) {
  // These settings are global, so values left by another test are cleared first.
  zResetRenderSettings();
  zGlEngine engine;
  m_oSettings.m_bShadow = false;
  m_oSettings.m_bVSync = false;
  Build(720);
  // The steps build on each other. Each row gives both flags after its listener has run, so a
  // switch that also disturbed the other flag would be caught.
  const struct {
    void (*pfnListener)(zCVhOption*, zSUIEvent*);
    bool bShadow, bVSync;
  } steps[] = {{&zVhOptionShadowOn, true, false},
               {&zVhOptionVSyncOn, true, true},
               {&zVhOptionShadowOff, false, true},
               {&zVhOptionVSyncOff, false, false}};
  for (const auto& step : steps) {
    step.pfnListener(&m_oOption, nullptr);
    EXPECT_EQ(m_oSettings.m_bShadow, step.bShadow);
    EXPECT_EQ(engine.GetShadowsEnabled(), step.bShadow);
    EXPECT_EQ(m_oSettings.m_bVSync, step.bVSync);
    EXPECT_EQ(g_oRenderSettings.m_bVerticalSync, step.bVSync ? 1 : 0);
    const zCVhLocalSettings saved = SavedSettings();
    EXPECT_EQ(saved.m_bShadow, step.bShadow);
    EXPECT_EQ(saved.m_bVSync, step.bVSync);
  }
}

}  // namespace
