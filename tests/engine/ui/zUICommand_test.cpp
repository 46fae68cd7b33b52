// UI commands: the shortcut text of their tool tips, shortcut polling by bar activity, the modal
// rule of handler commands and the script line of method commands. Command bars: the window they
// build, their display modes, the "More..." menu and the per-frame activity.

#include "engine/ui/zUICommand.h"
#include "common/reflection/zMetaMember.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIMenu.h"

#include "common/files/zArchive.h"

#include "../input/zInputFakes.h"
#include "zTestFolder.h"
#include "zTestResources.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counting A as 0, S is letter 18. The expected texts below ask zGetKeyName for its name instead
// of spelling it, so they follow whatever name the key table gives.
constexpr zInt32 kCommandKeyS = zKEY_A + 18;

// Copies by length, not up to a terminator, so gtest can compare and print the text as a
// std::string.
std::string zCommandText(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }

// Each row gives a command up to two shortcuts and compares the whole tool tip. The third row
// passes Alt before Ctrl but expects "Ctrl + Alt + Shift", so the order of the text is fixed and
// does not follow the order of the flags. The last row shows that two shortcuts share one pair of
// parentheses with a space between them, and that without a shortcut neither the line break nor
// the parentheses appear.
TEST(zUICommand, TheToolTipIsTheNameThenTheShortcutsInParentheses) {
  const std::string s = zCommandText(zGetKeyName(kCommandKeyS));
  const std::string f2 = zCommandText(zGetKeyName(zKEY_A + 27));
  struct Case {
    zUInt32 first;  // modifier bits, or ~0u for no shortcut
    zInt32 second;  // key of the second shortcut, or 0
    std::string expected;
  };
  const Case cases[] = {
      {~0u, 0, "Save"},
      {zKEY_MODIFIER_CTRL | zKEY_MODIFIER_SHIFT, 0, "Save\n(Ctrl + Shift + " + s + ")"},
      {zKEY_MODIFIER_ALT | zKEY_MODIFIER_CTRL | zKEY_MODIFIER_SHIFT, 0, "Save\n(Ctrl + Alt + Shift + " + s + ")"},
      {0, zKEY_A + 27, "Save\n(" + s + " " + f2 + ")"},
  };
  for (const Case& c : cases) {
    zIUiCommand command;
    command.m_sName = zCString("Save");
    // Zero is a real choice here, a key without modifiers as in the last row, so ~0u has to stand
    // for leaving the shortcut unset.
    if (c.first != ~0u) command.m_oShortcut1.m_aCombos[0].Set(kCommandKeyS, c.first);
    if (c.second) command.m_oShortcut2.m_aCombos[0].Set(c.second, 0);
    EXPECT_EQ(zCommandText(command.GetToolTipText()), c.expected);
  }
}

// Counts the runs of handler commands.
struct zSCommandOwner {
  // Copies the flag during the run, because the command may be run again from another source
  // before the test looks at it.
  void OnExecute(zIUiCommand* pCommand) {
    ++m_iRuns;
    m_bFromButton = pCommand->m_bRunFromButton;
  }
  // Leaves a mark on the command itself, which lets a test see that the update handler ran without
  // a second counter.
  void OnUpdate(zIUiCommand* pCommand) { pCommand->m_bToggled = true; }
  int m_iRuns = 0;
  // Starts as true so that a run by shortcut has to turn it to false; a handler that did not run
  // leaves it true.
  bool m_bFromButton = true;
};

class zUICommandShortcuts : public zInputTest {};

