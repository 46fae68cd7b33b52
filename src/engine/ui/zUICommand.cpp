/*
 * Runs toolbar commands from shortcuts, buttons and menu items, and builds the widgets that show
 * them. A bar owns its groups and a group owns its commands; panels and buttons merely point back
 * at them, so the window can be torn down and rebuilt without losing a command. Updating the bar
 * settles whether it is active and updates the commands, whose shortcuts lead to Run and on to
 * Execute, as button clicks do. Add commands before BuildWindow, since panels are made from the
 * groups as they stand then.
 */
#include "engine/ui/zUICommand.h"

#include "common/reflection/zMetaMember.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIMenu.h"

zIUiCommand::zIUiCommand() {
  // Both shortcuts call back into this object through its address, so a command must not be moved
  // or copied once it is in use.
  const auto callback = zCInputAction::Callback::Bind<&zIUiCommand::OnShortcut>(this);
  m_oShortcut1.m_oOnTrigger = callback;
  m_oShortcut2.m_oOnTrigger = callback;
}

void zIUiCommand::Update(const zSTimePair* pTime, bool bBarActive) {
  // The shortcuts of an inactive bar are not even polled, unless the command is global.
  if (!bBarActive && !m_bGlobal) return;
  m_oShortcut1.Update(pTime);
  m_oShortcut2.Update(pTime);
}

void zIUiCommand::OnShortcut(zCInputAction* pAction) {
  (void)pAction;
  Run(false);
}

void zIUiCommand::Run(bool bFromButton) {
  // Set before Execute so that an override can tell a click from a shortcut.
  m_bRunFromButton = bFromButton;
  Execute();
  // Read after Execute: a command that tears down the bar's window clears this pointer, and the
  // flash is skipped.
  if (m_pButton) m_pButton->Flash(nullptr);
}

// Appends nothing without a shortcut. Ctrl with a key named S, and a second shortcut on a key
// named F5, give "(Ctrl + S F5)".
void zIUiCommand::AppendShortcutsText(zCString& out) const {
  if (!HasShortcut()) return;
  out.AppendChar('(');
  zFormatShortcut(m_oShortcut1, out);
  if (!m_oShortcut2.m_aCombos[0].IsEmpty()) {
    out.AppendChar(' ');
    zFormatShortcut(m_oShortcut2, out);
  }
  out.AppendChar(')');
}

zCString zIUiCommand::GetToolTipText() const {
  zCString text = m_sName;
  if (HasShortcut()) {
    text.AppendChar('\n');
    AppendShortcutsText(text);
  }
  return text;
}

void zIUiCommand::OnButtonClick(zSUIEvent* pEvent) {
  (void)pEvent;
  Run(true);
}

void zIUiCommand::DrawButton(zSUIDrawEvent* pEvent) {
  const zCUIPictureButton* pButton = static_cast<const zCUIPictureButton*>(pEvent->m_pWindow);
  const zSUIRenderContext& context = *pEvent->m_pContext;
  const zCVec2 at(zFloat(context.m_i2Origin.m_iX), zFloat(context.m_i2Origin.m_iY));
  const zCVec2 corner(at.m_fX + zFloat(pButton->GetWidth()), at.m_fY + zFloat(pButton->GetHeight()));
  // The bar shows its activity through its alpha, which its buttons carry on.
  const zFloat alpha = pButton->GetEffectiveOpacity();
  // Drawn before the icon so that it lies beneath it; it needs both the toggled state and a group
  // that has the picture.
  if (m_bToggled && m_pGroup && !m_pGroup->m_hToggledBackground.IsEmpty())
    zDraw2dTexturePart(context.m_oDraw, at, m_pGroup->m_hToggledBackground, corner, zCColor(1.0f, 1.0f, 1.0f, alpha));
  // The button's picture is the icon, or the placeholder of a command without one.
  if (pButton->m_hPicture.IsEmpty()) return;
  const zFloat shade = m_bEnabled ? 1.0f : 0.5f;
  zDraw2dTexturePart(context.m_oDraw, at, pButton->m_hPicture, corner, zCColor(shade, shade, shade, alpha));
}

void zCUIHandlerCommand::Update(const zSTimePair* pTime, bool bBarActive) {
  // Called ahead of the base update and its early return, so the handler runs for an inactive bar
  // too, and what it sets is in place before a shortcut fires.
  m_oUpdate.Call(this);
  zIUiCommand::Update(pTime, bBarActive);
}

void zCUIHandlerCommand::Execute() {
  const zCUIManager* pManager = zCUIManager::Get();
  // An open modal blocks the command here, behind Run, so the rule holds for shortcuts and clicks
  // alike; the button still flashes.
  if (pManager && pManager->GetTopModal()) return;
  m_oExecute.Call(this);
}

