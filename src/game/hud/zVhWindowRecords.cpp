/*
 * Gives three window records their class labels and versions, and creates the layers that two of
 * them point to. Building parents a new layer first, then stores it in the record.
 */
#include "game/hud/zVhWindowRecords.h"

#include "common/reflection/zMetaClass.h"
#include "game/hud/zVhWindowLayer.h"

void zCVhOption::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Option"_zl);
  meta->SetVersion(1, 0);
}

void zCVhHelpbook::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Helpbook"_zl);
  meta->SetVersion(1, 0);
}

void zCVhLogbook::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Logbook"_zl);
  meta->SetVersion(1, 0);
}

namespace {

// The parent is set before the pointer is returned, so callers never hold a detached layer.
zCVhWindowLayer* NewHostedWindow(zCUIWindow* pParent) {
  auto* pWindow = new zCVhWindowLayer();
  zCUIWindow::SetParent(pWindow, pParent);
  return pWindow;
}

}  // namespace

zCVhWindowLayer* zVhBuildHelpbookWindow(zCVhHelpbook& helpbook, zCUIWindow* pParent) {
  return helpbook.m_pWindow = NewHostedWindow(pParent);
}

zCVhWindowLayer* zVhBuildLogbookWindow(zCVhLogbook& logbook, zCUIWindow* pParent, bool bCampaign) {
  logbook.m_bCampaign = bCampaign;
  return logbook.m_pWindow = NewHostedWindow(pParent);
}

// The list page has no selected entry, so iEntry is ignored there: entry 4 still stores -1.
void zVhLogbookOpenPage(zCVhLogbook& logbook, zInt32 iPageKind, zInt32 iEntry) {
  logbook.m_iSelectedEntry = iPageKind == kVhLogbookListPage ? -1 : iEntry;
}
