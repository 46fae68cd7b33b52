#include "game/hud/zVhRunScreens.h"

#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhMenuWidgets.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"

namespace {

// The menu keys of the two buttons.
constexpr zUInt32 kWarmupStart = 150;
constexpr zUInt32 kScoreContinue = 166;

}  // namespace

zCUIWindow* zVhBuildWarmupBoards(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds,
                                 const zSTCallback<void(zSUIEvent*)>& onStart) {
  zCUIWindow* pLayer = hud.GetLayer("FrontLayer"_zl);
  if (!pLayer) return nullptr;
  zCVhButton* pButton = zVhCreateMenuButton(hud, pSounds, pLayer, zVhSolidButtonPictures, zCInt2(0, 0), zCInt2(512, 96),
                                            hud.GetMenuText(kWarmupStart), kVhStandardTextColour, onStart);
  pButton->SetPosition((pLayer->GetWidth() - pButton->GetWidth()) / 2, pLayer->GetHeight() - pButton->GetHeight() -
                                                                            hud.ScaleRounded(96.0f));
  pButton->SetVisibleNow(false);
  return pButton;
}

zCUIWindow* zVhBuildScoreScreen(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds,
                                const zSTCallback<void(zSUIEvent*)>& onContinue) {
  zCUIWindow* pLayer = hud.GetLayer("FrontLayer"_zl);
  if (!pLayer) return nullptr;
  zCUIWindow* pPanel = zVhCreateMenuPicture(hud, zVhMenuPanelPicture.m_hResource, pLayer);
  pPanel->CenterInParent();
  zVhCreateMenuButton(hud, pSounds, pPanel, zVhFloatingButtonPictures, zCInt2(64, 472), zCInt2(512, 96),
                      hud.GetMenuText(kScoreContinue), kVhStandardTextColour, onContinue);
  pPanel->SetVisibleNow(false);
  return pPanel;
}
