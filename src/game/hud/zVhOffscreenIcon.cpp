/*
 * Places and draws the HUD markers that stand for world points: an icon with hover, click and
 * tooltip handling, and an indicator with an optional arrow beside it. Placement projects the
 * point, pulls it inside the screen border if needed and stores m_bAtEdge, which Update then reads
 * to choose between fading in and fading out. Draw uses the opacity and pulse timer that Update
 * advances. Hover and click callbacks are not run on the spot but posted to the scene's deferred
 * calls through zVhQueueHudCall. The indicator owns its arrow, while the arrow is a sibling window
 * that points back at the indicator, so either may be destroyed first.
 */
#include "game/hud/zVhOffscreenIcon.h"

#include "common/core/zRoutines.h"
#include "common/math/zScalar.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/render/z2dRenderModule.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhHudPlacement.h"
#include "game/hud/zVhNameTables.h"

#include <algorithm>
#include <cmath>

namespace {

// The library's hover sound (the game button's slot).
constexpr zUInt32 kHoverSound = 11;
// Below this the pulse copy of the indicator's icon would be a speck.
constexpr zFloat kPulseVisible = 0.001f;
// The indicator never shrinks below this share of its size at the edge.
constexpr zFloat kMinEdgeScale = 0.4f;

// A missing manager or run gives a null scene, which both queue functions take as nothing to post
// to.
zCGameScene* SceneOf(const zCVhGameUiManager* pHud) {
  const zIVhHudRun* pRun = pHud ? pHud->m_pRunManager : nullptr;
  return pRun ? pRun->GetHudScene() : nullptr;
}

// The desktop's size: the main window's client size in the game.
zCVec2 ScreenSize(const zCUIWindow& window) {
  // A window without a root measures itself, so the size is still defined before it is attached.
  const zCUIWindow* pScreen = window.GetRoot() ? window.GetRoot() : &window;
  return zCVec2(zFloat(pScreen->GetWidth()), zFloat(pScreen->GetHeight()));
}

// Slides the point toward the centre along its direction onto the border of the allowed extent;
// the factor used, or 1 when the point is inside.
zFloat ClampToExtent(zSVhScreenPoint& p, zFloat fLimitX, zFloat fLimitY) {
  // The first test also lets a NaN coordinate through unchanged, because it asks for "not greater"
  // instead of "less or equal".
  const zFloat ax = std::fabs(p.m_fX), ay = std::fabs(p.m_fY);
  if (!(ax > fLimitX) && !(ay > fLimitY)) return 1.0f;
  // Cross-multiplying compares ax / fLimitX with ay / fLimitY without dividing. The axis that
  // overshoots more sets the factor, so the other one ends inside its limit too. With p = (2, 0.5)
  // and limits 0.9 and 0.8, 1.6 > 0.45 picks x: f = 0.45 and p becomes (0.9, 0.225).
  const zFloat f = ax * fLimitY > ay * fLimitX ? fLimitX / ax : fLimitY / ay;
  p.m_fX *= f;
  p.m_fY *= f;
  return f;
}

// The pulse: the size of the picture at the UI scale, times k, each side truncated twice.
zCInt2 PulseSize(zCTResourceRef<zCTexture>& picture, zFloat fScale, zFloat k) {
  const zCInt2 pixels = zVhPictureSize(picture);
  // The order of the truncations shows in the result: 33 pixels at UI scale 0.75 give 24, and 24
  // times 1.5 gives 36, where a single truncation would give 37.
  return zCInt2(zSaturateToInt32(zFloat(zSaturateToInt32(zFloat(pixels.m_iX) * fScale)) * k),
                zSaturateToInt32(zFloat(zSaturateToInt32(zFloat(pixels.m_iY) * fScale)) * k));
}

// Without a manager the widgets are laid out at scale 1.
zFloat ScaleOf(const zCVhGameUiManager* pHud) { return pHud ? pHud->GetUIScale() : 1.0f; }

void DrawCentredText(const zSUIRenderContext& context, const zCVhGameUiManager* pHud, zUInt32 uFont,
                     const zCStringView& text, const zCVec2& topLeft, const zCVec2& bottomRight, const zCColor& colour) {
  // Text is skipped silently while the module or the font is missing or the font is still
  // unloaded, so callers need no check of their own.
  zI2dRenderModule* pModule = context.GetModule();
  const zCFont* pFont = pHud ? pHud->GetFont(uFont).Peek() : nullptr;
  if (!pModule || !pFont || !pFont->IsLoaded()) return;
  const zS2dDrawContext& draw = context.m_oDraw;
  pModule->DrawTextBox(pFont, text, draw.ToScreen(topLeft), draw.ToScreen(bottomRight), colour, draw.m_fScale, 1, 1,
                       false);
}

}  // namespace

