/*
 * Builds the four boards around a run's warm-up, fills them with pictures, labels and buttons, and
 * deletes them again. The builders keep no state of their own: the widgets needed later are stored
 * in the zCVhRunWarmup they are given, whose methods are also bound to the buttons as listeners.
 * Each builder makes its board through one helper, which places it in a named HUD layer, and gives
 * up when that layer is missing. The entries must exist before the setup board is built, since
 * their indices become the window ids by which the handlers find an entry again.
 */
#include "game/run/zVhRunWarmupBoards.h"

#include "common/core/zFormatBraces.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudUnits.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhSoundNames.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexSettings.h"

#include <cmath>

namespace {

constexpr zCColor kWuWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr zCColor kWuCyan{0.0f, 1.0f, 0.9294f, 1.0f};
constexpr zCColor kWuRed{1.0f, 0.0f, 0.0f, 1.0f};
// Menu sentences.
constexpr zUInt32 kWuStartupComponentsText = 149;
constexpr zUInt32 kWuStartText = 150;
constexpr zUInt32 kWuMissionText = 151;
constexpr zUInt32 kWuBestScoreText = 152;
constexpr zInt32 kWuStarCount = 5;



// Null only when the warm-up has no run manager, because the HUD is a member of it. A builder that
// passes this test can therefore use m_pRunManager without checking it again.
zCVhGameUiManager* WuHud(zCVhRunWarmup& warmup) {
  return warmup.m_pRunManager ? &warmup.m_pRunManager->m_oHudManager : nullptr;
}

// The warm-up's own library comes before the run manager's; with neither the result is null, and
// callers have to allow for that.
zCVhLibraryGo* WuLibrary(const zCVhRunWarmup& warmup) {
  if (warmup.m_pLibrary) return warmup.m_pLibrary;
  return warmup.m_pRunManager ? warmup.m_pRunManager->m_pLibrary : nullptr;
}

const zCVhMissionDataGo* WuMission(const zCVhRunWarmup& warmup) {
  const zCVhLibraryGo* library = WuLibrary(warmup);
  const zInt32 index = warmup.m_pRunManager ? warmup.m_pRunManager->m_iMissionIndex : -1;
  // The negative test comes before the cast, since -1 as unsigned would be a huge index. With 12
  // missions, index 11 is accepted while 12 and -1 give null.
  if (!library || index < 0 || zUInt32(index) >= library->m_apMissionData.GetCount()) return nullptr;
  return library->m_apMissionData[zUInt32(index)];
}

// A closed board of the picture's size, titled, in the layer at the anchor the size gives.
zCVhBoard* WuNewWarmupBoard(zCVhGameUiManager& hud, const zCStringView& layer, const zCStringView& name,
                          const zCStringView& picture, zInt32 iDirection,
                          zCInt2 (*pfnAnchor)(const zCInt2& parent, const zCInt2& size, const zSVhHudUnits& u)) {
  // Looked up before the board is allocated, so a missing layer leaves nothing behind to free.
  zCUIWindow* pLayer = hud.GetLayer(layer);
  if (!pLayer) return nullptr;
  const zSVhHudUnits u{hud};
  zCVhBoard* pBoard = zCVhBoard::New();
  const zCResourceHandle texture = zVhBoardPicture(picture);
  pBoard->SetBackground(texture);
  pBoard->SetHudManager(&hud);
  pBoard->SetTitle(name);
  const zCInt2 size = u.TextureSize(texture);
  zVhFixSize(*pBoard, size);
  // The board has no parent yet, so the layer's size is handed to the anchor function explicitly.
  // The anchors are lambdas without captures, which is what lets them convert to a plain function
  // pointer.
  pBoard->Place(pfnAnchor(zCInt2(pLayer->GetWidth(), pLayer->GetHeight()), size, u), iDirection, false);
  zCUIWindow::SetParent(pBoard, pLayer);
  return pBoard;
}

// Offset that centres a length in its parent, cut towards zero. 1920 and 1001 give 459.5, so 459;
// a child larger than its parent gets a negative offset, as 100 and 103 give -1.5, so -1.
zInt32 WuCentred(zInt32 parent, zInt32 size) { return zInt32(std::trunc(double(parent) * 0.5 - double(size) * 0.5)); }

// A board button of the HUD whose blink follows the HUD's frame, off; it plays the warm-up
// library's sounds.
zCVhButton* WuNewBoardButton(zCVhRunWarmup& warmup, zCVhGameUiManager& hud, zCUIWindow* pParent, const zCInt2& position,
                             const zCInt2& size) {
  zCVhButton* pButton = zCVhButton::New();
  zCUIWindow::SetParent(pButton, pParent);
  pButton->m_pHudManager = &hud;
  pButton->m_pSounds = WuLibrary(warmup);
  pButton->m_oBlink.m_bBlinking = false;
  // The frame callbacks belong to zCUIDesktop; with a root of another type, or none, the cast
  // gives null and the blink stays unconnected.
  if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(hud.m_pRoot)) pButton->m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
  zVhFixSize(*pButton, size);
  pButton->SetPosition(position);
  return pButton;
}

