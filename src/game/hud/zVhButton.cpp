/*
 * Runs a clickable HUD button as a five-state machine and draws it from its pictures, icon and
 * title. Mouse events enter through RouteMouse, which feeds the click tracker and turns its answer
 * into a state; Click takes the same step without a mouse. Both go through SetState, which tells
 * listeners and hooks, while Draw only reads the resulting state to choose pictures. Sounds and
 * control settings come from the button's own pointers or, failing these, from the run behind the
 * HUD manager.
 */
#include "game/hud/zVhButton.h"

#include <cassert>

#include "engine/render/z2dRenderModule.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhNameTables.h"

zCVhButton::zCVhButton() {
  SetMargins(0);
  // The left button clicks until the player's settings say otherwise.
  m_oClick.m_bListenRight = 0;
}

zCVhButton::~zCVhButton() {
  // The tool tip may still be a child of the button's parent: it goes before the button does.
  delete m_pToolTip;
  m_pToolTip = nullptr;
  for (zCTResourceRef<zCTexture>& picture : m_arPictures) picture.Release();
  m_oBlink.m_oRegistration.Disconnect();
}

void zCVhButton::SetPictures(const zCTStaticResourceRef<zCTexture> (&set)[kPictureCount]) {
  for (zUInt32 i = 0; i < kPictureCount; ++i) SetPicture(i, set[i]);
}

// An index past the set is ignored. The reference part and the resource handle are copied
// separately.
void zCVhButton::SetPicture(zUInt32 uIndex, const zCTStaticResourceRef<zCTexture>& picture) {
  if (uIndex >= kPictureCount) return;
  static_cast<zCResourceRef&>(m_arPictures[uIndex]) = picture.m_oRef;
  zCResourceHandle& handle = m_arPictures[uIndex].GetHandle();
  handle = picture.m_hResource;
  // The copied handle still names the source set's entry as its owner, so it is pointed at this
  // button's own slot.
  handle.m_pOwner = &m_arPictures[uIndex];
}

// The event lives on the stack, so a listener must not keep its address after returning.
void zCVhButton::Fire(EListener eListener) {
  zSUIEvent event;
  event.m_pWindow = this;
  m_aoListeners[eListener].Fire(&event);
}

// Setting the current state again fires nothing. The new state is stored before the first notice,
// so listeners already read it, and leaving Active is announced before the new state is. Disabled
// has no notice of its own.
void zCVhButton::SetState(EState eState) {
  if (eState == m_eState) return;
  const EState eOld = m_eState;
  m_eState = eState;
  if (eOld == Active) {
    Fire(OnDeactivatedListener);
    OnDeactivated();
  }
  // Each test reads the field again: a listener may have moved the state on.
  if (m_eState == Active) {
    Fire(OnActivatedListener);
    OnActivated();
  }
  if (m_eState == Selected) Fire(OnSelectedListener);
  if (m_eState == Standard) Fire(OnStandardListener);
  if (m_eState == Pressed) Fire(OnPressedListener);
}

zCTResourceRef<zCTexture>* zCVhButton::GetBackgroundPicture() {
  if (m_eState < Standard || m_eState > Disabled) return nullptr;
  return &m_arPictures[m_eState];
}

// With only icons 0 and 1 bound, state 2 tries icon 2, finds it unbound and returns icon 1. Index
// 0 ends the search, so the repeated zeros only pad the rows.
zCTResourceRef<zCTexture>* zCVhButton::GetIconPicture() {
  // Per state the icons tried in turn; the last one is taken even when empty.
  static constexpr zInt32 kFallbacks[5][3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 0, 0}};
  if (m_eState < Standard || m_eState > Disabled) return nullptr;
  for (zInt32 index : kFallbacks[m_eState]) {
    zCTResourceRef<zCTexture>& icon = m_arPictures[kIconOffset + zUInt32(index)];
    if (icon.IsBound() || index == 0) return &icon;
  }
  return &m_arPictures[kIconOffset];
}

zIVhSoundLibrary* zCVhButton::GetSounds() const {
  if (m_pSounds) return m_pSounds;
  const zIVhHudRun* pRun = m_pHudManager ? m_pHudManager->m_pRunManager : nullptr;
  return pRun ? pRun->GetHudSounds() : nullptr;
}

