/*
 * Builds and drives one entry of the logbook's list: a module's picture, a column for each of its
 * upgrades and, in shop mode, buttons to buy them. The kit pictures must be set before the content
 * is built, because the building code reads them from the kit. After that a per-frame update reads
 * the player's unlock record and sets which pictures are lit, locked, blinking or for sale, so the
 * widgets keep no progress of their own. A click on a buy button is passed on as the entry's own
 * purchase event, and the entry does not change the record itself. Tool tips come from outside and
 * may arrive before or after the zones that show them.
 */
#include "game/board/zVhLogbookListButton.h"

#include "common/core/zRoutines.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhModuleShop.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexSpecialAbility.h"
#include "game/ship/zVhShipHexToolTips.h"

#include <cmath>

namespace {

// The library's sound slot the buy buttons click with.
constexpr zUInt32 kBuySound = 24;

// The HUD's units of the entry: R rounds positions, T truncates sizes (scale 1 without a HUD).
struct zSEntryUnits {
  const zCVhGameUiManager* m_pHud;
  zInt32 R(zInt32 v) const { return m_pHud ? m_pHud->ScaleRounded(zFloat(v)) : v; }
  // At a scale of 0.75 a size of 5 is 3.75 and becomes 3, while R would place a position of 5 at
  // 4.
  zInt32 T(zInt32 v) const { return m_pHud ? zInt32(std::trunc(double(v) * double(m_pHud->GetUIScale()))) : v; }
};

// Lets the callers treat a missing HUD and a HUD without a run alike, with one null test.
const zIVhHudRun* EntryRunOf(const zCVhGameUiManager* pHud) { return pHud ? pHud->m_pRunManager : nullptr; }

// The price of a catalogue value at the library's factor, truncated toward zero (0 for a value
// that is not a number or negative, the largest count for one too large).
zInt32 EntryPriceOf(const zIVhHudRun* pRun, zFloat fCredits) {
  const zCVhLibraryGo* pLibrary = pRun ? pRun->GetHudLibrary() : nullptr;
  // Without a library the catalogue value is used unchanged: 250.7 becomes 250, while -3.5 becomes
  // -3 and is then raised to 0.
  const zFloat fFactor = pLibrary ? pLibrary->m_fPriceFactor : 1.0f;
  const zInt32 iPrice = zSaturateToInt32(fCredits * fFactor);
  return iPrice < 0 ? 0 : iPrice;
}

// Makes a picture that covers its parent completely. The parent is set first because FitToParent
// takes its size from it.
zCUIPicture* NewEntryOverlay(zCUIWindow* pParent, const zCResourceHandle& picture) {
  zCUIPicture* pPicture = zNewUIPicture();
  zCUIWindow::SetParent(pPicture, pParent);
  zVhFixedWidgetFrame(*pPicture);
  pPicture->SetTexture(picture);
  pPicture->FitToParent();
  // The overlay lies over other widgets, so it must not catch the pointer meant for them.
  pPicture->SetTakesMouse(false);
  return pPicture;
}

// Takes unscaled units relative to the parent. The fixed frame is set before the position and
// size.
void PlaceEntryWidget(zCUIWindow* pWindow, const zSEntryUnits& u, zInt32 iX, zInt32 iY, zInt32 iW, zInt32 iH) {
  zVhFixedWidgetFrame(*pWindow);
  pWindow->SetPosition(u.R(iX), u.R(iY));
  pWindow->SetSizeRaw(u.T(iW), u.T(iH));
}

// The buy button's availability written into its state field: nothing fires.
void SetBuyAvailable(zCVhButton* pButton, bool bAvailable) {
  // Only the change between Disabled and Standard is made here. Any other state is kept, because
  // this runs on each update and would otherwise wipe out what the pointer has just caused.
  if (!bAvailable)
    pButton->m_eState = zCVhButton::Disabled;
  else if (pButton->m_eState == zCVhButton::Disabled)
    pButton->m_eState = zCVhButton::Standard;
}

void SetEntryBlinking(zCVhBlinkPicture* pPicture, bool bBlinking) {
  if (!pPicture) return;
  if (bBlinking)
    pPicture->StartBlinking();
  else
    pPicture->StopBlinking();
}

// Acts only on a real change, so calling it on each frame does not set the same visibility again
// and again.
void ShowEntryWidget(zCUIWindow* pWindow, bool bShown) {
  if (pWindow && pWindow->IsVisible() != bShown) pWindow->SetVisible(bShown, true);
}

// Used when a zone is built after its tool tip was handed over; it also sets on which side the tip
// appears.
void HandEntryToolTip(zCVhToolTipZone* pZone, zCUIWindow* pToolTip) {
  if (!pZone) return;
  pZone->SetToolTip(pToolTip);
  pZone->SetPlacement(zCVhToolTipZone::AboveLeft);
}

// The zone (when there is one) forgets the tool tip, which is taken out of its parent and destroyed.
void DropEntryToolTip(zCVhToolTipZone* pZone, zCUIWindow*& pToolTip) {
  // The zone lets go first, so it is not left pointing at a destroyed window.
  if (pZone) pZone->ClearToolTip();
  if (!pToolTip) return;
  if (zCUIWindow* pParent = pToolTip->GetParent()) zCUIWindow::RemoveChild(pParent, pToolTip);
  delete pToolTip;
  // The pointer is passed by reference, so the entry's own field is cleared and a second call does
  // nothing.
  pToolTip = nullptr;
}

}  // namespace