zCUIPicture* WuNewPicture(const zSVhHudUnits& u, const zCResourceHandle& texture, zCUIWindow* pParent, const zCInt2& position) {
  zCUIPicture* pPicture = zCreateUIPicture(texture, pParent);
  zVhFixSize(*pPicture, u.TextureSize(texture));
  pPicture->SetPosition(position);
  return pPicture;
}

zCUILabel* WuNewLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCInt2& position, const zCInt2& size,
                    zUInt32 uFont, const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign) {
  zCUILabel* pLabel = zVhAddHudLabel(pParent, position, size, hud.GetFont(uFont), colour, iHAlign, iVAlign);
  // Its text never resizes it.
  zVhFixSize(*pLabel, size);
  return pLabel;
}

// The order counts: the array is handed over bare, so a picture's state is known only by its
// position.
constexpr const char* kWuResetPictures[5] = {
    "UI\\Buttons\\UI_ResetSolidButton_0Standard.png", "UI\\Buttons\\UI_ResetSolidButton_1Selected.png",
    "UI\\Buttons\\UI_ResetSolidButton_2Pressed.png",  "UI\\Buttons\\UI_ResetSolidButton_3Active.png",
    "UI\\Buttons\\UI_ResetSolidButton_4Disabled.png",
};

// Takes the pointer by reference and nulls it, so a second call does nothing. It is a template
// because a zCUIWindow*& could not bind to a caller's zCVhBoard*.
template <class T>
void WuDeleteWindow(T*& pWindow) {
  if (!pWindow) return;
  // Detached before the delete, so that the parent is not left holding a deleted child.
  if (zCUIWindow* parent = pWindow->GetParent()) zCUIWindow::RemoveChild(parent, pWindow);
  delete pWindow;
  pWindow = nullptr;
}

}  // namespace

void zVhBuildWarmupBoards(zCVhRunWarmup& warmup) {
  if (!WuHud(warmup)) return;
  // Must come before the setup board, which makes its buttons by looping over the entries.
  warmup.BuildStartingAbilities();
  zVhBuildMissionDescBoard(warmup);
  zVhBuildSetupBoard(warmup);
  zVhBuildWarmupDescBoard(warmup);
  zVhBuildStartMissionBoard(warmup);
  // Emptied before the scene is tested, so a run without a scene ends with no messages instead of
  // old ones.
  warmup.m_apWarmupMessages.Clear();
  zCGameScene* scene = warmup.m_pRunManager->m_pScene;
  if (!scene) return;
  for (zCGameObject* object : scene->GetObjects()) {
    auto* message = dynamic_cast<zCVhTrackMessageScreenGo*>(object);
    if (!message) continue;
    const zInt32 place = message->GetMessagePlace();
    // Both places share one list, so whoever shows messages must test the place again, as Start
    // does for kPlaceWarmup.
    if (place == zCVhTrackMessageScreenGo::kPlaceWarmup || place == zCVhTrackMessageScreenGo::kPlaceWarmupReady)
      warmup.m_apWarmupMessages.Append(message);
  }
}