// Posts the call with a bool argument, used here for hover on and off. A null callback or a
// missing scene drops the call, so callers may pass an unset callback.
void zVhQueueHudCall(zCVhGameUiManager* pHud, zCMemberCallback* pCallback, bool bValue) {
  zCGameScene* pScene = SceneOf(pHud);
  if (pCallback && pScene) zPostMemberCall(pScene->m_oDeferredCalls, *pCallback, bValue);
}

// The same for a callback without a value, used for clicks. The cast gives the null argument a
// definite pointer type.
void zVhQueueHudCall(zCVhGameUiManager* pHud, zCMemberCallback* pCallback) {
  zCGameScene* pScene = SceneOf(pHud);
  if (pCallback && pScene) zPostMemberCall(pScene->m_oDeferredCalls, *pCallback, static_cast<void*>(nullptr));
}

// ---------------------------------------------------------------------------------------------------
// The icon

zCVhOffscreenIcon::zCVhOffscreenIcon() { zVhFixedWidgetFrame(*this); }

zCVhOffscreenIcon::~zCVhOffscreenIcon() {
  for (zCTResourceRef<zCTexture>& picture : m_arPictures) picture.Release();
}

// Relies on the enumerators from Enabled to DisabledHovered being consecutive and on the set using
// the same order; Draw later picks from m_arPictures by those values.
void zCVhOffscreenIcon::SetPictures(const zCTStaticResourceRef<zCTexture> (&set)[kPictureCount]) {
  for (zUInt32 i = Enabled; i <= DisabledHovered; ++i) {
    zVhTakeStaticPicture(m_arPictures[i], set[i]);
  }
}

void zCVhOffscreenIcon::PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera) {
  zCMatrix4 m;
  zVhViewProjectionFor(*this, camera, m);
  const zCVec2 screen = ScreenSize(*this);
  PlaceAtScreenPoint(point, m, screen.m_fX, screen.m_fY);
}

// Needs the current window size, so a pulse that resizes the icon in Update shifts its centre
// until the next placement.
void zCVhOffscreenIcon::PlaceAtScreenPoint(const zCVec3& point, const zCMatrix4& m, zFloat fScreenW, zFloat fScreenH) {
  const zFloat s = ScaleOf(m_pHudManager);
  const zFloat HW = fScreenW * 0.5f, HH = fScreenH * 0.5f;
  const zFloat hw = zFloat(GetWidth()) * 0.5f, hh = zFloat(GetHeight()) * 0.5f;
  zSVhScreenPoint p = zVhProjectToScreen(point, m);
  // The margin depends on which half of the screen the point is in, and is read before clamping.
  const zFloat fMargin = p.m_fY > 0.0f ? kTopMargin * s : kBottomMargin * s;
  // Limits are shares of the half screen, reduced so that the whole icon fits. A 96 pixel wide
  // icon on a 1920 pixel screen gives LX = (960 - 48) / 960 = 0.95; LY also gives up the margin.
  const zFloat LX = (HW - hw) / HW, LY = (HH - hh - fMargin) / HH;
  m_bAtEdge = std::fabs(p.m_fX) > LX || std::fabs(p.m_fY) > LY;
  if (m_bAtEdge) ClampToExtent(p, LX, LY);
  const zCInt2 at = zVhScreenPosition(p.m_fX, p.m_fY, HW, HH, hw, hh);
  SetX(at.m_iX);
  SetY(at.m_iY);
}