// A bar's activity reaches a command as the second argument of Update. The three rows show that
// either that argument or m_bGlobal is enough for the shortcut to fire, and that with neither the
// keys are ignored while the update handler still runs.
TEST_F(zUICommandShortcuts, ShortcutsFireWhileTheBarIsActiveOrForAGlobalCommand) {
  struct Case {
    bool active, global;
    int runs;
  };
  for (const Case& c : {Case{true, false, 1}, Case{false, false, 0}, Case{false, true, 1}}) {
    zSCommandOwner owner;
    zCUIHandlerCommand command;
    command.m_oShortcut1.m_aCombos[0].Set(kCommandKeyS, zKEY_MODIFIER_CTRL);
    command.m_bGlobal = c.global;
    command.m_oExecute.Bind(&owner, &zSCommandOwner::OnExecute);
    command.m_oUpdate.Bind(&owner, &zSCommandOwner::OnUpdate);
    m_keys.Set(zKEY_CTRL, true);
    m_keys.Set(kCommandKeyS, true);
    // The fake keys reach the input state through Poll, so it has to stand between setting them
    // and the Update that tests the shortcut.
    Poll(0.1f, 0.1f);
    const zSTimePair time{0.1f, 0.1f};
    command.Update(&time, c.active);
    EXPECT_EQ(owner.m_iRuns, c.runs) << c.active << c.global;
    EXPECT_TRUE(command.m_bToggled) << "the update handler runs whatever the activity";
    // Without a run the flag still holds its initial true, so it says something only when the
    // handler was called.
    if (c.runs) {
      EXPECT_FALSE(owner.m_bFromButton);
    }
    // Both keys go up and are polled once more, so that the next case starts from released keys
    // and its press counts as a new one.
    m_keys.Set(zKEY_CTRL, false);
    m_keys.Set(kCommandKeyS, false);
    Poll(0.1f, 0.2f);
  }
}

// Run respects the modal window and does nothing while the dialog is up, whereas Invoke executes
// regardless. The run count therefore goes 0, 1 and, once the dialog is closed, 2. The argument of
// Run is what the handler later finds in m_bRunFromButton.
TEST(zUICommand, AHandlerCommandWaitsForTheModalWindowUnlessInvoked) {
  zSUIToolkitScene scene;
  zSCommandOwner owner;
  zCUIHandlerCommand command;
  command.m_oExecute.Bind(&owner, &zSCommandOwner::OnExecute);
  zCUIWindow* pDialog = scene.Add(scene.m_pDesktop, 0, 0, 50, 50);
  scene.m_oManager.ShowModalInPlace(pDialog);
  command.Run(true);
  EXPECT_EQ(owner.m_iRuns, 0);
  command.Invoke();
  EXPECT_EQ(owner.m_iRuns, 1);
  scene.m_oManager.CloseModal(pDialog);
  // CloseModal takes the dialog off the desktop without destroying it, so the test that created it
  // deletes it.
  delete pDialog;
  command.Run(true);
  EXPECT_EQ(owner.m_iRuns, 2);
  EXPECT_TRUE(owner.m_bFromButton);
  // Starting from "x" shows that the script text is appended and what the string already held is
  // kept. A handler command has no call to write and leaves a script comment instead.
  zCString text("x");
  command.AppendScriptText(text);
  EXPECT_EQ(zCommandText(text), "x// Unscripted command ");
}

// A script method that counts its calls.
class zCCountingMethod final : public zCMetaMethod {
 public:
  bool IsConst() const override { return false; }
  bool Invoke(void* target, const zCTArray<zCValueHolder>& arguments, zCValueHolder* result) const override {
    (void)arguments, (void)result;
    // Keeps the target so that the test can check that the command passes on the very pointer
    // given to SetTarget.
    m_pLastTarget = target;
    ++m_iCalls;
    return true;
  }
  // Invoke is const in the interface, so what it records has to be mutable.
  mutable void* m_pLastTarget = nullptr;
  mutable int m_iCalls = 0;
};

// One command object goes through three states: without a target it writes no text and Execute
// does nothing, then it calls and writes Sc_Play, then a second SetTarget replaces object, name
// and method together.
TEST(zUICommand, AMethodCommandCallsItsTargetAndWritesTheCall) {
  zCCountingMethod play, move;
  play.SetNames(0, "Sc_Play"_zl);
  move.SetParameterCount(2);
  // The script line lists these parameter names where a caller would put values, giving
  // "Ship.Sc_Move(x, y);", while the method without parameters gets empty parentheses.
  move.SetNames(0, "Sc_Move"_zl, "x", "y");
  int target = 0;
  zCUIMethodCommand command;
  zCString unset;
  command.AppendScriptText(unset);
  command.Execute();
  EXPECT_TRUE(unset.IsEmpty());
  command.SetTarget(&target, "Obj", &play);
  command.Execute();
  EXPECT_EQ(play.m_iCalls, 1);
  EXPECT_EQ(play.m_pLastTarget, &target);
  zCString text, moved;
  command.AppendScriptText(text);
  EXPECT_EQ(zCommandText(text), "Obj.Sc_Play();");
  command.SetTarget(&target, "Ship", &move);
  command.AppendScriptText(moved);
  EXPECT_EQ(zCommandText(moved), "Ship.Sc_Move(x, y);");
}

