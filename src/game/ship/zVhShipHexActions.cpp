// The hex menu filled for the selected hex: recycle, repair and its first three abilities, each a
// button with pictures, hot key and tool tip.

#include "game/ship/zVhShipHex.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHexMenu.h"
#include "game/hud/zVhToolTip.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexToolTips.h"

#include <numbers>

namespace {

// The menu's places of the actions and the key bindings they answer to.
constexpr zInt32 kRecyclePlace = 5;
constexpr zInt32 kRepairPlace = 1;
// Places index both the menu's buttons and its tool tips, so a button and its tip share one
// number. The first bound ability takes place 2, the third place 4.
constexpr zInt32 kAbilityPlaces[zCVhShipHex::kTimedAbilities] = {2, 3, 4};
constexpr zUInt32 kRepairBinding = 18;
constexpr zUInt32 kRecycleBinding = 19;
// Two bindings serve three abilities: the third gets no hot key, and the ability loop must test
// the index before reading this array.
constexpr zUInt32 kAbilityBindings[2] = {20, 21};
// The ability sentences of the two hex actions.
enum : zUInt32 { kRepairName = 2, kRepairDesc = 3, kRecycleName = 4, kRecycleDesc = 5 };

zCTResourceRef<zCTexture> ActionPicture(const zCStringView& stream) {
  zCTResourceRef<zCTexture> picture("White"_zl, stream);
  picture.Bind(zTEXTURE_UI_FLAGS);
  return picture;
}

// A button of the menu set up for one action: its icon pictures, its action, its title, every
// mark of an earlier action cleared, shown.
void Prepare(zCVhHexButton& button, const zCTResourceRef<zCTexture>& normal, const zCTResourceRef<zCTexture>& other,
             zUInt32 uOther, zCMemberCallback* pAction, const zCStringView& title) {
  // The second picture belongs to the state named by uOther: Selected for recycle and repair,
  // Disabled for abilities.
  button.m_arPictures[zCVhButton::kIconOffset + zCVhButton::Standard] = normal;
  button.m_arPictures[zCVhButton::kIconOffset + uOther] = other;
  button.SetAction(pAction);
  button.SetTitle(title);
  // Buttons are reused between hexes, so marks left from the last selection must go. Callers set
  // their own refund, repair, cost and time values after Prepare, because it would wipe them.
  button.m_bRefund = button.m_bRepair = false;
  button.m_bNoCostLine = button.m_bTimeLineAnyway = button.m_bNoTimeValue = false;
  button.SetCost(0);
  button.SetTime(0);
  button.SetEnergy(0);
  button.m_oBlink.m_bBlinking = false;
  button.m_oBlink.m_fPhase = 0.0f;
  button.SetVisible(true, true);
}

void Blink(zCVhHexButton& button, bool bOn) {
  // Off needs no work, as Prepare has already stopped the blinking.
  if (!bOn) return;
  button.m_oBlink.m_bBlinking = true;
  button.m_oBlink.m_fPhase = -std::numbers::pi_v<zFloat> / 2.0f;
}

void FillToolTip(zCVhToolTipPictoDesc& record, zCVhGameUiManager& hud, const zCStringView& title,
                 const zCResourceHandle& picture, const zCStringView& text) {
  // A record without its tool tip widget is skipped whole, while a missing picture or text only
  // skips that part. Layout comes last, after the new text is in place, and needs both the text
  // and the warning widget.
  if (!record.m_pToolTip) return;
  record.m_pToolTip->SetTitle(title);
  if (record.m_pPicture) record.m_pPicture->SetTexture(picture);
  if (record.m_pText) record.m_pText->SetTitle(text);
  if (record.m_pText && record.m_pWarning) zVhLayoutPictoToolTip(record, hud);
}

}  // namespace