void zVhBuildMissionDescBoard(zCVhRunWarmup& warmup) {
  zCVhGameUiManager* pHud = WuHud(warmup);
  if (!pHud) return;
  zCVhGameUiManager& hud = *pHud;
  const zSVhHudUnits u{hud};
  zCVhBoard* pBoard = WuNewWarmupBoard(hud, "BackLayer"_zl, "MissionDescBoard"_zl, "UI\\Warmup\\warmup-top-panel.png"_zl,
                                     zCVhPanelAnim::kUp, [](const zCInt2& parent, const zCInt2& size, const zSVhHudUnits&) {
                                       return zCInt2(WuCentred(parent.m_iX, size.m_iX), 0);
                                     });
  // Stored before the null test, so a failed build leaves null here and not an old pointer.
  warmup.m_pFirstBoard = pBoard;
  if (!pBoard) return;

  warmup.m_pBackButton = WuNewBoardButton(warmup, hud, pBoard, u.At(327, 32), u.Size(96, 96));
  zVhSetButtonStatePictures(*warmup.m_pBackButton, kVhBackButtonPictures);

  const zCVhMissionDataGo* mission = WuMission(warmup);
  // The logo table has one picture per company; any other index (a damaged mission) shows none.
  const zInt32 company = mission ? mission->m_iCompanyIndex : -1;
  if (company >= 0 && company < zInt32(std::size(zVhCompanyLogoPictures)))
    WuNewPicture(u, zVhCompanyLogoPictures[company].m_hResource, pBoard, u.At(816, 16));

  zCUILabel* pName = WuNewLabel(hud, pBoard, u.At(1088, 32), u.Size(656, 50), 5, kWuWhite, 0, 0);
  pName->SetClipping(false);
  zCString name;
  // The const_cast is there only to call GetMissionName on the const mission. Without a mission
  // the name is empty and the title is just the menu text and a space.
  const zCString missionName = mission ? zCString(const_cast<zCVhMissionDataGo*>(mission)->GetMissionName().GetText())
                                       : zCString();
  zFormatBraces("{0} {1}", name, hud.GetMenuText(kWuMissionText), missionName);
  pName->SetTitle(name);

  zCUILabel* pBest = WuNewLabel(hud, pBoard, u.At(1088, 96), u.Size(480, 32), 7, kWuWhite, 2, 1);
  pBest->SetClipping(false);
  pBest->SetTitle(hud.GetMenuText(kWuBestScoreText));

  const zCVhPlayer* player = warmup.m_pRunManager->m_pPlayer;
  const zInt32 missionIndex = warmup.m_pRunManager->m_iMissionIndex;
  // No player or a negative mission index counts as no stars; the index is tested before it is
  // cast to unsigned.
  const zUInt32 stars = player && missionIndex >= 0 ? player->GetLevelReputation(zUInt32(missionIndex)) : 0;
  const zCResourceHandle lit = zVhBoardPicture("UI\\icon-profil-star.png"_zl);
  const zCResourceHandle dark = zVhBoardPicture("UI\\icon-profil-star-off.png"_zl);
  // The lit star's width sets the step for both pictures, so the row keeps its spacing whatever
  // the score.
  const zInt32 starWidth = u.TextureSize(lit).m_iX;
  // With 3 stars, k = 0, 1 and 2 are lit and 3 and 4 dark; a value above 5 simply lights all five.
  for (zInt32 k = 0; k < kWuStarCount; ++k)
    WuNewPicture(u, stars > zUInt32(k) ? lit : dark, pBoard, zCInt2(u.R(1584) + k * starWidth, u.R(96)));
}

