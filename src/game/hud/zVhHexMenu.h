#pragma once
// The ring of six action buttons that opens over a selected ship hex during a run. Each button
// shows one action of the hex with its cost in hex nuts, build time, energy and hot key; using one
// posts its action to run after the UI pass and closes the menu, and the menu closes too when the
// key window moves anywhere but to one of its buttons.

#include "common/core/zString.h"
#include "common/math/zColor.h"
#include "engine/render/zTexture.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/hud/zVhWindowLayer.h"

class zCCamera;
class zCMemberCallback;
class zCVhHexMenu;

// One of the three stat rows beside a hex button's icon: cost, time, energy.
struct zSVhHexStatRow {
  bool m_bShown = false;
  zCString m_sText;
  zCColor m_cColour;
};

class zCVhHexButton : public zCVhButton {
  Z_REFLECT_OBJECT(zCVhHexButton, zCVhButton, 0x4d5124d, concrete)

 public:
  enum EPicto : zUInt32 { CostPicto, TimePicto, EnergyPicto, KeyPicto, kPictoCount };
  static constexpr zInt32 kNoKey = 27;

  zCVhHexButton();
  ~zCVhHexButton() override;
  static zCVhHexButton* New() { return new zCVhHexButton(); }

  void SetAction(zCMemberCallback* pAction) { m_pAction = pAction; }
  void ClearAction() { m_pAction = nullptr; }
  void SetRefund() { m_bRefund = true; }
  void SetRepair() { m_bRepair = true; }
  void SetNoCostLine(bool b) { m_bNoCostLine = b; }
  void SetTimeLineAnyway(bool b) { m_bTimeLineAnyway = b; }
  void SetNoTimeValue(bool b) { m_bNoTimeValue = b; }
  void SetCost(zInt32 i) { m_iCost = i; }
  void SetTime(zInt32 i) { m_iTime = i; }
  void SetEnergy(zInt32 i) { m_iEnergy = i; }
  void SetAvailableHexNuts(zInt32 i) { m_iAvailableHexNuts = i; }
  // State Active unless Disabled.
  void Activate();

  // The texts and colours of the three rows by the flags and numbers. The comparisons with what is
  // available are unsigned, as they always were: a negative stock never reads as too little.
  void ComputeStatRows(zSVhHexStatRow (&rows)[3]) const;
  // The key picto's top-left inside a W x H button for a kw x kh picture: centred on the rim that
  // faces the menu's centre.
  zCInt2 GetKeyPictoOffset(zInt32 iW, zInt32 iH, zInt32 iKw, zInt32 iKh) const;
  // Where the tool tip goes for the button's place in the ring: above left, above right, below
  // right or below left.
  zCInt2 PlaceToolTip(const zCInt2& toolTipSize) const;

  // Posts the action (if any) to the scene's deferred calls, then closes the selection and the menu.
  void OnActivated() override;
  void ShowToolTip(zInt32 iX, zInt32 iY, zCUIWindow* pToolTip) override;
  // Forwards to the menu, so moving between the buttons keeps it open.
  void OnKeyboardLost(zCUIWindow* pNewKey) override;
  void Draw(zSUIRenderContext* pContext) override;

  zCVhHexMenu* m_pMenu = nullptr;
  zInt32 m_iIndex = 0;
  zCMemberCallback* m_pAction = nullptr;
  zCUIClickTracker m_oSecondClick;
  zInt32 m_iHotKey = kNoKey;
  bool m_bRefund = false;
  bool m_bRepair = false;
  bool m_bNoCostLine = false;
  bool m_bTimeLineAnyway = false;
  bool m_bNoTimeValue = false;
  zInt32 m_iCost = 0;
  zInt32 m_iTime = 0;
  zInt32 m_iEnergy = 0;
  zInt32 m_iAvailableHexNuts = 0;
  zInt32 m_iBlockedTime = 0;
  zInt32 m_iAvailableEnergy = 0;
  zCTResourceRef<zCTexture> m_arPictos[kPictoCount];
};

class zCVhHexMenu : public zCVhWindowLayer {
  Z_REFLECT_OBJECT(zCVhHexMenu, zCVhWindowLayer, 0x4e03c9f, concrete)

 public:
  static constexpr zInt32 kButtonCount = 6;

  zCVhHexMenu();
  ~zCVhHexMenu() override;
  static zCVhHexMenu* New() { return new zCVhHexMenu(); }

  // The empty-slot picture's size at the UI scale, truncated.
  zCInt2 GetSlotSize();
  // (3 tw, trunc(2.5 th)).
  static zCInt2 MenuSize(const zCInt2& slot);
  // Button i's top-left in a menu of that size: one slot width from the centre along hexagon
  // direction i, for both axes (the vertical offset uses the width too).
  static zCInt2 ButtonPosition(const zCInt2& menu, const zCInt2& slot, zInt32 i);
  // Sizes the menu and makes the six hidden buttons with their tool tips; the slot size is the
  // empty-slot picture's unless given.
  void BuildButtons();
  void BuildButtons(const zCInt2& slot);
  void HideButtons();
  void DeleteButtons();
  // A hot key: a shown button with a cost line that is not Disabled becomes Active.
  void ActivateButton(zInt32 iIndex);
  bool IsButton(const zCUIWindow* pWindow) const;
  // Centres the menu on the point's projection.
  void PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera);

  // Unless the new key window is one of the buttons: hides the menu and ends the selection.
  void OnKeyboardLost(zCUIWindow* pNewKey) override;
  // The empty-slot picture where a button is hidden; the shown buttons draw themselves.
  void Draw(zSUIRenderContext* pContext) override;

  zCVhGameUiManager* m_pHudManager = nullptr;
  zCTResourceRef<zCTexture> m_rEmptySlot;
  zCVhHexButton* m_apButtons[kButtonCount] = {};
  zCVhToolTipPictoDesc m_aoToolTips[kButtonCount];
};