// Group names are compared with case, so "File" and "file" are two groups and, with "View", the
// four commands make three. No window is built in this test: the display modes belong to the
// groups and change without any panels. Mode 0 is collapsed, 1 shows the pinned commands and 2 is
// open.
TEST(zUICommandBar, CommandsJoinTheirGroupByExactNameAndLabelClicksOpenOneGroupAtATime) {
  zCUICommandBar bar;
  auto* pSave = new zCUIHandlerCommand();
  bar.AddCommand(pSave, "File", "Save", "", kCommandKeyS, zKEY_MODIFIER_CTRL | zKEY_MODIFIER_SHIFT, true);
  bar.AddCommand(new zCUIHandlerCommand(), "file", "Load", nullptr, 0, 0, false);
  bar.AddCommand(new zCUIHandlerCommand(), "File", "Close", nullptr, 0, 0, false);
  bar.AddCommand(new zCUIHandlerCommand(), "View", "Zoom", nullptr, 0, 0, true);
  ASSERT_EQ(bar.m_apGroups.GetCount(), 3u);
  zSUICommandGroup* pFile = bar.m_apGroups[0];
  EXPECT_EQ(pFile->m_apCommands.GetCount(), 2u);
  EXPECT_EQ(pSave->m_pGroup, pFile);
  EXPECT_EQ(pSave->m_pBar, &bar);
  EXPECT_TRUE(pSave->m_bPinned);
  EXPECT_TRUE(pSave->m_oShortcut1.m_aCombos[0].m_bCtrl && pSave->m_oShortcut1.m_aCombos[0].m_bShift);

  // Reads the modes afresh at each call, in the order in which the groups were first named.
  const auto modes = [&] {
    std::vector<int> out;
    for (zUInt i = 0; i < bar.m_apGroups.GetCount(); ++i) out.push_back(bar.m_apGroups[i]->m_iDisplayMode);
    return out;
  };
  EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
  // Opening a group sets it to 2 and the others to 0. A click on another label moves the 2 there,
  // and a click on the group that is already open puts every group back to 1.
  bar.OnGroupLabelClicked(pFile);
  EXPECT_EQ(modes(), (std::vector<int>{2, 0, 0}));
  bar.OnGroupLabelClicked(bar.m_apGroups[2]);
  EXPECT_EQ(modes(), (std::vector<int>{0, 0, 2}));
  bar.OnGroupLabelClicked(bar.m_apGroups[2]);
  EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
}