void zVhBuildSetupBoard(zCVhRunWarmup& warmup) {
  zCVhGameUiManager* pHud = WuHud(warmup);
  if (!pHud) return;
  zCVhGameUiManager& hud = *pHud;
  const zSVhHudUnits u{hud};
  // Held while building, so that the crew picture is resident when the setup shows.
  const zCResourceHandle crew = zVhBoardPicture("UI\\Crew\\AddCrew.png"_zl);
  zCVhBoard* pBoard = WuNewWarmupBoard(hud, "BackLayer"_zl, "SetupBoard"_zl, "UI\\Warmup\\warmup-bottom-panel.png"_zl,
                                     zCVhPanelAnim::kDown, [](const zCInt2& parent, const zCInt2& size, const zSVhHudUnits&) {
                                       return zCInt2(WuCentred(parent.m_iX, size.m_iX), parent.m_iY - size.m_iY);
                                     });
  warmup.m_pSetupBoard = pBoard;
  if (!pBoard) return;

  const zCResourceHandle keyTexture = zVhBoardPicture("UI\\HexButtons\\icone-touche-clavier.png"_zl);
  const zCInt2 keySize = u.TextureSize(keyTexture);
  const zCVhLibraryGo* library = WuLibrary(warmup);
  using zCEvent = zSTCallback<void(zSUIEvent*)>;
  // Left edge of the next button. It moves on only when a button is really made.
  zInt32 x = u.R(340);
  for (zUInt32 j = 0; j < warmup.m_apEntries.GetCount(); ++j) {
    const zSVhWarmupEntry& entry = *warmup.m_apEntries[j];
    const zCVhShipHexSettings* settings =
        library && entry.m_iHexIndex >= 0 ? const_cast<zCVhLibraryGo*>(library)->GetShipHexSettings(entry.m_iHexIndex)
                                          : nullptr;
    // The three arrays must stay parallel to m_apEntries. If the middle one of three entries has
    // no settings, the arrays hold first, null, third, and the third button stands right beside
    // the first.
    if (!settings) {
      warmup.m_apEntryButtons.Append(nullptr);
      warmup.m_apEntryPictures.Append(nullptr);
      warmup.m_apEntryCountTexts.Append(nullptr);
      continue;
    }
    zCVhButton* pButton = WuNewBoardButton(warmup, hud, pBoard, zCInt2(x, u.R(84)), u.Size(128, 128));
    x += u.T(128);
    pButton->SetPictures(zVhWarmUpButtonPictures);
    // The icon comes from the hex kind's own settings, one picture for Standard and one for
    // Disabled. TakeBackComponent moves a button from Disabled to Standard when a component comes
    // back.
    zVhTakePicture(pButton->m_arPictures[zCVhButton::kIconOffset + zCVhButton::Standard], settings->m_rEnableTex);
    zVhTakePicture(pButton->m_arPictures[zCVhButton::kIconOffset + zCVhButton::Disabled], settings->m_rDisableTex);
    pButton->SetFont(hud.GetFont(3));
    pButton->m_aoListeners[zCVhButton::OnActivatedListener].Bind(
        zCEvent::Bind<&zCVhRunWarmup::OnEntryActivated>(&warmup));
    pButton->m_aoListeners[zCVhButton::OnMouseEnteredListener].Bind(
        zCEvent::Bind<&zCVhRunWarmup::OnComponentHovered>(&warmup));
    pButton->m_aoListeners[zCVhButton::OnStandardListener].Bind(
        zCEvent::Bind<&zCVhRunWarmup::OnComponentStandard>(&warmup));
    // The window id is the entry's index. OnComponentHovered and OnComponentStandard read it back
    // from the event to find the entry, so it must be j and not the count of visible buttons.
    pButton->SetWindowId(j);

    zCUIPicture* pKey = zCreateUIPicture(keyTexture, pButton);
    zVhFixSize(*pKey, keySize);
    // Puts the key picture in the button's top right corner: a key 40 wide on a button of 128
    // starts at 88.
    pKey->SetPosition(pButton->GetWidth() - keySize.m_iX, 0);
    zCUILabel* pCount = WuNewLabel(hud, pKey, zCInt2(0, 0), keySize, 3, kWuWhite, 1, 1);
    pCount->FitToParent();
    zCString count;
    // The same format as in TakeBackComponent, which rewrites this label when a component returns;
    // 3 remaining reads "x3".
    count.Format("x%d", zInt32(entry.m_uRemaining));
    pCount->SetTitle(count);

    warmup.m_apEntryButtons.Append(pButton);
    warmup.m_apEntryPictures.Append(pKey);
    warmup.m_apEntryCountTexts.Append(pCount);
  }

  warmup.m_pResetButton = WuNewBoardButton(warmup, hud, pBoard, u.At(1552, 80), u.Size(96, 96));
  zVhSetButtonStatePictures(*warmup.m_pResetButton, kWuResetPictures);
  warmup.m_pResetButton->m_aoListeners[zCVhButton::OnActivatedListener].Bind(
      zCEvent::Bind<&zCVhRunWarmup::OnReset>(&warmup));
  warmup.m_pResetButton->m_eState = zCVhButton::Standard;
}