void zCUIHandlerCommand::AppendScriptText(zCString& out) { out.Append("// Unscripted command "_zl); }

void zCUIMethodCommand::SetTarget(void* pTarget, zSz pszTargetName, const zCMetaMethod* pMethod) {
  // The target is a bare pointer that the command does not own: it must outlive the command or be
  // replaced by null, which turns Execute into a no-op.
  m_pTarget = pTarget;
  m_sTargetName = zCString(pszTargetName ? pszTargetName : "");
  m_pMethod = pMethod;
}

void zCUIMethodCommand::Execute() {
  if (m_pMethod && m_pTarget) m_pMethod->Invoke(m_pTarget, zEmptyArguments(), nullptr);
}

// Writes the call as script: target "editor" and method "Save" with parameters a and b give
// "editor.Save(a, b);". These are the parameters' names, not values.
void zCUIMethodCommand::AppendScriptText(zCString& out) {
  if (!m_pMethod || !m_pTarget) return;
  out.Append(m_sTargetName);
  out.AppendChar('.');
  out.Append(m_pMethod->GetName());
  out.AppendChar('(');
  for (zUInt i = 0; i < m_pMethod->GetParameterCount(); ++i) {
    if (i) out.Append(", "_zl);
    out.Append(m_pMethod->GetParameter(i)->GetName());
  }
  out.Append(");"_zl);
}

// Only the first combination is written, with modifiers in the fixed order Ctrl, Alt, Shift; an
// empty one appends nothing.
void zFormatShortcut(const zCInputAction& binding, zCString& out) {
  const zSKeyCombo& combo = binding.m_aCombos[0];
  if (combo.IsEmpty()) return;
  if (combo.m_bCtrl) out.Append("Ctrl + "_zl);
  if (combo.m_bAlt) out.Append("Alt + "_zl);
  if (combo.m_bShift) out.Append("Shift + "_zl);
  out.Append(zGetKeyName(combo.m_iKey));
}

zSUICommandGroup::~zSUICommandGroup() {
  // The group deletes its commands, so each must come from new and belong to one group only.
  for (zUInt i = 0; i < m_apCommands.GetCount(); ++i) delete m_apCommands[i];
}

// New groups go to the end, so panels appear in the order in which group names were first used.
zSUICommandGroup* zCUICommandBar::FindOrAddGroup(const zCStringView& name) {
  for (zUInt i = 0; i < m_apGroups.GetCount(); ++i)
    if (zCStringView(m_apGroups[i]->m_sName) == name) return m_apGroups[i];
  zSUICommandGroup* pGroup = new zSUICommandGroup();
  pGroup->m_sName = name;
  pGroup->m_pBar = this;
  m_apGroups.Append(pGroup);
  return pGroup;
}

void zCUICommandBar::AddCommand(zIUiCommand* pCommand, zSz pszGroup, zSz pszName, zSz pszIconPath, zInt32 iKey,
                                zUInt32 uModifiers, bool bPinned) {
  zSUICommandGroup* pGroup = FindOrAddGroup(zCStringView::FromSz(pszGroup));
  // From here on the group owns the command and the caller must not delete it.
  pGroup->m_apCommands.Append(pCommand);
  pCommand->m_pBar = this;
  pCommand->m_pGroup = pGroup;
  pCommand->m_sName = zCStringView::FromSz(pszName);
  pCommand->m_bPinned = bPinned;
  pCommand->m_oShortcut1.m_aCombos[0].Set(iKey, uModifiers);
  // Without a path the icon stays empty, and the panel shows a placeholder picture instead.
  if (pszIconPath && *pszIconPath) pCommand->m_hIcon = zUITextureFromText(zCStringView::FromSz(pszIconPath));
}

void zCUICommandBar::OnGroupLabelClicked(zSUICommandGroup* pGroup) {
  // Clicking a group that is not fully open opens it and collapses the others; clicking the open
  // one puts all groups back to pinned only. The comparison relies on kAll being the highest mode.
  pGroup->SetDisplayMode(pGroup->m_iDisplayMode < zSUICommandGroup::kAll ? zSUICommandGroup::kAll
                                                                          : zSUICommandGroup::kPinnedOnly);
  const bool bOpened = pGroup->m_iDisplayMode == zSUICommandGroup::kAll;
  for (zUInt i = 0; i < m_apGroups.GetCount(); ++i)
    if (m_apGroups[i] != pGroup)
      m_apGroups[i]->SetDisplayMode(bOpened ? zSUICommandGroup::kCollapsed : zSUICommandGroup::kPinnedOnly);
}