// A data root of its own whose archive "ui" holds the pictures the bars ask for, so that a texture
// names the file it came from; the root's archives and textures go with it.
struct zSCommandBarData {
  zTestFolder m_oRoot;
  // Initialised before the constructor body runs, so it still gets the old root and not the one
  // set below.
  zCString m_sPreviousRoot = zGetDataRoot();
  zSCommandBarData() {
    // Textures left by earlier tests are dropped first, so that the pictures asked for here come
    // from this root.
    zGetTextureManager().DestroyAll();
    std::filesystem::create_directories(m_oRoot / "ui");
    zTestFolder::Write(m_oRoot / "ui/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // Only the names of the pictures are compared, so their content can be plain text. The
    // spelling "unknonw32.png" is the name the bar asks for and has to stay as it is. The files
    // are written before the scan that picks up the archive.
    for (const char* name : {"unknonw32.png", "MoreOption32.png", "toolbar-toggled.png", "Document-icon.png"})
      zTestFolder::Write(m_oRoot / (std::string("ui/") + name), "not decoded");
    // The scan looks under the current data root, so the root has to be set first.
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
  }
  ~zSCommandBarData() {
    // The resources go while the root still points at the folder. The folder is a member and is
    // removed after this body, so it outlives them.
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
};

// A bar of two groups under a window of a toolkit scene: "File" holds a pinned Save with Ctrl+Shift+S
// and the unpinned Load and Close, "View" only pinned commands. Every command counts its runs.
struct zSCommandBarScene {
  // The order of the members matters. They are destroyed from the last to the first: the bar goes
  // while its owner window, the scene and the handlers' targets still exist, and the data root
  // goes last.
  zSCommandBarData m_oData;
  zSUIToolkitScene m_oScene;
  zCUIWindow* m_pOwner = m_oScene.Add(m_oScene.m_pDesktop, 10, 20, 380, 200);
  // One counter for each command, at the same index as in m_apCommands, so a test can tell which
  // command ran.
  zSCommandOwner m_aRuns[5];
  zIUiCommand* m_apCommands[5] = {};
  zCUICommandBar m_oBar;

  zSCommandBarScene() {
    const struct {
      const char *group, *name;
      zInt32 key;
      zUInt32 modifiers;
      bool pinned;
    } rows[] = {{"File", "Save", kCommandKeyS, zKEY_MODIFIER_CTRL | zKEY_MODIFIER_SHIFT, true},
                {"File", "Load", 0, 0, false},
                {"File", "Close", 0, 0, false},
                {"View", "Zoom", 0, 0, true},
                {"View", "Pan", 0, 0, true}};
    for (int i = 0; i < 5; ++i) {
      auto* pCommand = new zCUIHandlerCommand();
      pCommand->m_oExecute.Bind(&m_aRuns[i], &zSCommandOwner::OnExecute);
      m_oBar.AddCommand(pCommand, rows[i].group, rows[i].name, nullptr, rows[i].key, rows[i].modifiers, rows[i].pinned);
      m_apCommands[i] = pCommand;
    }
    // Built after the last AddCommand, so the window gets a button for each of the five commands.
    m_oBar.BuildWindow(m_pOwner);
  }
  // Groups stand in the order of their first command: 0 is File, 1 is View.
  zSUICommandGroup* Group(int i) const { return m_oBar.m_apGroups[zUInt(i)]; }
  zCUIWindow* Panel(int i) const { return Group(i)->m_pPanel; }
  zCUIWindow* More(int i) const { return Panel(i)->FindChild("CmdBarMoreBtn"_zl); }
  // The command rows of the menu on top of the modal stack; empty when no menu is open.
  std::vector<std::string> MenuRows() const {
    std::vector<std::string> rows;
    // The cast yields null both when nothing is modal and when the top modal window is something
    // other than a menu; either way the list is empty.
    auto* pMenu = dynamic_cast<zCUIMenu*>(m_oScene.m_oManager.GetTopModal());
    if (!pMenu) return rows;
    for (zUInt i = 0; i < pMenu->m_apItems.GetCount(); ++i) rows.push_back(zCommandText(pMenu->m_apItems[i]->m_sText));
    return rows;
  }
};

// Returns archive, backslash and stream, as in "ui\\MoreOption32.png", or an empty string when the
// handle holds no texture.
std::string zBarPictureName(const zCResourceHandle& handle) {
  const zIResource* pTexture = handle.Peek();
  if (!pTexture) return "";
  const zCResourceRef ref = pTexture->GetRef();
  return zCommandText(ref.m_sArchive) + "\\" + zCommandText(ref.m_sStream);
}

TEST(zUICommandBar, TheBarWindowHoldsAPanelPerGroupWithItsLabelButtonsAndMoreButton) {
  zSCommandBarScene s;
  zCUIWindow* pWindow = s.m_oBar.m_pWindow;
  ASSERT_NE(pWindow, nullptr);
  EXPECT_EQ(pWindow->GetParent(), s.m_pOwner);
  EXPECT_EQ(pWindow->GetX(), 0);
  EXPECT_EQ(pWindow->GetY(), 0);
  EXPECT_EQ(pWindow->GetWidth(), s.m_pOwner->GetInnerWidth());
  EXPECT_FALSE(pWindow->IsAutoWidth());
  EXPECT_EQ(pWindow->GetAttach(), 13u);
  // Ids are addresses: the bar's for its window, the group's for a panel and the command's for a
  // button. This is how FindCommandButton gets from a command to its button.
  EXPECT_EQ(pWindow->m_uId, reinterpret_cast<std::uintptr_t>(&s.m_oBar));
  EXPECT_EQ(pWindow->GetLayout(), &zUIHorizontalLayout);
  ASSERT_EQ(pWindow->m_oChildren.m_uCount, 2u);

  const char* const names[] = {"Save", "Load", "Close", "Zoom", "Pan"};
  const zUInt counts[] = {3, 2};
  // Runs on across both groups, since m_apCommands holds File's three commands at 0 to 2 and
  // View's two at 3 and 4.
  int command = 0;
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    zCUIWindow* pPanel = s.Panel(g);
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->GetParent(), pWindow);
    EXPECT_EQ(zCommandText(pPanel->m_sSectionName), "CmdToolBar");
    EXPECT_EQ(pPanel->m_uId, reinterpret_cast<std::uintptr_t>(s.Group(g)));
    EXPECT_EQ(pPanel->GetLayout(), &zUIHorizontalLayout);
    EXPECT_EQ(pPanel->m_iAnchorLeft + pPanel->m_iAnchorRight + pPanel->m_iAnchorTop + pPanel->m_iAnchorBottom, 4);
    // Label, the command buttons, "More...".
    ASSERT_EQ(pPanel->m_oChildren.m_uCount, counts[g] + 2);
    zCUIWindow* pLabel = pPanel->GetFirstChild();
    EXPECT_NE(dynamic_cast<zCUILabel*>(pLabel), nullptr);
    EXPECT_EQ(zCommandText(pLabel->m_sTitle), g == 0 ? "File" : "View");
    EXPECT_EQ(zCommandText(pLabel->m_sSectionName), "CmdBarCatBtn");
    zCUIWindow* pButton = pLabel->m_pNextSibling;
    // Walks the siblings behind the label, one for each command. After the last step pButton
    // stands on the "More..." button, which the checks below the loop rely on.
    for (zUInt i = 0; i < counts[g]; ++i, ++command, pButton = pButton->m_pNextSibling) {
      zIUiCommand* pCommand = s.m_apCommands[command];
      auto* pPicture = dynamic_cast<zCUIPictureButton*>(pButton);
      ASSERT_NE(pPicture, nullptr);
      EXPECT_EQ(pCommand->m_pButton, pButton);
      EXPECT_EQ(pPanel->FindCommandButton(reinterpret_cast<std::uintptr_t>(pCommand)), pButton);
      EXPECT_EQ(zCommandText(pButton->m_sToolTip), zCommandText(pCommand->GetToolTipText()));
      EXPECT_EQ(zCommandText(pCommand->m_sName), names[command]);
      EXPECT_EQ(pButton->GetWidth(), 32);
      EXPECT_EQ(pButton->GetHeight(), 32);
      EXPECT_EQ(pButton->m_iMinWidth, 32);
      EXPECT_EQ(pButton->m_iAnchorLeft + pButton->m_iAnchorRight, 2);
      EXPECT_EQ(pButton->m_iAnchorTop + pButton->m_iAnchorBottom, 0);
      EXPECT_EQ(zBarPictureName(pPicture->m_hPicture), "ui\\unknonw32.png") << "a command without an icon";
    }
    EXPECT_EQ(pButton, s.More(g));
    EXPECT_EQ(zCommandText(pButton->m_sToolTip), "More...");
    EXPECT_EQ(zBarPictureName(static_cast<zCUIPictureButton*>(pButton)->m_hPicture), "ui\\MoreOption32.png");
  }
}