void zVhBuildWarmupDescBoard(zCVhRunWarmup& warmup) {
  zCVhGameUiManager* pHud = WuHud(warmup);
  if (!pHud) return;
  zCVhBoard* pBoard =
      WuNewWarmupBoard(*pHud, "MidLayer"_zl, "WarmupDescBoard"_zl, "UI\\WarmUp\\warmup_module_panel.png"_zl,
                     zCVhPanelAnim::kLeft, [](const zCInt2& parent, const zCInt2& size, const zSVhHudUnits& u) {
                       // With a layer 1080 high, a board of 400 and 152 units that scale to 152,
                       // the top edge is at 528.
                       return zCInt2(0, parent.m_iY - size.m_iY - u.R(152));
                     });
  // ShowComponentDesc later makes the card a child of this board.
  warmup.m_pFourthBoard = pBoard;
  if (!pBoard) return;
  if (zCVhLibraryGo* library = WuLibrary(warmup)) {
    pBoard->SetOpenedSound(library->GetSoundCpt(kVhDoorOutSound));
    pBoard->SetClosingSound(library->GetSoundCpt(kVhDoorGoSound));
  }
}

void zVhBuildStartMissionBoard(zCVhRunWarmup& warmup) {
  zCVhGameUiManager* pHud = WuHud(warmup);
  if (!pHud) return;
  zCVhGameUiManager& hud = *pHud;
  const zSVhHudUnits u{hud};
  zCVhBoard* pBoard = WuNewWarmupBoard(hud, "MidLayer"_zl, "StartMissionBoard"_zl,
                                     "UI\\Warmup\\warmup-bottom-right-panel.png"_zl, zCVhPanelAnim::kRight,
                                     [](const zCInt2& parent, const zCInt2& size, const zSVhHudUnits&) {
                                       return zCInt2(parent.m_iX - size.m_iX, parent.m_iY - size.m_iY);
                                     });
  warmup.m_pStartBoard = pBoard;
  if (!pBoard) return;

  WuNewLabel(hud, pBoard, u.At(56, 64), u.Size(354, 42), 1, kWuCyan, 0, 1)->SetTitle(hud.GetMenuText(kWuStartupComponentsText));
  // The labels join up without gaps: the sentence runs from 56 over 354 to 410, this count over 60
  // to 470, where the total begins. This label and the next two are kept because their text is not
  // set here.
  warmup.m_pPlacedCountText = WuNewLabel(hud, pBoard, u.At(410, 64), u.Size(60, 42), 1, kWuRed, 2, 1);
  warmup.m_pTotalText = WuNewLabel(hud, pBoard, u.At(470, 64), u.Size(60, 42), 1, kWuCyan, 0, 1);
  warmup.m_pStartButtonText = WuNewLabel(hud, pBoard, u.At(56, 121), u.Size(500, 58), 1, kWuRed, 0, 1);

  zCVhButton* pStart = WuNewBoardButton(warmup, hud, pBoard, u.At(40, 216), u.Size(512, 96));
  pStart->SetPictures(zVhSolidButtonPictures);
  pStart->SetFont(hud.GetFont(1));
  pStart->SetTitle(hud.GetMenuText(kWuStartText));
  pStart->m_eMode = zCVhButton::Push;
  pStart->m_aoListeners[zCVhButton::OnActivatedListener].Bind(
      zSTCallback<void(zSUIEvent*)>::Bind<&zCVhRunWarmup::OnStartMission>(&warmup));
  pStart->m_eState = zCVhButton::Disabled;
  warmup.m_pStartButtonPicture = pStart;
  // Called last, once the labels and the start button are stored in the warm-up and the button has
  // its Disabled state.
  warmup.UpdateStartingCounter();
}

void zVhDestroyWarmupBoards(zCVhRunWarmup& warmup) {
  warmup.ClearStartingAbilities();
  // The card goes before the boards. It is a child of the description board, so deleting that
  // board first would take the card with it and leave m_pDescPanel pointing at freed memory.
  WuDeleteWindow(warmup.m_pDescPanel);
  // These arrays do not own their widgets, which are children of the setup board and go with it;
  // here only the pointers are dropped.
  warmup.m_apEntryButtons.Clear();
  warmup.m_apEntryPictures.Clear();
  warmup.m_apEntryCountTexts.Clear();
  warmup.m_apWarmupMessages.Clear();
  // Only nulled, not deleted, since the back and reset buttons belong to the mission and setup
  // boards.
  warmup.m_pBackButton = nullptr;
  warmup.m_pResetButton = nullptr;
  // The loop runs over the addresses of the fields, so that WuDeleteWindow nulls the warm-up's own
  // pointers and not copies. A board that was never built is null and is skipped.
  for (zCVhBoard** ppBoard : {&warmup.m_pFirstBoard, &warmup.m_pSetupBoard, &warmup.m_pStartBoard, &warmup.m_pFourthBoard})
    WuDeleteWindow(*ppBoard);
}
