#pragma once
// The logbook's list entry. It stands with the logbook rather than with the HUD's buttons because it
// reads the ship's module catalogue (prices, locks, upgrades), which the HUD floor cannot see.

#include "common/core/zCallbackList.h"
#include "common/files/zResource.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhButton.h"

class zCUIPicture;
class zCVhBlinkPicture;
class zCVhBuyButton;
class zCVhShipHexSettings;
class zCVhShipHexUnlock;
class zCVhToolTipZone;
struct zSTimePair;

// One entry of the logbook's lists: a module with its upgrades. Once built, its children show the
// module's picture (with its tool tip), a buy button for the module and one column per upgrade
// (tool tip, picture, marker and buy button); every frame Update compares them with the player's
// profile. Buying is the logbook's: any buy button fires the purchase listener.
class zCVhLogbookListButton : public zCVhButton {
  Z_REFLECT_OBJECT(zCVhLogbookListButton, zCVhButton, 0x352e1e5d, concrete)

 public:
  enum EEntryKind : zInt32 { kHexEntry = 0, kCargoEntry = 1, kThreatEntry = 2 };
  static constexpr zInt32 kUpgradeCount = 3;
  // The picture kit the logbook fills: 0 reputation and 1 space credit of the buy buttons, 2 and 3
  // the lit and unlit upgrade markers, 4 and 5 the module's blink picture, 6 the module's lock,
  // 7 + n the module at owned level n, 12 an upgrade's lock, 13 + 2i and 14 + 2i upgrade i's blink
  // picture (11 is not drawn).
  static constexpr zUInt32 kKitCount = 19;
  enum EKit : zUInt32 { kKitReputation = 0, kKitCredit = 1, kKitMarkerLit = 2, kKitMarkerUnlit = 3, kKitModuleLit = 4,
                        kKitModuleUnlit = 5, kKitModuleLock = 6, kKitModuleLevel0 = 7, kKitUpgradeLock = 12,
                        kKitUpgradeLit0 = 13 };

  struct zSUpgradeItems {
    zCVhToolTipZone* m_pZone = nullptr;
    zCVhBlinkPicture* m_pMarker = nullptr;
    zCVhBlinkPicture* m_pPicture = nullptr;
    zCUIPicture* m_pLock = nullptr;
    zCVhBuyButton* m_pBuyButton = nullptr;
  };

  zCVhLogbookListButton() = default;
  // Leaves the frame's callbacks before the children go.
  ~zCVhLogbookListButton() override;
  static zCVhLogbookListButton* New() { return new zCVhLogbookListButton(); }

  // The module zone and its blink picture, and the frame's Update connected.
  void BuildIconZone();
  // One column per upgrade shown: all of them in shop mode, else those owned.
  void BuildAbilityItems();
  // The whole hex entry: icon zone, module picture and lock, buy button, upgrade columns.
  void BuildHexContent();
  // The frame: what the player's profile says of the module and its upgrades.
  void Update(const zSTimePair* pTime);
  // Kept, and handed to the matching zone when it exists (the zone keeps its placement).
  void SetModuleToolTip(zCUIWindow* pToolTip);
  void SetUpgradeToolTip(zInt32 iUpgrade, zCUIWindow* pToolTip);
  // The tool tips of the zones that exist are taken back from them and destroyed; a tool tip whose
  // zone was never built is left alone.
  void ReleaseToolTips();
  // Any buy button: the purchase listener with this button as the sender.
  void OnPurchaseClicked(zSUIEvent* pEvent);
  void SetKitPicture(zUInt32 uIndex, const zCTResourceRef<zCTexture>& picture);

  // The state background (or, for a module not yet discovered, the icon of the state), the blink
  // and the title at half alpha when not discovered.
  void Draw(zSUIRenderContext* pContext) override;
  bool IsDiscovered() const;
  // Upgrade i has a column: shop mode, or owned.
  bool ShowsUpgrade(zInt32 iUpgrade) const;

  zInt32 m_iEntryKind = kHexEntry;
  bool m_bShopMode = true;
  zSTUIListener<zSUIEvent> m_oOnPurchase;
  // Set by the logbook's builder from the entry's design data: the lists' order.
  zUInt32 m_uSortKey = 0;
  zCVhShipHexSettings* m_pModule = nullptr;
  // The module's library index, which its unlock record is kept under (the window id of hex entries).
  zInt32 m_iModuleIndex = -1;
  zCTResourceRef<zCTexture> m_arKit[kKitCount];
  zCTCallbackConnection<const zSTimePair*> m_oFrameConnection;
  zCUIWindow* m_pModuleToolTip = nullptr;
  zCVhToolTipZone* m_pModuleZone = nullptr;
  zCVhBlinkPicture* m_pModuleBlink = nullptr;
  zCUIPicture* m_pModulePicture = nullptr;
  zCUIPicture* m_pModuleLock = nullptr;
  zCVhBuyButton* m_pModuleBuyButton = nullptr;
  zCUIWindow* m_apUpgradeToolTips[kUpgradeCount] = {};
  zSUpgradeItems m_aoUpgrades[kUpgradeCount];

 private:
  // The player's record of the module, null without one.
  const zCVhShipHexUnlock* Record() const;
  zCVhBuyButton* NewBuyButton(zCUIWindow* pParent, zFloat fPrice, zUInt32 uReputation, zFloat fY);
  zCVhBlinkPicture* NewBlinkPicture(zCUIWindow* pParent, zUInt32 uLit, zUInt32 uUnlit);
};
