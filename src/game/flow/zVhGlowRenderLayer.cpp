#include "game/flow/zVhGlowRenderLayer.h"

zCVhGlowRenderLayer::zCVhGlowRenderLayer() {
  m_sName = "glow"_zl;
  m_pGlowPass = AddNamedPass("Glow"_zl);
  m_pGlowPass->m_oState.m_bDepthTest = 1;
  m_pGlowPass->m_oState.m_bDepthWrite = 0;
  m_pGlowPass->m_oState.m_uBlendMode = 1;
  m_bKeepDepth = 1;
}

bool zCVhGlowRenderLayer::AddMesh(const zSRenderItem& item, zSRenderRegistration* pRegistration) {
  if (IsCulled(item)) return false;
  m_pGlowPass->AddItem(item, pRegistration);
  return true;
}