const zCVhControlSettings* zCVhButton::GetControls() const {
  if (m_pControls) return m_pControls;
  const zCVhPlayer* pPlayer = m_pHudManager && m_pHudManager->m_pRunManager ? m_pHudManager->m_pRunManager->GetHudPlayer() : nullptr;
  return pPlayer ? &pPlayer->m_oControlSettings : nullptr;
}

// The index is not range-checked. Where asserts are compiled out, a missing library means silence.
void zCVhButton::PlayLibrarySound(zUInt32 uSound) {
  zIVhSoundLibrary* pSounds = GetSounds();
  assert(pSounds && "a button plays its sounds through the run's content library");
  if (pSounds) pSounds->PlaySoundComponent(zVhLibrarySoundNames[uSound]);
}

void zCVhButton::HideTip() {
  if (m_pToolTip) m_pToolTip->SetVisible(false, false);
}

void zCVhButton::EndClick() {
  HideTip();
  m_oClick.Reset();
}

// A Push button passes through Active and settles on Selected, so from Standard its listeners hear
// activated, deactivated, then selected. A Disabled button, or an Active one that is not a Toggle,
// only plays the refusal sound.
void zCVhButton::Click() {
  if (m_eState == Standard || m_eState == Selected || m_eState == Pressed) {
    PlayLibrarySound(kSoundValidate);
    SetState(Active);
    // An activation listener may have disabled the button; the test keeps this from enabling it
    // again.
    if (m_eMode == Push && m_eState != Disabled) SetState(Selected);
    EndClick();
  } else if (m_eState == Active && m_eMode == Toggle) {
    PlayLibrarySound(kSoundValidate);
    SetState(Standard);
    EndClick();
  } else {
    PlayLibrarySound(kSoundUnvalid);
  }
}

void zCVhButton::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  assert(m_pHudManager && GetSounds() && "a button gets events only with its HUD manager, run and library");
  // Read before the base class handles the event, so the event that begins the hover still counts
  // as an entry.
  const bool bWasHovered = IsHovered();
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  if (m_pHudManager) m_pHudManager->MarkInputTaken();
  if (m_pToolTip && m_bShowToolTip) ShowToolTip(iX, iY, m_pToolTip);
  if (!bWasHovered) Fire(OnMouseEnteredListener);
  // Read on every event, so a changed setting works from the next one. Exactly one mouse button
  // listens; without settings the earlier flags stand.
  if (const zCVhControlSettings* pControls = GetControls()) {
    const bool bRight = pControls->m_bInvertMouseButton;
    m_oClick.m_bListenLeft = bRight ? 0 : 1;
    m_oClick.m_bListenRight = bRight ? 1 : 0;
  }
  const bool bClicked = m_oClick.Update(iX, iY, pMouse);
  switch (m_eState) {
    case Standard:
    case Selected:
    case Pressed:
      if (bClicked) {
        if (m_pClickSounds)
          m_pClickSounds->PlaySoundComponent(zVhLibrarySoundNames[m_uClickSound]);
        else
          PlayLibrarySound(kSoundValidate);
        SetState(Active);
        if (m_eMode == Push && m_eState != Disabled) SetState(Selected);
        EndClick();
      } else if (m_oClick.m_bArmed) {
        SetState(Pressed);
      } else {
        // Tested before the state changes, so resting on the button stays quiet; coming back from
        // Pressed without a click sounds again.
        if (m_eState != Selected) PlayLibrarySound(kSoundHover);
        SetState(Selected);
      }
      break;
    case Active:
      if (m_eMode == Toggle && bClicked) {
        PlayLibrarySound(kSoundValidate);
        // The cursor is still over the button, so it falls back to Selected, where Click goes to
        // Standard.
        SetState(Selected);
        EndClick();
      }
      break;
    case Disabled:
      if (bClicked) PlayLibrarySound(kSoundUnvalid);
      break;
  }
}

void zCVhButton::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  m_oClick.Reset();
  // Active and Disabled outlast the hover; only the two hover states fall back.
  if (m_eState == Selected || m_eState == Pressed) SetState(Standard);
  HideTip();
}

void zCVhButton::Relayout() {
  if (!IsVisible()) HideTip();
}

