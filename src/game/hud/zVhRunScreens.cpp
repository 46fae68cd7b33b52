#include "game/hud/zVhRunScreens.h"

#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhMenuWidgets.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/run/zVhRunWarmup.h"

namespace {

// The menu keys of the two buttons.
constexpr zUInt32 kWarmupStart = 150;
constexpr zUInt32 kStartupComponents = 149;
constexpr zCColor kRed{1.0f, 0.0f, 0.0f, 1.0f};

// A board without a picture resting open at the anchor, in UI units of the size.
zCVhBoard* NewStartingBoard(zCVhGameUiManager& hud, zCUIWindow* pLayer, const zCInt2& size, const zCInt2& anchor,
                            zInt32 iDirection) {
  zCVhBoard* pBoard = zCVhBoard::New();
  pBoard->SetHudManager(&hud);
  zCUIWindow::SetParent(pBoard, pLayer);
  pBoard->SetSize(zVhUiSize(hud, size.m_iX, size.m_iY));
  pBoard->Place(anchor, iDirection, true);
  pBoard->SetVisibleNow(false);
  return pBoard;
}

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

void zVhBuildStartingBoards(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds, zCVhRunWarmup& warmup) {
  zCUIWindow* pLayer = hud.GetLayer("FrontLayer"_zl);
  if (!pLayer) return;
  warmup.BuildStartingAbilities();
  const zInt32 iWidth = pLayer->GetWidth();
  const zInt32 iHeight = pLayer->GetHeight();

  const zCInt2 setupSize = zVhUiSize(hud, 1200, 240);
  // Along the top: the warm-up's start button keeps the bottom centre.
  warmup.m_pSetupBoard = NewStartingBoard(hud, pLayer, zCInt2(1200, 240), zCInt2((iWidth - setupSize.m_iX) / 2, 0),
                                          zCVhPanelAnim::kUp);
  const auto onEntry = zSTCallback<void(zSUIEvent*)>::Bind<&zCVhRunWarmup::OnEntryActivated>(&warmup);
  for (zUInt32 i = 0; i < warmup.m_apEntries.GetCount(); ++i) {
    zCVhButton* pButton = zVhCreateMenuButton(hud, pSounds, warmup.m_pSetupBoard, zVhWarmUpButtonPictures,
                                              zCInt2(340 + 128 * zInt32(i), 84), zCInt2(128, 128), zCStringView(),
                                              kVhWhite, onEntry);
    // Selected until the warm-up selects another entry or none.
    pButton->m_eMode = zCVhButton::Sticky;
    pButton->SetWindowId(i);
    zCUIPicture* pKey = zVhCreateMenuPicture(hud, zCResourceHandle(), pButton);
    pKey->SetPosition(zVhUiPosition(hud, 80, 0));
    pKey->SetSize(zVhUiSize(hud, 48, 48));
    zCUILabel* pCount = zVhCreateMenuLabel(hud, pKey, zCStringView(), zCInt2(0, 0), zCInt2(48, 48), kVhStandardFont,
                                           kVhWhite, 1, 1);
    warmup.m_apEntryButtons.Append(pButton);
    warmup.m_apEntryPictures.Append(pKey);
    warmup.m_apEntryCountTexts.Append(pCount);
  }

  const zCInt2 startSize = zVhUiSize(hud, 600, 340);
  warmup.m_pStartBoard = NewStartingBoard(hud, pLayer, zCInt2(600, 340),
                                          zCInt2(iWidth - startSize.m_iX, iHeight - startSize.m_iY), zCVhPanelAnim::kRight);
  zVhCreateMenuLabel(hud, warmup.m_pStartBoard, hud.GetMenuText(kStartupComponents), zCInt2(56, 64), zCInt2(354, 42),
                     kVhStandardFont, kVhStandardTextColour, 0, 1);
  warmup.m_pPlacedCountText = zVhCreateMenuLabel(hud, warmup.m_pStartBoard, zCStringView(), zCInt2(410, 64),
                                                 zCInt2(60, 42), kVhStandardFont, kRed, 2, 1);
  warmup.m_pTotalText = zVhCreateMenuLabel(hud, warmup.m_pStartBoard, zCStringView(), zCInt2(470, 64), zCInt2(60, 42),
                                           kVhStandardFont, kVhStandardTextColour, 0, 1);
  warmup.m_pStartButtonText = zVhCreateMenuLabel(hud, warmup.m_pStartBoard, zCStringView(), zCInt2(56, 121),
                                                 zCInt2(500, 58), kVhStandardFont, kRed, 0, 1);
  warmup.m_pStartButtonPicture =
      zVhCreateMenuButton(hud, pSounds, warmup.m_pStartBoard, zVhSolidButtonPictures, zCInt2(40, 216), zCInt2(512, 96),
                          hud.GetMenuText(kWarmupStart), kVhStandardTextColour,
                          zSTCallback<void(zSUIEvent*)>::Bind<&zCVhRunWarmup::OnStartMission>(&warmup));
  warmup.m_pStartButtonPicture->m_eState = zCVhButton::Disabled;
  if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(hud.m_pRoot)) warmup.m_pStartButtonPicture->m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
  warmup.RefreshStartingAbilities();
}

void zVhDestroyStartingBoards(zCVhRunWarmup& warmup) {
  warmup.ClearStartingAbilities();
  warmup.m_apEntryButtons.Clear();
  warmup.m_apEntryPictures.Clear();
  warmup.m_apEntryCountTexts.Clear();
  for (zCVhBoard** ppBoard : {&warmup.m_pSetupBoard, &warmup.m_pStartBoard}) {
    delete *ppBoard;
    *ppBoard = nullptr;
  }
}