TEST(zUICommandBar, AnIconPathLoadsTheIconThatTheButtonShows) {
  zSCommandBarData data;
  zSUIToolkitScene scene;
  zCUICommandBar bar;
  auto* pCommand = new zCUIHandlerCommand();
  bar.AddCommand(pCommand, "Timers", "Text dump", "ui\\Document-icon.png", 0, 0, true);
  // The icon is already loaded by AddCommand, before there is a window. BuildWindow then gives the
  // button that same texture, which the comparison of the two pointers confirms.
  EXPECT_EQ(zBarPictureName(pCommand->m_hIcon), "ui\\Document-icon.png");
  bar.BuildWindow(scene.m_pDesktop);
  EXPECT_EQ(static_cast<zCUIPictureButton*>(pCommand->m_pButton)->m_hPicture.Peek(), pCommand->m_hIcon.Peek());
  bar.Clear();
  EXPECT_TRUE(scene.m_pDesktop->m_oChildren.m_uCount == 0) << "Clear takes the bar window";
}

// Each string has one digit for each button behind the label, 1 for visible. In mode 1 "More..."
// appears only where a command is unpinned, in mode 2 it is hidden because each command has its
// button, and in mode 0 it is the one button left.
TEST(zUICommandBar, DisplayModesShowTheButtonsTheyAskForAndTheRowMovesUp) {
  struct Case {
    int file, view;
    const char* fileShown;  // Save, Load, Close, More
    const char* viewShown;  // Zoom, Pan, More
  };
  const Case cases[] = {
      {1, 1, "1001", "110"},  // pinned only; a group of pinned commands needs no "More..."
      {2, 0, "1110", "001"},  // open and collapsed
      {0, 2, "0001", "110"},
      {0, 0, "0001", "001"},
  };
  zSCommandBarScene s;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << c.view);
    s.Group(0)->SetDisplayMode(c.file);
    s.Group(1)->SetDisplayMode(c.view);
    // A change of mode shows and hides buttons; the positions read below are up to date only after
    // the layout has run.
    s.m_oBar.m_pWindow->UpdateLayout();
    for (int g = 0; g < 2; ++g) {
      const std::string expected = g == 0 ? c.fileShown : c.viewShown;
      std::string shown;
      // Minus one means that no visible button has been met yet, so the first one has no neighbour
      // to be measured against.
      zInt32 right = -1;
      // Visible buttons sit side by side behind the label, hidden ones take no room.
      for (zCUIWindow* p = s.Panel(g)->GetFirstChild()->m_pNextSibling; !zCUIWindow::IsEnd(p); p = p->m_pNextSibling) {
        shown += p->IsVisible() ? '1' : '0';
        if (!p->IsVisible()) continue;
        if (right >= 0) {
          // With buttons 32 wide, the next visible one starts 34 further on. In "1001" the
          // "More..." button follows Save at that distance, because the hidden Load and Close are
          // passed over.
          EXPECT_EQ(p->GetX(), right + 2);
        }
        right = p->GetX() + p->GetWidth();
      }
      EXPECT_EQ(shown, expected) << "group " << g;
    }
    EXPECT_GE(s.Panel(1)->GetX(), s.Panel(0)->GetX() + s.Panel(0)->GetWidth()) << "the groups stand in a row";
  }
}

