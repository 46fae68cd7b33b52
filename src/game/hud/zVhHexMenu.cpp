/*
 * Builds, draws and closes a ring of hexagonal buttons around the middle of a menu window.
 * BuildButtons creates the buttons hidden and ties each to the menu, the HUD and a tool tip; a
 * slot without a visible button is drawn as an empty one by the menu. When a button is activated
 * it queues its action on the scene, asks the run to let go of the selected hex and hides the
 * menu. Losing the keyboard closes the menu too, unless the focus moves to another of its buttons.
 */
#include "game/hud/zVhHexMenu.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zRoutines.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/ui/zUIManager.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/ship/zHexShape.h"

namespace {

// In the stat rows cyan is the normal colour, red marks a shortage or a blocked time, and gold
// marks a refund.
const zCColor kHexHudCyan(0.0f, 1.0f, 0.9294f, 1.0f);
const zCColor kHexRed(1.0f, 0.0f, 0.0f, 1.0f);
const zCColor kHexGold(0.9019f, 0.7607f, 0.1882f, 1.0f);

// The hexagon direction of a ring place: the X and Z of the outline's first six points.
zCVec2 HexDirection(zInt32 i) {
  // The remainder of a negative number is negative in C++, so 6 is added before the second one: -1
  // gives 5, and 7 gives 1.
  const zCVec3& p = zVhHexagonOutline[((i % 6) + 6) % 6];
  return zCVec2(p.m_fX, p.m_fZ);
}

zCColor Faded(zCColor colour, zFloat fAlpha) {
  colour.m_fA *= fAlpha;
  return colour;
}

zCString Braces(const char* pszPattern, zInt32 iValue) {
  zCString text;
  zFormatBraces(pszPattern, text, iValue);
  return text;
}

// The deferred call's thunk: the action record with the empty argument.
void RunHexAction(void* pTarget, void*) { static_cast<zCMemberCallback*>(pTarget)->Invoke(nullptr); }

void LoadHexPicture(zCTResourceRef<zCTexture>& picture, const zCStringView& stream) {
  picture = zCTResourceRef<zCTexture>("White"_zl, stream);
  picture.Bind(zTEXTURE_UI_FLAGS);
}

void DrawHexText(zSUIRenderContext& context, const zCFont* pFont, const zCStringView& text, const zCVec2& min,
                 const zCVec2& max, const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign, bool bWrap) {
  zI2dRenderModule* pModule = context.m_oDraw.m_pModule;
  // A missing module, font or text draws nothing, so callers pass on whatever PeekFont or Peek
  // returns without a test of their own.
  if (!pModule || !pFont || text.IsEmpty()) return;
  pModule->DrawTextBox(pFont, text, context.m_oDraw.ToScreen(min), context.m_oDraw.ToScreen(max), colour,
                       context.m_oDraw.m_fScale, zUInt32(iHAlign), zUInt32(iVAlign), bWrap);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The button

zCVhHexButton::zCVhHexButton() {
  SetTitle("HexButton"_zl);
  SetMargins(0);
  SetClipping(false);
}

zCVhHexButton::~zCVhHexButton() {
  for (zCTResourceRef<zCTexture>& picto : m_arPictos) picto.Release();
}

void zCVhHexButton::Activate() {
  if (!IsDisabled()) SetState(Active);
}

// The rows are cost, time and energy, in the order in which BuildButtons loads the first three
// pictos; Draw pairs the two by index, so both orders must change together.
void zCVhHexButton::ComputeStatRows(zSVhHexStatRow (&rows)[3]) const {
  zSVhHexStatRow& cost = rows[0];
  // m_bNoCostLine reaches further than this row: it also hides the time row unless
  // m_bTimeLineAnyway is set, drops the key picto in Draw and makes ActivateButton pass the button
  // over.
  cost.m_bShown = !m_bNoCostLine;
  if (m_bRefund) {
    cost.m_sText = Braces("+{0}", m_iCost);
    cost.m_cColour = kHexGold;
  } else {
    cost.m_sText = Braces("{0}", m_iCost);
    // With 30 available, a cost of 50 turns red, but stays cyan for a repair. The values are
    // compared as unsigned and so are expected not to be negative: -1 would read as 4294967295.
    const bool bShort = zUInt32(m_iAvailableHexNuts) < zUInt32(m_iCost) && !m_bRepair;
    cost.m_cColour = bShort ? kHexRed : kHexHudCyan;
  }
  zSVhHexStatRow& time = rows[1];
  time.m_bShown = !m_bNoCostLine || m_bTimeLineAnyway;
  // A blocked time takes the place of the button's own: with m_iTime 5 and m_iBlockedTime 3 the
  // row shows a red 3. The dash replaces the number only, and the colour still follows the blocked
  // time.
  time.m_sText = m_bNoTimeValue ? zCString("-"_zl) : Braces("{0}", m_iBlockedTime != 0 ? m_iBlockedTime : m_iTime);
  time.m_cColour = m_iBlockedTime != 0 ? kHexRed : kHexHudCyan;
  zSVhHexStatRow& energy = rows[2];
  energy.m_bShown = true;
  energy.m_sText = Braces("{0}", m_iEnergy);
  energy.m_cColour = zUInt32(m_iAvailableEnergy) < zUInt32(m_iEnergy) ? kHexRed : kHexHudCyan;
}

zCInt2 zCVhHexButton::GetKeyPictoOffset(zInt32 iW, zInt32 iH, zInt32 iKw, zInt32 iKh) const {
  const zCVec2 d = HexDirection(m_iIndex);
  const zFloat fHalfW = zFloat(iW) / 2.0f;
  // The signs are the reverse of those in ButtonPosition, so the picto moves from the button's
  // middle towards the centre of the ring. With iW 160, a direction X of 0.5 and iKw 24, the left
  // edge is 80 - 40 - 12 = 28. Both axes scale by the half width, as the ring itself scales by the
  // slot width alone.
  return zCInt2(iW / 2 + zSaturateToInt32(-d.m_fX * fHalfW) - iKw / 2, iH / 2 + zSaturateToInt32(d.m_fY * fHalfW) - iKh / 2);
}

zCInt2 zCVhHexButton::PlaceToolTip(const zCInt2& toolTipSize) const {
  // The tip meets the button at one corner and covers none of it. For a button at (300, 200), 100
  // wide and 90 high, and a tip of 80 by 40, place 0 gives (220, 160) and place 4 gives (400,
  // 290).
  const zCInt2 at = GetScreenPosition();
  const zInt32 left = at.m_iX - toolTipSize.m_iX, right = at.m_iX + GetWidth();
  const zInt32 above = at.m_iY - toolTipSize.m_iY, below = at.m_iY + GetHeight();
  switch (m_iIndex) {
    case 0:
    case 1: return zCInt2(left, above);
    case 2:
    case 3: return zCInt2(right, above);
    case 4: return zCInt2(right, below);
    default: return zCInt2(left, below);
  }
}

void zCVhHexButton::OnActivated() {
  zCVhGameUiManager* pHud = m_pHudManager;
  zCGameScene* pScene = pHud && pHud->m_pRunManager ? pHud->m_pRunManager->GetHudScene() : nullptr;
  // Queued rather than invoked here: an action that rebuilt the menu at once would delete this
  // button while the method still uses it. The queue holds only the address of the action, which
  // must therefore outlive the wait. Without a scene the action is dropped, yet the menu still
  // closes.
  if (m_pAction && pScene) pScene->m_oDeferredCalls.PushBack(zCDeferredCall{&RunHexAction, m_pAction, nullptr});
  // Only a run selects a hex, and letting one go is the run's to do.
  if (pHud && pHud->m_pRunManager && pHud->GetSelectedHex()) pHud->m_pRunManager->CloseHudHexMenu();
  if (m_pMenu) m_pMenu->SetVisible(false, false);
}

void zCVhHexButton::ShowToolTip(zInt32 iX, zInt32 iY, zCUIWindow* pToolTip) {
  (void)iX, (void)iY;
  pToolTip->SetVisible(true, false);
  pToolTip->BringToFront();
  // The tip's own size decides its place, and the clamp has to follow, since it corrects the
  // position set here. Near the parent's border it may push the tip over the button.
  pToolTip->SetPosition(PlaceToolTip(zCInt2(pToolTip->GetWidth(), pToolTip->GetHeight())));
  pToolTip->ClampToParent(false);
}

void zCVhHexButton::OnKeyboardLost(zCUIWindow* pNewKey) {
  zCVhButton::OnKeyboardLost(pNewKey);
  // The menu decides what the loss means, as it alone can tell whether the new window is one of
  // its buttons.
  if (m_pMenu) m_pMenu->OnKeyboardLost(pNewKey);
}

void zCVhHexButton::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  const zFloat a = GetEffectiveOpacity();
  const zCColor white(1.0f, 1.0f, 1.0f, a);
  if (zCTResourceRef<zCTexture>* pBackground = GetBackgroundPicture())
    zVhDrawPicture(*pContext, *pBackground, topLeft, bottomRight, white);
  DrawBlink(pContext, GetPictureRef(Selected), topLeft, bottomRight, white);
  const zCVhGameUiManager* pHud = m_pHudManager;
  // r turns offsets from the button's corner into whole pixels, t does so for sizes and the gaps
  // between parts. Without a HUD both work at scale 1.
  auto r = [&](zFloat v) { return zFloat(pHud ? pHud->ScaleRounded(v) : zSaturateToInt32(v)); };
  auto t = [&](zFloat v) { return zFloat(zSaturateToInt32(v * (pHud ? pHud->GetUIScale() : 1.0f))); };
  const zFloat x0 = topLeft.m_fX, y0 = topLeft.m_fY;
  if (zCTResourceRef<zCTexture>* pIcon = GetIconPicture()) {
    const zCVec2 at(x0 + r(20.0f), y0 + r(84.0f));
    zVhDrawPicture(*pContext, *pIcon, at, zCVec2(at.m_fX + t(80.0f), at.m_fY + t(80.0f)), white);
  }
  const zCFont* pFont = PeekFont();
  const zCVec2 titleMin(x0 + r(30.0f), y0 + r(36.0f));
  // A disabled button keeps a quarter of the title's opacity: 0.8 becomes 0.2. The icon and the
  // rows are not dimmed.
  DrawHexText(*pContext, pFont, m_sTitle, titleMin, zCVec2(titleMin.m_fX + t(140.0f), titleMin.m_fY + t(48.0f)),
              zCColor(1.0f, 1.0f, 1.0f, IsDisabled() ? a * 0.25f : a), 1, 1, true);
  zSVhHexStatRow rows[3];
  ComputeStatRows(rows);
  // At scale 1 the rows start 100 pixels right of the corner and 88 below it, just past the icon,
  // and follow each other every 24 pixels: 88, 112 and 136.
  const zFloat p = t(24.0f), lx = x0 + r(20.0f) + t(80.0f), ly = y0 + r(84.0f) + t(4.0f);
  for (zUInt32 i = 0; i < 3; ++i) {
    // A hidden row leaves its gap, because the height comes from the index and not from the number
    // of rows drawn.
    if (!rows[i].m_bShown) continue;
    const zFloat top = ly + zFloat(i) * p;
    zVhDrawPicture(*pContext, m_arPictos[i], zCVec2(lx, top), zCVec2(lx + p, top + p), white);
    const zCVec2 min(lx + p + t(4.0f), top);
    DrawHexText(*pContext, pFont, rows[i].m_sText, min, zCVec2(min.m_fX + t(52.0f), min.m_fY + t(24.0f)),
                Faded(rows[i].m_cColour, a), 0, 1, false);
  }
  // The key picto needs the HUD for its scaled size and for the font of the key's name.
  if (m_bNoCostLine || !pHud) return;
  const zCInt2 key = pHud->GetScaledTextureSize(m_arPictos[KeyPicto]);
  const zCInt2 at = GetKeyPictoOffset(GetClientWidth(), GetClientHeight(), key.m_iX, key.m_iY);
  const zCVec2 min(x0 + zFloat(at.m_iX), y0 + zFloat(at.m_iY)), max(min.m_fX + zFloat(key.m_iX), min.m_fY + zFloat(key.m_iY));
  zVhDrawPicture(*pContext, m_arPictos[KeyPicto], min, max, white);
  DrawHexText(*pContext, pHud->GetFont(3).Peek(), zGetKeyShortName(m_iHotKey), min, max, white, 1, 1, false);
}

// ---------------------------------------------------------------------------------------------------
// The menu

zCVhHexMenu::zCVhHexMenu() {
  SetTitle("HexMenu"_zl);
  SetMargins(0);
  SetClipping(false);
  SetFadeDuration(0.1f);
}

zCVhHexMenu::~zCVhHexMenu() {
  // Done in the body, while the menu's members still exist: the buttons hold pointers to the menu
  // and to its tool tips.
  DeleteButtons();
  m_rEmptySlot.Release();
}

zCInt2 zCVhHexMenu::GetSlotSize() {
  // Without a HUD there is no scale to apply, and the picture's own size is used.
  return m_pHudManager ? m_pHudManager->GetScaledTextureSize(m_rEmptySlot) : zVhPictureSize(m_rEmptySlot);
}

// With a hexagonal picture the upper and lower buttons stand about 20 pixels out of this rectangle,
// and the layer's hit test lets clicks there fall through to the run view. The menu is kept at
// this size all the same: a larger one would take clicks meant for the hexes around it.
zCInt2 zCVhHexMenu::MenuSize(const zCInt2& slot) {
  // A slot of 100 by 120 gives a menu of 300 by 300.
  return zCInt2(3 * slot.m_iX, zSaturateToInt32(2.5f * zFloat(slot.m_iY)));
}

zCInt2 zCVhHexMenu::ButtonPosition(const zCInt2& menu, const zCInt2& slot, zInt32 i) {
  const zCVec2 d = HexDirection(i);
  const zFloat tw = zFloat(slot.m_iX);
  // The direction moves the button's centre, and half a slot is then taken off to get its top left
  // corner. Y is negated because it grows downwards on screen. For a slot of 100 by 120 in a 300
  // by 300 menu, direction (1, 0) gives x = 150 + 100 - 50 = 200 and y = 150 - 60 = 90.
  return zCInt2(menu.m_iX / 2 + zSaturateToInt32(tw * d.m_fX) - zSaturateToInt32(tw * 0.5f),
                menu.m_iY / 2 + zSaturateToInt32(-tw * d.m_fY) - zSaturateToInt32(zFloat(slot.m_iY) * 0.5f));
}

// The size comes from the empty slot's picture, so m_rEmptySlot has to be set before this call.
void zCVhHexMenu::BuildButtons() { BuildButtons(GetSlotSize()); }

void zCVhHexMenu::BuildButtons(const zCInt2& slot) {
  // The old buttons are destroyed first, so a button pointer kept from before a rebuild is dead
  // afterwards.
  DeleteButtons();
  const zCInt2 menu = MenuSize(slot);
  SetAutoWidth(false);
  SetAutoHeight(false);
  SetSizeRaw(menu.m_iX, menu.m_iY);
  const zCStringView kPictos[zCVhHexButton::kPictoCount] = {
      "UI\\Pictos24x24\\rivet.png"_zl, "UI\\Pictos24x24\\timer.png"_zl, "UI\\Pictos24x24\\energy.png"_zl,
      "UI\\HexButtons\\icone-touche-clavier.png"_zl};
  for (zInt32 i = 0; i < kButtonCount; ++i) {
    zCVhHexButton* pButton = zCVhHexButton::New();
    zCUIWindow::SetParent(pButton, this);
    pButton->m_pHudManager = m_pHudManager;
    pButton->m_oBlink.m_bBlinking = false;
    pButton->m_oBlink.m_fBlinkValue = 0.0f;
    pButton->m_oBlink.m_fPhase = 0.0f;
    zCUIWindow* pRoot = m_pHudManager ? m_pHudManager->m_pRoot : nullptr;
    // The cast gives null for a missing root as well as for one that is not a desktop; the blink
    // then gets no frame callbacks. Its values are reset above, before any callback can reach
    // them.
    if (auto* pDesktop = dynamic_cast<zCUIDesktop*>(pRoot)) pButton->m_oBlink.Connect(pDesktop->m_oFrameCallbacks);
    pButton->m_pMenu = this;
    pButton->m_iIndex = i;
    pButton->m_eMode = zCVhButton::Push;
    pButton->SetAutoWidth(false);
    pButton->SetAutoHeight(false);
    pButton->SetSizeRaw(slot.m_iX, slot.m_iY);
    pButton->SetPosition(ButtonPosition(menu, slot, i));
    pButton->SetPictures(zVhHexMenuButtonPictures);
    for (zUInt32 k = 0; k < zCVhHexButton::kPictoCount; ++k)
      LoadHexPicture(pButton->m_arPictos[k], kPictos[k]);
    if (m_pHudManager) {
      pButton->SetFont(m_pHudManager->GetFont(3));
      zVhBuildPictoToolTip(m_aoToolTips[i], *m_pHudManager);
      // The tip belongs to the menu's array and the button only points at it, so entry i serves
      // whichever button currently stands at place i.
      pButton->m_pToolTip = m_aoToolTips[i].m_pToolTip;
    }
    pButton->UpdateContentSize();
    // Hidden until its user has filled in the action and the values; the menu draws an empty slot
    // there meanwhile.
    pButton->SetVisible(false, false);
    m_apButtons[i] = pButton;
  }
}

void zCVhHexMenu::HideButtons() {
  for (zCVhHexButton* pButton : m_apButtons)
    if (pButton) pButton->SetVisible(false, true);
}

void zCVhHexMenu::DeleteButtons() {
  for (zCVhHexButton*& pButton : m_apButtons) {
    // The loop variable is a reference, so the array entry itself becomes null. A second call then
    // does nothing, and Draw and IsButton meet no dangling pointer.
    delete pButton;
    pButton = nullptr;
  }
}

void zCVhHexMenu::ActivateButton(zInt32 iIndex) {
  if (iIndex < 0 || iIndex >= kButtonCount || !m_apButtons[iIndex]) return;
  zCVhHexButton& button = *m_apButtons[iIndex];
  // SetState is reached only for a button the player can see and use, so a request for a hidden or
  // disabled one has no effect.
  if (button.IsVisible() && !button.m_bNoCostLine && !button.IsDisabled()) button.SetState(zCVhButton::Active);
}

bool zCVhHexMenu::IsButton(const zCUIWindow* pWindow) const {
  // Entries of the array are null before the first build, and a null window would match one of
  // them.
  if (!pWindow) return false;
  for (const zCVhHexButton* pButton : m_apButtons)
    if (pButton == pWindow) return true;
  return false;
}

void zCVhHexMenu::PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera) { zVhPlaceWindowAtWorldPoint(point, *this, camera); }