void zCVhOffscreenIcon::Update(const zSTimePair& time) {
  const zFloat dt = time.m_fDt;
  // Done before the picture check, so a hovered icon claims the input even while it has no
  // picture.
  if (IsHovered() && m_pHudManager) m_pHudManager->MarkInputTaken();
  // Without the Enabled picture the pulse, fade and ping all stand still.
  if (!m_arPictures[Enabled].IsBound()) return;
  if (m_fPulseTimer > 0.0f) {
    m_fPulseTimer = std::max(m_fPulseTimer - dt, 0.0f);
    // The factor falls from almost 2 to 1 over each whole unit of the timer: 0.5 left gives 1.5.
    // Clamping the timer at zero makes the last pass use exactly 1, which restores the resting
    // size.
    const zCInt2 size = PulseSize(m_arPictures[Enabled], ScaleOf(m_pHudManager), 1.0f + std::fmod(m_fPulseTimer, 1.0f));
    SetSize(size.m_iX, size.m_iY);
  }
  // An icon at the edge, or one that may not fade out, is shown at once and fades in. Otherwise it
  // stays visible until its opacity reaches zero, so the fade can be seen before it is hidden.
  if (m_bAtEdge || !m_bFadeOut) {
    SetVisible(true, false);
    if (m_fOwnOpacity < 1.0f) m_fOwnOpacity = std::min(m_fOwnOpacity + dt, 1.0f);
  } else {
    if (m_fOwnOpacity > 0.0f) m_fOwnOpacity = std::max(m_fOwnOpacity - dt, 0.0f);
    if (m_fOwnOpacity <= 0.0f) SetVisible(false, false);
  }
  if (m_fPingCountdown > 0.0f) m_fPingCountdown = std::max(m_fPingCountdown - dt, 0.0f);
  // The threshold keeps the division below away from zero. The interval shrinks with the value:
  // for a scale of 10, a value of 10 pings every 3.0, a value of 5 every 1.6 and a value of 0
  // every 0.2.
  if (m_fValueScale > 0.01f) {
    m_fPingTimer += dt;
    if (m_fPingTimer > m_fValue / m_fValueScale * 2.8f + 0.2f) {
      m_fPingTimer = 0.0f;
      m_fPingCountdown = 1.0f;
    }
  }
}

zUInt32 zCVhOffscreenIcon::GetBackgroundIndex() const {
  if (m_bEnabled) return IsHovered() ? EnabledHovered : Enabled;
  return IsHovered() ? DisabledHovered : Disabled;
}

// Works out the tooltip's top left corner on the side of the icon that faces the screen centre. A
// missing tooltip counts as size zero. The result may still overhang the screen; RouteMouse clamps
// it afterwards.
zCInt2 zCVhOffscreenIcon::PlaceToolTip(zInt32 iScreenW, zInt32 iScreenH) const {
  const zCInt2 at = GetScreenPosition();
  const zFloat x = zFloat(at.m_iX), y = zFloat(at.m_iY), w = zFloat(GetWidth()), h = zFloat(GetHeight());
  const zFloat HW = zFloat(iScreenW) * 0.5f, HH = zFloat(iScreenH) * 0.5f;
  // In the upper half the divisor for b shrinks, so icons near the top favour a tooltip below
  // them. On 1920 x 1080 at scale 1, a 64 pixel icon at (64, 98) has a = -0.9 and b = -410 / 412 =
  // -0.995, so the tooltip goes below at y = 162; without d, b would be -0.76 and it would go to
  // the right.
  const zFloat d = y + h * 0.5f < HH ? 128.0f * ScaleOf(m_pHudManager) : 0.0f;
  const zFloat a = (x + w * 0.5f - HW) / HW;
  const zFloat b = (y + h * 0.5f - HH) / (HH - d);
  const zInt32 tw = m_pToolTip ? m_pToolTip->GetWidth() : 0, th = m_pToolTip ? m_pToolTip->GetHeight() : 0;
  if (std::fabs(a) > std::fabs(b)) return zCInt2(a < 0.0f ? at.m_iX + GetWidth() : at.m_iX - tw, at.m_iY);
  return zCInt2(at.m_iX, b < 0.0f ? at.m_iY + GetHeight() : at.m_iY - th);
}

