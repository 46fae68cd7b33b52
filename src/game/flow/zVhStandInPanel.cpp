/*
 * Builds a column of buttons in the HUD's front layer, finds them again by title and deletes them
 * with their panel. The panel's child list is the only record of the buttons: its count decides
 * where the next one goes, so another child in the panel would take up a step. A null panel, the
 * result when the layer is missing, passes through adding, finding and deleting without effect.
 */
#include "game/flow/zVhStandInPanel.h"

#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhRootGs.h"
#include "game/hud/zVhGameUiManager.h"

namespace {

constexpr zInt32 kButtonWidth = 240;
constexpr zInt32 kButtonHeight = 40;
constexpr zInt32 kButtonStep = 48;

}  // namespace

zCUIWindow* zVhNewStandInPanel(const zIGameState& state, zInt32 iX, zInt32 iY) {
  zCVhGameScene* pScene = zGetRootGameScene(state);
  zCUIWindow* pLayer = pScene ? pScene->GetRunManager().m_oHudManager.GetLayer("FrontLayer"_zl) : nullptr;
  if (!pLayer) return nullptr;
  zCUILayoutWindow* pPanel = zNewUILayoutWindow();
  pPanel->m_pLayout = &zUIFixedLayout;
  zCUIWindow::SetParent(pPanel, pLayer);
  pPanel->SetPosition(iX, iY);
  pPanel->SetSizeRaw(kButtonWidth, 0);
  return pPanel;
}

zCUIButton* zVhAddStandInButton(zCUIWindow* pPanel, const zCStringView& title, const zSVhStandInAction& action) {
  if (!pPanel) return nullptr;
  const zInt32 iCount = zInt32(pPanel->GetChildListRef().m_uCount);
  zCUIButton* pButton = zNewUIButton();
  zCUIWindow::SetParent(pButton, pPanel);
  pButton->SetTitle(title);
  // The count was taken before this button joined, so the first sits at 0 and the third at 2 * 48
  // = 96.
  pButton->SetPosition(0, iCount * kButtonStep);
  pButton->SetSizeRaw(kButtonWidth, kButtonHeight);
  pButton->m_oOnAction.Bind(action);
  // Ends at the last button's lower edge: three buttons give 2 * 48 + 40 = 136.
  pPanel->SetSizeRaw(kButtonWidth, iCount * kButtonStep + kButtonHeight);
  return pButton;
}

zCUIButton* zVhFindStandInButton(zCUIWindow* pPanel, const zCStringView& title) {
  if (!pPanel) return nullptr;
  // The first child is meaningful only while the count is not 0.
  zCUIWindow* p = pPanel->GetChildListRef().m_uCount ? pPanel->GetFirstChild() : nullptr;
  for (zUInt32 i = pPanel->GetChildListRef().m_uCount; i > 0 && p; --i, p = p->m_pNextSibling) {
    // The first match ends the search, and gives null if that child is not a button.
    if (p->GetTitleRef() == title) return dynamic_cast<zCUIButton*>(p);
  }
  return nullptr;
}

void zVhDestroyStandInPanel(zCUIWindow*& pPanel) {
  delete pPanel;
  pPanel = nullptr;
}
