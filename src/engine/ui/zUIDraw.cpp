// Showing and hiding windows (at once or by fading their opacity) and drawing a window tree
// through the 2D module: clipping, rotation, the skin frame, the drag feedback and flash rectangles.

#include "common/math/zRandom.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUINineSlice.h"
#include "engine/ui/zUIWidgets.h"

#include <cmath>

namespace {

// The skin's frame cells: one band of 43 rows per style, cut at these columns and rows (texture
// pixels) into corners of 6 pixels, edges and a centre.
constexpr zFloat kSkinColumns[4] = {0.0f, 6.0f, 190.0f, 196.0f};
constexpr zFloat kSkinRowCuts[4] = {0.0f, 6.0f, 37.0f, 43.0f};
constexpr zFloat kSkinBandHeight = 43.0f;

zCVec2 UIScreenPoint(const zSUIRenderContext& context, zFloat fX, zFloat fY) {
  return context.m_oDraw.ToScreen(zCVec2(fX, fY));
}

void UISetModuleClip(zSUIRenderContext& context, const zCIntRect& clip) { context.SetModuleClip(clip); }

// Puts back the clip a window found before it set its own. When there was none, the module's clip
// is cleared instead of being set to a meaningless rectangle. The context must have a module.
void UIRestoreModuleClip(zSUIRenderContext& context, const zCIntRect& clip, zUInt8 bSet) {
  if (bSet) UISetModuleClip(context, clip);
  else {
    context.m_bModuleClip = 0;
    context.GetModule()->ClearClip();
  }
}

}  // namespace

// Records the rectangle unscaled before converting it, so that Restart2d can apply it again. At a
// scale of 1.5 a clip of 100 by 40 reaches the module as 150 by 60, fractions cut off.
void zSUIRenderContext::SetModuleClip(const zCIntRect& clip) {
  m_oModuleClip = clip;
  m_bModuleClip = 1;
  const zCVec2 p = UIScreenPoint(*this, zFloat(clip.GetLeft()), zFloat(clip.GetTop()));
  const zFloat s = m_oDraw.m_fScale;
  GetModule()->SetClip(m_pTarget, zInt32(p.m_fX), zInt32(p.m_fY), zInt32(zFloat(clip.m_i2Size.m_iX) * s),
                       zInt32(zFloat(clip.m_i2Size.m_iY) * s));
}

void zSUIRenderContext::Restart2d() {
  // End2d gives back the matrices saved before the tree's drawing began; Begin2d saves them again
  // and sets the 2D projection, viewport and states that the 3D drawing replaced.
  zIRenderModule* pRender = zGetRenderModule();
  const zCGfxView* pView = zGetMainGfxView();
  if (pRender && pView) {
    pRender->End2d();
    pRender->Begin2d(pView->m_uWidth, pView->m_uHeight);
  }
  // Begin2d receives only the view's size, so a clip in force is set again from the recorded
  // rectangle.
  if (m_bModuleClip && GetModule()) SetModuleClip(m_oModuleClip);
}

// ---------------------------------------------------------------------------------------------------
// Visibility

void zCUIWindow::SetVisible(bool bVisible, bool bImmediate) {
  const zUInt8 bNew = bVisible ? 1 : 0;
  if (bNew != m_bVisible) {
    zSUIVisibilityEvent event{this, 0, bNew};
    m_oOnVisibility.Fire(&event);
    if (!event.m_bHandled) {
      if (bImmediate) {
        m_fFadeTime = 0.0f;
        m_fFadeStartOpacity = m_fOpacity = bVisible ? m_fTargetOpacity : 0.0f;
        // Only hiding takes a running fade off the list. After an immediate show its remaining
        // steps find the opacity already at the target, change nothing and remove the callback at
        // the end.
        if (!bVisible && m_pFadeList) {
          m_pFadeList->Remove(m_oFadeCallback);
          m_pFadeList = nullptr;
        }
      } else {
        // Fading starts from the present opacity, so a window hidden halfway through its
        // appearance, at 0.4 say, fades from 0.4 without a jump.
        m_fFadeStartOpacity = m_fOpacity;
        m_fFadeTime = 0.0f;
        // FadeStep does nothing for a duration of 0, so the final opacity has to be set here.
        if (m_fFadeDuration == 0.0f) {
          // A callback already on a list is not added twice; the reset time above restarts its
          // fade. The list is remembered so that the removal goes to the same one.
          m_fOpacity = bVisible ? m_fTargetOpacity : 0.0f;
        } else if (!m_pFadeList && m_pDesktop) {
          m_pFadeList = &static_cast<zCUIDesktop*>(m_pDesktop)->m_oFrameCallbacks;
          m_pFadeList->Add(m_oFadeCallback);
        }
      }
      m_bVisible = bNew;
      Relayout();
    }
  }
  if (m_bVisible) return;
  // Runs also when the listener refused: a window that stays hidden must not keep these.
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return;
  if (pManager->m_pToolTipOwner == this) HideToolTip();
  // The keyboard passes to the desktop, so the hidden window does not stay the key window.
  if (pManager->m_pKeyWindow == this) pManager->SetKeyWindow(m_pDesktop);
}

