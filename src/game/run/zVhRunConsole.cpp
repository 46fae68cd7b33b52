#include "game/run/zVhRunConsole.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/components/zGoCptSound.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudUnits.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr zCColor kCounterColour(0.0f, 1.0f, 0.9294f, 1.0f);
constexpr zCColor kKeyColour(1.0f, 1.0f, 1.0f, 1.0f);
constexpr zFloat kPanelFade = 0.2f;
// The grid shows at most three rows of six containers.
constexpr zUInt32 kGridColumns = 6;
constexpr zUInt32 kGridCells = 18;
constexpr zUInt32 kHudCounterFont = 0;
constexpr zUInt32 kHudBuildFont = 1;
constexpr zUInt32 kHudKeyFont = 3;

zCVhGameUiManager& Hud(zCVhRunPlay& play) { return play.m_pRunManager->m_oHudManager; }

// What the bottom board holds spans 1920 units, from the first category button (320) to the mission
// panels' end (2240). On a screen narrower than that at the HUD's scale (a 5:4 one is 1800 units
// wide) the bottom console, its panels and the build panels it opens are drawn at the smaller scale
// that makes the span the screen's width, so that no button of it lies off the screen.
constexpr zInt32 kConsoleSpan = 1920;

zSVhHudUnits ConsoleUnits(const zCVhGameUiManager& hud) {
  const zFloat s = hud.GetUIScale();
  if (!hud.m_pRoot) return zSVhHudUnits(hud);
  return zSVhHudUnits(hud, std::min(s, zFloat(double(hud.m_pRoot->GetWidth()) / double(kConsoleSpan))));
}


zCInt2 TexturePixels(const zCResourceHandle& texture) {
  const zCTexture* pTexture = zTextureOf(texture);
  if (!pTexture || !pTexture->IsLoaded()) return zCInt2(0, 0);
  return zCInt2(zInt32(pTexture->GetWidth()), zInt32(pTexture->GetHeight()));
}


// A hidden window gives up the pointer it held.
void HideAndRelease(zCUIWindow& window) {
  window.SetVisibleNow(false);
  zCUIManager* pManager = zCUIManager::Get();
  if (pManager && pManager->m_pCapture == &window) pManager->ReleaseCapture();
}

// A console board: the picture as background, the picture's size at the scale, resting at the
// anchor and closed one board size away in the direction, then attached.
zCVhBoard* NewConsoleBoard(zCVhGameUiManager& hud, const zSVhHudUnits& u, zCUIWindow* pParent, const zCStringView& picture,
                           zInt32 iDirection, zCInt2 (*pfnAnchor)(const zCInt2& parent, const zCInt2& size)) {
  zCVhBoard* pBoard = zCVhBoard::New();
  const zCResourceHandle texture = zVhBoardPicture(picture);
  pBoard->SetBackground(texture);
  pBoard->SetHudManager(&hud);
  const zCInt2 size = u.TextureSize(texture);
  zVhFixSize(*pBoard, size);
  const zCInt2 parent = pParent ? zCInt2(pParent->GetWidth(), pParent->GetHeight()) : zCInt2(0, 0);
  pBoard->Place(pfnAnchor(parent, size), iDirection, false);
  zCUIWindow::SetParent(pBoard, pParent);
  return pBoard;
}

zInt32 Centred(zInt32 parent, zInt32 size) { return zInt32(std::trunc(double(parent) * 0.5 - double(size) * 0.5)); }

// A label of the HUD font without text or frame, its text aligned by the codes.
zCUILabel* NewHudLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCInt2& position, const zCInt2& size,
                       zUInt32 uFont, const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign) {
  return zVhAddHudLabel(pParent, position, size, hud.GetFont(uFont), colour, iHAlign, iVAlign);
}

// A picture at the texture's size at the scale.
zCUIPicture* NewHudPicture(const zSVhHudUnits& u, const zCResourceHandle& texture, zCUIWindow* pParent, const zCInt2& position) {
  zCUIPicture* pPicture = zCreateUIPicture(texture, pParent);
  zVhFixSize(*pPicture, u.TextureSize(texture));
  pPicture->SetPosition(position);
  return pPicture;
}

// The key picture in the corner of its button with the short name of the key as its label.
zCUILabel* NewKeyPicture(zCVhGameUiManager& hud, const zCResourceHandle& keyTexture, zCUIWindow* pButton,
                         const zCInt2& buttonUnits, const zCStringView& keyName, zCUIPicture** ppPicture) {
  const zSVhHudUnits u = ConsoleUnits(hud);
  const zCInt2 pixels = TexturePixels(keyTexture);
  zCUIPicture* pPicture =
      NewHudPicture(u, keyTexture, pButton, u.At(buttonUnits.m_iX - pixels.m_iX, buttonUnits.m_iY - pixels.m_iY));
  zCUILabel* pLabel = NewHudLabel(hud, pPicture, zCInt2(0, 0), zCInt2(pPicture->GetWidth(), pPicture->GetHeight()),
                                  kHudKeyFont, kKeyColour, 1, 1);
  pLabel->FitToParent();
  pLabel->SetTitle(keyName);
  if (ppPicture) *ppPicture = pPicture;
  return pLabel;
}

// The short name of the key bound at a place; empty without controls or past the bindings.
zCStringView BoundKeyName(const zCVhControlSettings* pControls, zUInt32 uBinding) {
  if (!pControls || uBinding >= zCVhRunPlay::kBindingCount) return zCStringView();
  return zCStringView(zGetKeyShortName(zInt32(pControls->GetKey(uBinding))));
}

// The labels show the keys the run answers to: a category's own binding, and a build place's while
// it is one of the keyed ones; a place past them names no key rather than a binding of something else.
zCStringView CategoryKeyName(const zCVhControlSettings* pControls, zUInt32 uCategory) {
  return BoundKeyName(pControls, zCVhRunPlay::kCategoryBinding + uCategory);
}
zCStringView BuildPlaceKeyName(const zCVhControlSettings* pControls, zUInt32 uPlace) {
  if (uPlace >= zCVhRunPlay::kKeyedBuildPlaces) return zCStringView();
  return BoundKeyName(pControls, zCVhRunPlay::kBuildPlaceBinding + uPlace);
}

// The blink of a console button stays off but follows the HUD's frame.
void ConnectBlink(zCVhGameUiManager& hud, zCVhButton& button) {
  button.m_oBlink.m_bBlinking = false;
  if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(hud.m_pRoot)) button.m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
}

const zCVhControlSettings* Controls(zCVhRunPlay& play) {
  const zCVhPlayer* pPlayer = play.m_pRunManager ? play.m_pRunManager->m_pPlayer : nullptr;
  return pPlayer ? &pPlayer->m_oControlSettings : nullptr;
}

zCGoCptMusic* LevelMusic(zCVhRunPlay& play) {
  const zCVhRunManager* pRun = play.m_pRunManager;
  const zCVhLevelSettingsGo* pSettings = pRun ? pRun->m_pLevelSettings : nullptr;
  if (!pSettings || !play.m_pLibrary || pSettings->GetMusicIndex() < 0) return nullptr;
  return play.m_pLibrary->GetMusicCpt(pSettings->GetMusicIndex());
}

// The run's ship of the moment: a restart may have made a new one since the console was built.
zCVhShip* PlayShip(const zCVhRunPlay& play) {
  return play.m_pRunManager ? play.m_pRunManager->m_pPlayerShip : play.m_pPlayerShip;
}

// While the play runs the track's zones may spawn and the player's ship counts as flying it.
void SetPlayFlags(const zCVhRunPlay& play, bool bPlaying) {
  if (zCVhRunTrack* pTrack = play.m_pRunManager ? play.m_pRunManager->m_pTrack : nullptr) pTrack->m_bSpawning = bPlaying;
  if (auto* pShip = dynamic_cast<zCVhPlayerShip*>(PlayShip(play))) pShip->m_bActive = bPlaying;
}