zCVhLogbookListButton::~zCVhLogbookListButton() {
  // Comes first so that no frame callback can reach Update while the entry is being taken apart.
  m_oFrameConnection.Disconnect();
  // A tool tip no zone took is still the entry's: the zones destroy theirs with them.
  if (!m_pModuleZone) DropEntryToolTip(nullptr, m_pModuleToolTip);
  // Checked column by column, since a column that was skipped while building has a tool tip but no
  // zone to destroy it.
  for (zInt32 i = 0; i < kUpgradeCount; ++i)
    if (!m_aoUpgrades[i].m_pZone) DropEntryToolTip(nullptr, m_apUpgradeToolTips[i]);
  for (zCTResourceRef<zCTexture>& picture : m_arKit) picture.Release();
}

// An index beyond the kit is ignored. Pictures needed by the build methods must be set before
// those run; the module's level pictures are read later, in Update.
void zCVhLogbookListButton::SetKitPicture(zUInt32 uIndex, const zCTResourceRef<zCTexture>& picture) {
  if (uIndex < kKitCount) zVhTakePicture(m_arKit[uIndex], picture);
}

// Looked up afresh on each call, so the answer follows the current run and player. It is null
// without a HUD, run or player, or when the module index is outside the player's table.
const zCVhShipHexUnlock* zCVhLogbookListButton::Record() const {
  const zIVhHudRun* pRun = EntryRunOf(m_pHudManager);
  const zCVhPlayer* pPlayer = pRun ? pRun->GetHudPlayer() : nullptr;
  if (!pPlayer || m_iModuleIndex < 0 || m_iModuleIndex >= zInt32(zCVhPlayer::kHexKindCount)) return nullptr;
  return &pPlayer->m_aoShipHexUnlock[m_iModuleIndex];
}

bool zCVhLogbookListButton::IsDiscovered() const {
  // An entry without a module counts as discovered and is drawn normally, whereas a module without
  // a record counts as undiscovered.
  if (!m_pModule) return true;
  const zCVhShipHexUnlock* pRecord = Record();
  return pRecord && pRecord->m_bUnlocked;
}

// Decides which columns get built. Outside the shop only owned upgrades qualify: at level 2,
// columns 0 and 1 pass and column 2 does not.
bool zCVhLogbookListButton::ShowsUpgrade(zInt32 iUpgrade) const {
  if (m_bShopMode) return true;
  const zCVhShipHexUnlock* pRecord = Record();
  return pRecord && pRecord->m_uUpgradeLevel >= zUInt32(iUpgrade + 1);
}

