#include "game/hud/zVhWindowRecords.h"

#include "common/reflection/zMetaClass.h"
#include "engine/input/zInputModule.h"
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

// Key ids the capture passes over: they toggle a lock or grab the screen rather than being pressed.
constexpr zInt32 kPrintScreenKey = 82;

zCVhWindowLayer* NewHostedWindow(zCUIWindow* pParent) {
  auto* pWindow = new zCVhWindowLayer();
  zCUIWindow::SetParent(pWindow, pParent);
  return pWindow;
}

}  // namespace

zCVhWindowLayer* zVhBuildOptionWindow(zCVhOption& option, zCUIWindow* pParent) {
  option.m_iBindingRow = -1;
  return option.m_pWindow = NewHostedWindow(pParent);
}

zCVhWindowLayer* zVhBuildHelpbookWindow(zCVhHelpbook& helpbook, zCUIWindow* pParent) {
  return helpbook.m_pWindow = NewHostedWindow(pParent);
}

zCVhWindowLayer* zVhBuildLogbookWindow(zCVhLogbook& logbook, zCUIWindow* pParent, bool bCampaign) {
  logbook.m_bCampaign = bCampaign;
  return logbook.m_pWindow = NewHostedWindow(pParent);
}

void zVhControlListCancelRebind(zCVhOption& option) { option.m_iBindingRow = -1; }

zInt32 zVhControlListCaptureKey(zCVhOption& option) {
  const zCInputModule* pInput = zGetInputModule();
  if (option.m_iBindingRow < 0 || !pInput) return 0;
  for (zInt32 iKey = zKEY_A; iKey <= zKEY_PAUSE; ++iKey) {
    if (iKey == zKEY_CAPS_LOCK || iKey == kPrintScreenKey || !pInput->GetKey(iKey).m_bWentDown) continue;
    option.m_iBindingRow = -1;
    return iKey == zKEY_ESCAPE ? 0 : iKey;
  }
  return 0;
}