TEST(zUICommandBar, ClickingAGroupLabelOpensItAndClickingItAgainShowsEveryGroupPinnedOnly) {
  zSCommandBarScene s;
  // The scene has no font to measure the label's text by.
  zCUIWindow* pLabel = s.Panel(0)->GetFirstChild();
  // A label without a measured text could be too small to hit; this minimum keeps the click at (2,
  // 2) inside it.
  pLabel->SetMinSize(30, 20);
  s.m_oBar.m_pWindow->UpdateLayout();
  // Taken once for both clicks. The label is the first child of the first panel, so showing and
  // hiding buttons behind it does not move it.
  const zCInt2 at = pLabel->GetScreenPosition();
  const auto click = [&] {
    s.m_oScene.Mouse(at.m_iX + 2, at.m_iY + 2, UILeft('p'));
    s.m_oScene.Mouse(at.m_iX + 2, at.m_iY + 2, UILeft('r'));
  };
  click();
  EXPECT_EQ(s.Group(0)->m_iDisplayMode, 2);
  EXPECT_EQ(s.Group(1)->m_iDisplayMode, 0);
  EXPECT_TRUE(s.m_apCommands[1]->m_pButton->IsVisible());
  EXPECT_FALSE(s.m_apCommands[3]->m_pButton->IsVisible());
  click();
  EXPECT_EQ(s.Group(0)->m_iDisplayMode, 1);
  EXPECT_EQ(s.Group(1)->m_iDisplayMode, 1);
  EXPECT_FALSE(s.m_apCommands[1]->m_pButton->IsVisible());
  EXPECT_TRUE(s.m_apCommands[3]->m_pButton->IsVisible());
}