void zCVhLogbookListButton::Draw(zSUIRenderContext* pContext) {
  const bool bDiscovered = IsDiscovered();
  zCVec2 topLeft, bottomRight;
  const zFloat fAlpha = GetEffectiveOpacity();
  if (bDiscovered) {
    // Fills in both corners, which the title below is placed from; the other branch has to work
    // them out itself.
    zVhDrawButtonBackground(*this, pContext, topLeft, bottomRight);
  } else {
    // The list's picture set keeps the look of an entry not yet discovered in its icon slots.
    const zCInt2 inner = GetInnerSize();
    topLeft = zCVec2(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY));
    bottomRight = zCVec2(topLeft.m_fX + zFloat(inner.m_iX), topLeft.m_fY + zFloat(inner.m_iY));
    const zCColor colour(1.0f, 1.0f, 1.0f, fAlpha);
    if (zCTResourceRef<zCTexture>* pIcon = GetIconPicture()) zVhDrawPicture(*pContext, *pIcon, topLeft, bottomRight, colour);
    DrawBlink(pContext, m_arPictures[kIconOffset + Selected], topLeft, bottomRight, colour);
  }
  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = PeekFont();
  // The background is already drawn by now, so without a font or a title only the text is left
  // out.
  if (!pModule || !pFont || m_sTitle.IsEmpty()) return;
  const zSEntryUnits u{m_pHudManager};
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCVec2 corner(topLeft.m_fX + zFloat(u.R(176)), topLeft.m_fY + zFloat(u.R(0)));
  // The title box starts 176 units in, right of the module picture, and ends at 176 + 438 = 614,
  // 32 units high.
  const zCVec2 end(corner.m_fX + zFloat(u.T(438)), corner.m_fY + zFloat(u.T(32)));
  // An undiscovered module's title is drawn at half the entry's opacity.
  const zCColor title(1.0f, 1.0f, 1.0f, bDiscovered ? fAlpha : fAlpha * 0.5f);
  pModule->DrawTextBox(pFont, m_sTitle, draw.ToScreen(corner), draw.ToScreen(end), title, draw.m_fScale, 0, 1, false);
}

// The lit and unlit arguments are kit slots, and both must have been filled by SetKitPicture
// beforehand.
zCVhBlinkPicture* zCVhLogbookListButton::NewBlinkPicture(zCUIWindow* pParent, zUInt32 uLit, zUInt32 uUnlit) {
  zCVhBlinkPicture* pPicture = zCVhBlinkPicture::New();
  zCUIWindow::SetParent(pPicture, pParent);
  pPicture->AttachToHud(m_pHudManager);
  pPicture->SetPicture(zCVhBlinkPicture::Lit, m_arKit[uLit]);
  pPicture->SetPicture(zCVhBlinkPicture::Unlit, m_arKit[uUnlit]);
  return pPicture;
}

// The price is the raw catalogue value, turned into credits by the library's factor here, once.
// Reputation is taken as it is.
zCVhBuyButton* zCVhLogbookListButton::NewBuyButton(zCUIWindow* pParent, zFloat fPrice, zUInt32 uReputation, zFloat fY) {
  const zSEntryUnits u{m_pHudManager};
  zCVhBuyButton* pButton = zCVhBuyButton::New();
  zCUIWindow::SetParent(pButton, pParent);
  pButton->m_pHudManager = m_pHudManager;
  pButton->m_oBlink.m_bBlinking = false;
  if (m_pHudManager)
    if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(m_pHudManager->m_pRoot))
      pButton->m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
  pButton->SetPictures(zVhPurchaseButtonPictures);
  zVhTakePicture(pButton->m_arCurrencyPictures[0], m_arKit[kKitCredit]);
  zVhTakePicture(pButton->m_arCurrencyPictures[1], m_arKit[kKitReputation]);
  // Starts with the reputation price on; Update then keeps it only while the player has too little
  // reputation.
  pButton->m_bUseSecondPrice = true;
  pButton->SetPrices(EntryPriceOf(EntryRunOf(m_pHudManager), fPrice), zInt32(uReputation));
  const zIVhHudRun* pRun = EntryRunOf(m_pHudManager);
  if (zCVhLibraryGo* pLibrary = pRun ? pRun->GetHudLibrary() : nullptr) pButton->SetClickSound(pLibrary, kBuySound);
  if (m_pHudManager) pButton->SetFont(m_pHudManager->GetFont(2));
  // Needs the prices and the font set above. The fixed 128 by 64 placement follows it and so has
  // the last word on the size.
  pButton->UpdateContentSize();
  // A push button: a purchase the logbook refuses leaves it ready for another click.
  pButton->m_eMode = Push;
  PlaceEntryWidget(pButton, u, 0, zInt32(fY), 128, 64);
  // Nothing can be bought until Update has checked the record and the player's means.
  pButton->m_eState = Disabled;
  pButton->m_aoListeners[OnActivatedListener].Bind(
      zSTCallback<void(zSUIEvent*)>::Bind<&zCVhLogbookListButton::OnPurchaseClicked>(this));
  return pButton;
}