template <class T>
void DeleteWindow(T*& pWindow) {
  if (!pWindow) return;
  pWindow->SetVisibleNow(false);
  delete pWindow;
  pWindow = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Building.

void zVhBuildTopConsole(zCVhRunPlay& play) {
  zCVhGameUiManager& hud = Hud(play);
  zCUIWindow* pMid = hud.GetLayer("MidLayer"_zl);
  play.m_pTopBoard = NewConsoleBoard(hud, hud, pMid, "UI\\NewPanel\\pupitre-haut.png"_zl, zCVhPanelAnim::kUp,
                                     [](const zCInt2& p, const zCInt2& s) { return zCInt2(Centred(p.m_iX, s.m_iX), 0); });
  play.m_pLeftBorderBoard = NewConsoleBoard(hud, hud, pMid, "UI\\NewPanel\\bord-gauche.png"_zl, zCVhPanelAnim::kLeft,
                                            [](const zCInt2& p, const zCInt2& s) { return zCInt2(0, p.m_iY - s.m_iY); });
  play.m_pRightBorderBoard =
      NewConsoleBoard(hud, hud, pMid, "UI\\NewPanel\\bord-droit.png"_zl, zCVhPanelAnim::kRight,
                      [](const zCInt2& p, const zCInt2& s) { return zCInt2(p.m_iX - s.m_iX, p.m_iY - s.m_iY); });
}

void zVhBuildBottomConsole(zCVhRunPlay& play) {
  zCVhGameUiManager& hud = Hud(play);
  const zSVhHudUnits u = ConsoleUnits(hud);
  // The arrows are held while the console is built, so that they stay resident for its panels.
  const zCResourceHandle held[] = {zVhBoardPicture("UI\\NewPanel\\fleche-position.png"_zl),
                                   zVhBoardPicture("UI\\NewPanel\\fleche-mission.png"_zl),
                                   zVhBoardPicture("UI\\NewPanel\\fleche-mission-verte.png"_zl),
                                   zVhBoardPicture("UI\\NewPanel\\fleche-mission-rouge.png"_zl)};
  (void)held;
  play.m_pBottomBoard =
      NewConsoleBoard(hud, u, hud.GetLayer("MidLayer"_zl), "UI\\NewPanel\\pupitre-bas.png"_zl, zCVhPanelAnim::kDown,
                      [](const zCInt2& p, const zCInt2& s) { return zCInt2(Centred(p.m_iX, s.m_iX), p.m_iY - s.m_iY); });

  auto* pCounters = new zCVhWindowLayer();
  zCUIWindow::SetParent(pCounters, play.m_pBottomBoard);
  zVhFixSize(*pCounters, u.Size(216, 96));
  pCounters->SetPosition(u.At(776, 32));
  play.m_pCountersLayer = pCounters;
  const zCStringView counters[2] = {"UI\\Pictos48x48\\rivet.png"_zl, "UI\\Pictos48x48\\thruster.png"_zl};
  zCUILabel** labels[2] = {&play.m_pHexNutLabel, &play.m_pThrustLabel};
  for (zInt32 i = 0; i < 2; ++i) {
    NewHudPicture(u, zVhBoardPicture(counters[i]), pCounters, u.At(16, 48 * i));
    *labels[i] = NewHudLabel(hud, pCounters, u.At(64, 48 * i), u.Size(144, 48), kHudCounterFont, kCounterColour, 0, 1);
  }

  zVhBuildContainerPanel(play);
  zVhBuildRankingTrackPanel(play);
  zVhBuildObjectivePanel(play);
  zVhBuildFloatingBuildButtons(play);
}

void zVhBuildContainerPanel(zCVhRunPlay& play) {
  const zSVhHudUnits u = ConsoleUnits(Hud(play));
  play.m_hContainerLit = zVhBoardPicture("UI\\NewPanel\\container-light.png"_zl);
  play.m_hContainerEmpty = zVhBoardPicture("UI\\NewPanel\\container.png"_zl);
  zCUIWindow* pWindow = zNewUIWindow();
  zCUIWindow::SetParent(pWindow, play.m_pBottomBoard);
  zVhFixSize(*pWindow, u.Size(192, 96));
  pWindow->SetPosition(u.At(1012, 32));
  pWindow->m_oOnDraw.Bind(zSTCallback<void(zSUIDrawEvent*)>::Bind<&zCVhRunPlay::DrawContainerGrid>(&play));
  play.m_pContainerWindow = pWindow;
}

void zVhBuildFloatingBuildButtons(zCVhRunPlay& play) {
  zCVhGameUiManager& hud = Hud(play);
  const zSVhHudUnits u = ConsoleUnits(hud);
  zCUIWindow* pFront = hud.GetLayer("FrontLayer"_zl);
  const zInt32 fw = pFront ? pFront->GetWidth() : 0;
  const zInt32 fh = pFront ? pFront->GetHeight() : 0;
  using zCEvent = zSTCallback<void(zSUIEvent*)>;
  using zCKeyboard = zSTCallback<void(zSUIKeyboardEvent*)>;

  for (zInt32 c = 0; c < zInt32(zCVhRunPlay::kCategoryCount); ++c) {
    zCVhButton* pButton = zCVhButton::New();
    zCUIWindow::SetParent(pButton, play.m_pBottomBoard);
    pButton->m_pHudManager = &hud;
    ConnectBlink(hud, *pButton);
    pButton->SetPictures(zVhCategoriesButtonPictures);
    pButton->SetPicture(zCVhButton::kIconOffset + zCVhButton::Standard, zVhHexCategoryPictures[c]);
    pButton->SetPicture(zCVhButton::kIconOffset + zCVhButton::Disabled, zVhHexCategoryOffPictures[c]);
    zVhFixSize(*pButton, u.Size(128, 96));
    pButton->SetPosition(u.At(320 + 152 * c, 32));
    pButton->m_uId = std::uintptr_t(c);
    pButton->m_eMode = zCVhButton::Toggle;
    pButton->m_aoListeners[zCVhButton::OnActivatedListener].Bind(zCEvent::Bind<&zCVhRunPlay::OnCategoryActivated>(&play));
    pButton->m_aoListeners[zCVhButton::OnDeactivatedListener].Bind(zCEvent::Bind<&zCVhRunPlay::OnCategoryDeactivated>(&play));
    play.m_apCategoryButtons[c] = pButton;

    auto* pPanel = new zCVhWindowLayer();
    zCUIWindow::SetParent(pPanel, pFront);
    zVhFixSize(*pPanel, u.Size(512, 684));
    // Its left edge r(968) left of the screen's middle, its top r(870) above the bottom.
    pPanel->SetPosition(fw - zInt32(std::trunc(double(fw) * 0.5)) - u.R(968), fh - u.R(870));
    pPanel->SetFadeDuration(kPanelFade);
    HideAndRelease(*pPanel);
    pPanel->m_oOnKeyboard.Bind(zCKeyboard::Bind<&zCVhRunPlay::OnCategoryPanelCurrentChanged>(&play));
    play.m_apCategoryPanels[c] = pPanel;
  }

  const zCResourceHandle keyTexture = zVhBoardPicture("UI\\HexButtons\\icone-touche-clavier.png"_zl);
  const zCVhControlSettings* pControls = Controls(play);
  const zCVhPlayer* pPlayer = play.m_pRunManager->m_pPlayer;
  for (zInt32 i = 0; i < zCVhLibraryGo::kShipHexCount && play.m_pLibrary; ++i) {
    const zCVhShipHexSettings* pSettings = play.m_pLibrary->GetShipHexSettings(i);
    if (!pSettings || pSettings->m_iCategory < 0 || pSettings->m_iCategory >= zInt32(zCVhRunPlay::kCategoryCount)) continue;
    const zInt32 c = pSettings->m_iCategory;
    zCUIWindow* pPanel = play.m_apCategoryPanels[c];
    zCVhBuildButton* pButton = zCVhBuildButton::New();
    zCUIWindow::SetParent(pButton, pPanel);
    pButton->m_pHudManager = &hud;
    ConnectBlink(hud, *pButton);
    pButton->SetPictures(zVhFloatingBuildButtonPictures);
    zVhTakePicture(pButton->m_arPictures[zCVhButton::kIconOffset + zCVhButton::Standard], pSettings->m_rEnableTex);
    zVhTakePicture(pButton->m_arPictures[zCVhButton::kIconOffset + zCVhButton::Disabled], pSettings->m_rDisableTex);
    for (zUInt32 k = 0; k < zCVhBuildButton::kBuildPictureCount; ++k)
      pButton->SetBuildPicture(k, zVhStatPicturesByCategory[c][k]);
    const zCVhShipHexUnlock* pUnlock = pPlayer ? &pPlayer->m_aoShipHexUnlock[i] : nullptr;
    pButton->SetRank(pUnlock ? zInt32(pUnlock->m_uUpgradeLevel) : 0);
    pButton->SetFigures(zInt32(pSettings->m_fHexNutCost), zInt32(pSettings->m_fBuildTime), zInt32(pSettings->m_uPowerNeeded));
    pButton->SetFont(hud.GetFont(kHudBuildFont));
    zVhFixSize(*pButton, u.Size(256, 128));
    if (!pUnlock || !pUnlock->m_bUnlocked) {
      // Kept outside its panel until the kind is unlocked.
      HideAndRelease(*pButton);
      zCUIWindow::RemoveChild(pPanel, pButton);
    }
    const zInt32 place = zInt32(pSettings->m_uBuildIndex);
    const zInt32 column = place & 1;
    const zInt32 row = place / 2 + 1;
    pButton->SetPosition(pButton->GetWidth() * column, pPanel->GetHeight() - row * pButton->GetHeight());
    pButton->m_uId = std::uintptr_t(i);
    pButton->m_aoListeners[zCVhButton::OnActivatedListener].Bind(zCEvent::Bind<&zCVhRunPlay::OnBuildButtonActivated>(&play));
    pButton->m_oOnKeyboard.Bind(zCKeyboard::Bind<&zCVhRunPlay::OnBuildButtonCurrentChanged>(&play));
    zCUILabel* pLabel = NewKeyPicture(hud, keyTexture, pButton, zCInt2(256, 128),
                                      BuildPlaceKeyName(pControls, pSettings->m_uBuildIndex), nullptr);
    play.m_apBuildKeyLabels.Append(pLabel);
    play.m_aBuildButtons.Append({pButton, i, true});
  }

  for (zInt32 c = 0; c < zInt32(zCVhRunPlay::kCategoryCount); ++c) {
    zCVhButton* pButton = play.m_apCategoryButtons[c];
    play.m_apCategoryKeyLabels[c] = NewKeyPicture(hud, keyTexture, pButton, zCInt2(128, 96),
                                                  CategoryKeyName(pControls, zUInt32(c)), &play.m_apCategoryKeyPictures[c]);
    if (play.m_apCategoryPanels[c]->m_oChildren.m_uCount == 0) {
      // No kind of the category to build: no listener hears it.
      pButton->m_eState = zCVhButton::Disabled;
      play.m_apCategoryKeyPictures[c]->SetVisibleFaded(false);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// The mission panels.

namespace {

constexpr zCColor kObjectiveTitleColour(1.0f, 1.0f, 1.0f, 1.0f);
constexpr zCColor kLineGrey(0.75f, 0.75f, 0.75f, 1.0f);
constexpr zUInt32 kHudChronoFont = 1;
constexpr zUInt32 kHudObjectiveTitleFont = 2;
constexpr zUInt32 kHudObjectiveLineFont = 3;
// Menu texts: the ranks' tool-tip titles (C, B, A).
constexpr zUInt32 kMenuFastRankC = 167;

constexpr const char* kChronoCursorPictures[zCVhRunPlay::kCursorPictureCount] = {
    "UI\\NewPanel\\Cursor-ChronoOn.png",          "UI\\NewPanel\\Cursor-ChronoOff.png",
    "UI\\NewPanel\\Cursor-ChronoGreen.png",       "UI\\NewPanel\\Cursor-Chrono-arrow-left.png",
    "UI\\NewPanel\\Cursor-Chrono-arrow-neutral.png", "UI\\NewPanel\\Cursor-Chrono-arrow-right.png",
    "UI\\NewPanel\\Cursor-ChronoOver.png"};
constexpr const char* kStarCursorPictures[zCVhRunPlay::kCursorPictureCount] = {
    "UI\\NewPanel\\Cursor-StarOn.png",          "UI\\NewPanel\\Cursor-StarOff.png",
    "UI\\NewPanel\\Cursor-StarGreen.png",       "UI\\NewPanel\\Cursor-Star-arrows-left.png",
    "UI\\NewPanel\\Cursor-Star-arrows-neutral.png", "UI\\NewPanel\\Cursor-Star-arrows-right.png",
    "UI\\NewPanel\\Cursor-StarOver.png"};

// A mission panel: the picture stretched over t(1232) x t(144), resting at (r(1008), r(0)) of the
// bottom board and closed below it, hidden.
zCVhBoard* NewMissionBoard(zCVhRunPlay& play, const zCStringView& picture) {
  zCVhGameUiManager& hud = Hud(play);
  const zSVhHudUnits u = ConsoleUnits(hud);
  zCVhBoard* pBoard = zCVhBoard::New();
  zCUIWindow::SetParent(pBoard, play.m_pBottomBoard);
  pBoard->SetHudManager(&hud);
  pBoard->SetBackground(zVhBoardPicture(picture));
  zVhFixSize(*pBoard, u.Size(1232, 144));
  pBoard->Place(u.At(1008, 0), zCVhPanelAnim::kDown, false);
  HideAndRelease(*pBoard);
  return pBoard;
}

// A blink picture of the White archive following the HUD's frame, not blinking, unlit; a role
// without a stream stays empty.
zCVhBlinkPicture* NewBlinkPicture(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCStringView& lit,
                                  const zCStringView& unlit, const zCInt2& position, const zCInt2& size) {
  zCVhBlinkPicture* pBlink = zCVhBlinkPicture::New();
  zCUIWindow::SetParent(pBlink, pParent);
  pBlink->AttachToHud(&hud);
  for (const auto& [uWhich, stream] : {std::pair{zUInt32(zCVhBlinkPicture::Lit), lit},
                                       std::pair{zUInt32(zCVhBlinkPicture::Unlit), unlit}}) {
    if (stream.IsEmpty()) continue;
    zCTResourceRef<zCTexture> picture("White"_zl, stream);
    picture.Bind(zTEXTURE_UI_FLAGS);
    pBlink->SetPicture(uWhich, picture);
    picture.Release();
  }
  zVhFixSize(*pBlink, size);
  pBlink->SetPosition(position);
  pBlink->ClearLit();
  return pBlink;
}

// A label whose size is the builder's alone: its text never resizes it.
zCUILabel* NewPanelLabel(zCVhGameUiManager& hud, zCUIWindow* pParent, const zCInt2& position, const zCInt2& size,
                         zUInt32 uFont, const zCColor& colour, zInt32 iHAlign, const zCStringView& text) {
  zCUILabel* pLabel = NewHudLabel(hud, pParent, position, size, uFont, colour, iHAlign, 1);
  pLabel->SetClipping(false);
  zVhFixSize(*pLabel, size);
  pLabel->SetTitle(text);
  return pLabel;
}

// A plain window drawn by one of the play's routines.
zCUIWindow* NewCursorWindow(zCVhRunPlay& play, const zCInt2& size, const zCInt2& position, bool bRank) {
  zCUIWindow* pWindow = zNewUIWindow();
  zCUIWindow::SetParent(pWindow, play.m_pRankingBoard);
  pWindow->SetMargins(0);
  zVhFixSize(*pWindow, size);
  pWindow->SetPosition(position);
  using zCDraw = zSTCallback<void(zSUIDrawEvent*)>;
  if (bRank) pWindow->m_oOnDraw.Bind(zCDraw::Bind<&zCVhRunPlay::DrawRankCursor>(&play));
  else pWindow->m_oOnDraw.Bind(zCDraw::Bind<&zCVhRunPlay::DrawYouCursor>(&play));
  return pWindow;
}

// The player ship's card, which the player's zone shows; none before the ship has made it.
zCUIWindow* PlayerCard(const zCVhRunPlay& play) {
  const zCVhShip* pShip = PlayShip(play);
  return pShip ? pShip->m_pShipPicto : nullptr;
}

const zCVhMissionDataGo* CurrentMission(const zCVhRunPlay& play) {
  const zCVhRunManager* pRun = play.m_pRunManager;
  const zCVhLibraryGo* pLibrary = play.m_pLibrary ? play.m_pLibrary : (pRun ? pRun->m_pLibrary : nullptr);
  if (!pRun || !pLibrary || pRun->m_iMissionIndex < 0 || zUInt32(pRun->m_iMissionIndex) >= pLibrary->m_apMissionData.GetCount())
    return nullptr;
  return pLibrary->m_apMissionData[zUInt32(pRun->m_iMissionIndex)];
}

bool IsRace(const zCVhRunPlay& play) {
  const zCVhMissionDataGo* pMission = CurrentMission(play);
  return pMission && pMission->m_iMissionType == 1;
}

zFloat RankThrust(const zCVhRunPlay& play, zUInt32 uRank) {
  const zCVhMissionDataGo* pMission = CurrentMission(play);
  return pMission ? pMission->GetTrackObjThrust(zInt32(uRank)) : 0.0f;
}

}  // namespace

void zVhBuildRankingTrackPanel(zCVhRunPlay& play) {
  zCVhGameUiManager& hud = Hud(play);
  const zSVhHudUnits u = ConsoleUnits(hud);
  play.m_pRankingBoard = NewMissionBoard(play, "UI\\NewPanel\\pupitre-ranking&track.png"_zl);
  zCVhBoard* pBoard = play.m_pRankingBoard;

  // Two by two, 16 units apart: the cargo stars, then the rank stars.
  const zInt32 starX[4] = {200, 232, 280, 312};
  for (zInt32 i = 0; i < 4; ++i)
    play.m_apStars[i] = NewBlinkPicture(hud, pBoard, "UI\\icon-profil-star.png"_zl, "UI\\icon-profil-star-off.png"_zl,
                                        u.At(starX[i], 104), u.Size(32, 32));
  play.m_pChronoLabel = NewPanelLabel(hud, pBoard, u.At(330, 40), u.Size(102, 48), kHudChronoFont, kCounterColour, 1,
                                      "00:00"_zl);

  for (zUInt32 k = 0; k < zCVhRunPlay::kCursorPictureCount; ++k) {
    play.m_arChronoCursor[k] = zVhBoardPicture(zCStringView::FromSz(kChronoCursorPictures[k]));
    play.m_arStarCursor[k] = zVhBoardPicture(zCStringView::FromSz(kStarCursorPictures[k]));
  }
  play.m_rYouCursor = zVhBoardPicture("UI\\NewPanel\\Cursor-You.png"_zl);
  play.m_rYouCursorOver = zVhBoardPicture("UI\\NewPanel\\Cursor-YouOver.png"_zl);
  // Held while the rank tool tips are made, so that their pictures load once.
  const zCResourceHandle preloaded[] = {zVhBoardPicture("UI\\SmallTooltip.png"_zl),
                                        zVhBoardPicture("UI\\Pictos48x48\\thruster.png"_zl)};
  (void)preloaded;

  for (zUInt32 i = 0; i < zCVhRunPlay::kRankCount; ++i) {
    const zCResourceHandle& on = i == 2 ? play.m_arChronoCursor[zCVhRunPlay::CursorOn] : play.m_arStarCursor[zCVhRunPlay::CursorOn];
    zCUIWindow* pCursor = NewCursorWindow(play, u.TextureSize(on), u.At(456, 0), true);
    pCursor->m_uId = i;
    play.m_apRankCursors[i] = pCursor;
  }
  play.m_pYouCursor = NewCursorWindow(play, u.TextureSize(play.m_rYouCursor), u.At(456, 0), false);

  zCVhToolTipZone* pPlayerZone = zCVhToolTipZone::New();
  zCUIWindow::SetParent(pPlayerZone, pBoard);
  zVhFixSize(*pPlayerZone, u.Size(48, 48));
  pPlayerZone->SetPosition(u.At(452, 30));
  pPlayerZone->SetToolTip(PlayerCard(play));
  pPlayerZone->SetPlacement(zCVhToolTipZone::AboveRight);
  play.m_pPlayerZone = pPlayerZone;

  const zCVhLibraryGo* pLibrary = play.m_pLibrary;
  const zFloat k0 = pLibrary ? pLibrary->m_fZeroThrustSpeed : 0.0f, k2 = pLibrary ? pLibrary->m_fTwiceSpeedThrust : 0.0f;
  const zCVhRunTrack* pTrack = play.m_pRunManager->m_pTrack;
  const zFloat length = pTrack ? pTrack->m_fTrackLength : 0.0f;
  for (zUInt32 i = 0; i < zCVhRunPlay::kRankCount; ++i) {
    zCVhToolTipZone* pZone = zCVhToolTipZone::New();
    zCUIWindow::SetParent(pZone, pBoard);
    zVhFixSize(*pZone, u.Size(32, 16));
    pZone->SetPosition(u.At(456, 78 + 16 * zInt32(i + 1)));
    zCVhToolTipTrackDesc tip;
    zVhBuildTrackToolTip(tip, hud);
    play.m_apRankStars[i] = tip.m_pStar;
    // Rank C wins no star.
    if (i == 2) tip.m_pStar->SetVisibleFaded(false);
    tip.m_pToolTip->SetTitle(hud.GetMenuText(kMenuFastRankC + 2 - i));
    const zFloat thrust = RankThrust(play, i);
    zCString text;
    zFormatBraces("{0:%1.0f}", text, double(thrust * 100.0f));
    tip.m_pThrustLabel->SetTitle(text);
    tip.m_pTimeLabel->SetTitle(zVhRankTimeText(length, thrust, k0, k2));
    play.m_apRankThrustLabels[i] = tip.m_pThrustLabel;
    zVhLayoutTrackToolTip(tip, hud);
    pZone->SetToolTip(tip.m_pToolTip);
    pZone->SetPlacement(zCVhToolTipZone::AboveRight);
    play.m_apRankZones[i] = pZone;
  }
}

void zVhBuildObjectivePanel(zCVhRunPlay& play) {
  zCVhGameUiManager& hud = Hud(play);
  const zSVhHudUnits u = ConsoleUnits(hud);
  play.m_pObjectiveBoard = NewMissionBoard(play, "UI\\NewPanel\\pupitre-objective.png"_zl);
  // Nothing under it: the warning is only its own pulse, from transparent to opaque.
  zCVhBlinkPicture* pWarning = NewBlinkPicture(hud, play.m_pObjectiveBoard, "UI\\Pictos80x80\\warning.png"_zl,
                                               zCStringView(), u.At(206, 44), u.Size(80, 80));
  pWarning->StartBlinking();

  zVhBuildPictoToolTip(play.m_oObjectiveTip, hud);
  if (play.m_oObjectiveTip.m_pPicture) play.m_oObjectiveTip.m_pPicture->SetTexture(zVhBoardPicture("UI\\Pictos80x80\\warning.png"_zl));
  // Sized for its empty words from the start: the refresh measures it again only when they change.
  zVhLayoutPictoToolTip(play.m_oObjectiveTip, hud);
  zCVhToolTipZone* pZone = zCVhToolTipZone::New();
  zCUIWindow::SetParent(pZone, play.m_pObjectiveBoard);
  pZone->SetPosition(0, 0);
  zVhFixSize(*pZone, zCInt2(play.m_pObjectiveBoard->GetWidth(), play.m_pObjectiveBoard->GetHeight()));
  pZone->SetToolTip(play.m_oObjectiveTip.m_pToolTip);
  pZone->SetPlacement(zCVhToolTipZone::Above);

  play.m_pObjectiveTitle =
      NewPanelLabel(hud, pZone, u.At(288, 48), u.Size(260, 72), kHudObjectiveTitleFont, kObjectiveTitleColour, 1, "Objective : "_zl);
  const zCResourceHandle validated = zVhBoardPicture("UI\\Pictos24x24\\check_validated.png"_zl);
  for (zUInt32 i = 0; i < zCVhRunPlay::kObjectiveLineCount; ++i) {
    const zInt32 y = 48 + 24 * zInt32(i);
    zCVhBlinkPicture* pCheck = NewBlinkPicture(hud, pZone, "UI\\Pictos24x24\\check.png"_zl, zCStringView(),
                                               u.At(560, y), u.Size(24, 24));
    pCheck->SetLit();
    play.m_apObjectiveChecks[i] = pCheck;
    zCUIPicture* pDone = zNewUIPicture();
    zCUIWindow::SetParent(pDone, pZone);
    pDone->SetTexture(validated);
    zVhFixSize(*pDone, u.Size(24, 24));
    pDone->SetPosition(u.At(560, y));
    pDone->SetVisibleFaded(false);
    play.m_apObjectiveDone[i] = pDone;
    play.m_apObjectiveLabels[i] = NewPanelLabel(hud, pZone, u.At(592, y), u.Size(624, 24), kHudObjectiveLineFont,
                                                kCounterColour, 0, zCStringView());
  }
}

bool zVhObjectiveLineDone(const zCVhTrackObjectiveGo& objective, zInt32 iLine) { return objective.IsLineDone(iLine); }
bool zVhObjectiveLineCurrent(const zCVhTrackObjectiveGo& objective, zInt32 iLine) { return objective.IsLineActive(iLine); }

// ---------------------------------------------------------------------------------------------------
// The radar.

namespace {

// The library's materials of the band and of its border.
constexpr zInt32 kRadarBorderMaterial = 4;
constexpr zInt32 kRadarCircleMaterial = 16;

}  // namespace

void zVhBuildRadarMeshes(zCVhRunPlay& play) {
  zCVhLibraryGo* library = play.m_pLibrary;
  zCGameScene* scene = library ? library->m_pScene : nullptr;
  if (!scene) return;
  play.ReleaseRadar();
  play.m_pRadarNode = zNewBasic3dGraphNode();
  play.m_pRadarNode->AttachTo(&scene->m_oSceneGraph.m_oRoot);
  // Null without the game's pipeline: the band then draws with the scene.
  play.m_oRadarMaterial.m_pForcedPass = zFindForcedRenderPass("Radar"_zl);
  // The radar shader's fog offset: 0 for the whole run. A second build finds the one the first
  // added rather than adding another.
  const zSShaderParamName fog = zMakeShaderParamName("u_fog_offset"_zl);
  zCShaderParamSet& params = play.m_oRadarMaterial.m_oVxParams;
  auto* pFog = dynamic_cast<zCFloatShaderParam*>(params.FindParam(fog.m_uId));
  if (!pFog) pFog = params.AddFloatParam(fog);
  pFog->Set(0.0f);
  play.m_pFogOffsetParam = pFog;
  const zCTResourceRef<zCMaterial>* circle = library->GetMaterial(kRadarCircleMaterial);
  if (circle && !circle->IsNull())
    play.m_oRadarCircleMesh.Create(play.m_pRadarNode, *circle, "RadarCircleMesh"_zl, &play.m_oRadarMaterial);
  const zCTResourceRef<zCMaterial>* border = library->GetMaterial(kRadarBorderMaterial);
  if (border && !border->IsNull())
    play.m_oRadarBorderMesh.Create(play.m_pRadarNode, *border, "RadarBorderCircleMesh"_zl,
                                   library->GetMaterialOverride(kRadarBorderMaterial));
}

// ---------------------------------------------------------------------------------------------------
// The play's phase.

void zVhStartRunPlay(zCVhRunPlay& play) {
  play.Start();
  play.m_fChrono = 0.0f;
  play.m_bSuppressed = false;
  SetPlayFlags(play, true);
  if (play.m_pRunManager && play.m_pPlayerShip)
    play.m_pRunManager->m_oRunData.m_uContainerCapacity = zUInt32(play.m_pPlayerShip->SumNominalCargoValue());
  play.SlideFrameIn();
  if (play.m_pRankingBoard && IsRace(play)) {
    play.m_pRankingBoard->SetVisibleNow(true);
    play.m_pRankingBoard->Open(true);
  }
  std::fill(std::begin(play.m_afRankTrackPos), std::end(play.m_afRankTrackPos), 0.0f);
  if (zCGoCptMusic* pMusic = LevelMusic(play); pMusic && !pMusic->IsPlaying()) pMusic->Play();
  play.m_fRadarSweep = 0.0f;
  play.UpdateRadarRings();
}

void zVhStopRunPlay(zCVhRunPlay& play) {
  play.CancelBuild();
  play.CloseCategories();
  // The fight music too: a play that ends mid-fight must not carry it into the next phase.
  for (zCGoCptMusic* pMusic : {LevelMusic(play), play.m_pLibrary ? play.m_pLibrary->m_pCombatMusic : nullptr})
    if (pMusic && pMusic->IsPlaying()) pMusic->Stop();
  if (zCVhShip* pShip = PlayShip(play)) {
    // A boost or a timed ability still running would outlive the play it was bought for.
    pShip->StopBoost();
    pShip->ResetHexAbilities();
  }
  if (zCVhRunManager* pRun = play.m_pRunManager) {
    pRun->SetTimeFactor(1.0f, false);
    zCVhGameUiManager& hud = pRun->m_oHudManager;
    if (hud.GetHoveredHex()) hud.SetHoveredHex(nullptr);
    if (hud.GetSelectedHex()) hud.CloseHexMenu();
  }
  play.SlideFrameOut();
  play.m_oRadarCircleMesh.ClearGeometry();
  play.m_oRadarBorderMesh.ClearGeometry();
  SetPlayFlags(play, false);
  if (zCVhRunManager* pRun = play.m_pRunManager) {
    // What the run spawned goes through the records that own it, so no list keeps a freed one.
    pRun->DestroySpawnedObjects();
    if (pRun->m_pTrack) pRun->m_pTrack->StopZones();
  }
  play.Stop();
}

void zVhStepConsoleBoards(zCVhRunPlay& play, const zSTimePair& time) {
  for (zCVhBoard* pBoard : {play.m_pTopBoard, play.m_pLeftBorderBoard, play.m_pRightBorderBoard, play.m_pBottomBoard,
                            play.m_pRankingBoard, play.m_pObjectiveBoard})
    if (pBoard) pBoard->Update(time);
}

zInt32 zVhRoundHalfDown(zFloat fValue) { return zSaturateToInt32(std::ceil(double(fValue) - 0.5)); }

namespace {

// The counters: the hex nuts cut toward zero, the thrust in percent with a half going down.
void RefreshCounters(zCVhRunPlay& play, const zCVhShip& ship) {
  if (play.m_pHexNutLabel) {
    zCString text;
    zFormatBraces("{0}", text, zSaturateToInt32(std::trunc(double(ship.m_fHexNuts))));
    play.m_pHexNutLabel->SetTitle(text);
  }
  if (play.m_pThrustLabel) {
    zCString text;
    zFormatBraces("{0}", text, zVhRoundHalfDown(zFloat(double(ship.m_fLastThrust) * 100.0)));
    play.m_pThrustLabel->SetTitle(text);
  }
}

// The build buttons follow the frame's prices, the ship's purse, the player's unlocks and keys.
void RefreshBuildButtons(zCVhRunPlay& play, const zCVhShip& ship) {
  const zCVhRunManager& run = *play.m_pRunManager;
  const zCVhPlayer* pPlayer = run.m_pPlayer;
  const zCVhControlSettings* pControls = pPlayer ? &pPlayer->m_oControlSettings : nullptr;
  for (zUInt32 n = 0; n < play.m_aBuildButtons.GetCount(); ++n) {
    const zCVhRunPlay::zSBuildButton& entry = play.m_aBuildButtons[n];
    auto* pButton = dynamic_cast<zCVhBuildButton*>(entry.m_pButton);
    const zCVhShipHexSettings* pSettings = play.m_pLibrary ? play.m_pLibrary->GetShipHexSettings(entry.m_iKey) : nullptr;
    if (!pButton || !pSettings) continue;
    const zFloat cost = zFloat(double(pSettings->m_fHexNutCost) * double(run.m_fHexNutCostFactor));
    const zFloat time = zFloat(double(pSettings->m_fBuildTime) * double(run.m_fBuildTimeFactor));
    pButton->SetFigures(zSaturateToInt32(std::ceil(double(cost))), zSaturateToInt32(std::ceil(double(time))),
                        pButton->m_aiFigures[2]);
    // Written straight into the field: a purse that empties silences even the chosen kind's button,
    // and one that refills brings it back plain, not chosen.
    if (ship.m_fHexNuts < cost) pButton->m_eState = zCVhButton::Disabled;
    else if (pButton->m_eState == zCVhButton::Disabled) pButton->m_eState = zCVhButton::Standard;
    const zInt32 c = pSettings->m_iCategory;
    const bool bUnlocked = pPlayer && entry.m_iKey >= 0 && entry.m_iKey < zCVhLibraryGo::kShipHexCount &&
                           pPlayer->m_aoShipHexUnlock[entry.m_iKey].m_bUnlocked;
    if (bUnlocked && !pButton->GetParent() && c >= 0 && c < zInt32(zCVhRunPlay::kCategoryCount)) {
      // Unlocked during the run: into its panel at the place the builder gave it.
      zCUIWindow::SetParent(pButton, play.m_apCategoryPanels[c]);
      pButton->SetVisibleFaded(true);
    }
    if (n < play.m_apBuildKeyLabels.GetCount() && play.m_apBuildKeyLabels[n])
      play.m_apBuildKeyLabels[n]->SetTitle(BuildPlaceKeyName(pControls, pSettings->m_uBuildIndex));
  }
  for (zUInt32 c = 0; c < zCVhRunPlay::kCategoryCount; ++c) {
    zCVhButton* pButton = play.m_apCategoryButtons[c];
    zCUIPicture* pKey = play.m_apCategoryKeyPictures[c];
    const zCUIWindow* pPanel = play.m_apCategoryPanels[c];
    if (!pButton || !pPanel) continue;
    if (pPanel->m_oChildren.m_uCount == 0) {
      pButton->m_eState = zCVhButton::Disabled;
      if (pKey) pKey->SetVisibleFaded(false);
    } else if (pButton->m_eState == zCVhButton::Disabled) {
      pButton->m_eState = zCVhButton::Standard;
      if (pKey) pKey->SetVisibleFaded(true);
    }
    if (play.m_apCategoryKeyLabels[c]) play.m_apCategoryKeyLabels[c]->SetTitle(CategoryKeyName(pControls, c));
  }
}

}  // namespace

zSVhRankMargin zVhRankThrustMargin(zFloat fDistanceLeft, zFloat fMarkerTime, zFloat fThrustRatio, bool bArrived,
                                   zFloat k0, zFloat k2) {
  constexpr zCColor kGreen(0.0f, 1.0f, 0.0f, 1.0f), kRed(1.0f, 0.0f, 0.0f, 1.0f);
  constexpr zFloat kMaxMargin = 20.0f;
  zSVhRankMargin margin{zCString(), kCounterColour};
  if (bArrived) return margin;
  const zFloat speed = fMarkerTime > 0.1f ? fDistanceLeft / fMarkerTime : 10000.0f;
  const zFloat m = fThrustRatio - zVhThrustOfSpeedRatio(speed, k0, k2);
  if (m > 0.0f) {
    margin.m_cColour = kGreen;
    if (m > kMaxMargin) margin.m_sText.Assign("+2000 MAX");
    else zFormatBraces("+{0:%1.0f}", margin.m_sText, double(100.0f * m));
  } else {
    margin.m_cColour = kRed;
    // NaN (a distance or time of no meaning) reads as the red end of the scale.
    if (!(m >= -kMaxMargin)) margin.m_sText.Assign("-2000 MAX");
    // + 0: a margin of exactly 0 would print its negative zero as a second minus sign ("--0").
    else zFormatBraces("-{0:%1.0f}", margin.m_sText, double(-100.0f * m + 0.0f));
  }
  return margin;
}

zInt32 zVhTrackStripX(zFloat fFraction, zInt32 iWidth, zFloat fUiScale) {
  const double p = std::min(double(fFraction), 1.0);
  return zSaturateToInt32(std::trunc((704.0 * p + 472.0) * double(fUiScale))) -
         zSaturateToInt32(std::trunc(double(iWidth) * 0.5));
}

zCString zVhRankTimeText(zFloat fTrackLength, zFloat fThrust, zFloat k0, zFloat k2) {
  return zVhFormatTime(fTrackLength / zVhSpeedRatioOfThrust(fThrust, k0, k2));
}

void zVhOpenConsoleBoards(zCVhRunPlay& play) { play.SlideFrameIn(); }

namespace {

// The objective panel follows the objective: its title and tool tip, and per line the text, the
// check and the validated mark.
void RefreshObjective(zCVhRunPlay& play, zCVhTrackObjectiveGo& objective) {
  zCVhGameUiManager& hud = Hud(play);
  zCVhToolTipPictoDesc& tip = play.m_oObjectiveTip;
  // Read in place, not copied: the panel refreshes every frame and the labels keep copies of their own.
  const zCString& title = objective.m_lsObjTitle.GetText();
  const zCString& text = objective.GetToolTip();
  if (play.m_pObjectiveTitle) play.m_pObjectiveTitle->SetTitle(title);
  if (tip.m_pToolTip && tip.m_pText && tip.m_pWarning) {
    // The tool tip is measured again only when its words changed: the same words give the same sizes.
    const bool bChanged = !tip.m_pToolTip->m_sTitle.Equals(title) || !tip.m_pText->m_sTitle.Equals(text);
    if (bChanged) {
      tip.m_pToolTip->SetTitle(title);
      tip.m_pText->SetTitle(text);
      tip.m_pText->SetHeight(zSVhHudUnits{hud}.R(1000));
      zVhLayoutPictoToolTip(tip, hud);
    }
  }
  for (zUInt32 i = 0; i < zCVhRunPlay::kObjectiveLineCount; ++i) {
    zCUILabel* pLabel = play.m_apObjectiveLabels[i];
    zCVhBlinkPicture* pCheck = play.m_apObjectiveChecks[i];
    zCUIPicture* pDone = play.m_apObjectiveDone[i];
    if (!pLabel || !pCheck || !pDone) continue;
    const zCString& line = objective.m_asLines[i];
    pLabel->SetTitle(line);
    if (zVhObjectiveLineDone(objective, zInt32(i))) {
      pLabel->SetTextColor(kCounterColour);
      if (!line.IsEmpty()) pDone->SetVisibleFaded(true);
      pCheck->ClearLit();
      pCheck->StopBlinking();
      continue;
    }
    pDone->SetVisibleFaded(false);
    if (line.IsEmpty()) {
      pCheck->ClearLit();
      pCheck->StopBlinking();
    } else if (zVhObjectiveLineCurrent(objective, zInt32(i))) {
      pCheck->ClearLit();
      pCheck->StartBlinking();
    } else {
      pCheck->SetLit();
      pCheck->StopBlinking();
    }
    pLabel->SetTextColor(kLineGrey);
  }
}

void SetLit(zCVhBlinkPicture* pStar, bool bLit) {
  if (!pStar) return;
  if (bLit) pStar->SetLit();
  else pStar->ClearLit();
}

// A window's place written straight into its rectangle, as the strip's cursors move every frame.
void PlaceAt(zCUIWindow* pWindow, zInt32 iX, zInt32 iY) {
  if (!pWindow) return;
  pWindow->SetX(iX);
  pWindow->SetY(iY);
}

// A race's panel: the chrono, the cargo stars, the player and the three ranks along the strip, the
// ranks' stars and thrust margins.
void RefreshRanking(zCVhRunPlay& play, const zCVhShip& ship, const zCVhRunTrack& track) {
  const zCVhRunManager& run = *play.m_pRunManager;
  const zSVhHudUnits u = ConsoleUnits(run.m_oHudManager);
  const zFloat scale = u.m_fScale;
  const zFloat k0 = play.m_pLibrary ? play.m_pLibrary->m_fZeroThrustSpeed : 0.0f;
  const zFloat k2 = play.m_pLibrary ? play.m_pLibrary->m_fTwiceSpeedThrust : 0.0f;
  if (play.m_pChronoLabel) play.m_pChronoLabel->SetTitle(zVhFormatTime(play.m_fChrono));

  // A capacity of 0 makes any held container a full hold and none no hold at all (0 / 0).
  const zFloat cargo = zFloat(ship.SumCargoValue()) / zFloat(run.m_oRunData.m_uContainerCapacity);
  SetLit(play.m_apStars[0], cargo >= 0.5f);
  SetLit(play.m_apStars[1], cargo >= 1.0f);

  const zFloat length = track.GetLengthWithoutLoops();
  const zFloat player = track.SubtractLoopsDone(track.m_fTrackPos);
  if (zCUIWindow* pYou = play.m_pYouCursor) {
    const zInt32 x = zVhTrackStripX(std::min(1.0f, player / length), pYou->GetWidth(), scale);
    PlaceAt(pYou, x, 0);
    PlaceAt(play.m_pPlayerZone, x, u.R(30));
  }
  // Follows the ship of the moment, which may be a new one since the console was built.
  if (play.m_pPlayerZone) play.m_pPlayerZone->SetToolTip(PlayerCard(play));
  const zFloat left = length - player;
  // A ship at a standstill never arrives: no rank counts as beaten.
  const zFloat playerTime = left / ship.m_fSpeedRatio;
  const zInt32 cursorY[zCVhRunPlay::kRankCount] = {u.T(70), u.T(86), 0};
  // Rank A lights the last score star, rank B the one before; rank C none.
  zCVhBlinkPicture* const scoreStar[zCVhRunPlay::kRankCount] = {play.m_apStars[3], play.m_apStars[2], nullptr};
  for (zUInt32 i = 0; i < zCVhRunPlay::kRankCount; ++i) {
    const zFloat marker = track.SubtractLoopsDone(play.m_afRankTrackPos[i]);
    const zFloat thrust = RankThrust(play, i);
    if (zCUIWindow* pCursor = play.m_apRankCursors[i]) {
      const zInt32 x = zVhTrackStripX(std::min(1.0f, marker / length), pCursor->GetWidth(), scale);
      PlaceAt(pCursor, x, cursorY[i]);
      PlaceAt(play.m_apRankZones[i], x, u.R(30) + u.R(48) + zInt32(i) * u.R(16));
    }
    const zFloat rankTime = (length - marker) / zVhSpeedRatioOfThrust(thrust, k0, k2);
    const bool bBeaten = marker < length && rankTime > playerTime;
    if (i < 2) {
      SetLit(scoreStar[i], bBeaten);
      SetLit(play.m_apRankStars[i], bBeaten);
    }
    if (zCUILabel* pLabel = play.m_apRankThrustLabels[i]) {
      const zSVhRankMargin margin = zVhRankThrustMargin(left, rankTime, ship.m_fLastThrust, marker >= length, k0, k2);
      pLabel->SetTitle(margin.m_sText);
      pLabel->SetTextColor(margin.m_cColour);
    }
  }
}

}  // namespace

void zVhRefreshRunConsole(zCVhRunPlay& play, const zSTimePair& time) {
  zVhStepConsoleBoards(play, time);
  // A stopped play leaves the console as its last frame wrote it while it slides out.
  if (!play.m_bPlaying || !play.m_pRunManager) return;
  const zCVhRunManager& run = *play.m_pRunManager;
  const zCVhShip* pShip = PlayShip(play);
  if (pShip) RefreshCounters(play, *pShip);
  // The console makes way for every cinematic and comes back after it.
  if (!run.m_bHold && !play.m_bSuppressed) zVhOpenConsoleBoards(play);
  else play.SlideFrameOut();
  if (pShip) RefreshBuildButtons(play, *pShip);
  const zCVhRunTrack* pTrack = run.m_pTrack;
  if (pTrack && pTrack->m_pCurrentObjective) RefreshObjective(play, *pTrack->m_pCurrentObjective);
  if (pTrack && pShip && IsRace(play)) RefreshRanking(play, *pShip, *pTrack);
}

namespace {

// The mission panels went with the bottom board; their pictures go now.
void ForgetMissionPanels(zCVhRunPlay& play) {
  play.m_pRankingBoard = play.m_pObjectiveBoard = nullptr;
  std::fill(std::begin(play.m_apStars), std::end(play.m_apStars), nullptr);
  play.m_pChronoLabel = nullptr;
  play.m_pYouCursor = nullptr;
  play.m_pPlayerZone = nullptr;
  for (zUInt32 i = 0; i < zCVhRunPlay::kRankCount; ++i) {
    play.m_apRankCursors[i] = nullptr;
    play.m_apRankStars[i] = nullptr;
    play.m_apRankThrustLabels[i] = nullptr;
    play.m_apRankZones[i] = nullptr;
  }
  for (zUInt32 k = 0; k < zCVhRunPlay::kCursorPictureCount; ++k) {
    play.m_arChronoCursor[k].Release();
    play.m_arStarCursor[k].Release();
  }
  play.m_rYouCursor.Release();
  play.m_rYouCursorOver.Release();
  zCVhToolTipPictoDesc& tip = play.m_oObjectiveTip;
  tip.m_pToolTip = nullptr;
  tip.m_pPicture = nullptr;
  tip.m_pText = tip.m_pWarning = tip.m_pEnergy = nullptr;
  play.m_pObjectiveTitle = nullptr;
  for (zUInt32 i = 0; i < zCVhRunPlay::kObjectiveLineCount; ++i) {
    play.m_apObjectiveChecks[i] = nullptr;
    play.m_apObjectiveDone[i] = nullptr;
    play.m_apObjectiveLabels[i] = nullptr;
  }
}

}  // namespace

void zVhReleaseConsole(zCVhRunPlay& play) {
  // The player's zone shows the ship's card, which the ship deletes.
  if (play.m_pPlayerZone) play.m_pPlayerZone->ClearToolTip();
  // Everything built inside the bottom board goes with it.
  DeleteWindow(play.m_pBottomBoard);
  ForgetMissionPanels(play);
  play.m_pCountersLayer = nullptr;
  play.m_pHexNutLabel = play.m_pThrustLabel = nullptr;
  play.m_pContainerWindow = nullptr;
  for (zUInt32 c = 0; c < zCVhRunPlay::kCategoryCount; ++c) {
    play.m_apCategoryKeyPictures[c] = nullptr;
    play.m_apCategoryKeyLabels[c] = nullptr;
    play.m_apCategoryButtons[c] = nullptr;
  }
  play.ReleaseBuildMenu();
}

void zVhOpenCategoryPanel(zCVhRunPlay& play, zInt32 iCategory) { play.OpenCategory(iCategory); }
void zVhCloseCategoryPanels(zCVhRunPlay& play) { play.CloseCategories(); }
void zVhSelectHexToBuild(zCVhRunPlay& play, zInt32 iLibraryIndex) { play.SelectBuildHex(iLibraryIndex); }

// ---------------------------------------------------------------------------------------------------
// The play record's share of the console.

zCVhRunPlay::~zCVhRunPlay() {
  ReleaseRadar();
  for (zUInt32 k = 0; k < kCursorPictureCount; ++k) {
    m_arChronoCursor[k].Release();
    m_arStarCursor[k].Release();
  }
  m_rYouCursor.Release();
  m_rYouCursorOver.Release();
  m_hContainerLit.Release();
  m_hContainerEmpty.Release();
}

void zCVhRunPlay::SlideFrameIn() {
  for (zCVhBoard* pBoard : {m_pTopBoard, m_pLeftBorderBoard, m_pRightBorderBoard, m_pBottomBoard})
    if (pBoard) pBoard->Open(false);
}

void zCVhRunPlay::SlideFrameOut() {
  for (zCVhBoard* pBoard : {m_pTopBoard, m_pLeftBorderBoard, m_pRightBorderBoard, m_pBottomBoard})
    if (pBoard) pBoard->Close(false);
}

void zCVhRunPlay::ReleaseFrame() {
  DeleteWindow(m_pTopBoard);
  DeleteWindow(m_pLeftBorderBoard);
  DeleteWindow(m_pRightBorderBoard);
}

void zCVhRunPlay::OnCategoryActivated(zSUIEvent* pEvent) {
  if (zCUIManager* pManager = zCUIManager::Get()) pManager->SetKeyWindow(pEvent->m_pWindow);
  OpenCategory(zInt32(pEvent->m_pWindow->m_uId));
}

void zCVhRunPlay::OnCategoryPanelCurrentChanged(zSUIKeyboardEvent* pEvent) {
  if (!pEvent->m_bGained) OnCategoryHandedOver(pEvent->m_pOther);
}

void zCVhRunPlay::OnBuildButtonActivated(zSUIEvent* pEvent) { SelectBuildHex(zInt32(pEvent->m_pWindow->m_uId)); }

void zCVhRunPlay::OnBuildButtonCurrentChanged(zSUIKeyboardEvent* pEvent) {
  zCUIWindow* pParent = pEvent->m_pWindow->GetParent();
  zCUIManager* pManager = zCUIManager::Get();
  if (pEvent->m_bGained && pParent && pManager) pManager->SetKeyWindow(pParent);
}

void zCVhRunPlay::DrawContainerGrid(zSUIDrawEvent* pEvent) {
  zCUIWindow* pWindow = pEvent->m_pWindow;
  zSUIRenderContext* pContext = pEvent->m_pContext;
  if (!pWindow || !pContext || !m_pRunManager) return;
  const zSVhHudUnits u = ConsoleUnits(m_pRunManager->m_oHudManager);
  const zCColor colour(1.0f, 1.0f, 1.0f, pWindow->GetEffectiveOpacity());
  const zCInt2 cell = u.TextureSize(m_hContainerEmpty);
  // The run's ship of the moment: a restart may have made a new one since the console was built.
  const zCVhShip* pShip = m_pRunManager->m_pPlayerShip;
  const zUInt32 held = pShip ? zUInt32(pShip->SumCargoValue()) : 0;
  const zUInt32 capacity = m_pRunManager->m_oRunData.m_uContainerCapacity;
  const zUInt32 count = std::min(std::max(held, capacity), kGridCells);
  for (zUInt32 i = 0; i < count; ++i) {
    const zInt32 k = zInt32(i % kGridColumns), j = zInt32(i / kGridColumns);
    const zCVec2 corner(zFloat(pContext->m_i2Origin.m_iX + u.R(32 * k)), zFloat(pContext->m_i2Origin.m_iY + u.R(32 * j)));
    zDraw2dTexturePart(pContext->m_oDraw, corner, i < held ? m_hContainerLit : m_hContainerEmpty,
                       zCVec2(corner.m_fX + zFloat(cell.m_iX), corner.m_fY + zFloat(cell.m_iY)), colour);
  }
}

namespace {

// Over the window's rectangle, in white of the window's alpha.
void DrawOverWindow(const zSUIDrawEvent& event, const zCResourceHandle& picture) {
  const zCUIWindow& window = *event.m_pWindow;
  const zSUIRenderContext& context = *event.m_pContext;
  const zCVec2 corner(zFloat(context.m_i2Origin.m_iX), zFloat(context.m_i2Origin.m_iY));
  const zCVec2 end(corner.m_fX + zFloat(window.GetWidth()), corner.m_fY + zFloat(window.GetHeight()));
  zDraw2dTexturePart(context.m_oDraw, corner, picture, end, zCColor(1.0f, 1.0f, 1.0f, window.GetEffectiveOpacity()));
}

}  // namespace

void zCVhRunPlay::DrawRankCursor(zSUIDrawEvent* pEvent) {
  if (!pEvent || !pEvent->m_pWindow || !pEvent->m_pContext || !m_pRunManager || !m_pRunManager->m_pTrack) return;
  const zUInt32 i = zUInt32(pEvent->m_pWindow->m_uId);
  const zCVhShip* pShip = PlayShip(*this);
  if (i >= kRankCount || !pShip) return;
  const zCVhRunTrack& track = *m_pRunManager->m_pTrack;
  const zFloat k0 = m_pLibrary ? m_pLibrary->m_fZeroThrustSpeed : 0.0f, k2 = m_pLibrary ? m_pLibrary->m_fTwiceSpeedThrust : 0.0f;
  const zFloat thrust = RankThrust(*this, i);
  const zFloat length = track.GetLengthWithoutLoops();
  const zFloat marker = track.SubtractLoopsDone(m_afRankTrackPos[i]);
  const zFloat rankTime = (length - marker) / zVhSpeedRatioOfThrust(thrust, k0, k2);
  const zFloat playerTime = (length - track.SubtractLoopsDone(track.m_fTrackPos)) / pShip->m_fSpeedRatio;
  const zCResourceHandle* pictures = i == 2 ? m_arChronoCursor : m_arStarCursor;
  zUInt32 state;
  if (track.m_fTrackPos >= m_afRankTrackPos[i]) state = playerTime >= rankTime ? CursorOff : CursorOn;
  else if (length > marker) state = playerTime >= rankTime ? CursorOff : CursorGreen;
  else return;
  const zFloat own = pShip->m_fLastThrust;
  const zUInt32 arrow = own > thrust ? ArrowLeft : (own < thrust ? ArrowRight : ArrowNeutral);
  DrawOverWindow(*pEvent, pictures[arrow]);
  DrawOverWindow(*pEvent, pictures[state]);
  if (m_apRankZones[i] && m_apRankZones[i]->IsHovered()) DrawOverWindow(*pEvent, pictures[CursorOver]);
}

void zCVhRunPlay::DrawYouCursor(zSUIDrawEvent* pEvent) {
  if (!pEvent || !pEvent->m_pWindow || !pEvent->m_pContext) return;
  DrawOverWindow(*pEvent, m_rYouCursor);
  if (m_pPlayerZone && m_pPlayerZone->IsHovered()) DrawOverWindow(*pEvent, m_rYouCursorOver);
}