void zCVhOffscreenIcon::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  // Must be read before the base call, which updates the hover state; otherwise the first pass
  // over the icon could not be told from later ones.
  const bool bWasHovered = IsHovered();
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  BringToFront();
  const zIVhHudRun* pRun = m_pHudManager ? m_pHudManager->m_pRunManager : nullptr;
  if (!bWasHovered && m_pOnHover) {
    zVhQueueHudCall(m_pHudManager, m_pOnHover, true);
    // A library set on the icon takes precedence over the run's. Sound depends on a hover callback
    // being set, and plays on entry, not while the mouse stays.
    zIVhSoundLibrary* pSounds = m_pSounds ? m_pSounds : (pRun ? pRun->GetHudSounds() : nullptr);
    if (pSounds) pSounds->PlaySoundComponent(zVhLibrarySoundNames[kHoverSound]);
  }
  const zCVhPlayer* pPlayer = pRun ? pRun->GetHudPlayer() : nullptr;
  const zCVhControlSettings* pControls = m_pControls ? m_pControls : (pPlayer ? &pPlayer->m_oControlSettings : nullptr);
  // Inverted buttons make index 1 the click button instead of 0; with no settings at all, 0 is
  // used.
  const zUInt32 uButton = pControls && pControls->m_bInvertMouseButton ? 1 : 0;
  if (pMouse && pMouse->m_aButtons[uButton].m_bPressed && m_pOnClick) zVhQueueHudCall(m_pHudManager, m_pOnClick);
  if (!m_pToolTip) return;
  m_pToolTip->SetVisible(true, false);
  m_pToolTip->BringToFront();
  const zCVec2 screen = ScreenSize(*this);
  // Placement uses the tooltip's own size, and clamping has to follow it because PlaceToolTip
  // ignores the screen border.
  m_pToolTip->SetPosition(PlaceToolTip(zInt32(screen.m_fX), zInt32(screen.m_fY)));
  m_pToolTip->ClampToParent(false);
}

// Counterpart of RouteMouse: hides the tooltip and posts the hover callback with false.
void zCVhOffscreenIcon::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  if (m_pToolTip) m_pToolTip->SetVisible(false, false);
  if (m_pOnHover) zVhQueueHudCall(m_pHudManager, m_pOnHover, false);
}

// Restarts the fade-in and the ping for an icon that is on show; a hidden one keeps its state.
void zCVhOffscreenIcon::Relayout() {
  if (!IsVisible()) return;
  m_fOwnOpacity = 0.0f;
  m_fPingCountdown = 1.0f;
}

void zCVhOffscreenIcon::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  const zCColor colour(1.0f, 1.0f, 1.0f, m_fOwnOpacity);
  const zInt32 W = GetClientWidth(), H = GetClientHeight();
  zCTResourceRef<zCTexture>& background = m_arPictures[GetBackgroundIndex()];
  if (background.IsBound()) {
    zVhDrawPicture(*pContext, background, topLeft, bottomRight, colour);
    // The emblem is drawn only over a bound background. On a 64 x 64 icon the enabled emblem is 32
    // wide at (16, 16) and the disabled one 24 wide at (20, 16); both are centred across the
    // width. The side comes from the height, so this centring holds for square icons.
    zCTResourceRef<zCTexture>& emblem = m_arPictures[m_bEnabled ? EnabledEmblem : DisabledEmblem];
    if (emblem.IsBound()) {
      const zFloat left = topLeft.m_fX + zFloat(zInt32(zFloat(W) * (m_bEnabled ? 0.25f : 0.3125f)));
      const zFloat top = topLeft.m_fY + zFloat(zInt32(zFloat(H) * 0.25f));
      const zFloat side = zFloat(zInt32(zFloat(H) * (m_bEnabled ? 0.5f : 0.375f)));
      zVhDrawPicture(*pContext, emblem, zCVec2(left, top), zCVec2(left + side, top + side), colour);
    }
  }
  if (m_fValue > 0.0f) {
    zCString text;
    // Shows one more than the rounded value, so 4.2 reads "5" and a value just above zero reads
    // "1". Zero or less prints nothing.
    text.Format("%1.0f", zDouble(m_fValue) + 1.0);
    const zFloat height = zFloat(zInt32(zFloat(H) * 0.66f));
    DrawCentredText(*pContext, m_pHudManager, 3, text, zCVec2(topLeft.m_fX, bottomRight.m_fY - height),
                    zCVec2(topLeft.m_fX + zFloat(W), bottomRight.m_fY), colour);
  }
  if (m_uCount != 0 && m_pHudManager) {
    zCString text;
    text.Format("x%d", zInt32(m_uCount));
    const zCVec2 at(topLeft.m_fX + zFloat(m_pHudManager->ScaleRounded(6.0f)),
                    topLeft.m_fY + zFloat(m_pHudManager->ScaleRounded(4.0f)));
    const zCInt2 size = m_pHudManager->ScaleSizeTruncated(zCInt2(52, 28));
    DrawCentredText(*pContext, m_pHudManager, 3, text, at, zCVec2(at.m_fX + zFloat(size.m_iX), at.m_fY + zFloat(size.m_iY)),
                    colour);
  }
}