void zCVhLogbookListButton::BuildIconZone() {
  if (m_pHudManager)
    if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(m_pHudManager->m_pRoot))
      m_oFrameConnection.Connect(&pDesktop->m_oFrameCallbacks,
                                 zCTCallbackConnection<const zSTimePair*>::Entry::Bind<&zCVhLogbookListButton::Update>(this));
  const zSEntryUnits u{m_pHudManager};
  m_pModuleZone = zCVhToolTipZone::New();
  zCUIWindow::SetParent(m_pModuleZone, this);
  PlaceEntryWidget(m_pModuleZone, u, 40, 4, 128, 132);
  // Covers a tool tip handed over before the zone existed; SetModuleToolTip serves the opposite
  // order.
  if (m_pModuleToolTip) HandEntryToolTip(m_pModuleZone, m_pModuleToolTip);
  m_pModuleBlink = NewBlinkPicture(m_pModuleZone, kKitModuleLit, kKitModuleUnlit);
  zVhFixedWidgetFrame(*m_pModuleBlink);
  m_pModuleBlink->SetSizeRaw(u.T(128), u.T(128));
  m_pModuleBlink->SetLit();
}

void zCVhLogbookListButton::BuildAbilityItems() {
  const zSEntryUnits u{m_pHudManager};
  const zInt32 iCount = m_pModule ? zInt32(m_pModule->m_apActiveAbilities.GetCount()) : 0;
  // Stops at the smaller of the module's ability count and the number of columns, so extra
  // abilities get no column.
  for (zInt32 i = 0; i < iCount && i < kUpgradeCount; ++i) {
    // A skipped column keeps its widget pointers null, which is what the later loops test for.
    if (!ShowsUpgrade(i)) continue;
    zSUpgradeItems& items = m_aoUpgrades[i];
    // Columns are 128 units wide and stand edge to edge: the first starts at 200, the second at
    // 328.
    const zInt32 a = 200 + 128 * i;
    items.m_pZone = zCVhToolTipZone::New();
    zCUIWindow::SetParent(items.m_pZone, this);
    PlaceEntryWidget(items.m_pZone, u, a, 32, 128, 104);
    if (m_apUpgradeToolTips[i]) HandEntryToolTip(items.m_pZone, m_apUpgradeToolTips[i]);
    // Relies on the kit holding a lit slot followed by its unlit one for each upgrade: column 1
    // uses the slots 2 and 3 after the first.
    items.m_pPicture = NewBlinkPicture(items.m_pZone, kKitUpgradeLit0 + 2 * zUInt32(i), kKitUpgradeLit0 + 2 * zUInt32(i) + 1);
    PlaceEntryWidget(items.m_pPicture, u, 24, 0, 80, 80);
    items.m_pPicture->ClearLit();
    // A child of the entry and not of the zone, because it straddles the column's left edge: for
    // column 0 it spans 184 to 216.
    items.m_pMarker = NewBlinkPicture(this, kKitMarkerLit, kKitMarkerUnlit);
    PlaceEntryWidget(items.m_pMarker, u, a - 16, 56, 32, 32);
    items.m_pMarker->ClearLit();
  }
}

