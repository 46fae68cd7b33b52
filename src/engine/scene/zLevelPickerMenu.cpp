// The level picker's pop-up: the picker's items as the rows of a menu at the cursor; a chosen row
// appends its record to the array being edited.
#include "engine/scene/zGameLevelDatabase.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIMenu.h"

namespace {

// What every row of one picker needs once chosen; the first row owns it.
class zCLevelPickerTarget : public zIUIMenuOwned {
 public:
  zCGameLevelDatabase* m_pDatabase = nullptr;
  zCTArray<zCResourceUniqueId>* m_pEdited = nullptr;
};

void LevelPickerChosen(std::uintptr_t uUserData, zSUIMenuEvent* pEvent) {
  const auto* pTarget = reinterpret_cast<const zCLevelPickerTarget*>(uUserData);
  if (!pTarget || !pTarget->m_pDatabase || !pTarget->m_pEdited) return;
  zPickLevel(*pTarget->m_pDatabase, zUInt32(pEvent->m_pItem->m_uIndex), *pTarget->m_pEdited);
}

}  // namespace

void zShowLevelPickerMenu(zSLevelPickerRequest& request) {
  zCUIManager* pManager = zCUIManager::Get();
  zCUIDesktop* pDesktop = pManager ? pManager->FirstDesktop() : nullptr;
  if (!pDesktop || !request.m_pDatabase || !request.m_pEdited || request.m_vItems.IsEmpty()) return;
  zCUIMenu* pMenu = zNewUIMenu();
  auto* pTarget = new zCLevelPickerTarget();
  pTarget->m_pDatabase = request.m_pDatabase;
  pTarget->m_pEdited = request.m_pEdited;
  for (zUInt i = 0; i < request.m_vItems.GetCount(); ++i) {
    zSUIMenuItem* pItem = pMenu->AddItem(request.m_vItems[i].m_sText);
    pItem->m_uIndex = request.m_vItems[i].m_uValue;
    pItem->m_uUserData = reinterpret_cast<std::uintptr_t>(pTarget);
    pItem->m_pfnCallback = &LevelPickerChosen;
  }
  pMenu->m_apItems[0]->m_pOwned = pTarget;
  pMenu->PopupAt(pDesktop);
}