// ---------------------------------------------------------------------------------------------------
// The indicator

zCVhOffscreenIndicator::zCVhOffscreenIndicator() { zVhFixedWidgetFrame(*this); }

// Deleting the arrow runs its destructor, which writes back to m_pArrow, so this must happen while
// the indicator's members are still alive.
zCVhOffscreenIndicator::~zCVhOffscreenIndicator() {
  delete m_pArrow;
  m_rIconPicture.Release();
  m_rFullPicture.Release();
  m_rEmptyPicture.Release();
}

// Replaces any earlier arrow. The new one joins the indicator's parent, so the indicator should
// have its parent before this call; otherwise the arrow stays unparented. Its size is fixed here
// from the picture and the current UI scale.
void zCVhOffscreenIndicator::AttachArrow(const zCTResourceRef<zCTexture>& picture) {
  delete m_pArrow;
  m_pArrow = zCVhOffscreenIndicatorArrow::New();
  if (GetParent()) zCUIWindow::SetParent(m_pArrow, GetParent());
  // The arrow's destructor needs this link to clear m_pArrow when the parent deletes the arrow
  // first.
  m_pArrow->m_pIndicator = this;
  zVhTakePicture(m_pArrow->m_rPicture, picture);
  const zCInt2 pixels = zVhPictureSize(m_pArrow->m_rPicture);
  const zFloat s = ScaleOf(m_pHudManager);
  m_pArrow->SetSizeRaw(zSaturateToInt32(zFloat(pixels.m_iX) * s), zSaturateToInt32(zFloat(pixels.m_iY) * s));
}

void zCVhOffscreenIndicator::PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera) {
  zCMatrix4 m;
  zVhViewProjectionFor(*this, camera, m);
  const zCVec2 screen = ScreenSize(*this);
  PlaceAtScreenPoint(point, m, screen.m_fX, screen.m_fY);
}