TEST(zUICommandBar, TheMoreMenuHoldsTheCommandsWithoutAVisibleButtonAndInvokesThemPastItsOwnModality) {
  // The menu puts the shortcut on the same line as the name, where the tool tip breaks the line.
  const std::string save = "Save (Ctrl + Shift + " + zCommandText(zGetKeyName(kCommandKeyS)) + ")";
  struct Case {
    int mode;
    std::vector<std::string> rows;
  };
  // The rows follow the pins: mode 2 lists Load and Close just as mode 1 does, although their
  // buttons are then visible. Only the collapsed group adds the pinned Save, at the top.
  const Case cases[] = {
      {1, {"Load", "Close"}},
      {2, {"Load", "Close"}},
      {0, {save, "Load", "Close"}},
  };
  zSCommandBarScene s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    s.Group(0)->SetDisplayMode(c.mode);
    // Click is called on the button directly, which works even in mode 2, where the button is
    // hidden.
    static_cast<zCUIPictureButton*>(s.More(0))->Click();
    EXPECT_EQ(s.MenuRows(), c.rows);
    auto* pMenu = static_cast<zCUIMenu*>(s.m_oScene.m_oManager.GetTopModal());
    ASSERT_NE(pMenu, nullptr);
    // Finds the command of the first row: two rows give index 1, Load, and three rows give index
    // 0, Save.
    EXPECT_EQ(pMenu->m_apItems[0]->m_uIndex, reinterpret_cast<std::uintptr_t>(s.m_apCommands[3 - c.rows.size()]));
    EXPECT_EQ(pMenu->m_apItems[0]->m_uUserData, reinterpret_cast<std::uintptr_t>(s.Group(0)));
    // Choosing "Close": the menu is a modal window, under which Execute would refuse; the menu invokes.
    const int before = s.m_aRuns[2].m_iRuns;
    pMenu->Select(zInt32(c.rows.size()) - 1);
    zSUIKeyEvent key;
    key.m_pWindow = pMenu;
    key.m_iKey = 74;
    key.m_bReleased = 1;
    pMenu->HandleKey(&key);
    EXPECT_EQ(s.m_aRuns[2].m_iRuns, before + 1);
    // The menu is gone only after a manager step, which also clears the modal stack for the next
    // case.
    s.m_oScene.Step(0.1f);
    EXPECT_EQ(s.m_oScene.m_oManager.GetTopModal(), nullptr) << "the menu closed";
  }
  // The View group's commands are all pinned: its menu is empty unless the group is collapsed.
  static_cast<zCUIPictureButton*>(s.More(1))->Click();
  EXPECT_TRUE(s.MenuRows().empty());
}

TEST(zUICommandBar, AButtonClickRunsItsCommandFromTheButtonAndFlashesIt) {
  zSCommandBarScene s;
  const zUInt32 before = s.m_oScene.m_pDesktop->m_oChildren.m_uCount;
  static_cast<zCUIPictureButton*>(s.m_apCommands[1]->m_pButton)->Click();
  EXPECT_EQ(s.m_aRuns[1].m_iRuns, 1);
  EXPECT_TRUE(s.m_aRuns[1].m_bFromButton);
  EXPECT_EQ(s.m_oScene.m_pDesktop->m_oChildren.m_uCount, before + 1) << "the flash window";
}