void zCUIWindow::HideNow() {
  SetVisible(false, true);
  zCUIManager* pManager = zCUIManager::Get();
  if (pManager && pManager->m_pToolTipOwner == this) HideToolTip();
}

// One step of a linear fade. A hiding window that started at 0.8 with a duration of 0.2 s stands
// at 0.6 after 0.05 s. A showing window climbs from its start opacity to the target in the same
// way.
void zCUIWindow::FadeStep(const zSTimePair* pTime) {
  if (m_fFadeDuration == 0.0f) return;
  m_fFadeTime += pTime->m_fDt;
  if (m_fFadeTime >= m_fFadeDuration) {
    m_fFadeTime = m_fFadeDuration;
    if (m_pFadeList) {
      m_pFadeList->Remove(m_oFadeCallback);
      m_pFadeList = nullptr;
    }
    // The end value is set exactly rather than computed, because the drawing and the flash reaper
    // both test for an opacity above 0 and a rounding remainder would keep a hidden window alive.
    if (m_bVisible) {
      m_fOpacity = m_fTargetOpacity;
    } else {
      m_fOpacity = 0.0f;
      zCUIManager* pManager = zCUIManager::Get();
      if (pManager && pManager->m_pToolTipOwner == this) HideToolTip();
    }
    return;
  }
  const zFloat t = m_fFadeTime / m_fFadeDuration;
  if (m_bVisible && m_fTargetOpacity > m_fOpacity)
    m_fOpacity = m_fFadeStartOpacity + (m_fTargetOpacity - m_fFadeStartOpacity) * t;
  else if (!m_bVisible && m_fOpacity > 0.0f)
    m_fOpacity = m_fFadeStartOpacity - m_fFadeStartOpacity * t;
  // A visible window whose target lies below its present opacity takes neither branch above; this
  // limit brings it down to the target in one step.
  m_fOpacity = m_fOpacity < 0.0f ? 0.0f : (m_fOpacity > m_fTargetOpacity ? m_fTargetOpacity : m_fOpacity);
}

// ---------------------------------------------------------------------------------------------------
// Drawing

void zUIMakeRotation(zS2dTransform& transform, const zCVec2& centre, zFloat fAngle) {
  const zFloat fCos = std::cos(fAngle), fSin = std::sin(fAngle);
  transform.m_fA = fCos;
  transform.m_fB = fSin;
  transform.m_fC = -fSin;
  transform.m_fD = fCos;
  transform.m_fTx = centre.m_fX - fCos * centre.m_fX + fSin * centre.m_fY;
  transform.m_fTy = centre.m_fY - fSin * centre.m_fX - fCos * centre.m_fY;
}

