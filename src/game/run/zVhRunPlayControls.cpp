// The play's build menu and pointer: building from the categories and hot keys (the same kind
// again after each placement while the hex nuts last), the hex menu opened and closed by clicks
// and keys, the hover over groups and AI ships, and the bonus magnet with its ring.

#include "engine/input/zInputModule.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWindow.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr zFloat kHoverRadius = 3.0f;
constexpr zFloat kMagnetRadius = 4.0f;
constexpr zFloat kRingWidth = 0.2f;
constexpr zInt32 kRingSegments = 128;
constexpr zFloat kPi = 3.14159265358979f;
// Node kinds in the positioning trees: hexes, run entities (large and small), bonuses.
constexpr zInt32 kHexNode = 1;
constexpr zInt32 kEntityNodes[2] = {4, 5};
constexpr zInt32 kBonusNode = 6;
// The bindings of the hex menu's buttons 1, 2, 3 and 5, in the order they are tried.
constexpr zUInt32 kMenuBindings[4][2] = {{18, 1}, {20, 2}, {21, 3}, {19, 5}};

// State 3 marks the choice; putting it back writes Standard without the listeners, running only
// the button's own hook, and redraws it.
void PutBackToStandard(zCVhButton* pButton) {
  if (!pButton || pButton->m_eState != zCVhButton::Active) return;
  pButton->Deactivate();
  pButton->Relayout();
}

// The window that takes the keys: the UI's current window.
void MakeCurrent(zCUIWindow* pWindow) {
  if (zCUIManager* pManager = zCUIManager::Get()) pManager->SetKeyWindow(pWindow);
}

// The hex menu closes on its hex at once: the hex lets its buttons go, the HUD forgets it and the
// menu is hidden without fading.
void CloseHexPopup(zCVhGameUiManager& hud, zCVhShipHex& popup) {
  popup.ClosePopup();
  // Hidden first: the HUD's own close would start a fade, which a later hide could not cut short.
  if (hud.m_pHexMenu) hud.m_pHexMenu->SetVisible(false, true);
  hud.CloseHexMenu();
}