void zCVhOffscreenIndicator::PlaceAtScreenPoint(const zCVec3& point, const zCMatrix4& m, zFloat fScreenW,
                                                zFloat fScreenH) {
  const zFloat HW = fScreenW * 0.5f, HH = fScreenH * 0.5f;
  const zFloat hw = zFloat(GetWidth()) * 0.5f, hh = zFloat(GetHeight()) * 0.5f;
  zSVhScreenPoint p = zVhProjectToScreen(point, m);
  const zFloat LX = HW / (HW + hw), LY = HH / (HH + hh);
  m_fEdgeScale = 1.0f;
  m_bAtEdge = std::fabs(p.m_fX) > LX || std::fabs(p.m_fY) > LY;
  // The farther outside the point, the smaller the scale, softened by the root: a clamp factor of
  // 0.25 gives 0.5, while 0.09 would give 0.3 and is held at 0.4.
  if (m_bAtEdge) m_fEdgeScale = std::max(std::sqrt(ClampToExtent(p, LX, LY)), kMinEdgeScale);
  const zCInt2 at = zVhScreenPosition(p.m_fX, p.m_fY, HW, HH, hw, hh);
  SetX(at.m_iX);
  SetY(at.m_iY);
  // Taken from the world point and not from the clamped position, so clamping does not affect the
  // angle. A zero height falls back to a square aspect.
  m_fPointAngle = zVhScreenDirectionAngle(point, m, fScreenH > 0.0f ? fScreenW / fScreenH : 1.0f);
  if (!m_pArrow) return;
  const zFloat ahw = zFloat(m_pArrow->GetWidth()) * 0.5f, ahh = zFloat(m_pArrow->GetHeight()) * 0.5f;
  zFloat ax = 0.0f, ay = 0.0f;
  // A point at the screen centre has no side toward the centre: the arrow sits on the indicator.
  if (p.m_fX != 0.0f || p.m_fY != 0.0f) {
    // Each q is the share of the way to the centre at which the two boxes stop overlapping on that
    // axis; the smaller is enough to part them. With half sizes adding up to 64 and the indicator
    // 480 pixels right and 54 up, q = 64 / 480 = 0.133, so the arrow sits 64 pixels nearer the
    // centre in x. A zero coordinate gives infinity, and the other axis wins.
    const zFloat q1 = std::fabs((ahw + hw) / (p.m_fX * HW)), q2 = std::fabs((ahh + hh) / (p.m_fY * HH));
    const zFloat q = std::min(q1, q2);
    ax = p.m_fX * (1.0f - q);
    ay = p.m_fY * (1.0f - q);
  }
  const zCInt2 arrowAt = zVhScreenPosition(ax, ay, HW, HH, ahw, ahh);
  m_pArrow->SetX(arrowAt.m_iX);
  m_pArrow->SetY(arrowAt.m_iY);
  m_pArrow->m_fAngle = zVhDirectionAngle(ax, ay);
}

void zCVhOffscreenIndicator::Update(const zSTimePair& time) {
  const zFloat dt = time.m_fDt;
  if (m_fPulseTimer > 0.0f) {
    m_fPulseTimer = std::max(m_fPulseTimer - dt, 0.0f);
    // Twice the icon's swing: 0.5 left on the timer gives factor 2, and zero gives the resting
    // size.
    const zCInt2 size = PulseSize(m_rIconPicture, ScaleOf(m_pHudManager), 1.0f + 2.0f * std::fmod(m_fPulseTimer, 1.0f));
    SetSize(size.m_iX, size.m_iY);
  }
  // Unlike the icon, the indicator leaves its visibility alone and just fades to zero opacity.
  if (m_bFadeOut && !m_bAtEdge)
    m_fOwnOpacity = std::max(m_fOwnOpacity - dt, 0.0f);
  else
    m_fOwnOpacity = std::min(m_fOwnOpacity + dt, 1.0f);
}

void zCVhOffscreenIndicator::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  const bool bWasHovered = IsHovered();
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  // No check of m_pOnHover is needed, because the queue function ignores a null callback.
  if (!bWasHovered) zVhQueueHudCall(m_pHudManager, m_pOnHover, true);
}

void zCVhOffscreenIndicator::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  zVhQueueHudCall(m_pHudManager, m_pOnHover, false);
}

// Starts one pulse and a fade-in from zero, which Update then carries on.
void zCVhOffscreenIndicator::Relayout() {
  if (!IsVisible()) return;
  m_fPulseTimer = 1.0f;
  m_fOwnOpacity = 0.0f;
}