void zSUICommandGroup::SetDisplayMode(zInt32 iMode) {
  m_iDisplayMode = iMode;
  // The mode is kept even without a panel; building one applies it later.
  if (!m_pPanel) return;
  bool bSomeUnpinned = false;
  for (zUInt i = 0; i < m_apCommands.GetCount(); ++i) {
    const zIUiCommand* pCommand = m_apCommands[i];
    bSomeUnpinned = bSomeUnpinned || !pCommand->m_bPinned;
    // Of three commands with one pinned, kPinnedOnly shows that one and the More button, kAll
    // shows all three without More, and kCollapsed shows More alone.
    const bool bShown = iMode == kPinnedOnly ? pCommand->m_bPinned : iMode != kCollapsed;
    if (pCommand->m_pButton) pCommand->m_pButton->SetVisible(bShown);
  }
  const bool bMore = iMode == kCollapsed || (iMode == kPinnedOnly && bSomeUnpinned);
  if (zCUIWindow* pMore = m_pPanel->FindChild("CmdBarMoreBtn"_zl)) pMore->SetVisible(bMore);
}

void zSUICommandGroup::OnLabelMouse(zSUIEvent* pEvent) {
  if (pEvent->m_oMouse.m_aButtons[0].m_bReleased && m_pBar) m_pBar->OnGroupLabelClicked(this);
}

namespace {

void zCommandMenuInvoke(std::uintptr_t uUserData, zSUIMenuEvent* pEvent) {
  (void)uUserData;
  // The item's index carries the command's address, so the command must still exist when the item
  // is chosen.
  reinterpret_cast<zIUiCommand*>(pEvent->m_pItem->m_uIndex)->Invoke();
}

}  // namespace

void zSUICommandGroup::OnMoreClick(zSUIEvent* pEvent) {
  zCUIMenu* pMenu = zNewUIMenu();
  for (zUInt i = 0; i < m_apCommands.GetCount(); ++i) {
    zIUiCommand* pCommand = m_apCommands[i];
    // Pinned commands have their buttons unless the group is collapsed.
    if (m_iDisplayMode != kCollapsed && pCommand->m_bPinned) continue;
    zCString text = pCommand->m_sName;
    if (pCommand->HasShortcut()) {
      text.AppendChar(' ');
      pCommand->AppendShortcutsText(text);
    }
    zSUIMenuItem* pItem = pMenu->AddItem(text);
    pItem->m_hIcon = pCommand->m_hIcon;
    pItem->m_uIndex = reinterpret_cast<std::uintptr_t>(pCommand);
    pItem->m_uUserData = reinterpret_cast<std::uintptr_t>(this);
    pItem->m_pfnCallback = &zCommandMenuInvoke;
  }
  pMenu->PopupAt(pEvent->m_pWindow->GetRoot());
}

namespace {

zCResourceHandle zCommandBarPicture(zSz pszName) {
  return zUITextureAt(zCResourceRef("ui"_zl, zCStringView::FromSz(pszName), zCTexture::GetStaticMetaClass()));
}

void zBuildCommandGroupPanel(zSUICommandGroup* pGroup, zCUIWindow* pBarWindow) {
  zCUIWindow* pPanel = zNewUIWindow();
  zCUIWindow::SetParent(pPanel, pBarWindow);
  pPanel->SetSectionName("CmdToolBar"_zl);
  pPanel->SetWindowId(reinterpret_cast<std::uintptr_t>(pGroup));
  pPanel->SetSpacing(2, 0);
  pPanel->SetLayout(&zUIHorizontalLayout);
  pGroup->m_pPanel = pPanel;
  // Loaded once per group and kept there, so rebuilding the window does not fetch it again.
  if (pGroup->m_hToggledBackground.IsEmpty()) pGroup->m_hToggledBackground = zCommandBarPicture("toolbar-toggled.png");

  zCUILabel* pLabel = zCreateUILabel(pPanel, pGroup->m_sName, false);
  pLabel->SetSectionName("CmdBarCatBtn"_zl);
  pLabel->m_oOnMouse.Bind(zSTCallback<void(zSUIEvent*)>::Bind<&zSUICommandGroup::OnLabelMouse>(pGroup));

  for (zUInt i = 0; i < pGroup->m_apCommands.GetCount(); ++i) {
    zIUiCommand* pCommand = pGroup->m_apCommands[i];
    // The placeholder's name is data: the sample root ships the picture under this spelling.
    const zCResourceHandle picture = pCommand->m_hIcon.IsEmpty() ? zCommandBarPicture("unknonw32.png") : pCommand->m_hIcon;
    zCUIPictureButton* pButton = zCreateUIPictureButton(picture, pPanel);
    pButton->SetToolTipText(pCommand->GetToolTipText());
    pButton->SetMinSize(32, 32);
    pButton->SetSize(32, 32);
    pButton->SetSpacing(1, 0);
    pButton->SetSectionName("CmdBtn"_zl);
    pButton->SetWindowId(reinterpret_cast<std::uintptr_t>(pCommand));
    pButton->m_oClickHandler.Bind(pCommand, &zIUiCommand::OnButtonClick);
    pButton->m_oOnDraw.Bind(zSTCallback<void(zSUIDrawEvent*)>::Bind<&zIUiCommand::DrawButton>(pCommand));
    pCommand->m_pButton = pButton;
  }

  zCUIPictureButton* pMore = zCreateUIPictureButton(zCommandBarPicture("MoreOption32.png"), pPanel);
  pMore->SetToolTipText("More..."_zl);
  pMore->SetSpacing(1, 0);
  pMore->SetSectionName("CmdBarMoreBtn"_zl);
  pMore->m_oClickHandler.Bind(pGroup, &zSUICommandGroup::OnMoreClick);
  // Applied last, because it hides or shows the buttons just made and finds the More button by the
  // name given above.
  pGroup->SetDisplayMode(pGroup->m_iDisplayMode);
}

}  // namespace