// Deleting the owner takes the bar's window along as its child. The bar, its groups and its
// commands have to drop their pointers, after which changing a mode, stepping the manager and
// running a command still work without a window.
TEST(zUICommandBar, TheBarForgetsItsWindowWhenTheOwnerGoes) {
  zSCommandBarScene s;
  delete s.m_pOwner;
  EXPECT_EQ(s.m_oBar.m_pWindow, nullptr);
  EXPECT_EQ(s.Group(0)->m_pPanel, nullptr);
  EXPECT_EQ(s.m_apCommands[0]->m_pButton, nullptr);
  s.Group(0)->SetDisplayMode(2);
  s.m_oScene.Step(0.1f);
  s.m_apCommands[0]->Run(true);
  EXPECT_EQ(s.m_aRuns[0].m_iRuns, 1);
}

class zUICommandBarActivity : public zInputTest {};

TEST_F(zUICommandBarActivity, ShortcutsFireAndTheBarIsOpaqueOnlyWhileItsOwnerHoldsTheKeyboard) {
  zSCommandBarScene s;
  zCUIWindow* pInside = s.m_oScene.Add(s.m_pOwner, 0, 60, 50, 20);
  zCUIEdit* pEdit = zCreateUIEdit(s.m_pOwner, zEmptyViewA);
  zCUIWindow* pElsewhere = s.m_oScene.Add(s.m_oScene.m_pDesktop, 0, 250, 50, 20);
  zCUIWindow* pDialog = s.m_oScene.Add(s.m_oScene.m_pDesktop, 200, 250, 50, 20);
  // The values index the array of key windows in the loop, so both have to keep the same order.
  enum Key { Owner, Inside, Edit, Elsewhere, None };
  struct Case {
    const char* what;
    Key key;
    bool enabled, modal;
    bool active;
  };
  // The last column drives all three checks: IsActive, the alpha of 1 or 0.75, and whether Save's
  // shortcut runs. An edit box switches the bar off even inside the owner, where a plain child
  // window leaves it on.
  const Case cases[] = {
      {"the owner", Owner, true, false, true},
      {"a window inside the owner", Inside, true, false, true},
      {"an edit box inside the owner", Edit, true, false, false},
      {"a window elsewhere", Elsewhere, true, false, false},
      {"no key window", None, true, false, false},
      {"a disabled bar", Owner, false, false, false},
      {"a dialog blocks the owner", Owner, true, true, false},
  };
  zFloat time = 0.0f;
  // Polls first and steps afterwards, because the bar checks its shortcuts during the step and
  // needs the keys of this frame.
  const auto frame = [&] {
    time += 0.1f;
    Poll(0.1f, time);
    s.m_oScene.Step(0.1f);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.modal) s.m_oScene.m_oManager.ShowModalInPlace(pDialog);
    zCUIWindow* const keys[] = {s.m_pOwner, pInside, pEdit, pElsewhere, nullptr};
    // Set after the modal window is shown, so that the case's own choice of key window stands
    // while the dialog is up.
    s.m_oScene.m_oManager.SetKeyWindow(keys[c.key]);
    s.m_oBar.m_bEnabled = c.enabled;
    const int before = s.m_aRuns[0].m_iRuns;
    m_keys.Set(zKEY_CTRL, true);
    m_keys.Set(zKEY_SHIFT, true);
    m_keys.Set(kCommandKeyS, true);
    frame();
    EXPECT_EQ(s.m_oBar.IsActive(), c.active);
    EXPECT_FLOAT_EQ(s.m_oBar.m_pWindow->GetAlpha(), c.active ? 1.0f : 0.75f);
    EXPECT_EQ(s.m_aRuns[0].m_iRuns, before + (c.active ? 1 : 0)) << "Save's shortcut";
    m_keys.Set(zKEY_CTRL, false);
    m_keys.Set(zKEY_SHIFT, false);
    m_keys.Set(kCommandKeyS, false);
    // A frame with the keys up ends the press, so the next case starts with a new one.
    frame();
    if (c.modal) s.m_oScene.m_oManager.CloseModal(pDialog);
  }
  // Closing a modal window takes it off the desktop and leaves it to whoever opened it.
  if (!pDialog->m_pParent) delete pDialog;
}

}  // namespace