// Draws the window's own content and then its children, depth first. The caller must already have
// put this window's origin, content origin and clip into the context, as the child loop does for
// each child and RenderDesktop for the root.
void zCUIWindow::Render(zSUIRenderContext* pContext) {
  zI2dRenderModule* pModule = pContext->GetModule();
  const zCIntRect outerModuleClip = pContext->m_oModuleClip;
  const zUInt8 bOuterModuleClip = pContext->m_bModuleClip;
  // Set before the own content is drawn, so the clip holds for that as well as for the children.
  if (m_bClipChildren && pModule) UISetModuleClip(*pContext, pContext->m_oClip);

  const bool bRotated = m_fRotation != 0.0f && pModule;
  if (bRotated) {
    // The pivot is the middle of the client area, not of the whole window, in the module's screen
    // coordinates.
    const zCVec2 c = UIScreenPoint(*pContext, zFloat(pContext->m_i2ContentOrigin.m_iX) + zFloat(GetClientWidth()) * 0.5f,
                                   zFloat(pContext->m_i2ContentOrigin.m_iY) + zFloat(GetClientHeight()) * 0.5f);
    zS2dTransform transform;
    zUIMakeRotation(transform, c, m_fRotation);
    pModule->SetTransform(transform);
  }

  // A draw handler replaces DrawContent; it does not add to it.
  if (m_oOnDraw.m_bSet) {
    zSUIDrawEvent event{this, pContext};
    m_oOnDraw.Fire(&event);
  } else {
    DrawContent(pContext);
  }
  // Reset before the loop, so the angle turns only this window's own content and the children are
  // drawn upright.
  if (bRotated) pModule->SetTransform(zS2dTransform{});

  const zCInt2 origin = pContext->m_i2Origin;
  // Scroll offsets are added, so negative ones move children up: with an offset of -40 and no top
  // margin, a child at y 100 is drawn 60 below the origin.
  const zCInt2 inner(origin.m_iX + m_iMarginLeft + m_iScrollX, origin.m_iY + m_iMarginTop + m_iScrollY);
  for (zCUIWindow* p = m_oChildren.m_pFirst; !IsEnd(p); p = p->m_pNextSibling) {
    // Tests the opacity and not m_bVisible, which is already 0 during a fade-out. A skipped child
    // takes its whole subtree with it.
    if (!(p->m_fOpacity > 0.0f)) continue;
    // The loop and the child overwrite the origins and the clip, so the next sibling needs this
    // copy to start from the parent's values.
    const zSUIRenderContext saved = *pContext;
    pContext->m_i2Origin = zCInt2(inner.m_iX + p->GetX(), inner.m_iY + p->GetY());
    pContext->m_i2ContentOrigin =
        zCInt2(pContext->m_i2Origin.m_iX + p->m_iMarginLeft, pContext->m_i2Origin.m_iY + p->m_iMarginTop);
    const zCIntRect own(pContext->m_i2Origin, p->m_oRect.m_i2Size);
    pContext->m_oClip = own;
    // A clipping parent narrows the child's clip to the overlap: a child spanning 80 to 140 in a
    // clip that ends at 100 keeps 80 to 100, and one without overlap is skipped. Under a parent
    // that does not clip, the child's whole rectangle stays its clip.
    if (m_bClipChildren && !zCIntRect::Intersect(own, saved.m_oClip, pContext->m_oClip)) {
      *pContext = saved;
      continue;
    }
    p->Render(pContext);
    // The child restored the module's clip to what it found; the context's other fields are ours.
    const zCIntRect moduleClip = pContext->m_oModuleClip;
    const zUInt8 bModuleClip = pContext->m_bModuleClip;
    *pContext = saved;
    pContext->m_oModuleClip = moduleClip;
    pContext->m_bModuleClip = bModuleClip;
  }

  if (m_bClipChildren && pModule) UIRestoreModuleClip(*pContext, outerModuleClip, bOuterModuleClip);
}

void zCUIWindow::Draw(zSUIRenderContext* pContext) { DrawFrame(pContext, 0, 0.0f); }