void ForgetAbility(zCVhBuildHexAbility*& pAbility) {
  if (!pAbility) return;
  *pAbility->GetOnConfirmed() = {};
  *pAbility->GetOnCancelled() = {};
  pAbility = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Building.

void zCVhRunPlay::SelectBuildHex(zInt32 k) {
  ForgetAbility(m_pBuildAbility);
  zCVhRunManager* run = m_pRunManager;
  if (run) {
    m_pBuildAbility = zVhCreateBuildHexAbility(&run->m_oAbilityLauncher, k, zInt32(m_uNextBuildAngle),
                                               run->m_pPlayerShip, false, 0.0f, false);
  }
  if (m_pBuildAbility) {
    *m_pBuildAbility->GetOnConfirmed() = zCVhAbilityOwnerCallback::Bind<&zCVhRunPlay::OnBuildConfirmed>(this);
    *m_pBuildAbility->GetOnCancelled() = zCVhAbilityOwnerCallback::Bind<&zCVhRunPlay::OnBuildCancelled>(this);
  }
  m_uNextBuildAngle = 0;
  for (zSBuildButton& button : m_aBuildButtons) {
    if (button.m_iKey == k) {
      if (button.m_pButton) button.m_pButton->m_eState = zCVhButton::Active;
    } else {
      PutBackToStandard(button.m_pButton);
    }
  }
  CloseCategories();
}

void zCVhRunPlay::OnBuildConfirmed(zIVhAbility* pAbility) {
  const auto* ability = static_cast<const zCVhBuildHexAbility*>(pAbility);
  const zInt32 k = ability ? ability->m_iHexLibraryIndex : -1;
  const zUInt32 angle = ability ? zUInt32(ability->m_iAngle) : 0;
  zCVhRunManager* run = m_pRunManager;
  const zCVhShipHexSettings* settings = run && run->m_pLibrary ? run->m_pLibrary->GetShipHexSettings(k) : nullptr;
  if (run && run->m_pPlayer) {
    for (zFloat& timer : m_afBuildTimers) {
      if (timer > 0.0f) continue;
      timer = kBuildTimerSeconds;
      break;
    }
    if (std::all_of(std::begin(m_afBuildTimers), std::end(m_afBuildTimers), [](zFloat t) { return t > 0.0f; })) {
      run->CompleteAchievement(kQuickBuilderAchievement);
    }
  }
  const zCVhShip* ship = run ? run->m_pPlayerShip : nullptr;
  if (settings && ship && ship->m_fHexNuts >= settings->m_fHexNutCost * run->m_fHexNutCostFactor) {
    // The player keeps placing the same kind, turned the same way.
    m_uNextBuildAngle = angle;
    SelectBuildHex(k);
    return;
  }
  EndBuild();
}

void zCVhRunPlay::EndBuild() {
  ForgetAbility(m_pBuildAbility);
  for (zSBuildButton& button : m_aBuildButtons) PutBackToStandard(button.m_pButton);
}

void zCVhRunPlay::CancelBuild() {
  if (m_pBuildAbility) m_pBuildAbility->RequestCancel();
  EndBuild();
}

void zCVhRunPlay::OpenCategory(zInt32 j) {
  for (zInt32 i = 0; i < zInt32(kCategoryCount); ++i) {
    zCUIWindow* window = m_apCategoryPanels[i];
    if (i == j) {
      if (window) {
        window->SetVisibleFaded(true);
        MakeCurrent(window);
      }
      if (m_apCategoryButtons[i]) m_apCategoryButtons[i]->m_eState = zCVhButton::Active;
    } else {
      if (window) window->SetVisibleFaded(false);
      PutBackToStandard(m_apCategoryButtons[i]);
    }
  }
}

void zCVhRunPlay::CloseCategories() {
  for (zUInt32 i = 0; i < kCategoryCount; ++i) {
    PutBackToStandard(m_apCategoryButtons[i]);
    if (m_apCategoryPanels[i]) m_apCategoryPanels[i]->SetVisibleFaded(false);
  }
}

void zCVhRunPlay::OnCategoryHandedOver(zCUIWindow* pNext) {
  if (pNext) {
    for (const zSBuildButton& button : m_aBuildButtons) {
      if (pNext == button.m_pButton) return;
    }
    for (zCVhButton* button : m_apCategoryButtons) {
      if (pNext == button) return;
    }
  }
  CloseCategories();
}

void zCVhRunPlay::ReleaseBuildMenu() {
  if (m_pBuildPanel) {
    m_pBuildPanel->SetVisibleNow(false);
    delete m_pBuildPanel;
    m_pBuildPanel = nullptr;
  }
  // A locked kind's button lives outside its panel, so the panel's deletion would leave it; it goes
  // first, while the panels' buttons are still there to be asked.
  for (const zSBuildButton& button : m_aBuildButtons) {
    if (button.m_bOwned && button.m_pButton && !button.m_pButton->GetParent()) delete button.m_pButton;
  }
  for (zCUIWindow*& window : m_apCategoryPanels) {
    if (!window) continue;
    window->SetVisibleNow(false);
    delete window;
    window = nullptr;
  }
  for (zCVhButton*& button : m_apCategoryButtons) button = nullptr;
  m_aBuildButtons.Clear();
  m_apBuildKeyLabels.Clear();
}

void zCVhRunPlay::StepBuildTimers(zFloat fDt) {
  for (zFloat& timer : m_afBuildTimers) {
    if (timer > 0.0f) timer -= fDt;
  }
}

void zCVhRunPlay::StepBonusCatch(zFloat fDt) {
  // The full turn as the circle's texture was drawn for: the float nearest 2 pi.
  constexpr zFloat kTurn = 6.2831854820251465f;
  m_fBonusCatchAngle -= kTurn * fDt;
  while (m_fBonusCatchAngle < -kTurn) m_fBonusCatchAngle += kTurn;
  if (m_fBonusCatchFlash > 0.0f) m_fBonusCatchFlash = std::max(0.0f, m_fBonusCatchFlash - fDt);
}

// ---------------------------------------------------------------------------------------------------
// Keys and clicks.

void zCVhRunPlay::ReadBindings(const zCVhControlSettings& controls, bool (&abWentDown)[kBindingCount]) {
  const zCInputModule* input = zGetInputModule();
  for (zUInt32 i = 0; i < kBindingCount; ++i) {
    // A profile's binding is outside input: a code past the key table reads as a key never pressed.
    const zUInt32 key = controls.GetKey(i);
    abWentDown[i] = input && key < zUInt32(zKEY_COUNT) && input->GetKey(zInt32(key)).m_bWentDown;
  }
}

void zCVhRunPlay::HandleBuildKeys(const bool (&abWentDown)[kBindingCount]) {
  zCVhGameUiManager* hud = m_pRunManager ? &m_pRunManager->m_oHudManager : nullptr;
  zCVhShipHex* popup = hud ? hud->GetSelectedHex() : nullptr;
  if (popup && hud->m_pHexMenu) {
    for (const auto& [binding, button] : kMenuBindings) {
      if (!abWentDown[binding]) continue;
      hud->m_pHexMenu->ActivateButton(zInt32(button));
      break;
    }
  }
  for (zUInt32 j = 0; j < kCategoryCount; ++j) {
    if (!abWentDown[kCategoryBinding + j]) continue;
    // A category closes the hex menu first.
    if (hud && (popup = hud->GetSelectedHex()) != nullptr) CloseHexPopup(*hud, *popup);
    if (m_apCategoryButtons[j]) m_apCategoryButtons[j]->Click();
  }
  const zCVhLibraryGo* library = m_pRunManager ? m_pRunManager->m_pLibrary : nullptr;
  for (zUInt32 i = 0; i < kKeyedBuildPlaces; ++i) {
    if (!abWentDown[kBuildPlaceBinding + i] || !library) continue;
    for (zInt32 j = 0; j < zInt32(kCategoryCount); ++j) {
      if (!m_apCategoryPanels[j] || !m_apCategoryPanels[j]->IsVisible()) continue;
      for (const zSBuildButton& button : m_aBuildButtons) {
        const zCVhShipHexSettings* settings = library->GetShipHexSettings(button.m_iKey);
        if (!button.m_pButton || !button.m_pButton->IsVisible() || !settings) continue;
        if (settings->m_iCategory == j && settings->m_uBuildIndex == zUInt(i)) button.m_pButton->Click();
      }
    }
  }
}

void zCVhRunPlay::HandleViewClick(const zSVhRunInput& input) {
  if (!m_pRunManager || !input.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown || input.m_bCursorOverWindow) return;
  zCVhGameUiManager& hud = m_pRunManager->m_oHudManager;
  if (zCVhShipHex* popup = hud.GetSelectedHex()) {
    CloseHexPopup(hud, *popup);
    return;
  }
  // The hex under the cursor gets the menu, shown at once; with none nothing happens.
  zCVhShipHex* hovered = hud.GetHoveredHex();
  if (!hovered) return;
  if (hud.m_pHexMenu) hud.m_pHexMenu->SetVisible(true, true);
  hud.SelectHex(hovered);
}

// ---------------------------------------------------------------------------------------------------
// The pointer.

void zCVhRunPlay::UpdatePointerHover(const zSVhRunInput& input, zFloat fDt) {
  zCVhRunManager* run = m_pRunManager;
  if (!run) return;
  // What was hovered last frame is hovered again only if the pointer still finds it: otherwise
  // its marker and path preview would stay up after the pointer left.
  run->m_pHoveredGroup = nullptr;
  run->m_pHoveredShip = nullptr;
  if (input.m_bCursorOverWindow) return;
  zCVhGlobalPositioningNode::zCNodeArray nodes;
  for (zInt32 faction : {2, 0}) {
    for (zInt32 kind : kEntityNodes) {
      zCVhGlobalPositioningNode::QueryInRadius(run->GetFactionRoot(faction), nodes, nullptr, kind, input.m_v3GroundPoint,
                                               kHoverRadius);
    }
  }
  for (zCVhGlobalPositioningNode* node : nodes) {
    const auto* entity = static_cast<const zCVhRunEntity*>(node->m_pOwner);
    if (entity && entity->m_pGroup) entity->m_pGroup->Hover(input.m_v2Cursor, fDt);
  }
  nodes.Clear();
  zCVhGlobalPositioningNode::QueryInRadius(run->GetFactionRoot(2), nodes, nullptr, kHexNode, input.m_v3GroundPoint,
                                           kHoverRadius);
  for (zCVhGlobalPositioningNode* node : nodes) {
    if (node->m_pOwnerMetaClass != zCVhShipHex::GetStaticMetaClass() || !node->m_pOwner) continue;
    zCVhShip* ship = static_cast<zCVhShipHex*>(node->m_pOwner)->m_pShip;
    if (ship) ship->OnTargeted(input.m_v3GroundPoint, input.m_v2Cursor);
  }
}

void zCVhRunPlay::UpdateMagnet(const zSVhRunInput& input) {
  zCVhRunManager* run = m_pRunManager;
  if (!run) return;
  zCVhGlobalPositioningNode::zCNodeArray nodes;
  zCVhGlobalPositioningNode::QueryInRadius(&run->m_oBonusManager.m_oNode, nodes, nullptr, kBonusNode,
                                           input.m_v3GroundPoint, kMagnetRadius);
  for (zCVhGlobalPositioningNode* node : nodes) {
    auto* bonus = static_cast<zCVhBonus*>(node->m_pOwner);
    if (!bonus || bonus->m_bMagnetized) continue;
    bonus->StartMagnetize();
    m_fBonusCatchFlash = 1.0f;
  }
  const zFloat alpha = 0.1f + 0.9f * m_fBonusCatchFlash * m_fBonusCatchFlash;
  const zCColor colour(1.0f, 1.0f, 1.0f, alpha);
  if (m_oBonusCatchCircle.HasGeometry()) {
    m_oBonusCatchCircle.BuildRing(kMagnetRadius, kRingWidth, kRingSegments, m_fBonusCatchAngle, kPi / 2.0f, true, 0.0f, colour, colour,
                            input.m_v3GroundPoint);
  }
}