void zCVhHexMenu::OnKeyboardLost(zCUIWindow* pNewKey) {
  zCVhWindowLayer::OnKeyboardLost(pNewKey);
  // Focus passing between the menu's own buttons keeps it open; a null window counts as leaving.
  if (IsButton(pNewKey)) return;
  SetVisible(false, false);
  zCVhGameUiManager* pHud = m_pHudManager;
  if (pHud && pHud->m_pRunManager && pHud->GetSelectedHex()) pHud->m_pRunManager->CloseHudHexMenu();
}

void zCVhHexMenu::Draw(zSUIRenderContext* pContext) {
  // Sizes are worked out again on each draw, while the buttons keep those they were built with.
  // Empty slots and buttons line up only while BuildButtons was given this same slot size, so a
  // change of UI scale calls for a rebuild.
  const zCInt2 slot = GetSlotSize();
  const zCInt2 menu = MenuSize(slot);
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  const zCColor white(1.0f, 1.0f, 1.0f, GetEffectiveOpacity());
  for (zInt32 i = 0; i < kButtonCount; ++i) {
    if (m_apButtons[i] && m_apButtons[i]->IsVisible()) continue;
    const zCInt2 at = ButtonPosition(menu, slot, i);
    const zCVec2 min(topLeft.m_fX + zFloat(at.m_iX), topLeft.m_fY + zFloat(at.m_iY));
    zVhDrawPicture(*pContext, m_rEmptySlot, min, zCVec2(min.m_fX + zFloat(slot.m_iX), min.m_fY + zFloat(slot.m_iY)), white);
  }
}