// An opacity of 0 asks for the window's own effective opacity, cut to a quarter when it is
// disabled in the tree, so 0.8 becomes 0.2. Any other value is used as given, without that
// dimming.
void zCUIWindow::DrawFrame(zSUIRenderContext* pContext, zInt32 iStyle, zFloat fOpacity) {
  zCUIManager* pManager = zCUIManager::Get();
  zI2dRenderModule* pModule = pContext->GetModule();
  if (!pManager || !pModule) return;
  if (fOpacity == 0.0f) {
    fOpacity = GetEffectiveOpacity();
    if (!IsEnabledInTree()) fOpacity *= 0.25f;
  }
  // An unresolved skin is reported once (by its file) and its frames are skipped.
  zCTexture* pSkin = zResolve2dTexture(pManager->m_pDefaults->m_rSkin.GetHandle());
  if (!pSkin) return;

  const zFloat s = pContext->m_oDraw.m_fScale;
  const zCVec2 topLeft = UIScreenPoint(*pContext, zFloat(pContext->m_i2Origin.m_iX), zFloat(pContext->m_i2Origin.m_iY));
  // Style 2 starts at row 86 and cuts its band at 86, 92, 123 and 129.
  const zFloat fBand = kSkinBandHeight * zFloat(iStyle);
  const zFloat afRows[4] = {fBand + kSkinRowCuts[0], fBand + kSkinRowCuts[1], fBand + kSkinRowCuts[2],
                            fBand + kSkinRowCuts[3]};
  zUIDrawNineSlice(*pModule, *pSkin, topLeft, zCVec2(zFloat(GetWidth()) * s, zFloat(GetHeight()) * s), s, kSkinColumns,
                   afRows, zCColor(1.0f, 1.0f, 1.0f, fOpacity));
}