namespace {

// True when the picture can be drawn. An empty reference is a picture the set leaves out; one that
// names a file that did not load is reported (once per file) and skipped.
bool ButtonPictureReady(zCTResourceRef<zCTexture>& picture) {
  // Tested first, so a picture left out on purpose is never reported as a failure.
  if (picture.IsNull()) return false;
  const zCTexture* pTexture = picture.Peek();
  if (pTexture && pTexture->IsLoaded()) return true;
  picture.FailUnresolved();
  return false;
}

}  // namespace

void zCVhButton::Draw(zSUIRenderContext* pContext) {
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCColor colour(1.0f, 1.0f, 1.0f, GetEffectiveOpacity());
  const zCInt2 inner = GetInnerSize();
  const zCVec2 topLeft(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY));
  const zCVec2 bottomRight(topLeft.m_fX + zFloat(inner.m_iX), topLeft.m_fY + zFloat(inner.m_iY));
  zCTResourceRef<zCTexture>* pBackground = GetBackgroundPicture();
  // The icon is drawn only over a background that is ready; the blink and title do not depend on
  // it.
  if (pBackground && ButtonPictureReady(*pBackground)) {
    zDraw2dTexturePart(draw, topLeft, pBackground->GetHandle(), bottomRight, colour);
    zCTResourceRef<zCTexture>* pIcon = GetIconPicture();
    if (pIcon && ButtonPictureReady(*pIcon)) {
      if (m_bIconNaturalSize) {
        assert(m_pHudManager);
        const zCInt2 size = m_pHudManager ? m_pHudManager->GetScaledTextureSize(*pIcon) : zCInt2(0, 0);
        // Integer halves: the icon sits on whole pixels, truncated toward zero.
        const zCVec2 at(topLeft.m_fX + zFloat((inner.m_iX - size.m_iX) / 2),
                        topLeft.m_fY + zFloat((inner.m_iY - size.m_iY) / 2));
        zDraw2dTexturePart(draw, at, pIcon->GetHandle(), zCVec2(at.m_fX + zFloat(size.m_iX), at.m_fY + zFloat(size.m_iY)),
                           colour);
      } else {
        zDraw2dTexturePart(draw, topLeft, pIcon->GetHandle(), bottomRight, colour);
      }
    }
  }
  // The blink lays the Selected background over the button, icon included, but under the title.
  DrawBlink(pContext, m_arPictures[Selected], topLeft, bottomRight, colour);
  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = PeekFont();
  if (!pModule || !pFont || m_sTitle.IsEmpty()) return;
  zCColor title = colour;
  // Only the title fades when disabled: at opacity 0.8 it is drawn at 0.2.
  if (m_eState == Disabled) title.m_fA *= 0.25f;
  const zFloat s = draw.m_fScale;
  pModule->DrawTextBox(pFont, m_sTitle, draw.ToScreen(topLeft), draw.ToScreen(bottomRight), title, s, 1, 1, false);
}

void zCVhButton::DrawBlink(zSUIRenderContext* pContext, zCTResourceRef<zCTexture>& picture, const zCVec2& topLeft,
                           const zCVec2& bottomRight, const zCColor& colour) {
  if (m_eState != Standard || !m_oBlink.m_bBlinking || !ButtonPictureReady(picture)) return;
  zCColor blink = colour;
  // The blink value scales the button's own opacity, so a half-faded button at blink value 0.5
  // gets an overlay of 0.25.
  blink.m_fA *= m_oBlink.m_fBlinkValue;
  zDraw2dTexturePart(pContext->m_oDraw, topLeft, picture.GetHandle(), bottomRight, blink);
}

// The tip ignores the cursor and sits at the button's right edge, level with its top: a button at
// x 100, 50 wide, puts it at 150. Clamping comes last because it corrects the position just set.
void zCVhButton::ShowToolTip(zInt32 iX, zInt32 iY, zCUIWindow* pToolTip) {
  (void)iX, (void)iY;
  pToolTip->SetVisible(true, false);
  pToolTip->BringToFront();
  const zCInt2 screen = GetScreenPosition();
  pToolTip->SetPosition(screen.m_iX + GetWidth(), screen.m_iY);
  pToolTip->ClampToParent(false);
}
