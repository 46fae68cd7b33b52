// UI commands: the shortcut text of their tool tips, shortcut polling by bar activity, the modal
// rule of handler commands and the script line of method commands.

#include "engine/ui/zUICommand.h"
#include "common/reflection/zMetaMember.h"
#include "engine/input/zInputKeyNames.h"

#include "../input/zInputFakes.h"
#include "zUITestWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr zInt32 kCommandKeyS = zKEY_A + 18;

std::string zCommandText(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }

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
    if (c.first != ~0u) command.m_oShortcut1.m_aCombos[0].Set(kCommandKeyS, c.first);
    if (c.second) command.m_oShortcut2.m_aCombos[0].Set(c.second, 0);
    EXPECT_EQ(zCommandText(command.GetToolTipText()), c.expected);
  }
}

// Counts the runs of handler commands.
struct zSCommandOwner {
  void OnExecute(zIUiCommand* pCommand) {
    ++m_iRuns;
    m_bFromButton = pCommand->m_bRunFromButton;
  }
  void OnUpdate(zIUiCommand* pCommand) { pCommand->m_bToggled = true; }
  int m_iRuns = 0;
  bool m_bFromButton = true;
};

class zUICommandShortcuts : public zInputTest {};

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
    Poll(0.1f, 0.1f);
    const zSTimePair time{0.1f, 0.1f};
    command.Update(&time, c.active);
    EXPECT_EQ(owner.m_iRuns, c.runs) << c.active << c.global;
    EXPECT_TRUE(command.m_bToggled) << "the update handler runs whatever the activity";
    if (c.runs) EXPECT_FALSE(owner.m_bFromButton);
    m_keys.Set(zKEY_CTRL, false);
    m_keys.Set(kCommandKeyS, false);
    Poll(0.1f, 0.2f);
  }
}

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
  delete pDialog;
  command.Run(true);
  EXPECT_EQ(owner.m_iRuns, 2);
  EXPECT_TRUE(owner.m_bFromButton);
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
    m_pLastTarget = target;
    ++m_iCalls;
    return true;
  }
  mutable void* m_pLastTarget = nullptr;
  mutable int m_iCalls = 0;
};

TEST(zUICommand, AMethodCommandCallsItsTargetAndWritesTheCall) {
  zCCountingMethod play, move;
  play.SetNames(0, "Sc_Play"_zl);
  move.SetParameterCount(2);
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

  const auto modes = [&] {
    std::vector<int> out;
    for (zUInt i = 0; i < bar.m_apGroups.GetCount(); ++i) out.push_back(bar.m_apGroups[i]->m_iDisplayMode);
    return out;
  };
  EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
  bar.OnGroupLabelClicked(pFile);
  EXPECT_EQ(modes(), (std::vector<int>{2, 0, 0}));
  bar.OnGroupLabelClicked(bar.m_apGroups[2]);
  EXPECT_EQ(modes(), (std::vector<int>{0, 0, 2}));
  bar.OnGroupLabelClicked(bar.m_apGroups[2]);
  EXPECT_EQ(modes(), (std::vector<int>{1, 1, 1}));
}

}  // namespace