// Position and size are fractions of the given height. For a height of 110, 0.215 and 0.571 put
// the thumb 25.65 pixels below the top and make it 60 high: 62 after truncation, less 2.
void zCUIWindow::DrawScrollIndicator(zFloat fPosition, zFloat fSize, const zCInt2& origin, zSUIRenderContext* pContext,
                                     const zCInt2& size) {
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zFloat fLeft = zFloat(origin.m_iX + size.m_iX) - 10.0f, fTop = zFloat(origin.m_iY);
  const zFloat fHeight = zFloat(size.m_iY);
  const zCColor grey(0.5f, 0.5f, 0.5f, 1.0f);
  zFill2dRectF(draw, zCVec2(fLeft, fTop), zCVec2(10.0f, fHeight), zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  zDraw2dRectF(draw, zCVec2(fLeft, fTop), zCVec2(10.0f, fHeight), 1.0f, grey);
  zFill2dRectF(draw, zCVec2(fLeft + 1.0f, fTop + fPosition * fHeight + 2.0f),
               zCVec2(7.0f, zFloat(zInt32(fSize * fHeight) - 2)), grey);
}

// Reduces to content / (2 * content - view). Content equal to the view gives 1, 400 in a view of
// 100 gives 0.571, and longer content approaches one half, so the thumb of taller content stays
// above half the track. The view must not be 0; both callers in the scroll window check that
// first. Doubling in 64 bits avoids an overflow.
double zUIScrollThumbFraction(zInt32 iContent, zInt32 iView) {
  return double(iContent) * double(iView) / double(2 * zInt64(iContent) - iView) / double(iView);
}

void zCUIDesktop::Draw(zSUIRenderContext* pContext) {
  if (m_cBackground.m_fA == 0.0f || !pContext->GetModule()) return;
  const zFloat s = pContext->m_oDraw.m_fScale;
  pContext->GetModule()->FillRect(
      UIScreenPoint(*pContext, zFloat(pContext->m_i2Origin.m_iX), zFloat(pContext->m_i2Origin.m_iY)),
      zCVec2(zFloat(GetWidth()) * s, zFloat(GetHeight()) * s), m_cBackground);
}

// Builds the root context that Render expects, draws the tree and then, while a drag runs, its
// feedback box on top.
void zCUIManager::RenderDesktop(zCUIDesktop* pDesktop, zCRenderTarget* pTarget) {
  zI2dRenderModule* pModule = zGet2dRenderModule();
  if (!m_bReady || !pDesktop || !(pDesktop->m_fOpacity > 0.0f) || !pModule) return;
  zSUIRenderContext context;
  context.m_oDraw.m_pModule = pModule;
  context.m_pTarget = pTarget;
  context.m_i2Origin = pDesktop->GetScreenPosition();
  context.m_i2ContentOrigin =
      zCInt2(context.m_i2Origin.m_iX + pDesktop->m_iMarginLeft, context.m_i2Origin.m_iY + pDesktop->m_iMarginTop);
  context.m_oClip = zCIntRect(context.m_i2Origin, pDesktop->m_oRect.m_i2Size);
  pDesktop->Render(&context);
  // A clip still recorded after the tree would also cut the drag box drawn below.
  if (context.m_bModuleClip) pModule->ClearClip();

  if (!m_oDrag.IsRunning()) return;
  const zCFont* pFont = m_pDefaults->m_rFont.Peek();
  const zCVec2 cursor(pDesktop->m_fMouseX, pDesktop->m_fMouseY);
  zCInt2 textSize(0, 0), statusSize(0, 0);
  if (pFont) {
    textSize = zCFont::GetTextSizeInt(m_oDrag.m_sText, *pFont, 1.0f, -1);
    if (!m_oDrag.m_sStatus.IsEmpty()) statusSize = zCFont::GetTextSizeInt(m_oDrag.m_sStatus, *pFont, 1.0f, -1);
  }
  const zFloat s = context.m_oDraw.m_fScale;
  // The 20 pixels cover the 2-pixel border, the 16-pixel picture and 2 pixels on the right, so
  // lines of 90 and 120 make a box 140 wide.
  const zFloat fWidth = zFloat(textSize.m_iX > statusSize.m_iX ? textSize.m_iX : statusSize.m_iX) + 20.0f;
  // Without a status the box is 20 high, the picture with 2 pixels above and below; a status line
  // of 14 makes it 34.
  const zFloat fHeight = zFloat(statusSize.m_iY) + 20.0f;
  // The cursor marks the box's lower left corner: at y 300 a box 34 high starts at 266.
  const zCVec2 topLeft = UIScreenPoint(context, cursor.m_fX, cursor.m_fY - fHeight);
  const zCVec2 size(fWidth * s, fHeight * s);
  pModule->FillRect(topLeft, size, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  pModule->DrawRect(topLeft, size, 2.0f * s,
                    m_bDragAccepted ? zCColor(0.0f, 0.5f, 0.0f, 1.0f) : zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  const zCVec2 at(topLeft.m_fX + 2.0f * s, topLeft.m_fY + 2.0f * s);
  // This helper takes the draw context and unscaled coordinates, unlike the module calls around
  // it, which get points and sizes already scaled.
  if (!m_oDrag.m_rPicture.IsNull()) {
    zDraw2dTextureAt(context.m_oDraw, zCColor(1.0f, 1.0f, 1.0f, 1.0f), zCVec2(cursor.m_fX + 2.0f, cursor.m_fY - fHeight + 2.0f),
                     zCVec2(16.0f, 16.0f), m_oDrag.m_rPicture.GetHandle());
  }
  // The picture's 16 pixels are left free even when there is no picture, so the text keeps its
  // place.
  const zCVec2 textAt(at.m_fX + 16.0f * s, at.m_fY);
  pModule->DrawText(pFont, m_oDrag.m_sText, textAt, zCColor(0.0f, 0.0f, 0.0f, 1.0f), s);
  if (!m_oDrag.m_sStatus.IsEmpty())
    pModule->DrawText(pFont, m_oDrag.m_sStatus, zCVec2(textAt.m_fX, textAt.m_fY + zFloat(textSize.m_iY) * s),
                      zCColor(0.25f, 0.25f, 0.25f, 1.0f), s);
}

// ---------------------------------------------------------------------------------------------------
// Flash rectangles

namespace {

// Queues its window for deletion on the first frame step that finds it transparent, so the window
// is destroyed at the next frame step: one frame after its fade-out ended.
class zCUIFlashReaper : public zCUIWindowTimer {
 public:
  bool Update(const zSTimePair* pTime) override {
    (void)pTime;
    // Asks for the opacity because the flash is marked hidden from the start of its fade.
    // Returning true after queueing finishes the timer, so the window is queued once.
    if (m_pWindow->m_fOpacity > 0.0f) return false;
    if (zCUIManager* pManager = zCUIManager::Get()) pManager->QueueDelete(m_pWindow);
    return true;
  }
};

}  // namespace

// The duration and the opacity vary at random, so flashes differ: biases of 0.5 give 0.3 s and
// 0.5. Both must be set before the fade-out begins, since that starts from the opacity it finds.
void zCUIFlashWindow::Start(zCUIWindow* pWindow) {
  const zFloat r1 = zRandBias();
  const zFloat r2 = zRandBias();
  pWindow->m_fFadeDuration = 0.2f + 0.2f * r1;
  pWindow->SetOpacity(0.4f + 0.2f * r2);
  pWindow->ShowNow();
  pWindow->m_bInteractive = 0;
  pWindow->SetVisibleFaded(false);
}

void zCUIFlashWindow::Render(zSUIRenderContext* pContext) {
  zI2dRenderModule* pModule = pContext->GetModule();
  if (!pModule) return;
  zCIntRect area;
  // Cuts the rectangle itself instead of setting a module clip: a flash from 90 to 140 in a clip
  // ending at 100 fills 10 pixels. The base Render is not called, so children and draw handlers
  // play no part.
  if (!zCIntRect::Intersect(zCIntRect(pContext->m_i2Origin, m_oRect.m_i2Size), pContext->m_oClip, area)) return;
  const zFloat s = pContext->m_oDraw.m_fScale;
  pModule->FillRect(UIScreenPoint(*pContext, zFloat(area.GetLeft()), zFloat(area.GetTop())),
                    zCVec2(zFloat(area.m_i2Size.m_iX) * s, zFloat(area.m_i2Size.m_iY) * s),
                    zCColor(1.0f, 1.0f, 1.0f, GetEffectiveOpacity()));
}

namespace {

zCUIFlashWindow* UINewFlashWindow() {
  auto* pFlash = new zCUIFlashWindow();
  pFlash->m_pLayout = &zUIFixedLayout;
  return pFlash;
}

// Attached after the fade has started, the reaper steps after the fade in each frame and so
// queues the window in the frame its opacity reaches 0.
void UIAttachFlashReaper(zCUIFlashWindow* pFlash) {
  auto* pReaper = new zCUIFlashReaper();
  pReaper->m_bOwned = 1;
  pFlash->AttachTimer(pReaper);
}

}  // namespace

// Leaves the parent, the place and the call of Start to the caller.
zCUIFlashWindow* zNewUIFlashWindow() {
  zCUIFlashWindow* pFlash = UINewFlashWindow();
  UIAttachFlashReaper(pFlash);
  return pFlash;
}

zCUIFlashWindow* zCUIFlashWindow::CreateAt(const zCInt2& position, zCUIWindow* pParent, const zCInt2& size) {
  zCUIFlashWindow* pFlash = UINewFlashWindow();
  // The parent comes before Start, because a fade finds its frame list through the window's
  // desktop.
  zCUIWindow::SetParent(pFlash, pParent);
  pFlash->SetPosition(position.m_iX, position.m_iY);
  pFlash->SetSizeRaw(size.m_iX, size.m_iY);
  Start(pFlash);
  UIAttachFlashReaper(pFlash);
  return pFlash;
}

zCUIFlashWindow* zCUIFlashWindow::CreateOver(zCUIWindow* pWindow, zCUIWindow* pParent) {
  return CreateInside(zCInt2(0, 0), pWindow, pParent, zCInt2(pWindow->GetClientWidth(), pWindow->GetClientHeight()));
}

// Turns an offset in the window's client area into a screen position: a window at (300, 200) with
// margins 5 and 20 and an offset of (10, 10) gives (315, 230). That is used unchanged as the
// position within the parent, so it fits a parent whose content begins at the screen origin.
zCUIFlashWindow* zCUIFlashWindow::CreateInside(const zCInt2& offset, zCUIWindow* pWindow, zCUIWindow* pParent,
                                               const zCInt2& size) {
  const zCInt2 screen = pWindow->GetScreenPosition();
  const zCInt2 at(screen.m_iX + pWindow->m_iMarginLeft + offset.m_iX, screen.m_iY + pWindow->m_iMarginTop + offset.m_iY);
  return CreateAt(at, pParent, size);
}

// Without a parent the flash goes on the desktop, above the bounds of this window's own tree. The
// reaper has the returned window deleted after its fade, so callers must not keep the pointer.
zCUIWindow* zCUIWindow::Flash(zCUIWindow* pParent) {
  return zCUIFlashWindow::CreateOver(this, pParent ? pParent : m_pDesktop);
}

// The offset counts from the client area, inside the margins; the parent and the lifetime follow
// the same rules as in Flash.
zCUIWindow* zCUIWindow::FlashArea(const zCInt2& offset, const zCInt2& size, zCUIWindow* pParent) {
  return zCUIFlashWindow::CreateInside(offset, this, pParent ? pParent : m_pDesktop, size);
}
