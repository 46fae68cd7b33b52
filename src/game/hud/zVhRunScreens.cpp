/*
 * Builds the score panel as a centred menu picture in the front layer with a continue button on
 * it, and hands it back hidden, so the caller has to show it.
 */
#include "game/hud/zVhRunScreens.h"

#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhMenuWidgets.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhStaticPictures.h"

namespace {

constexpr zUInt32 kScoreContinue = 166;

}  // namespace

zCUIWindow* zVhBuildScoreScreen(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds,
                                const zSTCallback<void(zSUIEvent*)>& onContinue) {
  zCUIWindow* pLayer = hud.GetLayer("FrontLayer"_zl);
  // Tested before anything is created, so a null answer leaves no half-built windows behind.
  if (!pLayer) return nullptr;
  zCUIWindow* pPanel = zVhCreateMenuPicture(hud, zVhMenuPanelPicture.m_hResource, pLayer);
  pPanel->CenterInParent();
  zVhCreateMenuButton(hud, pSounds, pPanel, zVhFloatingButtonPictures, zCInt2(64, 472), zCInt2(512, 96),
                      hud.GetMenuText(kScoreContinue), kVhStandardTextColour, onContinue);
  pPanel->SetVisibleNow(false);
  return pPanel;
}