// The order matters: the icon zone creates the blink picture that the overlays are attached to,
// and the ability columns must exist before locks and buttons can be put into them.
void zCVhLogbookListButton::BuildHexContent() {
  m_iEntryKind = kHexEntry;
  BuildIconZone();
  // Left without a texture here; Update chooses one by upgrade level once the module is
  // discovered.
  m_pModulePicture = NewEntryOverlay(m_pModuleBlink, zCResourceHandle());
  m_pModuleLock = NewEntryOverlay(m_pModuleBlink, m_arKit[kKitModuleLock].GetHandle());
  // At y = 68 the 64-unit button ends at 132, exactly the bottom of the icon zone. The upgrade
  // buttons do the same in theirs: 40 + 64 = 104.
  if (m_pModule) m_pModuleBuyButton = NewBuyButton(m_pModuleZone, m_pModule->m_fSpaceCredit, m_pModule->m_uReputation, 68);
  BuildAbilityItems();
  const zInt32 iCount = m_pModule ? zInt32(m_pModule->m_apActiveAbilities.GetCount()) : 0;
  for (zInt32 i = 0; i < iCount && i < kUpgradeCount; ++i) {
    zSUpgradeItems& items = m_aoUpgrades[i];
    if (!items.m_pZone) continue;
    items.m_pLock = NewEntryOverlay(items.m_pPicture, m_arKit[kKitUpgradeLock].GetHandle());
    const zCVhShipHexSpecialAbilitySettings* pAbility = zVhHexAbilityAt(*m_pModule, i);
    items.m_pBuyButton = NewBuyButton(items.m_pZone, pAbility->m_fSpaceCredit, pAbility->m_uReputation, 40);
  }
}

// Derives the whole look from the record, so a purchase made elsewhere shows up on the next frame
// without any notice to the entry.
void zCVhLogbookListButton::Update(const zSTimePair* pTime) {
  (void)pTime;
  const zIVhHudRun* pRun = EntryRunOf(m_pHudManager);
  const zCVhShipHexUnlock* pRecord = Record();
  // Leaves the widgets as they were. A record also implies a player, which is why the player is
  // used below without a test.
  if (!m_pModule || !pRun || !pRecord) return;
  const bool bDiscovered = pRecord->m_bUnlocked;
  const zUInt32 uLevel = pRecord->m_uUpgradeLevel;
  const bool bSelected = m_eState == Active;
  zCVhPlayer* pPlayer = pRun->GetHudPlayer();
  const zUInt32 uReputation = pPlayer->GetReputation();

  if (m_pModuleBlink) {
    if (bDiscovered)
      m_pModuleBlink->SetLit();
    else
      m_pModuleBlink->ClearLit();
  }
  if (m_pModulePicture) {
    ShowEntryWidget(m_pModulePicture, bDiscovered);
    // The kit has pictures for levels 0 to 3, so a higher level, say 5, shows the one for 3.
    if (bDiscovered) m_pModulePicture->SetTexture(m_arKit[kKitModuleLevel0 + (uLevel > 3 ? 3 : uLevel)].GetHandle());
  }

  const zInt32 iCount = zInt32(m_pModule->m_apActiveAbilities.GetCount());
  for (zInt32 i = 0; i < iCount && i < kUpgradeCount; ++i) {
    zSUpgradeItems& items = m_aoUpgrades[i];
    if (!items.m_pZone) continue;
    // Marker and picture of a column are created together and lit together: level 2 lights columns
    // 0 and 1.
    for (zCVhBlinkPicture* pPicture : {items.m_pMarker, items.m_pPicture}) {
      if (uLevel > zUInt32(i))
        pPicture->SetLit();
      else
        pPicture->ClearLit();
    }
  }

  if (zCVhBuyButton* pBuy = m_pModuleBuyButton) {
    // The module is offered only in the shop and only while undiscovered; in any other case the
    // button and the lock are both hidden.
    if (!bDiscovered && m_bShopMode) {
      ShowEntryWidget(pBuy, true);
      const bool bLocked = zVhIsModuleLocked(*pRun, *m_pModule);
      const bool bAffordable = zVhCanAffordModule(*pRun, *m_pModule);
      const bool bAvailable = !bLocked && bAffordable;
      SetBuyAvailable(pBuy, bAvailable);
      // Blinking points out what can be bought right now, and only on the selected entry.
      SetEntryBlinking(m_pModuleBlink, bSelected && bAvailable);
      ShowEntryWidget(m_pModuleLock, bLocked);
      // With a demand of 50 and a reputation of 30 the second price is shown; from 50 upward only
      // the credits are.
      pBuy->m_bUseSecondPrice = m_pModule->m_uReputation > uReputation;
      pBuy->m_bAffordable = bAffordable;
    } else {
      ShowEntryWidget(pBuy, false);
      pBuy->m_eState = Disabled;
      ShowEntryWidget(m_pModuleLock, false);
      SetEntryBlinking(m_pModuleBlink, false);
    }
  }

  for (zInt32 i = 0; i < iCount && i < kUpgradeCount; ++i) {
    zSUpgradeItems& items = m_aoUpgrades[i];
    if (!items.m_pBuyButton) continue;
    // At level 1, column 0 is owned and loses its button, while column 1 and those after it keep
    // theirs.
    if (zUInt32(i) >= uLevel && m_bShopMode) {
      const zCVhShipHexSpecialAbilitySettings* pAbility = zVhHexAbilityAt(*m_pModule, i);
      const bool bAffordable = zVhCanAffordUpgrade(*m_pModule, *pRun, i);
      // Upgrades are bought in order: at level 1 only column 1 can be available, and none can
      // before the module itself is discovered.
      const bool bAvailable = bDiscovered && zUInt32(i) == uLevel && !zVhIsUpgradeLocked(i, *m_pModule, *pRun) && bAffordable;
      ShowEntryWidget(items.m_pBuyButton, true);
      SetBuyAvailable(items.m_pBuyButton, bAvailable);
      SetEntryBlinking(items.m_pPicture, bSelected && bAvailable);
      // The lock reflects the upgrade's own lock alone. A column that merely has to wait its turn
      // shows a disabled button without it.
      ShowEntryWidget(items.m_pLock, zVhIsUpgradeLocked(i, *m_pModule, *pRun));
      items.m_pBuyButton->m_bUseSecondPrice = pAbility->m_uReputation > uReputation;
      items.m_pBuyButton->m_bAffordable = bAffordable;
    } else {
      ShowEntryWidget(items.m_pBuyButton, false);
      items.m_pBuyButton->m_eState = Disabled;
      SetEntryBlinking(items.m_pPicture, false);
      SetEntryBlinking(items.m_pMarker, false);
      ShowEntryWidget(items.m_pLock, false);
    }
  }
}

