/*
 * Turns a level object's element descriptions into UI windows and takes them down again. Start and
 * SetVisible lead to BuildWindows, while hiding, Stop, Unregister and destruction lead to
 * DestroyWindows; the root's window slot tells both whether there is anything to do. The hosting
 * layout window tears the same tree down in its own destructor and refreshes it after its own
 * layout.
 */
#include "engine/golibrary/zWindowDescGo.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIManager.h"

// Files before version 1.2 end after the description: their panels fade over the default second.
Z_MEMBER_LIST(zC2dWindowDescGo,
  zShownAs(nullptr, nullptr, &zUnitPixel, Z_SHOWN(m_u2TestRatio, 0x7899f7d, "Test resolution")),
  Z_FIELD(m_oRootElement, 0x789521c, nullptr),
  zSince(2, zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fShowHideTime, 0x7898857, "Show/hide duration"))))

void zC2dWindowDescGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Window desc"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

Z_SERIALIZE_MEMBER_LIST_REPORTED(zC2dWindowDescGo, "a window description's data is damaged or cut short")

void zC2dWindowDescGo::Unregister() {
  zIImmaterialGo::Unregister();
  DestroyWindows();
}

void zC2dWindowDescGo::Start() {
  zIImmaterialGo::Start();
  if (IsVisible()) BuildWindows();
}

void zC2dWindowDescGo::Stop() {
  DestroyWindows();
  zIImmaterialGo::Stop();
}

void zC2dWindowDescGo::SetVisible(bool visible) {
  zIImmaterialGo::SetVisible(visible);
  // Before play only the flag changes; Start reads it later and builds then.
  if (!m_pScene || !m_pScene->IsPlaying()) return;
  if (visible) BuildWindows();
  else DestroyWindows();
}

void zC2dWindowDescGo::BuildWindows() {
  zCUIManager* manager = zCUIManager::Get();
  zCUIWindow* uiRoot = manager ? manager->FirstDesktop() : nullptr;
  // A filled root slot stops a second build, so Start followed by SetVisible(true) leaves one set
  // of windows.
  if (m_oRootElement.HasWindow() || !uiRoot) return;
  m_oRootElement.Prepare();
  m_oRootElement.BuildWindows(uiRoot);
  RefreshTree();
  zCUIWindow* window = m_oRootElement.GetWindow();
  // Set ahead of the fade that uses it. With 0 the panel stays as built; with the default 1.0 it
  // is hidden, then fades in over one second.
  window->SetFadeDuration(m_fShowHideTime);
  if (m_fShowHideTime == 0.0f) return;
  // Hidden at once and shown again, so that the fade starts from nothing.
  window->SetVisibleNow(false);
  if (manager->m_pCapture == window) manager->ReleaseCapture();
  window->SetVisibleFaded(true);
}

void zC2dWindowDescGo::RefreshTree() {
  m_oRootElement.Refresh();
  for (zC2dElementDesc* child : m_oRootElement.m_apChildren)
    if (child) child->Refresh();
}

void zC2dWindowDescGo::DestroyWindows() {
  if (!m_oRootElement.HasWindow()) return;
  m_oRootElement.Release();
  zDestroy2dElementWindows(&m_oRootElement, false);
}

zC2dWindowDescWindow::~zC2dWindowDescWindow() {
  if (!m_pHostedObject) return;
  zC2dElementDesc& root = *m_pHostedObject->GetRootElement();
  if (!root.HasWindow()) return;
  root.Release();
  for (zC2dElementDesc* child : root.m_apChildren) zDestroy2dElementWindows(child, false);
  zCUIWindow* window = root.m_pWindow;
  // Cleared before the level member goes, which happens after this body: the hosted object's
  // destructor then finds no window and deletes nothing twice.
  root.m_pWindow = nullptr;
  // A root that this very window stands for is already being destroyed.
  if (window != this) delete window;
}

void zC2dWindowDescWindow::Relayout() {
  // Runs even in a nested call; the flag holds back only the tree refresh, which would otherwise
  // recurse.
  zCUILayoutWindow::Relayout();
  if (!m_pHostedObject || m_bRefreshingTree) return;
  m_bRefreshingTree = true;
  m_pHostedObject->RefreshTree();
  m_bRefreshingTree = false;
}