void zCUICommandBar::BuildWindow(zCUIWindow* pParent) {
  // The old window goes first: its destructor clears the panel and button pointers of all groups,
  // and would wipe the new ones if it ran later. With a null parent this is a plain teardown.
  delete m_pWindow;
  if (!pParent) return;
  zCUICommandBarWindow* pWindow = new zCUICommandBarWindow(this);
  m_pWindow = pWindow;
  zCUIWindow::SetParent(pWindow, pParent);
  pWindow->SetPosition(0, 0);
  pWindow->SetLayout(&zUIHorizontalLayout);
  pWindow->SetRelativeWidth(1.0f);
  pWindow->SetWindowId(reinterpret_cast<std::uintptr_t>(this));
  pWindow->SetAttachFlags(zUI_ATTACH_LEFT | zUI_ATTACH_TOP | zUI_ATTACH_RIGHT);
  for (zUInt i = 0; i < m_apGroups.GetCount(); ++i) zBuildCommandGroupPanel(m_apGroups[i], pWindow);
}

bool zCUICommandBar::IsActive() const {
  if (!m_bEnabled || !m_pWindow || !m_pWindow->IsInteractiveInTree()) return false;
  const zCUIManager* pManager = zCUIManager::Get();
  const zCUIWindow* pKey = pManager ? pManager->GetKeyWindow() : nullptr;
  // While an edit field has the keyboard the bar is inactive, so typing does not trigger
  // shortcuts.
  if (!pKey || pKey->GetMetaClass()->IsKindOf(zCUIEdit::GetStaticMetaClass())) return false;
  const zCUIWindow* pOwner = m_pWindow->GetParent();
  // The focus must be on the bar's parent or inside it, which keeps bars in separate windows from
  // answering the same key.
  return pOwner && (pKey == pOwner || pKey->IsDescendantOf(pOwner));
}

void zCUICommandBar::Update(const zSTimePair* pTime) {
  // Asked once before the loop, so a command that moves the focus does not change the answer for
  // those after it.
  const bool bActive = IsActive();
  if (m_pWindow) m_pWindow->SetOpacity(bActive ? 1.0f : 0.75f);
  for (zUInt i = 0; i < m_apGroups.GetCount(); ++i) {
    const zSUICommandGroup* pGroup = m_apGroups[i];
    for (zUInt j = 0; j < pGroup->m_apCommands.GetCount(); ++j) pGroup->m_apCommands[j]->Update(pTime, bActive);
  }
}

void zCUICommandBar::Clear() {
  // The window's destructor walks the groups and commands, so it has to run while they still
  // exist.
  delete m_pWindow;
  for (zUInt i = 0; i < m_apGroups.GetCount(); ++i) delete m_apGroups[i];
  m_apGroups.Clear();
}

zCUICommandBarWindow::~zCUICommandBarWindow() {
  // The entry is a member: it must leave the frame list before the base destructor would look at it.
  if (m_oUpdater.m_pWindow) DetachTimer(&m_oUpdater);
  if (m_pBar->m_pWindow == this) m_pBar->m_pWindow = nullptr;
  for (zUInt i = 0; i < m_pBar->m_apGroups.GetCount(); ++i) {
    zSUICommandGroup* pGroup = m_pBar->m_apGroups[i];
    pGroup->m_pPanel = nullptr;
    for (zUInt j = 0; j < pGroup->m_apCommands.GetCount(); ++j) pGroup->m_apCommands[j]->m_pButton = nullptr;
  }
}

void zCUICommandBarWindow::OnAttached() {
  zCUIWindow::OnAttached();
  // The check keeps the entry from being added twice when the window is attached again.
  if (!m_oUpdater.m_pWindow) AttachTimer(&m_oUpdater);
}
