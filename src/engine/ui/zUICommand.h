#pragma once
// UI commands: named actions of editor and debug windows with an icon, up to two keyboard shortcuts
// and an execute operation. A command bar shows them as icon buttons and polls their shortcuts
// while its window holds the keyboard; commands also write themselves down as the script call
// they stand for.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zHeap.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWindow.h"
#include "engine/ui/zUIWidgets.h"

class zCUICommandBar;
struct zSUICommandGroup;
class zCMetaMethod;

class zIUiCommand : public zIBase {
  Z_REFLECT_OBJECT(zIUiCommand, zCNullClass, 0x14d108d, concrete)

 public:
  Z_HEAP_OPERATORS

  zIUiCommand();
  zIUiCommand(const zIUiCommand&) = delete;
  zIUiCommand& operator=(const zIUiCommand&) = delete;
  ~zIUiCommand() override = default;

  // Polls both shortcuts while the bar is active, or always for a global command.
  virtual void Update(const zSTimePair* pTime, bool bBarActive);
  virtual void Execute() {}
  // Runs the command whatever the state of the UI (the command menu's way).
  virtual void Invoke() { Execute(); }
  // Appends the script line the command stands for.
  virtual void AppendScriptText(zCString& out) { (void)out; }

  // Runs the command as its button or a shortcut does, then flashes its button when it has one.
  void Run(bool bFromButton);
  bool HasShortcut() const { return !m_oShortcut1.m_aCombos[0].IsEmpty(); }
  // The shortcuts as the tool tip and the command menu show them: "(first)" or "(first second)";
  // nothing without a shortcut.
  void AppendShortcutsText(zCString& out) const;
  // The tool tip of the command's button: the name, then a new line and the shortcuts.
  zCString GetToolTipText() const;
  // The handlers of the command's button in a bar: a click runs the command, the drawing shows the
  // group's toggled background under a toggled command and the picture grey while disabled.
  void OnButtonClick(zSUIEvent* pEvent);
  void DrawButton(zSUIDrawEvent* pEvent);

  zCString m_sName;
  zCResourceHandle m_hIcon;
  zCInputAction m_oShortcut1;
  zCInputAction m_oShortcut2;
  bool m_bGlobal = false;
  bool m_bRunFromButton = false;
  bool m_bPinned = false;
  bool m_bEnabled = true;
  bool m_bToggled = false;
  zCUICommandBar* m_pBar = nullptr;
  zSUICommandGroup* m_pGroup = nullptr;
  zCUIWindow* m_pButton = nullptr;

 private:
  void OnShortcut(zCInputAction* pAction);
};

// A command whose owner runs it through two handler slots: execute, and update (to refresh the
// enabled and toggled flags each frame).
class zCUIHandlerCommand : public zIUiCommand {
 public:
  void Update(const zSTimePair* pTime, bool bBarActive) override;
  // Not while a modal window is open: a shortcut or a button must not act behind a dialog.
  void Execute() override;
  void Invoke() override { m_oExecute.Call(this); }
  void AppendScriptText(zCString& out) override;

  zSTUIHandler<zIUiCommand*> m_oExecute;
  zSTUIHandler<zIUiCommand*> m_oUpdate;
};

// A command that calls a script method without arguments on a target object.
class zCUIMethodCommand : public zIUiCommand {
 public:
  void SetTarget(void* pTarget, zSz pszTargetName, const zCMetaMethod* pMethod);
  void Execute() override;
  // "target.Method(param1, param2);"
  void AppendScriptText(zCString& out) override;

  const zCMetaMethod* m_pMethod = nullptr;
  void* m_pTarget = nullptr;
  zCString m_sTargetName;
};

// Appends the first key combination of the binding as "Ctrl + Alt + Shift + <key name>", each
// modifier only when it belongs to the combination; nothing for an empty one.
void zFormatShortcut(const zCInputAction& binding, zCString& out);

// A named group of a bar's commands, shown as one panel of icon buttons.
struct zSUICommandGroup {
  Z_HEAP_OPERATORS

  // 0 collapsed, 1 pinned commands only, 2 all commands.
  static constexpr zInt32 kCollapsed = 0, kPinnedOnly = 1, kAll = 2;

  zSUICommandGroup() = default;
  zSUICommandGroup(const zSUICommandGroup&) = delete;
  zSUICommandGroup& operator=(const zSUICommandGroup&) = delete;
  // The group owns its commands.
  ~zSUICommandGroup();

  zCString m_sName;
  zCTArray<zIUiCommand*> m_apCommands;
  zCUICommandBar* m_pBar = nullptr;
  zCUIWindow* m_pPanel = nullptr;
  zInt32 m_iDisplayMode = kPinnedOnly;
  zCResourceHandle m_hToggledBackground;

  // Shows the command buttons and the "More..." button the mode asks for, once the panel is built.
  void SetDisplayMode(zInt32 iMode);
  // A left button that went up on the group's label opens or closes the group.
  void OnLabelMouse(zSUIEvent* pEvent);
  // The menu of the commands that have no visible button, at the cursor.
  void OnMoreClick(zSUIEvent* pEvent);
};

// Commands in named groups, shown under a window as strips of icon buttons.
class zCUICommandBar {
 public:
  zCUICommandBar() = default;
  zCUICommandBar(const zCUICommandBar&) = delete;
  zCUICommandBar& operator=(const zCUICommandBar&) = delete;
  ~zCUICommandBar() { Clear(); }

  // The bar takes the command over: it joins the named group (made when missing) with its name,
  // pinned flag and first shortcut; an icon path that is not empty loads the icon.
  void AddCommand(zIUiCommand* pCommand, zSz pszGroup, zSz pszName, zSz pszIconPath, zInt32 iKey, zUInt32 uModifiers,
                  bool bPinned);
  // The group of exactly that name, appended when there is none.
  zSUICommandGroup* FindOrAddGroup(const zCStringView& name);
  // A click on a group's label: an open group closes back to pinned-only for all, a closed one
  // opens and collapses the others.
  void OnGroupLabelClicked(zSUICommandGroup* pGroup);
  // The bar window under the parent, with a panel per group: its label, a button per command and
  // the "More..." button. A window built before goes first.
  void BuildWindow(zCUIWindow* pParent);
  // Active while the window the bar sits under, or a window inside it, holds the keyboard (a text
  // box does not count) and no dialog blocks the bar.
  bool IsActive() const;
  // Once per frame from the bar window: the window's alpha shows the activity, then every command
  // polls its shortcuts.
  void Update(const zSTimePair* pTime);
  // Destroys the bar window and every group with its commands.
  void Clear();

  zCTArray<zSUICommandGroup*> m_apGroups;
  zCUIWindow* m_pWindow = nullptr;
  bool m_bEnabled = true;
};

// The window that shows a bar. Its frame entry runs the bar's update from the frame list of the
// window's desktop, following the window when its tree moves; the window leaves the bar without
// window, panels and buttons when it goes.
class zCUICommandBarWindow : public zCUIWindow {
 public:
  explicit zCUICommandBarWindow(zCUICommandBar* pBar) : m_pBar(pBar) { m_oUpdater.m_pBar = pBar; }
  ~zCUICommandBarWindow() override;
  void OnAttached() override;

  // Never finishes: it runs as long as the window lives.
  struct zSUpdater : zCUIWindowTimer {
    bool Update(const zSTimePair* pTime) override {
      m_pBar->Update(pTime);
      return false;
    }
    zCUICommandBar* m_pBar = nullptr;
  };

  zCUICommandBar* m_pBar;
  zSUpdater m_oUpdater;
};