// Refills the shared menu for this hex in three steps: forget the old buttons and tips, empty the
// menu, then fill the places on offer. The popup flag is set even when there is no menu to fill.
void zCVhShipHex::BuildActionPictos() {
  m_bPopupOpen = true;
  zIVhShipRun* pRun = GetShipRun();
  zCVhGameUiManager* pHud = pRun ? &pRun->GetHudManager() : nullptr;
  zCVhHexMenu* pMenu = pHud ? pHud->m_pHexMenu : nullptr;
  // These pointers are cleared before the early return, so a hex without a menu or settings keeps
  // none from an earlier filling. An action not offered below also stays null.
  m_pRecycleButton = m_pRepairButton = nullptr;
  m_pRecycleToolTip = m_pRepairToolTip = nullptr;
  for (zCVhShipHexSpecialAbilityRt* pRt : m_apAbilityRt) {
    pRt->m_pButton = nullptr;
    pRt->m_pToolTip = nullptr;
  }
  if (!pMenu || !m_pSettings) return;
  // The places of another hex's actions go empty.
  pMenu->HideButtons();
  for (zCVhHexButton* pButton : pMenu->m_apButtons)
    if (pButton) pButton->ClearAction();
  // The run needs no test here, since a menu can only have been found through it.
  const zCVhPlayer* pPlayer = pRun->GetHudPlayer();
  const zCVhControlSettings* pControls = pPlayer ? &pPlayer->m_oControlSettings : nullptr;
  const auto HotKey = [pControls](zCVhHexButton& button, zUInt32 uBinding) {
    if (pControls) button.m_iHotKey = zInt32(pControls->GetKey(uBinding));
  };

  // Each row carries the addresses of the members that receive its button and tool tip, so one
  // loop serves both actions. Without a ship no lock applies, and the hex settings alone decide
  // whether an action is offered.
  const struct {
    bool bOffered;
    zInt32 iPlace;
    zSz picture;
    zInt32 iReceiver;
    zUInt32 uName, uDesc, uBinding;
    bool bHint;
    zCVhHexButton** ppButton;
    zCVhToolTipPictoDesc** ppToolTip;
  } actions[2] = {
      {m_pSettings->m_bCanBeRecycled && !(m_pShip && m_pShip->m_bRecycleLocked), kRecyclePlace,
       "UI\\PictosHex80x80\\recycle.png", kRecycleCall, kRecycleName, kRecycleDesc, kRecycleBinding,
       m_pShip && m_pShip->m_bRecycleTutorial, &m_pRecycleButton, &m_pRecycleToolTip},
      {m_pSettings->m_bCanBeRepaired && !(m_pShip && m_pShip->m_bRepairLocked), kRepairPlace,
       "UI\\PictosHex80x80\\repair.png", kRepairCall, kRepairName, kRepairDesc, kRepairBinding,
       m_pShip && m_pShip->m_bRepairTutorial, &m_pRepairButton, &m_pRepairToolTip},
  };
  for (const auto& action : actions) {
    zCVhHexButton* pButton = pMenu->m_apButtons[action.iPlace];
    if (!action.bOffered || !pButton) continue;
    zCTResourceRef<zCTexture> picture = ActionPicture(zCStringView::FromSz(action.picture));
    const zCString& title = pHud->GetAbilityText(action.uName);
    Prepare(*pButton, picture, picture, zCVhButton::Selected, &m_aoReceivers[action.iReceiver], title);
    // The refund or repair mark has to follow Prepare, which clears both.
    if (action.iPlace == kRecyclePlace)
      pButton->SetRefund();
    else
      pButton->SetRepair();
    pButton->m_eState = zCVhButton::Disabled;
    HotKey(*pButton, action.uBinding);
    Blink(*pButton, action.bHint);
    *action.ppButton = pButton;
    zCString text;
    // Only the recycle sentence takes a value: its placeholder is filled with the recycle duration
    // as a whole number. The repair sentence is copied unchanged.
    if (action.iPlace == kRecyclePlace)
      zFormatBraces(pHud->GetAbilityText(action.uDesc).GetText(), text, zSaturateToInt32(m_fRecycleDuration));
    else
      text = pHud->GetAbilityText(action.uDesc);
    *action.ppToolTip = &pMenu->m_aoToolTips[action.iPlace];
    FillToolTip(**action.ppToolTip, *pHud, title, picture.GetHandle(), text);
  }

  // Abilities appear in bound order, the same first places that UpdateSpecialAbilities ages. Fewer
  // bound abilities leave the remaining places hidden by the reset above.
  for (zUInt i = 0; i < kTimedAbilities && i < m_apAbilityRt.GetCount(); ++i) {
    zCVhShipHexSpecialAbilityRt& rt = *m_apAbilityRt[i];
    zCVhShipHexSpecialAbilitySettings* pAbility = const_cast<zCVhShipHexSpecialAbilitySettings*>(rt.m_pAbilitySettings);
    zCVhHexButton* pButton = pMenu->m_apButtons[kAbilityPlaces[i]];
    // A skipped entry keeps the null button and tool tip set at the start.
    if (!pAbility || !pButton) continue;
    const zCString& title = pAbility->m_lsAbilityName.GetText();
    // The button's action is the entry's own use call, the one StateAbilitiesReady binds on entry
    // and clears on leaving for the hex's three slots.
    Prepare(*pButton, pAbility->m_rEnableTex, pAbility->m_rDisableTex, zCVhButton::Disabled, &rt.m_oUseCall, title);
    // A passive ability has no cost line; a periodic one shows its period anyway; a one-time
    // ability has no time value.
    pButton->SetNoCostLine(pAbility->m_bPassive);
    pButton->SetTimeLineAnyway(pAbility->m_bPeriodicPassive);
    pButton->SetNoTimeValue(pAbility->m_bOneTimeActivation);
    // Cost and time are fractional in the settings but whole on the button; the conversion
    // saturates, so an oversized value is held at the integer limit instead of overflowing.
    pButton->SetCost(zSaturateToInt32(pAbility->m_fHexNut));
    pButton->SetTime(zSaturateToInt32(pAbility->m_fCoolDown));
    pButton->SetEnergy(zInt32(pAbility->m_uPower));
    if (i < 2) HotKey(*pButton, kAbilityBindings[i]);
    rt.m_pButton = pButton;
    zCString body;
    zVhFormatAbilityBody(body, *pHud, *pAbility);
    rt.m_pToolTip = &pMenu->m_aoToolTips[kAbilityPlaces[i]];
    FillToolTip(*rt.m_pToolTip, *pHud, title, pAbility->m_rEnableTex.GetHandle(), body);
  }
}
