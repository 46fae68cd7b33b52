#include "game/flow/zVhGlowRenderLayer.h"

#include "engine/render/zRenderTarget.h"

zCVhGlowRenderLayer::zCVhGlowRenderLayer() {
  m_sName = "glow"_zl;
  m_pGlowPass = AddNamedPass("Glow"_zl);
  m_pGlowPass->m_oState.m_bDepthTest = 1;
  m_pGlowPass->m_oState.m_bDepthWrite = 0;
  m_pGlowPass->m_oState.m_uBlendMode = 1;
  m_bKeepDepth = 1;
}

void zCVhGlowRenderLayer::Render(zCRenderLayerSet& set, zCGfxView& view) {
  // Blank: the clear is black and nothing draws over it, neither a shadow nor a pass that could
  // draw without meshes (only mesh lists are known to be empty).
  const zCColor& clear = m_bUseOwnClearColor ? m_cClearColor : m_cCameraColor;
  const bool bBlank = !m_bKeepColor && clear.m_fR == 0.0f && clear.m_fG == 0.0f && clear.m_fB == 0.0f &&
                      !m_hRenderTarget.IsEmpty() && HasNothingToDraw();
  if (bBlank && m_bBlank && zStampRenderTarget(zRenderTargetOf(m_hRenderTarget)) == m_oBlankStamp) {
    // Still black from the frame that cleared it, and only this layer draws into it. What the
    // drawing would have done to the shadow lists is done, though none was active.
    m_oAttachedShadowLayers.MoveAllToEnd(m_oActiveShadowLayers);
    m_bUpdatedNotDrawn = 0;
    return;
  }
  zCViewRenderLayer::Render(set, view);
  m_bBlank = bBlank ? 1 : 0;
  m_oBlankStamp = zStampRenderTarget(zRenderTargetOf(m_hRenderTarget));
}

bool zCVhGlowRenderLayer::AddMesh(const zSRenderItem& item, zSRenderRegistration* pRegistration) {
  if (IsCulled(item)) return false;
  m_pGlowPass->AddItem(item, pRegistration);
  return true;
}
