#include "engine/ui/zUICommand.h"

#include "common/reflection/zMetaMember.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWindow.h"

zIUiCommand::zIUiCommand() {
  const auto callback = zCInputAction::Callback::Bind<&zIUiCommand::OnShortcut>(this);
  m_oShortcut1.m_oOnTrigger = callback;
  m_oShortcut2.m_oOnTrigger = callback;
}

void zIUiCommand::Update(const zSTimePair* pTime, bool bBarActive) {
  if (!bBarActive && !m_bGlobal) return;
  m_oShortcut1.Update(pTime);
  m_oShortcut2.Update(pTime);
}

void zIUiCommand::OnShortcut(zCInputAction* pAction) {
  (void)pAction;
  Run(false);
}

void zIUiCommand::Run(bool bFromButton) {
  m_bRunFromButton = bFromButton;
  Execute();
  if (m_pButton) m_pButton->Flash(nullptr);
}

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

void zCUIHandlerCommand::Update(const zSTimePair* pTime, bool bBarActive) {
  m_oUpdate.Call(this);
  zIUiCommand::Update(pTime, bBarActive);
}

void zCUIHandlerCommand::Execute() {
  const zCUIManager* pManager = zCUIManager::Get();
  if (pManager && pManager->GetTopModal()) return;
  m_oExecute.Call(this);
}

void zCUIHandlerCommand::AppendScriptText(zCString& out) { out.Append("// Unscripted command "_zl); }

void zCUIMethodCommand::SetTarget(void* pTarget, zSz pszTargetName, const zCMetaMethod* pMethod) {
  m_pTarget = pTarget;
  m_sTargetName = zCString(pszTargetName ? pszTargetName : "");
  m_pMethod = pMethod;
}

void zCUIMethodCommand::Execute() {
  if (m_pMethod && m_pTarget) m_pMethod->Invoke(m_pTarget, zEmptyArguments(), nullptr);
}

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

void zFormatShortcut(const zCInputAction& binding, zCString& out) {
  const zSKeyCombo& combo = binding.m_aCombos[0];
  if (combo.IsEmpty()) return;
  if (combo.m_bCtrl) out.Append("Ctrl + "_zl);
  if (combo.m_bAlt) out.Append("Alt + "_zl);
  if (combo.m_bShift) out.Append("Shift + "_zl);
  out.Append(zGetKeyName(combo.m_iKey));
}

zSUICommandGroup::~zSUICommandGroup() {
  for (zUInt i = 0; i < m_apCommands.GetCount(); ++i) delete m_apCommands[i];
}

zSUICommandGroup* zCUICommandBar::FindOrAddGroup(const zCStringView& name) {
  for (zUInt i = 0; i < m_apGroups.GetCount(); ++i)
    if (zCStringView(m_apGroups[i]->m_sName) == name) return m_apGroups[i];
  zSUICommandGroup* pGroup = new zSUICommandGroup();
  pGroup->m_sName = name;
  pGroup->m_pBar = this;
  m_apGroups.Append(pGroup);
  return pGroup;
}

void zCUICommandBar::AddCommand(zIUiCommand* pCommand, zSz pszGroup, zSz pszName, zInt32 iKey, zUInt32 uModifiers,
                                bool bPinned) {
  zSUICommandGroup* pGroup = FindOrAddGroup(zCStringView::FromSz(pszGroup));
  pGroup->m_apCommands.Append(pCommand);
  pCommand->m_pBar = this;
  pCommand->m_pGroup = pGroup;
  pCommand->m_sName = zCStringView::FromSz(pszName);
  pCommand->m_bPinned = bPinned;
  pCommand->m_oShortcut1.m_aCombos[0].Set(iKey, uModifiers);
}

void zCUICommandBar::OnGroupLabelClicked(zSUICommandGroup* pGroup) {
  pGroup->m_iDisplayMode =
      pGroup->m_iDisplayMode < zSUICommandGroup::kAll ? zSUICommandGroup::kAll : zSUICommandGroup::kPinnedOnly;
  const bool bOpened = pGroup->m_iDisplayMode == zSUICommandGroup::kAll;
  for (zUInt i = 0; i < m_apGroups.GetCount(); ++i)
    if (m_apGroups[i] != pGroup)
      m_apGroups[i]->m_iDisplayMode = bOpened ? zSUICommandGroup::kCollapsed : zSUICommandGroup::kPinnedOnly;
}

void zCUICommandBar::Clear() {
  for (zUInt i = 0; i < m_apGroups.GetCount(); ++i) delete m_apGroups[i];
  m_apGroups.Clear();
}