void zCVhOffscreenIndicator::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  const zCColor a(1.0f, 1.0f, 1.0f, GetEffectiveOpacity());
  const zCColor b(1.0f, 1.0f, 1.0f, m_fOwnOpacity);
  // Runs from 0 up to 1 as the timer runs down, and drives both the size and the turn of the pulse
  // copy.
  const zFloat p = 1.0f - std::fmod(m_fPulseTimer, 1.0f);
  for (zCTResourceRef<zCTexture>* pPicture : {&m_rFullPicture, &m_rEmptyPicture, &m_rIconPicture})
    zVhClampPicture(*pPicture);
  if (m_rFullPicture.IsBound()) {
    if (!m_rEmptyPicture.IsBound() || m_fFillFraction >= 1.0f) {
      zVhDrawPicture(*pContext, m_rFullPicture, topLeft, bottomRight, b);
    } else if (zVhPictureReady(m_rFullPicture) && zVhPictureReady(m_rEmptyPicture)) {
      // The full picture covers the top part and the empty one the rest, each cropped by the same
      // fraction so they meet without shifting. At height 64 and fraction 0.25, the top 16 rows
      // show the full picture's upper quarter and the other 48 the empty picture's lower three
      // quarters.
      const zFloat f = zFloat(zSaturateToInt32(zFloat(GetClientHeight()) * m_fFillFraction));
      const zFloat fullW = zFloat(m_rFullPicture.Peek()->GetWidth()), fullH = zFloat(m_rFullPicture.Peek()->GetHeight());
      const zFloat emptyW = zFloat(m_rEmptyPicture.Peek()->GetWidth());
      const zFloat emptyH = zFloat(m_rEmptyPicture.Peek()->GetHeight());
      const zCVec2 split(bottomRight.m_fX, topLeft.m_fY + f);
      zDraw2dTextureRect(topLeft, split, b, pContext->m_oDraw, m_rFullPicture.GetHandle(), zCVec2(0.0f, 0.0f),
                         zCVec2(fullW, fullH * m_fFillFraction));
      zDraw2dTextureRect(zCVec2(topLeft.m_fX, split.m_fY), bottomRight, b, pContext->m_oDraw,
                         m_rEmptyPicture.GetHandle(), zCVec2(0.0f, emptyH * m_fFillFraction), zCVec2(emptyW, emptyH));
    }
  }
  if (m_rIconPicture.IsBound()) {
    if (m_fPulseTimer <= 0.0f) {
      zVhDrawPicture(*pContext, m_rIconPicture, topLeft, bottomRight, b);
    } else if (zVhPictureReady(m_rIconPicture)) {
      // During a pulse the resting icon is dimmed to half and a second copy grows over it while
      // making one full turn: at 0.25 left, it has three quarters of the size and of the turn.
      zVhDrawPicture(*pContext, m_rIconPicture, topLeft, bottomRight, zCColor(1.0f, 1.0f, 1.0f, b.m_fA * 0.5f));
      if (p > kPulseVisible)
        zDraw2dTextureRotated(pContext->m_oDraw, m_rIconPicture.GetHandle(), p, p * z2PI, topLeft, bottomRight, a);
    }
  }
  if (m_fValue > 0.0f) {
    zCString text;
    // Here the value is printed without the icon's added one, so 4.2 reads "4".
    text.Format("%1.0f", zDouble(m_fValue));
    DrawCentredText(*pContext, m_pHudManager, 0, text, topLeft, bottomRight, zCColor(1.0f, 0.0f, 0.0f, m_fOwnOpacity));
  }
}

// ---------------------------------------------------------------------------------------------------
// The arrow

zCVhOffscreenIndicatorArrow::zCVhOffscreenIndicatorArrow() { zVhFixedWidgetFrame(*this); }

zCVhOffscreenIndicatorArrow::~zCVhOffscreenIndicatorArrow() {
  // A parent that goes first deletes its children in list order: the indicator must not delete the
  // arrow a second time.
  if (m_pIndicator && m_pIndicator->m_pArrow == this) m_pIndicator->m_pArrow = nullptr;
  m_rPicture.Release();
}

// Draws nothing until the picture is ready. The angle is the one the indicator stored at its last
// placement.
void zCVhOffscreenIndicatorArrow::Draw(zSUIRenderContext* pContext) {
  if (!zVhPictureReady(m_rPicture)) return;
  zVhClampPicture(m_rPicture);
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  zDraw2dTextureRotated(pContext->m_oDraw, m_rPicture.GetHandle(), m_fTextureScale, m_fAngle, topLeft, bottomRight,
                        zCColor(1.0f, 1.0f, 1.0f, GetEffectiveOpacity()));
}