// The entry frees no earlier tool tip here; ReleaseToolTips does that. Without a zone the pointer
// just waits for BuildIconZone.
void zCVhLogbookListButton::SetModuleToolTip(zCUIWindow* pToolTip) {
  m_pModuleToolTip = pToolTip;
  if (m_pModuleZone) m_pModuleZone->SetToolTip(pToolTip);
}

void zCVhLogbookListButton::SetUpgradeToolTip(zInt32 iUpgrade, zCUIWindow* pToolTip) {
  // A tool tip for a column outside the range is not taken and stays with the caller.
  if (iUpgrade < 0 || iUpgrade >= kUpgradeCount) return;
  m_apUpgradeToolTips[iUpgrade] = pToolTip;
  if (m_aoUpgrades[iUpgrade].m_pZone) m_aoUpgrades[iUpgrade].m_pZone->SetToolTip(pToolTip);
}

// The zones themselves remain and the fields end up null, so new tool tips can be handed over
// straight afterwards.
void zCVhLogbookListButton::ReleaseToolTips() {
  // Tool tips of columns never built go as well: each refresh hands the entry new ones, and the
  // old ones would otherwise stay on the HUD's front layer for as long as it lives.
  DropEntryToolTip(m_pModuleZone, m_pModuleToolTip);
  for (zInt32 i = 0; i < kUpgradeCount; ++i) DropEntryToolTip(m_aoUpgrades[i].m_pZone, m_apUpgradeToolTips[i]);
}

// Shared by all the entry's buy buttons, and the event names the entry, not the button. What is
// being bought still follows from the record, since Update makes at most one button available: the
// module's while undiscovered, otherwise that of the next upgrade.
void zCVhLogbookListButton::OnPurchaseClicked(zSUIEvent*) {
  zSUIEvent event;
  event.m_pWindow = this;
  event.m_bContinue = 1;
  // The event lives on the stack, so listeners must not keep its address after the call.
  m_oOnPurchase.Fire(&event);
}
